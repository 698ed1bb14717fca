/*
 * Classifies the desktop session from environment variables and picks a Qt platform to match.
 * detect fills a ZorvDesktopSession, and zorvChooseDisplay combines it with QT_QPA_PLATFORM and
 * DISPLAY to give a platform name and a log line. Nothing here changes the environment; the choice
 * is only returned.
 */
#include "ZorvDesktopSession.h"

#include <QStringList>

ZorvDesktopSession ZorvDesktopSession::detect(const QProcessEnvironment& environment)
{
    ZorvDesktopSession session;
    // Either variable is enough, so a session that leaves XDG_SESSION_TYPE unset still counts as
    // Wayland when it names a display.
    session.wayland = environment.value(QStringLiteral("XDG_SESSION_TYPE")) == u"wayland"
                      || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    session.currentDesktop = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    // A colon-separated list, most specific first ("ubuntu:GNOME", "KDE").
    const QStringList names = session.currentDesktop.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    static const QStringList wlroots = {QStringLiteral("sway"),    QStringLiteral("hyprland"), QStringLiteral("river"),
                                        QStringLiteral("wayfire"), QStringLiteral("labwc"),    QStringLiteral("wlroots")};
    // The first recognised name wins and unknown ones are passed over: "ubuntu:GNOME" skips ubuntu
    // and ends as gnome.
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
    // The compositor variables are consulted only when the names decided nothing, so they cannot
    // override a recognised GNOME or KDE. Their presence counts, even with an empty value.
    if (session.desktop == Desktop::other
        && (environment.contains(QStringLiteral("SWAYSOCK")) || environment.contains(QStringLiteral("HYPRLAND_INSTANCE_SIGNATURE")))) {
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
    // Uses the first list entry in its original case, so "Hyprland" is shown as written. The fixed
    // phrases below serve when that entry is empty, as when SWAYSOCK alone identified the session.
    const QString first = currentDesktop.section(QLatin1Char(':'), 0, 0);
    if (!first.isEmpty()) {
        return first;
    }
    return desktop == Desktop::wlroots ? QStringLiteral("a wlroots compositor") : QStringLiteral("an unnamed desktop");
}

// The order matters: the user's platform comes first, then plain X11, then Wayland without an X
// display. Only what remains requests "xcb".
ZorvDisplayChoice zorvChooseDisplay(const ZorvDesktopSession& session, const QProcessEnvironment& environment)
{
    const QString requested = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (!requested.isEmpty()) {
        return {{}, QStringLiteral("Display back end: %1, as QT_QPA_PLATFORM asks").arg(requested)};
    }
    if (!session.wayland) {
        return {{}, QStringLiteral("Display back end: X11")};
    }
    // An empty DISPLAY is treated like an unset one: there is no X server to connect to.
    if (environment.value(QStringLiteral("DISPLAY")).isEmpty()) {
        return {{},
                QStringLiteral("Display back end: native Wayland on %1, which offers no Xwayland; overlays are ordinary "
                               "windows and global shortcuts need a desktop keybinding")
                    .arg(session.desktopName())};
    }
    return {"xcb", QStringLiteral("Display back end: X11 through Xwayland on %1 (Wayland session), for overlays that "
                                  "stay above and measure")
                       .arg(session.desktopName())};
}
