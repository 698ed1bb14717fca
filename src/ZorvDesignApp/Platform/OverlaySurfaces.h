#pragma once

// Full-screen overlay surfaces, one per monitor, painted with QPainter and reporting input in each
// surface's logical coordinates. Two back ends: layer-shell surfaces on a Wayland connection of
// their own (sway, Hyprland, KWin), and override-redirect X11 windows on an Xwayland connection of
// their own where the compositor offers no layer shell (GNOME). The ruler, the grid and the
// eyedropper each give a painter and take the input they need, whichever back end draws them.

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;

class OverlaySurfaces
{
public:
    struct SurfaceOptions
    {
        QByteArray nameSpace; // "zorvdesign-grid"
        bool takesInput = false;
    };
    // Paints one surface; the painter is set to logical coordinates and starts transparent.
    using Painter = std::function<void(QPainter& painter, QSize logicalSize, int surface)>;
    // Each output's place in logical space and its scale, in the order surfaces are made.
    struct OutputGeometry
    {
        QRect logical;
        double scale = 1; // fractional where the compositor offers fractional scales
    };

    virtual ~OverlaySurfaces() = default;

    // One surface per output, now and for outputs that come later, drawn with `painter`.
    virtual void show(const SurfaceOptions& options, Painter painter) = 0;
    // Draws every surface again, or only the one (the pointer's): the others have not changed.
    virtual void redraw() = 0;
    virtual void redraw(int surface) = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;

    // Whether the outputs are known and surfaces can be shown: at once for a back end connected when
    // made; told from the event loop, once it is known, for one that connects on a thread.
    virtual bool isReady() const { return true; }
    virtual void whenReady(std::function<void(bool ready)> told) { told(true); }

    // The position in the output list of a surface's output, and the outputs.
    virtual int outputIndexOf(int surface) const = 0;
    virtual QList<OutputGeometry> outputGeometries() const = 0;

    // Each output's picture as shown now, told to `done` from the event loop; none where the
    // back end cannot copy the screen (the callers then ask the desktop).
    virtual bool offersScreenCopy() const = 0;
    virtual void captureOutputs(std::function<void(QList<QImage>)> done, int timeoutMs) = 0;

    // For tests: waits until every shown surface has drawn its frame.
    virtual bool waitUntilDrawn(int timeoutMs) = 0;

    // Told when a surface has its size and when it goes.
    std::function<void(int surface, QSize logicalSize)> onSurfaceReady;
    std::function<void(int surface)> onSurfaceGone;
    // Input on surfaces that take it: pointer positions in the surface's logical coordinates.
    std::function<void(int surface, QPointF position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)>
        onPointerMotion;
    std::function<void(int surface, QPointF position, Qt::MouseButton button, bool pressed, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers)>
        onPointerButton;
    // Keys as Qt names them (only those overlays use), with the modifiers held.
    std::function<void(int key, Qt::KeyboardModifiers modifiers, bool pressed)> onKey;
    // The pointer went from a surface (to another output, or off the surfaces).
    std::function<void(int surface)> onPointerLeft;
};
