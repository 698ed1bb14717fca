/*
 * Grabs key combinations on the X root window and turns the resulting key presses into activated()
 * with the caller's id. grab() translates the descriptor to a keycode and modifier mask, takes the
 * combination once per lock-key state and records it in m_grabs. The constructor installs the
 * object as a native event filter, and nativeEventFilter() looks each key press up in that table.
 * The connection is borrowed from Qt and is not closed here.
 */
#include "X11HotkeyBackend.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <array>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

// NumLock (Mod2) and CapsLock (Lock) must not change what a shortcut means.
constexpr std::array<std::uint16_t, 4> lockVariants{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                    XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Applied to a press before comparing, to drop lock and mouse button bits. Ctrl+Alt with NumLock
// on arrives as 4 + 8 + 16 = 28 and is reduced to 12, the mask stored in the grab.
constexpr std::uint16_t relevantModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// xcb hands out replies, errors and keycode lists from malloc, so they go back through free() and
// not delete.
struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};

} // namespace

// Gives nothing when Qt does not run on X11. The root is that of the first screen in the setup
// data.
std::unique_ptr<X11HotkeyBackend> X11HotkeyBackend::create()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<X11HotkeyBackend>(new X11HotkeyBackend(connection, screen->root));
}

X11HotkeyBackend::X11HotkeyBackend(xcb_connection_t* connection, std::uint32_t root)
    : m_connection(connection), m_root(root)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotkeyBackend::~X11HotkeyBackend()
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    for (const Grab& grab : std::as_const(m_grabs)) {
        ungrabVariants(grab, static_cast<int>(lockVariants.size()));
    }
    xcb_flush(m_connection);
}

// An upper-case 'R' (0x52) becomes 0x72, the keysym of the unshifted key. grab() takes a result of
// 0 as a key it cannot grab.
std::uint32_t X11HotkeyBackend::keysymForKeyCode(std::uint32_t keyCode)
{
    // Latin-1 keysyms are the characters themselves, lower-case for letters.
    return std::uint32_t(QChar::toLower(ZorvHotkeyDescriptor::characterForKeyCode(keyCode)));
}

// Control with option gives 4 | 8 = 12. A bit added here has to be in relevantModifiers as well,
// or the press would never match its grab.
std::uint16_t X11HotkeyBackend::x11Modifiers(std::uint32_t carbonModifiers)
{
    std::uint16_t mask = 0;
    if (carbonModifiers & ZorvHotkeyDescriptor::controlKey) {
        mask |= XCB_MOD_MASK_CONTROL;
    }
    if (carbonModifiers & ZorvHotkeyDescriptor::optionKey) {
        mask |= XCB_MOD_MASK_1; // Alt
    }
    if (carbonModifiers & ZorvHotkeyDescriptor::commandKey) {
        mask |= XCB_MOD_MASK_4; // Super
    }
    if (carbonModifiers & ZorvHotkeyDescriptor::shiftKey) {
        mask |= XCB_MOD_MASK_SHIFT;
    }
    return mask;
}

// Releases the first count variants, so that grab() can undo a partly made set. The requests are
// just queued; the caller flushes.
void X11HotkeyBackend::ungrabVariants(const Grab& grab, int count)
{
    for (int i = 0; i < count; ++i) {
        xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.modifiers | lockVariants[static_cast<std::size_t>(i)]);
    }
}

bool X11HotkeyBackend::grab(std::uint32_t id, const ZorvHotkeyDescriptor& descriptor, const QString&)
{
    const std::uint32_t keysym = keysymForKeyCode(descriptor.keyCode);
    if (keysym == 0 || m_grabs.contains(id)) {
        return false;
    }
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
    if (symbols == nullptr) {
        return false;
    }
    const std::unique_ptr<xcb_keycode_t, FreeDeleter> keycodes(xcb_key_symbols_get_keycode(symbols, keysym));
    xcb_key_symbols_free(symbols);
    // The list ends with XCB_NO_SYMBOL, so a first entry of that value means the keyboard map has
    // no key for this keysym. Otherwise the first keycode is the one used.
    if (!keycodes || keycodes.get()[0] == XCB_NO_SYMBOL) {
        return false;
    }
    const Grab grab{keycodes.get()[0], x11Modifiers(descriptor.carbonModifiers)};
    // For Ctrl+Alt (12) the four masks are 12, 14, 28 and 30. The check waits for the server each
    // time, so the return value is its actual answer.
    for (std::size_t i = 0; i < lockVariants.size(); ++i) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 1, m_root, grab.modifiers | lockVariants[i],
                                                              grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // A BadAccess error means another client holds this combination: say no, keep nothing.
        const std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(xcb_request_check(m_connection, cookie));
        if (error) {
            // At this point i variants have succeeded: a failure at i = 2 releases variants 0 and
            // 1.
            ungrabVariants(grab, static_cast<int>(i));
            xcb_flush(m_connection);
            return false;
        }
    }
    m_grabs.insert(id, grab);
    return true;
}

void X11HotkeyBackend::ungrab(std::uint32_t id)
{
    const auto it = m_grabs.find(id);
    if (it == m_grabs.end()) {
        return;
    }
    ungrabVariants(*it, static_cast<int>(lockVariants.size()));
    xcb_flush(m_connection);
    // Erased last, because the ungrabbing above still reads the entry through the iterator.
    m_grabs.erase(it);
}

bool X11HotkeyBackend::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // The message pointer may be cast to an xcb event for this event type alone.
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit is the SendEvent flag and not part of the event type, so it is masked off.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) {
        return false;
    }
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    const std::uint16_t modifiers = press->state & relevantModifiers;
    for (auto it = m_grabs.constBegin(); it != m_grabs.constEnd(); ++it) {
        // Modifiers have to be equal, not merely included: Ctrl+Shift+R does not fire a grab of
        // Ctrl+R.
        if (it->keycode == press->detail && it->modifiers == modifiers) {
            Q_EMIT activated(signature, it.key());
            // True ends Qt's handling of the event; a press that matches no grab is passed on with
            // false.
            return true;
        }
    }
    return false;
}
