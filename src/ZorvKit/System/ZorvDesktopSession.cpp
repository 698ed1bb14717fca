/*
 * Reads the desktop session out of environment variables, picks the Qt platform to request for it,
 * and words a log line about what started. The detected session is passed to the other two
 * functions, which read the environment again for QT_QPA_PLATFORM and DISPLAY. The choice has to
 * be made before Qt starts, while the log line needs the platform name Qt reports afterwards.
 */
#include "ZorvDesktopSession.h"

#include <QStringList>

ZorvDesktopSession ZorvDesktopSession::detect(const QProcessEnvironment& environment)
{
    ZorvDesktopSession session;
    // Either sign is enough: a session type of wayland, or a non-empty WAYLAND_DISPLAY when the
    // type is missing or says something else.
    session.wayland = environment.value(QStringLiteral("XDG_SESSION_TYPE")) == u"wayland" ||
                      !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    session.currentDesktop = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    // A colon-separated list, most specific first ("ubuntu:GNOME", "KDE").
    const QStringList names = session.currentDesktop.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Spelled in lower case because the names compared with them are lower-cased first.
    static const QStringList wlroots = {QStringLiteral("sway"),  QStringLiteral("hyprland"),
                                        QStringLiteral("river"), QStringLiteral("wayfire"),
                                        QStringLiteral("labwc"), QStringLiteral("wlroots")};
    // The first recognised name decides and unknown ones are skipped: "ubuntu:GNOME" becomes
    // "ubuntu", "gnome", and the second entry gives gnome.
    for (const QString& name : names) {
        if (name == u"gnome" || name == u"gnome-classic") {
            session.desktop = Desktop::gnome;
            break;
        }
        if (name == u"kde") {
            session.desktop = Desktop::kde;
            break;
        }
        if (wlroots.contains(name)) {
            session.desktop = Desktop::wlroots;
            break;
        }
    }
    // Consulted only when the list named no known desktop, so a variable inherited from another
    // session cannot override a recognised GNOME or KDE. Being set is enough, whatever the value.
    if (session.desktop == Desktop::other && (environment.contains(QStringLiteral("SWAYSOCK")) ||
                                              environment.contains(QStringLiteral("HYPRLAND_INSTANCE_SIGNATURE")))) {
        session.desktop = Desktop::wlroots;
    }
    return session;
}

QString ZorvDesktopSession::desktopName() const
{
    switch (desktop) {
    case Desktop::gnome:
        return QStringLiteral("GNOME");
    case Desktop::kde:
        return QStringLiteral("KDE Plasma");
    case Desktop::wlroots:
    case Desktop::other:
        break;
    }
    // Wlroots compositors and unknown desktops go by the first entry of the variable in its
    // original case, so "sway:wlroots" reads "sway". The generic wording below is used only when
    // that entry is empty.
    const QString first = currentDesktop.section(QLatin1Char(':'), 0, 0);
    if (!first.isEmpty()) {
        return first;
    }
    return desktop == Desktop::wlroots ? QStringLiteral("a wlroots compositor") : QStringLiteral("an unnamed desktop");
}

QByteArray zorvChooseDisplay(const ZorvDesktopSession& session, const QProcessEnvironment& environment)
{
    // An explicit platform request wins over detection, and outside Wayland Qt's own choice
    // stands.
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty() || !session.wayland) {
        return {};
    }
    // Qt tries the listed platforms in order, so xcb is offered as a fallback only when DISPLAY
    // names a server it could connect to.
    const bool xwayland = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    // GNOME too: its overlays, lacking a layer shell there, open X11 windows of their own.
    // Qt's own default may be xcb (no XDG_SESSION_TYPE): ask for Wayland outright.
    return xwayland ? QByteArrayLiteral("wayland;xcb") : QByteArrayLiteral("wayland");
}

QString zorvDisplayLogLine(const ZorvDesktopSession& session, const QString& platformName,
                           const QProcessEnvironment& environment)
{
    const QString requested = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    const bool native = platformName.startsWith(QLatin1String("wayland"));
    QString line;
    if (!session.wayland) {
        line = platformName == u"xcb" ? QStringLiteral("Display back end: X11")
                                      : QStringLiteral("Display back end: %1").arg(platformName);
    } else if (native) {
        line = QStringLiteral("Display back end: native Wayland on %1").arg(session.desktopName());
    } else if (platformName == u"xcb") {
        line = QStringLiteral("Display back end: X11 through Xwayland on %1").arg(session.desktopName());
    } else {
        line = QStringLiteral("Display back end: %1 on %2").arg(platformName, session.desktopName());
    }
    // Tested before the endings below, so a platform the user asked for is explained by that
    // request and not by a failed start.
    if (!requested.isEmpty()) {
        return line + QStringLiteral(", as QT_QPA_PLATFORM=%1 asks").arg(requested);
    }
    if (native && session.desktop == ZorvDesktopSession::Desktop::gnome) {
        return environment.value(QStringLiteral("DISPLAY")).isEmpty()
                   ? line + QStringLiteral(", its overlays ordinary windows: GNOME offers no layer shell and DISPLAY "
                                           "names no Xwayland")
                   : line + QStringLiteral(", its overlays X11 windows of their own through Xwayland (GNOME offers "
                                           "no layer shell)");
    }
    if (session.wayland && !native) {
        return line + QStringLiteral(" (Qt's Wayland platform did not start)");
    }
    return line;
}
