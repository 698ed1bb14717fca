/*
 * Forwards each grid call unchanged to one controller made with the object, and notes at
 * construction whether the desktop session is Wayland, which decides what
 * passesClicksToEveryWindow() answers.
 */
#include "QtGuideOverlay.h"

#include "ZorvDesignApp/Overlays/GuideGridOverlayController.h"
#include "ZorvKit/System/ZorvDesktopSession.h"

QtGuideOverlay::QtGuideOverlay()
    : m_waylandSession(ZorvDesktopSession::detect().wayland),
      m_controller(std::make_unique<GuideGridOverlayController>())
{
}
// Defined where the controller's type is complete, as unique_ptr needs to delete it.
QtGuideOverlay::~QtGuideOverlay() = default;

void QtGuideOverlay::show(const DesignGridConfig& config)
{
    m_controller->show(config);
}
void QtGuideOverlay::update(const DesignGridConfig& config)
{
    m_controller->update(config);
}
void QtGuideOverlay::hide()
{
    m_controller->hide();
}
void QtGuideOverlay::tearDown()
{
    m_controller->tearDown();
}
