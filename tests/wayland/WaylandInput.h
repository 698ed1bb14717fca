#pragma once

// Input for the overlays in a headless compositor: a virtual pointer of the compositor's own
// making, keys typed by wtype, and the event loop run while they arrive.

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <wayland-client.h>

#include <gtest/gtest.h>

#include <cstring>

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

// Keys typed as a person would, with the event loop running meanwhile. wtype's keyboard appears
// when it starts: the pause lets the overlay bind it before the key comes.
inline void typeKey(const QString& key)
{
    QProcess wtype;
    wtype.start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("400"), QStringLiteral("-k"), key});
    ASSERT_TRUE(wtype.waitForStarted(5000));
    while (wtype.state() != QProcess::NotRunning) {
        pumpEvents(20);
    }
    EXPECT_EQ(wtype.exitCode(), 0) << wtype.readAllStandardError().constData();
    pumpEvents(200);
}

// A pointer of the compositor's own making, moved in the output's logical coordinates.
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
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
                auto* self = static_cast<VirtualPointer*>(data);
                if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat) {
                    self->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
                } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
                    self->m_manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
                        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
                }
            },
            [](void*, wl_registry*, uint32_t) {},
        };
        wl_registry_add_listener(m_registry, &listener, this);
        wl_display_roundtrip(m_display);
        if (m_manager && m_seat) {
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

    bool isValid() const { return m_pointer != nullptr; }

    void moveTo(int x, int y)
    {
        zwlr_virtual_pointer_v1_motion_absolute(m_pointer, ++m_time, uint32_t(x), uint32_t(y), 800, 600);
        zwlr_virtual_pointer_v1_frame(m_pointer);
        wl_display_roundtrip(m_display);
    }
    void button(uint32_t code, bool pressed)
    {
        zwlr_virtual_pointer_v1_button(m_pointer, ++m_time, code, pressed ? 1 : 0);
        zwlr_virtual_pointer_v1_frame(m_pointer);
        wl_display_roundtrip(m_display);
    }

private:
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    zwlr_virtual_pointer_manager_v1* m_manager = nullptr;
    zwlr_virtual_pointer_v1* m_pointer = nullptr;
    uint32_t m_time = 0;
};
