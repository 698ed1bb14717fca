#pragma once

// Overlays as wlr-layer-shell surfaces (sway, Hyprland, KWin), on a Wayland connection of their
// own, since Qt 6.4 on Debian offers no route to the protocol: one surface per output on the
// overlay layer, painted with QPainter into shared-memory buffers at the output's scale. A surface
// either lets every click and key through (the grid) or takes the pointer and, exclusively, the
// keyboard (the ruler), reporting input in its own logical coordinates. Where the compositor
// offers fractional scales (and viewports), the buffers are in device pixels at the scale it
// prefers, shown at the logical size; elsewhere they are at the output's integer scale.

#include "OverlaySurfaces.h"

#include <QObject>

#include <memory>

struct WaylandScreenCopies;

class WaylandLayerShell : public QObject, public OverlaySurfaces
{
    Q_OBJECT

public:
    // Nothing when there is no Wayland display or it offers no layer shell (GNOME, weston), or,
    // for `withSeat`, no seat to take input from.
    static std::unique_ptr<WaylandLayerShell> connect(const QByteArray& display = {}, bool withSeat = false);
    ~WaylandLayerShell() override;

    // One surface per output, now and for outputs that come later, drawn with `painter`.
    void show(const SurfaceOptions& options, Painter painter) override;
    // Draws every surface again: at once for those that let input through, at the compositor's
    // next frame for those that take it (a pointer moves faster than frames are shown).
    void redraw() override;
    // Only the one surface (the pointer's): the others have not changed.
    void redraw(int surface) override;
    void hide() override;
    bool isShown() const override;

    // Each output's picture as the compositor shows it now (without the pointer), in device
    // pixels with the output's scale as device pixel ratio, in the order surfaces are made, told
    // to `done` from the event loop once every copy is in (a frame or two); a null picture for a
    // copy that failed or was not in by `timeoutMs`, none when the compositor offers no screen
    // copy. Nothing waits meanwhile. A new capture replaces one on its way.
    void captureOutputs(std::function<void(QList<QImage>)> done, int timeoutMs = 2000) override;
    bool offersScreenCopy() const override;

    // The position in the output list (as captureOutputs orders them) of a surface's output.
    int outputIndexOf(int surface) const override;
    // Each output's place in the compositor's logical space and its scale (fractional where the
    // compositor offers fractional scales), in the same order.
    QList<OutputGeometry> outputGeometries() const override;
    // A picture of the whole workspace (KWin's) cut into one picture per output, each at its scale.
    static QList<QImage> splitWorkspace(const QImage& workspace, const QList<OutputGeometry>& outputs);

    // For tests: outputs known, and frames the compositor has been handed so far.
    int outputCount() const;
    int framesCommitted() const;
    // Waits (dispatching this connection only) until every shown surface has drawn its frame.
    bool waitUntilDrawn(int timeoutMs) override;

    struct Connection;

private:
    explicit WaylandLayerShell(std::unique_ptr<Connection> connection);
    void dispatch();
    void finishCapture();

    std::unique_ptr<Connection> m_connection;
    // Its copies go before the connection they were asked on.
    std::unique_ptr<WaylandScreenCopies> m_copies;
};
