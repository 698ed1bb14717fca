/*
 * Declares the ruler overlay that owns its screen controller and overrides the seam's calls to
 * reach it.
 */
#pragma once

// The laser ruler's real panel (ScreenRulerOverlayController) behind the view model's seam.

#include "DesignRulerOverlay.h"

#include <memory>

// Only declared here, so the destructor must be defined where the type is complete.
class ScreenRulerOverlayController;

class QtRulerOverlay : public DesignRulerOverlay
{
public:
    QtRulerOverlay();
    ~QtRulerOverlay() override;

    void show(const QString& accentHex, bool snapTo8pt) override;
    void updatePreferences(const QString& accentHex, bool snapTo8pt) override;
    void hide(bool notify) override;
    void tearDown() override;
    void setUnitPreferences(RulerUnit unit, double remBase) override;

private:
    std::unique_ptr<ScreenRulerOverlayController> m_controller;
};
