#pragma once

// Input for the overlays in a headless compositor, and the event loop run while it arrives. On
// wlroots: a virtual pointer of the compositor's own making and keys typed by wtype. On KWin
// (ZORV_TEST_COMPOSITOR=kwin): its fake-input protocol for both.

#include "CompositorScreenshots.h"
#include "fake-input-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <linux/input-event-codes.h>
#include <utility>
#include <wayland-client.h>

// Runs the event loop (and with it the overlays' own connections) for a while.
inline void pumpEvents(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// A pointer of the compositor's own making, moved in the output's logical coordinates, and on
// KWin a keyboard too.
class VirtualPointer
{
public:
    VirtualPointer()
    {
        m_display = wl_display_connect(nullptr);
        if (!m_display) {
            return;
        }
        m_registry = wl_display_get_registry(m_display);
        static const wl_registry_listener listener = {
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
                auto* self = static_cast<VirtualPointer*>(data);
                if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat) {
                    self->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
                } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
                    self->m_manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
                        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
                } else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
                    self->m_fakeInput = static_cast<org_kde_kwin_fake_input*>(
                        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
                }
            },
            [](void*, wl_registry*, uint32_t) {},
        };
        wl_registry_add_listener(m_registry, &listener, this);
        wl_display_roundtrip(m_display);
        if (m_fakeInput) {
            org_kde_kwin_fake_input_authenticate(m_fakeInput, "zorvdesign tests", "drive the overlays under test");
            wl_display_roundtrip(m_display);
        } else if (m_manager && m_seat) {
            m_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(m_manager, m_seat);
            wl_display_roundtrip(m_display);
        }
    }
    ~VirtualPointer()
    {
        if (m_pointer) {
            zwlr_virtual_pointer_v1_destroy(m_pointer);
        }
        if (m_manager) {
            zwlr_virtual_pointer_manager_v1_destroy(m_manager);
        }
        if (m_fakeInput) {
            org_kde_kwin_fake_input_destroy(m_fakeInput);
        }
        if (m_seat) {
            wl_seat_destroy(m_seat);
        }
        if (m_registry) {
            wl_registry_destroy(m_registry);
        }
        if (m_display) {
            wl_display_disconnect(m_display);
        }
    }

    bool isValid() const { return m_pointer != nullptr || m_fakeInput != nullptr; }
    // wlroots maps absolute motion onto the whole layout: its logical size, with more outputs.
    void setLayoutSize(int width, int height)
    {
        m_layoutWidth = uint32_t(width);
        m_layoutHeight = uint32_t(height);
    }

    void moveTo(int x, int y)
    {
        if (m_fakeInput) {
            org_kde_kwin_fake_input_pointer_motion_absolute(m_fakeInput, wl_fixed_from_int(x), wl_fixed_from_int(y));
        } else {
            zwlr_virtual_pointer_v1_motion_absolute(m_pointer, ++m_time, uint32_t(x), uint32_t(y), m_layoutWidth,
                                                    m_layoutHeight);
            zwlr_virtual_pointer_v1_frame(m_pointer);
        }
        wl_display_roundtrip(m_display);
    }
    void button(uint32_t code, bool pressed)
    {
        if (m_fakeInput) {
            org_kde_kwin_fake_input_button(
                m_fakeInput, code, pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            zwlr_virtual_pointer_v1_button(m_pointer, ++m_time, code, pressed ? 1 : 0);
            zwlr_virtual_pointer_v1_frame(m_pointer);
        }
        wl_display_roundtrip(m_display);
    }
    // Moves there, lets the surface below take the pointer, then presses and lets go.
    void click(int x, int y, uint32_t code = BTN_LEFT)
    {
        moveTo(x, y);
        pumpEvents(100);
        button(code, true);
        button(code, false);
    }
    // KWin only: a key pressed and released, by its evdev code.
    void key(uint32_t code)
    {
        for (const bool pressed : {true, false}) {
            org_kde_kwin_fake_input_keyboard_key(
                m_fakeInput, code, pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
            wl_display_roundtrip(m_display);
            pumpEvents(50);
        }
    }

    // KWin only: keys held down in order and let go in reverse (Ctrl, Alt, R).
    void chord(std::initializer_list<uint32_t> codes)
    {
        for (const uint32_t code : codes) {
            org_kde_kwin_fake_input_keyboard_key(m_fakeInput, code, WL_KEYBOARD_KEY_STATE_PRESSED);
            wl_display_roundtrip(m_display);
            pumpEvents(50);
        }
        for (auto code = std::rbegin(codes); code != std::rend(codes); ++code) {
            org_kde_kwin_fake_input_keyboard_key(m_fakeInput, *code, WL_KEYBOARD_KEY_STATE_RELEASED);
            wl_display_roundtrip(m_display);
            pumpEvents(50);
        }
    }

private:
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    zwlr_virtual_pointer_manager_v1* m_manager = nullptr;
    zwlr_virtual_pointer_v1* m_pointer = nullptr;
    org_kde_kwin_fake_input* m_fakeInput = nullptr;
    uint32_t m_time = 0;
    uint32_t m_layoutWidth = 800;
    uint32_t m_layoutHeight = 600;
};

// Keys typed as a person would, with the event loop running meanwhile, by their xkb names. wtype's
// keyboard appears when it starts: the pause lets the overlay bind it before the key comes.
inline void typeKey(const QString& key)
{
    if (testCompositorIsKWin()) {
        static const std::pair<const char*, uint32_t> codes[] = {{"c", KEY_C},
                                                                 {"Escape", KEY_ESC},
                                                                 {"Return", KEY_ENTER},
                                                                 {"bracketleft", KEY_LEFTBRACE},
                                                                 {"bracketright", KEY_RIGHTBRACE},
                                                                 {"e", KEY_E},
                                                                 {"equal", KEY_EQUAL}};
        const auto found = std::find_if(std::begin(codes), std::end(codes),
                                        [&key](const auto& entry) { return key == QLatin1String(entry.first); });
        ASSERT_NE(found, std::end(codes)) << "no evdev code for " << qPrintable(key);
        VirtualPointer keyboard;
        ASSERT_TRUE(keyboard.isValid()) << "KWin offers fake input";
        keyboard.key(found->second);
        pumpEvents(200);
        return;
    }
    QProcess wtype;
    wtype.start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("400"), QStringLiteral("-k"), key});
    ASSERT_TRUE(wtype.waitForStarted(5000));
    while (wtype.state() != QProcess::NotRunning) {
        pumpEvents(20);
    }
    EXPECT_EQ(wtype.exitCode(), 0) << wtype.readAllStandardError().constData();
    pumpEvents(200);
}
