/*
 * Configures top-level overlay widgets and keeps their stacking order by hand. present stores a
 * window's level in a dynamic property, and later calls read it back from the application's
 * top-level widgets to find those that belong above.
 */
#include "OverlayWindows.h"

#include <QApplication>
#include <QVariant>

#include <algorithm>

namespace OverlayWindows {
namespace {

void makeTranslucent(QWidget& window)
{
    window.setAttribute(Qt::WA_TranslucentBackground, true);
    window.setAttribute(Qt::WA_NoSystemBackground, true);
    window.setAttribute(Qt::WA_ShowWithoutActivating, true);
    window.setAutoFillBackground(false);
    // Measurements read left to right in every language; the overlays never mirror.
    window.setLayoutDirection(Qt::LeftToRight);
}

} // namespace

void makeInteractivePanel(QWidget& window)
{
    // Replaces all earlier flags, and Qt hides a visible widget when its flags change, so this
    // belongs before present.
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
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

void present(QWidget& window, Level level)
{
    static const char* const key = "zorvOverlayLevel";
    window.setProperty(key, static_cast<int>(level));
    window.show();
    window.raise();
    QList<QWidget*> above;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        // A widget that never went through present has no such property and reads as 0, below the
        // lowest level, so it is left alone.
        if (other != &window && other->isVisible() && other->property(key).toInt() > static_cast<int>(level)) {
            above.append(other);
        }
    }
    // Ascending order matters because the last one raised ends on top: presenting level 1 while 2
    // and 3 are visible raises 1, then 2, then 3.
    std::stable_sort(above.begin(), above.end(),
                     [](QWidget* a, QWidget* b) { return a->property(key).toInt() < b->property(key).toInt(); });
    for (QWidget* other : std::as_const(above)) {
        other->raise();
    }
}

} // namespace OverlayWindows
