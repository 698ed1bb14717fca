// The desktop is read from the session's environment, and a Wayland session gets the X11 back end
// through Xwayland unless the user asked for a platform or there is no Xwayland.

#include "ZorvKit/System/ZorvDesktopSession.h"

#include <gtest/gtest.h>

namespace {

// Starts from an empty QProcessEnvironment, so a case sees only the variables it lists and the
// desktop the tests run on can't leak in.
QProcessEnvironment environment(std::initializer_list<std::pair<const char*, const char*>> values)
{
    QProcessEnvironment env;
    for (const auto& [name, value] : values) {
        env.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    }
    return env;
}

} // namespace

TEST(ZorvDesktopSession, DesktopsAndTheirDisplayBackEnds)
{
    using Desktop = ZorvDesktopSession::Desktop;
    const struct
    {
        const char* what;
        QProcessEnvironment env;
        // Either sign is enough: the Plasma case has XDG_SESSION_TYPE=wayland without
        // WAYLAND_DISPLAY, the sway cases have it the other way round, and Xfce has neither, which
        // gives false.
        bool wayland;
        // Coarser than the name in the log line: sway and Hyprland share the wlroots value yet are
        // logged by name, and without XDG_CURRENT_DESKTOP the log can only say "a wlroots
        // compositor".
        Desktop desktop;
        // Empty when no platform is forced. "xcb", Qt's X11 plugin, is expected just where the
        // session is Wayland, DISPLAY is set and QT_QPA_PLATFORM is not.
        QByteArray platform;
        const char* logStart;
    } cases[] = {
        {"GNOME on Xorg", environment({{"XDG_SESSION_TYPE", "x11"}, {"XDG_CURRENT_DESKTOP", "GNOME"}, {"DISPLAY", ":0"}}),
         false, Desktop::gnome, "", "Display back end: X11"},
        {"Ubuntu's GNOME on Wayland",
         environment({{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}),
         true, Desktop::gnome, "xcb", "Display back end: X11 through Xwayland on GNOME"},
        {"Plasma on Wayland", environment({{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "KDE"}, {"DISPLAY", ":1"}}),
         true, Desktop::kde, "xcb", "Display back end: X11 through Xwayland on KDE Plasma"},
        {"sway without a session type", environment({{"WAYLAND_DISPLAY", "wayland-1"}, {"SWAYSOCK", "/run/sway.sock"}, {"DISPLAY", ":2"}}),
         true, Desktop::wlroots, "xcb", "Display back end: X11 through Xwayland on a wlroots compositor"},
        {"Hyprland", environment({{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_CURRENT_DESKTOP", "Hyprland"}, {"DISPLAY", ":0"}}),
         true, Desktop::wlroots, "xcb", "Display back end: X11 through Xwayland on Hyprland"},
        {"no Xwayland", environment({{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "sway"}}), true,
         Desktop::wlroots, "", "Display back end: native Wayland on sway"},
        {"the user's own platform",
         environment({{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "KDE"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}),
         true, Desktop::kde, "", "Display back end: wayland, as QT_QPA_PLATFORM asks"},
        {"Xfce", environment({{"XDG_CURRENT_DESKTOP", "XFCE"}, {"DISPLAY", ":0"}}), false, Desktop::other, "",
         "Display back end: X11"},
    };
    for (const auto& c : cases) {
        const ZorvDesktopSession session = ZorvDesktopSession::detect(c.env);
        EXPECT_EQ(session.wayland, c.wayland) << c.what;
        EXPECT_EQ(session.desktop, c.desktop) << c.what;
        // The environment goes in a second time because the desktop alone doesn't settle the back
        // end: of the two KDE cases, the one with QT_QPA_PLATFORM set gets no platform and the
        // other gets xcb.
        const ZorvDisplayChoice choice = zorvChooseDisplay(session, c.env);
        EXPECT_EQ(choice.platform, c.platform) << c.what;
        // Only the start is compared, so the log line may go on with more detail.
        EXPECT_TRUE(choice.logLine.startsWith(QString::fromUtf8(c.logStart))) << c.what << ": " << choice.logLine.toStdString();
    }
}
