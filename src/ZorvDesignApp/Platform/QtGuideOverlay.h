#pragma once

// The click-through grid panels (GuideGridOverlayController) behind the view model's seam.

#include "DesignGuideOverlay.h"

#include <memory>

class GuideGridOverlayController;

class QtGuideOverlay : public DesignGuideOverlay
{
public:
    QtGuideOverlay();
    ~QtGuideOverlay() override;

    void show(const DesignGridConfig& config) override;
    void update(const DesignGridConfig& config) override;
    void hide() override;
    void tearDown() override;
    // An X11 input shape means nothing to the Wayland windows of a Wayland session.
    bool passesClicksToEveryWindow() const override { return !m_waylandSession; }

private:
    bool m_waylandSession = false;
    std::unique_ptr<GuideGridOverlayController> m_controller;
};
