/*
 * Manages one ruler panel, created on the first `show` and reused until `tearDown`, together with
 * the crosshair cursor and an application-wide key filter. `show` sizes and resets the canvas
 * before presenting the panel; `hide` takes cursor and filter away but keeps the panel. A flag
 * each for cursor and filter makes their removal repeatable, so `hide` and `tearDown` may run when
 * nothing is shown.
 */
#include "ScreenRulerOverlayController.h"

#include "OverlayWindows.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

DesignRGBColor accentFrom(const QString& hex)
{
    return DesignRGBColor::fromHex(hex).value_or(DesignRGBColor::zorvCrimson);
}

// Falls back to the primary screen when the pointer is on none, for instance in a gap between
// monitors, then to the first listed. Null means there are no screens, and `show` then does
// nothing.
QScreen* screenUnderPointer()
{
    const QPoint pointer = QCursor::pos();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(pointer)) {
            return screen;
        }
    }
    if (QGuiApplication::primaryScreen() != nullptr) {
        return QGuiApplication::primaryScreen();
    }
    const auto screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

} // namespace

ScreenRulerOverlayController::ScreenRulerOverlayController(QObject* parent) : QObject(parent) {}

ScreenRulerOverlayController::~ScreenRulerOverlayController()
{
    tearDown();
}

void ScreenRulerOverlayController::ensurePanel()
{
    if (m_panel) {
        return;
    }
    // Created without a parent, so `tearDown` has to delete it.
    m_panel = new ScreenRulerPanel;
    ScreenRulerCanvasView* canvas = m_panel->canvas();
    const QPointer<ScreenRulerOverlayController> self(this);
    // The owner's callback is looked up at each event, so it can be set or replaced after the
    // panel exists.
    canvas->onMeasurementChanged = [self](const PixelMeasurement& m) {
        if (self && self->onMeasurementChanged) {
            self->onMeasurementChanged(m);
        }
    };
    canvas->onCopyMeasurement = [self](const PixelMeasurement& m) {
        if (self && self->onCopyMeasurement) {
            self->onCopyMeasurement(m);
        }
    };
    canvas->onRequestDismiss = [self] {
        if (self) {
            self->hide(true);
        }
    };
}

void ScreenRulerOverlayController::show(const QString& accentHex, bool snapTo8pt)
{
    QScreen* screen = screenUnderPointer();
    if (screen == nullptr) {
        return;
    }
    ensurePanel();
    m_panel->setScreen(screen);
    m_panel->setGeometry(screen->geometry());
    ScreenRulerCanvasView* canvas = m_panel->canvas();
    canvas->setGeometry(0, 0, screen->geometry().width(), screen->geometry().height());
    canvas->accentColor = accentFrom(accentHex);
    canvas->defaultSnapTo8pt = snapTo8pt;
    // Comes after the geometry calls, because the canvas flips y using its own height. The canvas
    // sits at the panel's (0, 0), so panel coordinates are valid for it too.
    canvas->resetInteraction(m_panel->mapFromGlobal(QCursor::pos()));

    OverlayWindows::present(*m_panel, OverlayWindows::Level::laserRuler);
    m_panel->activateWindow();
    canvas->setFocus(Qt::ActiveWindowFocusReason);

    // Qt stacks override cursors and `restoreCursor` pops one, so a second `show` without a `hide`
    // must not push another.
    if (!m_cursorOverridden) {
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        m_cursorOverridden = true;
    }
    // Qt asks the filter installed last first, so installing anew puts this one ahead of filters
    // added since.
    removeEscapeMonitor();
    installEscapeMonitor();
}

void ScreenRulerOverlayController::updatePreferences(const QString& accentHex, bool snapTo8pt)
{
    // Before the first `show` there is no canvas and the values are dropped; `show` brings its
    // own.
    if (ScreenRulerCanvasView* canvas = canvasView()) {
        canvas->accentColor = accentFrom(accentHex);
        canvas->defaultSnapTo8pt = snapTo8pt;
        canvas->update();
    }
}

void ScreenRulerOverlayController::hide(bool notify)
{
    // Read before the panel is hidden, or `onDismissed` would never be called. A repeated `hide`
    // therefore does not notify again.
    const bool wasVisible = isShown();
    removeEscapeMonitor();
    restoreCursor();
    if (m_panel) {
        m_panel->hide();
    }
    if (notify && wasVisible && onDismissed) {
        onDismissed();
    }
}

void ScreenRulerOverlayController::tearDown()
{
    removeEscapeMonitor();
    restoreCursor();
    if (m_panel) {
        m_panel->hide();
        // The QPointer becomes null by itself, so the next `show` builds a new panel.
        delete m_panel;
    }
}

void ScreenRulerOverlayController::restoreCursor()
{
    if (m_cursorOverridden) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
    }
}

void ScreenRulerOverlayController::installEscapeMonitor()
{
    QCoreApplication::instance()->installEventFilter(this);
    m_monitorInstalled = true;
}

void ScreenRulerOverlayController::removeEscapeMonitor()
{
    if (m_monitorInstalled) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_monitorInstalled = false;
    }
}

bool ScreenRulerOverlayController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isShown()) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        hide(true);
        return true;
    }
    // Returning true keeps the key from the canvas, whose own handler would copy a second time.
    // Modifiers are not looked at, so Ctrl+C copies too.
    if (key->key() == Qt::Key_C) {
        if (ScreenRulerCanvasView* canvas = canvasView()) {
            canvas->copyCurrentMeasurement();
        }
        return true;
    }
    return false;
}
