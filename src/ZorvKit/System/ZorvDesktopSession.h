#pragma once

// Which desktop the application runs on, read from the session's environment, and the display
// back end chosen for it. A Wayland session (GNOME's too) gets Qt's Wayland platform, so the studio
// is drawn at each output's own resolution (Xwayland scales it); the overlays keep display
// connections of their own (layer-shell ones, or on GNOME Xwayland ones). A QT_QPA_PLATFORM the
// user set is always kept (xcb is the way to Xwayland).

#include <QProcessEnvironment>
#include <QString>

struct ZorvDesktopSession
{
    enum class Desktop
    {
        other,
        gnome,
        kde,
        wlroots, // sway, Hyprland, river, Wayfire, labwc
    };

    bool wayland = false;
    Desktop desktop = Desktop::other;
    QString currentDesktop; // XDG_CURRENT_DESKTOP as given
    // The Qt platform the application runs on ("wayland", "xcb"), once Qt has started; not read
    // from the environment.
    QString platform;

    static ZorvDesktopSession detect(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // The desktop's name for messages ("GNOME", "KDE Plasma", "sway", …).
    QString desktopName() const;
};

// The Qt platform to request before the application starts; empty leaves Qt's own choice. On
// Wayland it names xcb after wayland, for a Qt without its Wayland plugin.
QByteArray zorvChooseDisplay(const ZorvDesktopSession& session,
                             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// One line for the log that says what Qt actually started (`platformName`) and why.
QString zorvDisplayLogLine(const ZorvDesktopSession& session, const QString& platformName,
                           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
