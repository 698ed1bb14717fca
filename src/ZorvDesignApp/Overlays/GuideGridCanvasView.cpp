/*
 * A click-through window that repaints its whole grid from the stored configuration each time one
 * is set.
 */
#include "GuideGridCanvasView.h"

#include "GuideGridPainter.h"
#include "OverlayWindows.h"

#include <QPainter>

GuideGridCanvasView::GuideGridCanvasView(QWidget* parent) : QWidget(parent)
{
    OverlayWindows::makeClickThroughPanel(*this);
}

void GuideGridCanvasView::setConfig(const DesignGridConfig& config)
{
    m_config = config;
    update();
}

void GuideGridCanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces the old pixels with transparent ones; blending a transparent fill over
    // them would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    GuideGridPainter::paint(painter, size(), m_config);
}
