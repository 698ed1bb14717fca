#pragma once

// The laser ruler as the view model drives it; the callbacks report from the ruler itself.

#include "ZorvDesignCore/Engine/MeasurementRecords.h"

#include <QString>

#include <functional>

class DesignRulerOverlay
{
public:
    virtual ~DesignRulerOverlay() = default;

    std::function<void(const PixelMeasurement&)> onMeasurementChanged;
    std::function<void(const PixelMeasurement&)> onCopyMeasurement;
    std::function<void()> onDismissed;

    virtual void show(const QString& accentHex, bool snapTo8pt) = 0;
    virtual void updatePreferences(const QString& accentHex, bool snapTo8pt) = 0;
    // Without notification the owner's onDismissed is not called.
    virtual void hide(bool notify) = 0;
    virtual void tearDown() = 0;
    // Drawn as the compositor's own overlay surfaces (a Wayland layer shell), not an X11 window.
    virtual bool isLayerShellSurface() const { return false; }
};
