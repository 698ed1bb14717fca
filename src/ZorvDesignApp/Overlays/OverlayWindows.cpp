#include "OverlayWindows.h"

namespace OverlayWindows {
namespace {

void makeTranslucent(QWidget& window)
{
    window.setAttribute(Qt::WA_TranslucentBackground, true);
    window.setAttribute(Qt::WA_NoSystemBackground, true);
    window.setAttribute(Qt::WA_ShowWithoutActivating, true);
    window.setAutoFillBackground(false);
}

} // namespace

void makeInteractivePanel(QWidget& window)
{
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::BypassWindowManagerHint);
    makeTranslucent(window);
    window.setMouseTracking(true);
}

void makeClickThroughPanel(QWidget& window)
{
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint);
    makeTranslucent(window);
    window.setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

} // namespace OverlayWindows
