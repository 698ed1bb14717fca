#pragma once

// The grid as layer-shell surfaces (sway, Hyprland, KWin), one per output on the overlay layer,
// with an empty input region and no keyboard: clicks and keys reach the Wayland windows below,
// which no window through Xwayland can allow. Drawn with the X11 overlay's painter at each
// output's scale.

#include "DesignGuideOverlay.h"
#include "ZorvDesignCore/Models/DesignConfig.h"

#include <memory>

class WaylandLayerShell;

class WaylandLayerGridOverlay : public DesignGuideOverlay
{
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

private:
    explicit WaylandLayerGridOverlay(std::unique_ptr<WaylandLayerShell> shell);

    std::unique_ptr<WaylandLayerShell> m_shell;
    DesignGridConfig m_config;
};
