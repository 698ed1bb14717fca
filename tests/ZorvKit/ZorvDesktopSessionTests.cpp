// The desktop is read from the session's environment; a Wayland session gets Qt's Wayland
// platform unless the user asked for one, and the log says what Qt actually started.

#include "ZorvKit/System/ZorvDesktopSession.h"

#include <gtest/gtest.h>

namespace {

// Builds an environment holding just the listed variables. It starts empty rather than from the
// running process, so the desktop on which the tests run cannot influence a row, and a variable
// that a row leaves out counts as unset.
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
    // Each row is one environment with the answers expected from detection, from the choice of
    // platform and from the log line. The platform asked for and the platform started are separate
    // columns, so a row can play out a fallback: with "wayland;xcb" asked for and "xcb" started,
    // the line must say that Qt's Wayland platform did not start.
    const struct
    {
        const char* what;
        QProcessEnvironment env;
        // Either variable is enough to make this true: the Plasma row has XDG_SESSION_TYPE but no
        // WAYLAND_DISPLAY, and the sway rows have WAYLAND_DISPLAY but no session type. The Xfce
        // row has neither and counts as X11.
        bool wayland;
        // The desktop may be one item of a colon-separated list, as in "ubuntu:GNOME". Sway and
        // Hyprland share the value wlroots although the log line still names them; where only
        // SWAYSOCK gives sway away, the line says "a wlroots compositor" instead.
        Desktop desktop;
        // Empty means that nothing is to be chosen, either because the session is X11 or because
        // QT_QPA_PLATFORM is already set. Otherwise Qt tries the listed platforms in order, and
        // "xcb" is among them only in rows where DISPLAY is set, since without it there is no X
        // server to fall back on.
        QByteArray platform;
        const char* started; // what Qt then reports as its platform
        const char* logLine;
    } cases[] = {
        {"GNOME on Xorg",
         environment({{"XDG_SESSION_TYPE", "x11"}, {"XDG_CURRENT_DESKTOP", "GNOME"}, {"DISPLAY", ":0"}}), false,
         Desktop::gnome, "", "xcb", "Display back end: X11"},
        {"Ubuntu's GNOME on Wayland",
         environment({{"XDG_SESSION_TYPE", "wayland"},
                      {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"},
                      {"WAYLAND_DISPLAY", "wayland-0"},
                      {"DISPLAY", ":0"}}),
         true, Desktop::gnome, "wayland;xcb", "wayland",
         "Display back end: native Wayland on GNOME, its overlays X11 windows of their own through Xwayland (GNOME "
         "offers no layer shell)"},
        {"GNOME on Wayland when Qt's Wayland platform fails",
         environment({{"XDG_SESSION_TYPE", "wayland"},
                      {"XDG_CURRENT_DESKTOP", "GNOME"},
                      {"WAYLAND_DISPLAY", "wayland-0"},
                      {"DISPLAY", ":0"}}),
         true, Desktop::gnome, "wayland;xcb", "xcb",
         "Display back end: X11 through Xwayland on GNOME (Qt's Wayland platform did not start)"},
        {"GNOME on Wayland, Xwayland asked for",
         environment({{"XDG_SESSION_TYPE", "wayland"},
                      {"XDG_CURRENT_DESKTOP", "GNOME"},
                      {"WAYLAND_DISPLAY", "wayland-0"},
                      {"DISPLAY", ":0"},
                      {"QT_QPA_PLATFORM", "xcb"}}),
         true, Desktop::gnome, "", "xcb",
         "Display back end: X11 through Xwayland on GNOME, as QT_QPA_PLATFORM=xcb asks"},
        {"GNOME on Wayland without Xwayland",
         environment(
             {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "GNOME"}, {"WAYLAND_DISPLAY", "wayland-0"}}),
         true, Desktop::gnome, "wayland", "wayland",
         "Display back end: native Wayland on GNOME, its overlays ordinary windows: GNOME offers no layer shell and "
         "DISPLAY names no Xwayland"},
        {"Plasma on Wayland",
         environment({{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "KDE"}, {"DISPLAY", ":1"}}), true,
         Desktop::kde, "wayland;xcb", "wayland", "Display back end: native Wayland on KDE Plasma"},
        {"sway without a session type",
         environment({{"WAYLAND_DISPLAY", "wayland-1"}, {"SWAYSOCK", "/run/sway.sock"}, {"DISPLAY", ":2"}}), true,
         Desktop::wlroots, "wayland;xcb", "wayland", "Display back end: native Wayland on a wlroots compositor"},
        {"Hyprland",
         environment({{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_CURRENT_DESKTOP", "Hyprland"}, {"DISPLAY", ":0"}}), true,
         Desktop::wlroots, "wayland;xcb", "wayland", "Display back end: native Wayland on Hyprland"},
        {"no Xwayland", environment({{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "sway"}}), true,
         Desktop::wlroots, "wayland", "wayland", "Display back end: native Wayland on sway"},
        {"a Qt without its Wayland plugin",
         environment({{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "KDE"}, {"DISPLAY", ":0"}}), true,
         Desktop::kde, "wayland;xcb", "xcb",
         "Display back end: X11 through Xwayland on KDE Plasma (Qt's Wayland platform did not start)"},
        {"the user asks for Xwayland",
         environment({{"WAYLAND_DISPLAY", "wayland-0"},
                      {"XDG_CURRENT_DESKTOP", "KDE"},
                      {"DISPLAY", ":0"},
                      {"QT_QPA_PLATFORM", "xcb"}}),
         true, Desktop::kde, "", "xcb",
         "Display back end: X11 through Xwayland on KDE Plasma, as QT_QPA_PLATFORM=xcb asks"},
        {"the user asks for Wayland",
         environment(
             {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "GNOME"}, {"QT_QPA_PLATFORM", "wayland"}}),
         true, Desktop::gnome, "", "wayland",
         "Display back end: native Wayland on GNOME, as QT_QPA_PLATFORM=wayland asks"},
        {"Xfce", environment({{"XDG_CURRENT_DESKTOP", "XFCE"}, {"DISPLAY", ":0"}}), false, Desktop::other, "", "xcb",
         "Display back end: X11"},
    };
    for (const auto& c : cases) {
        // The same environment goes to all three calls, because the session's two checked fields
        // do not settle the answer: the GNOME rows with and without DISPLAY agree in both, yet
        // expect "wayland;xcb" and "wayland".
        const ZorvDesktopSession session = ZorvDesktopSession::detect(c.env);
        EXPECT_EQ(session.wayland, c.wayland) << c.what;
        EXPECT_EQ(session.desktop, c.desktop) << c.what;
        EXPECT_EQ(zorvChooseDisplay(session, c.env), c.platform) << c.what;
        // Takes the platform that Qt reports, not the one chosen above, and compares the whole
        // text, so any change in the wording of the log line has to be made in the table too.
        EXPECT_EQ(zorvDisplayLogLine(session, QString::fromUtf8(c.started), c.env).toStdString(), c.logLine) << c.what;
    }
}
