#pragma once

// The guide-and-grid overlay as the view model drives it.

#include "ZorvDesignCore/Models/DesignConfig.h"

class DesignGuideOverlay
{
public:
    virtual ~DesignGuideOverlay() = default;
    virtual void show(const DesignGridConfig& config) = 0;
    // Only stores the settings while hidden.
    virtual void update(const DesignGridConfig& config) = 0;
    // Orders every panel out; they stay allocated.
    virtual void hide() = 0;
    virtual void tearDown() = 0;
    // False where clicks on the grid stop at it for some windows (an X11 grid over Wayland ones).
    virtual bool passesClicksToEveryWindow() const { return true; }
};
