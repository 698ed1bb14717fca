#pragma once

// The laser ruler as the view model drives it; the callbacks report from the ruler itself.

#include "ZorvDesignCore/Engine/MeasurementRecords.h"
#include "ZorvDesignCore/Engine/RulerUnits.h"

#include <QString>

#include <functional>

class DesignRulerOverlay
{
public:
    virtual ~DesignRulerOverlay() = default;

    std::function<void(const PixelMeasurement&)> onMeasurementChanged;
    std::function<void(const PixelMeasurement&)> onCopyMeasurement;
    std::function<void()> onDismissed;
    // U in the ruler chose another unit.
    std::function<void(RulerUnit)> onUnitChanged;

    virtual void show(const QString& accentHex, bool snapTo8pt) = 0;
    virtual void updatePreferences(const QString& accentHex, bool snapTo8pt) = 0;
    // Without notification the owner's onDismissed is not called.
    virtual void hide(bool notify) = 0;
    virtual void tearDown() = 0;
    // The unit lengths are shown in and the rem base, for this opening and the next.
    virtual void setUnitPreferences(RulerUnit unit, double remBase)
    {
        m_unit = unit;
        m_remBase = remBase;
    }
    RulerUnit unitPreference() const { return m_unit; }
    double remBasePreference() const { return m_remBase; }
    // Drawn as the compositor's own overlay surfaces (a Wayland layer shell), not an X11 window.
    virtual bool isLayerShellSurface() const { return false; }
    // Drawn as X11 windows of its own through Xwayland by a native Wayland studio.
    virtual bool isXwaylandOverlay() const { return false; }

protected:
    RulerUnit m_unit = RulerUnit::px;
    double m_remBase = RulerUnitScale::defaultRemBase;
};
