#pragma once

// Overlays as wlr-layer-shell surfaces (sway, Hyprland, KWin), on a Wayland connection of their
// own, since Qt 6.4 on Debian offers no route to the protocol: one surface per output on the
// overlay layer, painted with QPainter into shared-memory buffers at the output's scale. A surface
// either lets every click and key through (the grid) or takes the pointer and, exclusively, the
// keyboard (the ruler), reporting input in its own logical coordinates. Where the compositor
// offers fractional scales (and viewports), the buffers are in device pixels at the scale it
// prefers, shown at the logical size; elsewhere they are at the output's integer scale.

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class QPainter;
struct WaylandScreenCopies;

class WaylandLayerShell : public QObject
{
    Q_OBJECT

public:
    struct SurfaceOptions
    {
        QByteArray nameSpace; // "zorvdesign-grid"
        bool takesInput = false;
    };
    // Paints one surface; the painter is set to logical coordinates (its device's pixel ratio is
    // the surface's scale) and starts transparent.
    using Painter = std::function<void(QPainter& painter, QSize logicalSize, int surface)>;

    // Nothing when there is no Wayland display or it offers no layer shell (GNOME, weston), or,
    // for `withSeat`, no seat to take input from.
    static std::unique_ptr<WaylandLayerShell> connect(const QByteArray& display = {}, bool withSeat = false);
    ~WaylandLayerShell() override;

    // One surface per output, now and for outputs that come later, drawn with `painter`.
    void show(const SurfaceOptions& options, Painter painter);
    // Draws every surface again: at once for those that let input through, at the compositor's
    // next frame for those that take it (a pointer moves faster than frames are shown).
    void redraw();
    // Only the one surface (the pointer's): the others have not changed.
    void redraw(int surface);
    void hide();
    bool isShown() const;

    // Told when a surface has its size (the first configure) and when it goes.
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

    // Each output's picture as the compositor shows it now (without the pointer), in device
    // pixels with the output's scale as device pixel ratio, in the order surfaces are made, told
    // to `done` from the event loop once every copy is in (a frame or two); a null picture for a
    // copy that failed or was not in by `timeoutMs`, none when the compositor offers no screen
    // copy. Nothing waits meanwhile. A new capture replaces one on its way.
    void captureOutputs(std::function<void(QList<QImage>)> done, int timeoutMs = 2000);
    bool offersScreenCopy() const;

    // The position in the output list (as captureOutputs orders them) of a surface's output.
    int outputIndexOf(int surface) const;
    // Each output's place in the compositor's logical space and its scale (fractional where the
    // compositor offers fractional scales), in the same order.
    struct OutputGeometry
    {
        QRect logical;
        double scale = 1;
    };
    QList<OutputGeometry> outputGeometries() const;
    // A picture of the whole workspace (KWin's) cut into one picture per output, each at its scale.
    static QList<QImage> splitWorkspace(const QImage& workspace, const QList<OutputGeometry>& outputs);

    // For tests: outputs known, and frames the compositor has been handed so far.
    int outputCount() const;
    int framesCommitted() const;
    // Waits (dispatching this connection only) until every shown surface has drawn its frame.
    bool waitUntilDrawn(int timeoutMs);

    struct Connection;

private:
    explicit WaylandLayerShell(std::unique_ptr<Connection> connection);
    void dispatch();
    void finishCapture();

    std::unique_ptr<Connection> m_connection;
    // Its copies go before the connection they were asked on.
    std::unique_ptr<WaylandScreenCopies> m_copies;
};
