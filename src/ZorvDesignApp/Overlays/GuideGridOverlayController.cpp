/*
 * Keeps one grid window per listed screen and gives them all the same clamped configuration.
 * Showing builds the windows afresh; updating changes them in place while visible and rebuilds
 * them when the number of screens differs. Hiding keeps the windows, tearing down deletes them.
 */
#include "GuideGridOverlayController.h"

#include "OverlayWindows.h"

#include <QGuiApplication>

GuideGridOverlayController::GuideGridOverlayController(ScreenList screens, QObject* parent)
    : QObject(parent), m_screens(screens ? std::move(screens) : [] { return QGuiApplication::screens(); })
{
}

GuideGridOverlayController::~GuideGridOverlayController()
{
    tearDown();
}

QList<GuideGridCanvasView*> GuideGridOverlayController::canvasViews() const
{
    QList<GuideGridCanvasView*> views;
    for (const auto& panel : m_panels) {
        if (panel) {
            views.append(panel);
        }
    }
    return views;
}

void GuideGridOverlayController::rebuildPanelsForScreens()
{
    for (const auto& panel : std::as_const(m_panels)) {
        delete panel;
    }
    // The pointers were just deleted, so the list is emptied before the new windows are added.
    m_panels.clear();
    for (QScreen* screen : m_screens()) {
        auto* canvas = new GuideGridCanvasView;
        canvas->setScreen(screen);
        canvas->setGeometry(screen->geometry());
        canvas->setConfig(m_currentConfig);
        m_panels.append(canvas);
    }
}

void GuideGridOverlayController::show(const DesignGridConfig& config)
{
    m_currentConfig = config.clamped();
    rebuildPanelsForScreens();
    for (const auto& panel : std::as_const(m_panels)) {
        OverlayWindows::present(*panel, OverlayWindows::Level::guideGrid);
    }
    m_isVisible = true;
}

void GuideGridOverlayController::update(const DesignGridConfig& config)
{
    // Stored even while hidden, so currentConfig reports it; the windows are left alone until show
    // is called with a configuration of its own.
    m_currentConfig = config.clamped();
    if (!m_isVisible) {
        return;
    }
    if (m_panels.size() == m_screens().size()) {
        for (const auto& panel : std::as_const(m_panels)) {
            panel->setConfig(m_currentConfig);
        }
        return;
    }
    rebuildPanelsForScreens();
    for (const auto& panel : std::as_const(m_panels)) {
        OverlayWindows::present(*panel, OverlayWindows::Level::guideGrid);
    }
}

void GuideGridOverlayController::hide()
{
    for (const auto& panel : std::as_const(m_panels)) {
        panel->hide();
    }
    m_isVisible = false;
}

void GuideGridOverlayController::tearDown()
{
    // Hiding also clears the visible flag, so a later update won't build windows again after the
    // teardown.
    hide();
    for (const auto& panel : std::as_const(m_panels)) {
        delete panel;
    }
    m_panels.clear();
}
