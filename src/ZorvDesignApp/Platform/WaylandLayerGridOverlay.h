#pragma once

// The grid as layer-shell surfaces (sway, Hyprland, KWin), on a Wayland connection of its own, one
// surface per output on the overlay layer, with an empty input region and no keyboard: clicks and
// keys reach the Wayland windows below, which no window through Xwayland can allow. The grid is
// drawn with the X11 overlay's painter into shared-memory buffers at each output's scale.

#include "DesignGuideOverlay.h"

#include <QObject>

#include <memory>

class WaylandLayerGridOverlay : public QObject, public DesignGuideOverlay
{
    Q_OBJECT

public:
    // Nothing when there is no Wayland display or it offers no layer shell (GNOME, weston).
    static std::unique_ptr<WaylandLayerGridOverlay> create(const QByteArray& display = {});
    ~WaylandLayerGridOverlay() override;

    void show(const DesignGridConfig& config) override;
    void update(const DesignGridConfig& config) override;
    void hide() override;
    void tearDown() override;
    bool passesClicksToEveryWindow() const override { return true; }

    // For tests: outputs known, and frames the compositor has been handed so far.
    int outputCount() const;
    int framesCommitted() const;
    // Waits (dispatching this connection only) until every shown surface has drawn its frame.
    bool waitUntilDrawn(int timeoutMs);

    struct Connection;

private:
    explicit WaylandLayerGridOverlay(std::unique_ptr<Connection> connection);
    void dispatch();

    std::unique_ptr<Connection> m_connection;
};
