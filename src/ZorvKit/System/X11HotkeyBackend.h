#pragma once

// Global shortcuts on X11: XGrabKey on the root window through Qt's xcb connection, every
// NumLock/CapsLock variant grabbed, presses picked up in a native event filter. Key codes and
// modifiers of the descriptor are translated from the ANSI/Carbon values the suite stores.

#include "ZorvHotkeyBackend.h"

#include <QAbstractNativeEventFilter>
#include <QHash>

#include <memory>

struct xcb_connection_t;

class X11HotkeyBackend : public ZorvHotkeyBackend, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Nothing when the application does not run on an X server.
    static std::unique_ptr<X11HotkeyBackend> create();
    ~X11HotkeyBackend() override;

    bool grab(std::uint32_t id, const ZorvHotkeyDescriptor& descriptor, const QString& title) override;
    void ungrab(std::uint32_t id) override;
    Route route() const override { return Route::x11Grab; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The X keysym of an ANSI virtual key code, 0 when the key is not supported.
    static std::uint32_t keysymForKeyCode(std::uint32_t keyCode);
    // The X modifier mask of a Carbon modifier mask.
    static std::uint16_t x11Modifiers(std::uint32_t carbonModifiers);

private:
    struct Grab
    {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;
    };

    X11HotkeyBackend(xcb_connection_t* connection, std::uint32_t root);
    void ungrabVariants(const Grab& grab, int count);

    xcb_connection_t* m_connection;
    std::uint32_t m_root;
    QHash<std::uint32_t, Grab> m_grabs;
};
