#pragma once

// The laser ruler's full-screen window: frameless, above everything, translucent, taking keyboard
// and mouse on the screen that holds the pointer. Its only content is the canvas.

#include "ScreenRulerCanvasView.h"

#include <QWidget>

class ScreenRulerPanel : public QWidget
{
    Q_OBJECT

public:
    ScreenRulerPanel();

    ScreenRulerCanvasView* canvas() const { return m_canvas; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ScreenRulerCanvasView* m_canvas;
};
