#pragma once

// One screen's click-through grid window: draws its configuration in that screen's coordinates.

#include "ZorvDesignCore/Models/DesignConfig.h"

#include <QWidget>

class GuideGridCanvasView : public QWidget
{
    Q_OBJECT

public:
    explicit GuideGridCanvasView(QWidget* parent = nullptr);

    const DesignGridConfig& config() const { return m_config; }
    void setConfig(const DesignGridConfig& config);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DesignGridConfig m_config;
};
