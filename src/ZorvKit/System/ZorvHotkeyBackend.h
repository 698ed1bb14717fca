#pragma once

// The platform side of global shortcuts: grab a combination for an identifier, let it go, and
// report presses. One back end per platform; the loader picks one at run time.

#include "ZorvDesktopSession.h"
#include "ZorvHotkeyDescriptor.h"

#include <QObject>

#include <memory>

class ZorvHotkeyBackend : public QObject
{
    Q_OBJECT

public:
    // The four-character signature ZORV that marks the manager's own shortcuts.
    static constexpr std::uint32_t signature = 0x5A4F5256;

    // How the desktop is asked for the keys.
    enum class Route
    {
        none,
        x11Grab,
        kglobalaccel,
        portal, // the desktop portal's GlobalShortcuts
    };

    using QObject::QObject;

    virtual Route route() const { return Route::none; }

    // False when the platform refuses (for example another client holds the combination). The
    // title names the action where the desktop lists shortcuts (KDE's System Settings).
    virtual bool grab(std::uint32_t id, const ZorvHotkeyDescriptor& descriptor, const QString& title) = 0;
    virtual void ungrab(std::uint32_t id) = 0;

    // KDE's shortcut service on a Plasma Wayland session, the GlobalShortcuts portal on Hyprland
    // (whose portal delivers presses to a plain client; elsewhere its presence proves nothing, as
    // the portal may borrow another desktop's back end), X11 key grabs on an X11 session, otherwise
    // a back end that registers nothing (on Wayland, grabs through Xwayland would only see keys
    // while our own window has focus; a desktop keybinding runs the command line instead).
    // ZORV_HOTKEY_BACKEND=null forces the last, ZORV_HOTKEY_BACKEND=portal the portal on any
    // Wayland desktop.
    static std::unique_ptr<ZorvHotkeyBackend> create(const ZorvDesktopSession& session = ZorvDesktopSession::detect());

Q_SIGNALS:
    // A registered shortcut was pressed, reported from inside the platform's event handling.
    void activated(std::uint32_t signature, std::uint32_t id);
    // The desktop turned the shortcuts down after grab() had taken them (a back end that asks
    // asynchronously): no press will come, and route() is none from now on. Said once.
    void unavailable(const QString& reason);
};

class NullHotkeyBackend : public ZorvHotkeyBackend
{
    Q_OBJECT

public:
    using ZorvHotkeyBackend::ZorvHotkeyBackend;
    bool grab(std::uint32_t, const ZorvHotkeyDescriptor&, const QString&) override { return false; }
    void ungrab(std::uint32_t) override {}
};
