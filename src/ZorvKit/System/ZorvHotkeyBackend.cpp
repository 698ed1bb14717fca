/*
 * Picks the shortcut back end at run time from the session, the Qt platform in use and an
 * environment override. A candidate whose create() returns nothing is passed over, and the result
 * is in the end a null back end, so callers always get an object.
 */
#include "ZorvHotkeyBackend.h"

#include "KGlobalAccelHotkeyBackend.h"
#include "PortalGlobalShortcutsBackend.h"
#include "X11HotkeyBackend.h"

#include <QGuiApplication>

std::unique_ptr<ZorvHotkeyBackend> ZorvHotkeyBackend::create(const ZorvDesktopSession& session)
{
    const QString forced = qEnvironmentVariable("ZORV_HOTKEY_BACKEND");
    if (forced == u"null") {
        return std::make_unique<NullHotkeyBackend>();
    }
    if (session.wayland) {
        // If KDE's service is unavailable, control falls through, but the portal is then tried
        // only when the desktop list mentions Hyprland.
        if (session.desktop == ZorvDesktopSession::Desktop::kde && forced != u"portal") {
            if (auto kde = KGlobalAccelHotkeyBackend::create()) {
                return kde;
            }
        }
        if (forced == u"portal" || session.currentDesktop.contains(QLatin1String("hyprland"), Qt::CaseInsensitive)) {
            if (auto portal = PortalGlobalShortcutsBackend::create()) {
                return portal;
            }
        }
        return std::make_unique<NullHotkeyBackend>();
    }
    // Needs the application object to exist already, as the platform name is known only then.
    if (QGuiApplication::platformName() == u"xcb") {
        if (auto x11 = X11HotkeyBackend::create()) {
            return x11;
        }
    }
    return std::make_unique<NullHotkeyBackend>();
}
