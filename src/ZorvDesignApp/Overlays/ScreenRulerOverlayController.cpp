/*
 * Puts the ruler panel over the screen under the pointer and undoes everything it set up when the
 * ruler goes away. show() grabs the frozen frame, builds the panel on first use, hands the canvas
 * its settings, then presents the panel, overrides the cursor and installs the key filter; hide()
 * and tearDown() reverse those steps. Input handled by the canvas comes back through callbacks
 * that ensurePanel() wires to the owner's. The unit and rem base are kept here, so they outlive a
 * panel and are applied again at each show().
 */
#include "ScreenRulerOverlayController.h"

#include "OverlayWindows.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

// A string that does not parse as hex gives the default crimson, so callers always get a colour.
DesignRGBColor accentFrom(const QString& hex)
{
    return DesignRGBColor::fromHex(hex).value_or(DesignRGBColor::zorvCrimson);
}

QScreen* screenUnderPointer()
{
    // The pointer can lie in no screen's geometry, hence the fallbacks to the primary screen and
    // then the first one. Null is returned only when there are no screens, and show() then does
    // nothing.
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

// Logical pixels per physical inch, when the output reports its physical size.
std::optional<double> physicalDotsPerInch(const QScreen& screen)
{
    const QSizeF physical = screen.physicalSize();
    if (physical.width() <= 0 || physical.height() <= 0) {
        return std::nullopt;
    }
    return screen.physicalDotsPerInch();
}

} // namespace

QImage ScreenRulerOverlayController::grabScreen(QScreen& screen)
{
    QImage image = screen.grabWindow(0).toImage();
    // A failed grab is returned as the null image it is. Otherwise a grab 3840 pixels wide of a
    // screen 1920 wide gets a ratio of 2.
    if (!image.isNull() && screen.geometry().width() > 0) {
        // Device pixels over the screen's logical width, whatever the grab says.
        image.setDevicePixelRatio(double(image.width()) / screen.geometry().width());
    }
    return image;
}

ScreenRulerOverlayController::ScreenRulerOverlayController(QObject* parent) : QObject(parent) {}

ScreenRulerOverlayController::~ScreenRulerOverlayController()
{
    // The override cursor belongs to the application and the panel has no parent, so neither would
    // go away with this object by itself.
    tearDown();
}

void ScreenRulerOverlayController::ensurePanel()
{
    if (m_panel) {
        return;
    }
    m_panel = new ScreenRulerPanel;
    ScreenRulerCanvasView* canvas = m_panel->canvas();
    // The callbacks hold a guarded pointer and look up the owner's functions when they run. They
    // do nothing once the controller is gone, and the owner may set its functions after the panel
    // is built.
    const QPointer<ScreenRulerOverlayController> self(this);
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
    canvas->interaction().onUnitChanged = [self](RulerUnit unit) {
        if (self) {
            // Stored before the owner is told, so the next show() keeps the chosen unit even when
            // nobody listens.
            self->m_unit = unit;
            if (self->onUnitChanged) {
                self->onUnitChanged(unit);
            }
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
    // Before the panel is up, so the frame holds what is under it and not the ruler.
    const bool wasShown = isShown();
    QImage frame = !wasShown && m_capture ? m_capture(*screen) : QImage();
    ensurePanel();
    m_panel->setScreen(screen);
    m_panel->setGeometry(screen->geometry());
    ScreenRulerCanvasView* canvas = m_panel->canvas();
    canvas->setGeometry(0, 0, screen->geometry().width(), screen->geometry().height());
    canvas->accentColor = accentFrom(accentHex);
    canvas->defaultSnapTo8pt = snapTo8pt;
    canvas->setLanguage(ZorvLanguage::current());
    // Built anew at each opening because the physical density depends on the screen chosen above.
    canvas->setUnitScale(RulerUnitScale{m_remBase, physicalDotsPerInch(*screen)});
    canvas->interaction().setUnit(m_unit);
    // While the ruler is already up no new frame was taken, and passing the null image on would
    // wipe the one in use.
    if (!wasShown) {
        canvas->setFrozenFrame(std::move(frame));
    }
    // The cursor position maps correctly only once the panel has its geometry, so this comes after
    // setGeometry().
    canvas->resetInteraction(m_panel->mapFromGlobal(QCursor::pos()));

    OverlayWindows::present(*m_panel, OverlayWindows::Level::laserRuler);
    m_panel->activateWindow();
    canvas->setFocus(Qt::ActiveWindowFocusReason);

    // Qt stacks override cursors and each needs its own restore. The flag keeps it to one, even
    // when show() is called twice in a row.
    if (!m_cursorOverridden) {
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        m_cursorOverridden = true;
    }
    removeEscapeMonitor();
    installEscapeMonitor();
}

void ScreenRulerOverlayController::updatePreferences(const QString& accentHex, bool snapTo8pt)
{
    if (ScreenRulerCanvasView* canvas = canvasView()) {
        canvas->accentColor = accentFrom(accentHex);
        canvas->defaultSnapTo8pt = snapTo8pt;
        canvas->update();
    }
}

void ScreenRulerOverlayController::setUnitPreferences(RulerUnit unit, double remBase)
{
    m_unit = unit;
    m_remBase = remBase;
    if (ScreenRulerCanvasView* canvas = canvasView()) {
        // Starts from the scale in use, so the density show() found for the screen is kept and
        // only the rem base changes.
        RulerUnitScale scale = canvas->interaction().unitScale();
        scale.remBase = remBase;
        canvas->setUnitScale(scale);
        canvas->interaction().setUnit(unit);
        canvas->update();
    }
}

void ScreenRulerOverlayController::hide(bool notify)
{
    // Read before the panel is hidden, since isShown() is false afterwards and onDismissed would
    // not fire. It also keeps a second hide() from notifying again.
    const bool wasVisible = isShown();
    removeEscapeMonitor();
    restoreCursor();
    if (m_panel) {
        m_panel->hide();
        // A screen's worth of pixels is not kept while the ruler is away.
        m_panel->canvas()->setFrozenFrame(QImage());
    }
    if (notify && wasVisible && onDismissed) {
        onDismissed();
    }
}

void ScreenRulerOverlayController::tearDown()
{
    removeEscapeMonitor();
    restoreCursor();
    // The guarded pointer turns null on deletion, so a repeated call is harmless and a later
    // show() builds a new panel.
    if (m_panel) {
        m_panel->hide();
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
    // On the application object the filter sees key presses whichever widget has the focus.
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
    // Returning true ends the event here, so the ruler's own handling of Esc and C does not run a
    // second time. Other keys return false and travel on to the focused widget.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        hide(true);
        return true;
    }
    if (key->key() == Qt::Key_C) {
        if (ScreenRulerCanvasView* canvas = canvasView()) {
            canvas->copyCurrentMeasurement();
        }
        return true;
    }
    return false;
}
