#pragma once

// The guide-and-grid overlay: one click-through window per screen, all drawing the same (clamped)
// configuration in their own coordinates.

#include "GuideGridCanvasView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QScreen>

#include <functional>

class GuideGridOverlayController : public QObject
{
    Q_OBJECT

public:
    using ScreenList = std::function<QList<QScreen*>()>;

    explicit GuideGridOverlayController(ScreenList screens = {}, QObject* parent = nullptr);
    ~GuideGridOverlayController() override;

    void show(const DesignGridConfig& config);
    void update(const DesignGridConfig& config);
    // Orders the panels out; they stay allocated.
    void hide();
    void tearDown();

    bool isVisible() const { return m_isVisible; }
    const DesignGridConfig& currentConfig() const { return m_currentConfig; }
    QList<GuideGridCanvasView*> canvasViews() const;

private:
    void rebuildPanelsForScreens();

    ScreenList m_screens;
    QList<QPointer<GuideGridCanvasView>> m_panels;
    DesignGridConfig m_currentConfig;
    bool m_isVisible = false;
};
