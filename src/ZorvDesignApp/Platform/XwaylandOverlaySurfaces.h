#pragma once

// A native Wayland studio on GNOME, which offers no layer shell, draws its overlays (the ruler,
// the grid, the eyedropper, the tray popover and menu) as X11 windows of their own through
// Xwayland, over the top bar; each overlay has a connection of its own.

#include <QString>

#include <memory>

class X11OverlaySurfaces;
struct ZorvDesktopSession;

// True for a native Wayland studio on GNOME with Xwayland's display named in DISPLAY.
bool usesXwaylandOverlays(const ZorvDesktopSession& session, const QString& platform);
// Overlay windows on DISPLAY's server, at the scales of the Wayland outputs.
std::unique_ptr<X11OverlaySurfaces> xwaylandOverlaySurfaces();
