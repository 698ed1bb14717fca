#pragma once

// The grid on override-redirect X11 windows through Xwayland, for a native Wayland studio on a
// compositor without a layer shell (GNOME without the grid's Shell extension): clicks pass through
// it to X11 windows only, as the grid of a studio through Xwayland did.

#include "DesignGuideOverlay.h"
#include "ZorvDesignCore/Models/DesignConfig.h"

#include <memory>

class X11OverlaySurfaces;

class XwaylandGridOverlay : public DesignGuideOverlay
{
public:
    explicit XwaylandGridOverlay(std::unique_ptr<X11OverlaySurfaces> surfaces);
    ~XwaylandGridOverlay() override;

    void show(const DesignGridConfig& config) override;
    void update(const DesignGridConfig& config) override;
    void hide() override;
    void tearDown() override;
    bool passesClicksToEveryWindow() const override { return false; }

    X11OverlaySurfaces& surfaces() { return *m_surfaces; }

private:
    std::unique_ptr<X11OverlaySurfaces> m_surfaces;
    DesignGridConfig m_config;
};
