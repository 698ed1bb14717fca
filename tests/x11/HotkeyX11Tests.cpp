// Global shortcuts on a real X server: register, press with xdotool, see the action; unregister and
// see nothing; a combination held by another client cannot be registered.

#include "ZorvKit/System/ZorvGlobalHotkeyManager.h"
#include "support/EventPump.h"
#include "support/XdoTool.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

// 0x1800 is 0x1000 and 0x0800 together, one bit for each of the two modifiers.
constexpr ZorvHotkeyDescriptor ruler{15, 0x1800}; // control + option + R
constexpr ZorvHotkeyDescriptor grid{5, 0x1800};   // control + option + G
constexpr ZorvHotkeyDescriptor studio{2, 0x1800}; // control + option + D

class X11Hotkeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no test reaches the X calls on
        // another platform.
        if (QGuiApplication::platformName() != u"xcb") {
            GTEST_SKIP() << "needs the xcb platform (run through run-with-xvfb.sh)";
        }
    }
};

} // namespace

TEST_F(X11Hotkeys, PressRunsTheActionOnceOnTheMainThread)
{
    const std::pair<ZorvHotkeyDescriptor, const char*> rows[] = {{ruler, "ctrl+alt+r"}, {studio, "ctrl+alt+d"}};
    for (const auto& [descriptor, keys] : rows) {
        SCOPED_TRACE(keys);
        // A new manager for each row, so the second combination starts with no registrations left
        // from the first.
        ZorvGlobalHotkeyManager manager;
        int runs = 0;
        bool mainThread = false;
        const auto id = manager.registerHotkey(descriptor, [&] {
            ++runs;
            mainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        ASSERT_TRUE(id.has_value());

        pressKeys(keys);
        pumpUntil([&] { return runs > 0; }, 3000);
        // pumpUntil returns at the first run; the extra 200 ms give a duplicate activation time to
        // arrive and make runs 2.
        pumpFor(200);
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(mainThread);

        // NumLock on: still the same shortcut.
        pressKeys("Num_Lock");
        // X matches a key grab's modifiers exactly and NumLock counts as one, so a grab for
        // Ctrl+Alt alone would miss this press.
        pressKeys(keys);
        pumpUntil([&] { return runs > 1; }, 3000);
        // The lock state lives in the server and would carry over into the next row, so it is
        // switched back.
        pressKeys("Num_Lock");
        EXPECT_EQ(runs, 2);

        manager.unregister(*id);
        pressKeys(keys);
        pumpFor(500);
        EXPECT_EQ(runs, 2);
    }
}

TEST_F(X11Hotkeys, ACombinationHeldByAnotherClientIsRefused)
{
    // A grab conflicts only between clients, so the rival needs its own connection.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
    xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, 'g');
    ASSERT_NE(keycodes, nullptr);
    // The checked request lets xcb_request_check wait for the server's verdict, so the grab is in
    // place before the manager tries the same keys.
    const xcb_void_cookie_t cookie = xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1,
                                                          keycodes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    ASSERT_EQ(xcb_request_check(other, cookie), nullptr);
    std::free(keycodes);
    xcb_key_symbols_free(symbols);

    ZorvGlobalHotkeyManager manager;
    EXPECT_FALSE(manager.registerHotkey(grid, [] {}).has_value());
    EXPECT_EQ(manager.nextID(), 2u);
    EXPECT_TRUE(manager.registerHotkey(ruler, [] {}).has_value()) << "other combinations are still free";

    xcb_disconnect(other);
    pumpFor(300); // the server lets the other client's grabs go once it has seen the disconnect
    // The same manager tries again, so the earlier refusal must not leave the combination marked
    // as taken.
    EXPECT_TRUE(manager.registerHotkey(grid, [] {}).has_value()) << "free again once the other client is gone";
}
