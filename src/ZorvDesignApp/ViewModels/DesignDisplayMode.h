#pragma once

// How the studio and its overlays reach the screen on this session, said the same way in the log
// and in Settings: the studio natively or through Xwayland, the ruler and grid as layer-shell
// surfaces, X11 windows (of the studio's own platform, or of their own through Xwayland for a
// native studio on GNOME) or, where neither is to be had, ordinary Wayland windows.

#include <QString>
#include <QStringList>

#include <functional>

class OverlaysViewModel;

struct DesignDisplayMode
{
    bool waylandSession = false;
    bool studioNative = false; // Qt's Wayland platform, not xcb through Xwayland
    bool rulerOnLayerShell = false;
    bool rulerOnXwayland = false; // X11 windows of its own beside a native studio
    bool xwaylandMissing = false; // a native studio without a layer shell, and no DISPLAY
    bool gridOnLayerShell = false;
    QString desktopName;

    // From the session's platform and the overlays the view model was given.
    static DesignDisplayMode of(const OverlaysViewModel& overlays);

    // The grid's line and the ruler's, for a Wayland session's log; none on X11.
    QStringList logLines() const;
    // The note under the shortcut reference, in the interface's language; empty on X11.
    QString settingsNote(const std::function<QString(const QString& en, const QString& tr)>& text) const;
};
