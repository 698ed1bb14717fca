/*
 * Passes the ruler's calls down to a screen controller, and the controller's events back up
 * through the callbacks the owner sets on the seam. The controller's handlers are wired once, in
 * the constructor, and capture this object, which owns the controller. Unit preferences are the
 * one call that also goes to the base class.
 */
#include "QtRulerOverlay.h"

#include "ZorvDesignApp/Overlays/ScreenRulerOverlayController.h"

QtRulerOverlay::QtRulerOverlay() : m_controller(std::make_unique<ScreenRulerOverlayController>())
{
    // The seam's callbacks are read at call time, so the owner may set them after construction.
    m_controller->onMeasurementChanged = [this](const PixelMeasurement& m) {
        // Calling an empty std::function throws, so an event the owner does not listen for is
        // dropped here.
        if (onMeasurementChanged) {
            onMeasurementChanged(m);
        }
    };
    m_controller->onCopyMeasurement = [this](const PixelMeasurement& m) {
        if (onCopyMeasurement) {
            onCopyMeasurement(m);
        }
    };
    m_controller->onUnitChanged = [this](RulerUnit unit) {
        if (onUnitChanged) {
            onUnitChanged(unit);
        }
    };
    m_controller->onDismissed = [this] {
        if (onDismissed) {
            onDismissed();
        }
    };
}

QtRulerOverlay::~QtRulerOverlay() = default;

void QtRulerOverlay::show(const QString& accentHex, bool snapTo8pt)
{
    m_controller->show(accentHex, snapTo8pt);
}

void QtRulerOverlay::updatePreferences(const QString& accentHex, bool snapTo8pt)
{
    m_controller->updatePreferences(accentHex, snapTo8pt);
}

void QtRulerOverlay::hide(bool notify)
{
    m_controller->hide(notify);
}
void QtRulerOverlay::tearDown()
{
    m_controller->tearDown();
}

void QtRulerOverlay::setUnitPreferences(RulerUnit unit, double remBase)
{
    DesignRulerOverlay::setUnitPreferences(unit, remBase);
    m_controller->setUnitPreferences(unit, remBase);
}
