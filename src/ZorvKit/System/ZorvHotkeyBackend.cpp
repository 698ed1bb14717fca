/*
 * Tries the choices in a fixed order, the environment override, then the session, then Qt's own
 * platform plugin, and ends at the null back end, so callers get a usable object in each case.
 */
#include "ZorvHotkeyBackend.h"

#include "KGlobalAccelHotkeyBackend.h"
#include "X11HotkeyBackend.h"

#include <QGuiApplication>

std::unique_ptr<ZorvHotkeyBackend> ZorvHotkeyBackend::create(const ZorvDesktopSession& session)
{
    if (qEnvironmentVariable("ZORV_HOTKEY_BACKEND") == u"null") {
        return std::make_unique<NullHotkeyBackend>();
    }
    if (session.wayland) {
        if (session.desktop == ZorvDesktopSession::Desktop::kde) {
            if (auto kde = KGlobalAccelHotkeyBackend::create()) {
                return kde;
            }
        }
        return std::make_unique<NullHotkeyBackend>();
    }
    // An X11 session is not enough: Qt itself must be running on its xcb plugin.
    if (QGuiApplication::platformName() == u"xcb") {
        if (auto x11 = X11HotkeyBackend::create()) {
            return x11;
        }
    }
    return std::make_unique<NullHotkeyBackend>();
}
