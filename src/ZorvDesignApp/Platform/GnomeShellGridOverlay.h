#pragma once

// The grid on GNOME's Wayland session: drawn by GNOME Shell through the screen grid extension
// when it is enabled (a non-reactive actor above the windows, so clicks reach Wayland windows
// too), otherwise the X11 grid as before. Follows the extension being enabled or disabled while
// the grid is shown. No window of ours is shown, raised or focused for the extension's grid.

#include "DesignGuideOverlay.h"

#include <memory>

class GnomeShellGridExtension;
class GnomeShellGridPublisher;

class GnomeShellGridOverlay : public DesignGuideOverlay
{
public:
    GnomeShellGridOverlay(std::unique_ptr<DesignGuideOverlay> fallback,
                          std::shared_ptr<GnomeShellGridExtension> extension,
                          std::unique_ptr<GnomeShellGridPublisher> publisher);
    ~GnomeShellGridOverlay() override;

    void show(const DesignGridConfig& config) override;
    void update(const DesignGridConfig& config) override;
    void hide() override;
    void tearDown() override;
    bool passesClicksToEveryWindow() const override;

private:
    bool extensionDraws() const;
    void apply();

    std::unique_ptr<DesignGuideOverlay> m_fallback;
    std::shared_ptr<GnomeShellGridExtension> m_extension;
    std::unique_ptr<GnomeShellGridPublisher> m_publisher;
    DesignGridConfig m_config;
    bool m_shown = false;
    bool m_fallbackShown = false;
};
