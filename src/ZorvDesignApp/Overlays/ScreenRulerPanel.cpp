/*
 * Makes a widget an interactive overlay panel and keeps its canvas stretched over it.
 */
#include "ScreenRulerPanel.h"

#include "OverlayWindows.h"

ScreenRulerPanel::ScreenRulerPanel() : m_canvas(new ScreenRulerCanvasView(this))
{
    OverlayWindows::makeInteractivePanel(*this);
}

void ScreenRulerPanel::resizeEvent(QResizeEvent*)
{
    m_canvas->setGeometry(0, 0, width(), height());
}
