#pragma once

// Which desktop the application runs on, read from the session's environment, and the display
// back end chosen for it. Wayland sessions run the application through Xwayland where it exists:
// the overlays need X11 stacking, input shapes and key grabs, which Qt's Wayland platform does not
// give a plain client. A QT_QPA_PLATFORM the user set is always kept.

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

    static ZorvDesktopSession detect(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // The desktop's name for messages ("GNOME", "KDE Plasma", "sway", …).
    QString desktopName() const;
};

struct ZorvDisplayChoice
{
    QByteArray platform; // the Qt platform to request; empty leaves Qt's own choice
    QString logLine;     // one line that says what was chosen and why
};

ZorvDisplayChoice zorvChooseDisplay(const ZorvDesktopSession& session,
                                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
