/*
 * Adds or removes the two skip atoms in a window's _NET_WM_STATE. A mapped window's state is
 * changed by a message to the root window, and an unmapped one's by rewriting the property on the
 * window itself. Both routes first need the three atoms, and the caller picks the route through
 * `mapped`.
 */
#include "X11WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Waits for the server's answer, so each call costs a round trip. The 0 (only_if_exists) makes the
// server create an unknown name, so XCB_ATOM_NONE comes back only when the request fails.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

void zorvSetSkipTaskbar(QWidget* window, bool skip, bool mapped)
{
    // Null when Qt runs on another platform plugin, such as Wayland, which makes the call a no-op
    // there.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if the widget has none yet, so there is an id to write on
    // before the first show.
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = atom(connection, "_NET_WM_STATE_SKIP_PAGER");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE || skipPager == XCB_ATOM_NONE) {
        return;
    }
    if (mapped) {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = skip ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
        event.data.data32[1] = skipTaskbar;
        event.data.data32[2] = skipPager;
        event.data.data32[3] = 1; // from a normal application
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        // Keep whatever else the state holds (Qt writes its own atoms there too).
        std::vector<xcb_atom_t> atoms;
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024),
                                   nullptr),
            &std::free);
        // A window without the property yet still gets a reply, but with format 0, so the list
        // starts empty.
        if (reply && reply->format == 32) {
            const auto* existing = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
            const int count = xcb_get_property_value_length(reply.get()) / 4;
            for (int i = 0; i < count; ++i) {
                // Both atoms are dropped even when skipping, so a repeated call does not list them
                // twice.
                if (existing[i] != skipTaskbar && existing[i] != skipPager) {
                    atoms.push_back(existing[i]);
                }
            }
        }
        if (skip) {
            atoms.push_back(skipTaskbar);
            atoms.push_back(skipPager);
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                            atoms.data());
    }
    // xcb buffers requests, and nothing after the send or the write waits for a reply that would
    // push them out.
    xcb_flush(connection);
}
