/*
 * Feeds a widget's mouse and key events to ScreenRulerInteraction, which holds the ruler's state,
 * and paints the frame it returns. Handlers pass on the current height before the event, since the
 * interaction turns Qt's top-left positions into bottom-left ones with it, and then ask for a
 * repaint. The accessible name follows the interaction's readout after a reset, a mouse release or
 * a handled key, but not during mouse moves.
 */
#include "ScreenRulerCanvasView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

// The copied flash's length, and a little more: then it is drawn away.
constexpr int flashRedrawMs = 1150;

} // namespace

ScreenRulerCanvasView::ScreenRulerCanvasView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and the cursor readout would
    // stand still between drags.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // The callbacks are read when they fire: the panel may set them after construction.
    m_interaction.onMeasurementChanged = [this](const PixelMeasurement& m) {
        if (onMeasurementChanged) {
            onMeasurementChanged(m);
        }
    };
    m_interaction.onCopyMeasurement = [this](const PixelMeasurement& m) {
        if (onCopyMeasurement) {
            onCopyMeasurement(m);
        }
    };
    m_interaction.onRequestDismiss = [this] {
        if (onRequestDismiss) {
            onRequestDismiss();
        }
    };
}

QPointF ScreenRulerCanvasView::toView(QPointF widgetPoint) const
{
    return {widgetPoint.x(), height() - widgetPoint.y()};
}

ScreenRulerFrame ScreenRulerCanvasView::frame() const
{
    return m_interaction.frame(accentColor);
}

void ScreenRulerCanvasView::resetInteraction(QPoint pointer)
{
    // The height has to be set before reset(), which places the pointer and looks for edges with
    // it.
    m_interaction.setViewHeight(height());
    m_interaction.reset(QPointF(pointer));
    updateReadout();
    update();
}

void ScreenRulerCanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode writes the transparent pixels themselves; blended with SourceOver they would
    // change nothing and leave earlier drawing in place.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    ScreenRulerPainter::paint(painter, size(), frame());
}

void ScreenRulerCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    // A hidden canvas is told of no resize: its height is read at each event.
    m_interaction.setViewHeight(height());
    m_interaction.pointerMoved(event->position(), event->buttons(),
                               defaultSnapTo8pt || (event->modifiers() & Qt::ShiftModifier));
    update();
}

void ScreenRulerCanvasView::mousePressEvent(QMouseEvent* event)
{
    m_interaction.setViewHeight(height());
    m_interaction.buttonPressed(event->position(), event->button());
    update();
}

void ScreenRulerCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    m_interaction.buttonReleased(event->button());
    updateReadout();
    update();
}

void ScreenRulerCanvasView::keyPressEvent(QKeyEvent* event)
{
    // Handled here rather than through keyPressed(), because copyCurrentMeasurement() also
    // schedules the repaint that ends the flash.
    if (event->key() == Qt::Key_C) {
        copyCurrentMeasurement();
        return;
    }
    m_interaction.setViewHeight(height());
    if (!m_interaction.keyPressed(event->key(), event->modifiers().testFlag(Qt::ShiftModifier), defaultSnapTo8pt,
                                  QSizeF(size()))) {
        // Keys the interaction does not use go to the base class, so Qt can offer them to the
        // parent.
        QWidget::keyPressEvent(event);
        return;
    }
    updateReadout();
    update();
}

void ScreenRulerCanvasView::updateReadout()
{
    const QString readout = m_interaction.readout();
    // setAccessibleName tells assistive technology of the change itself.
    if (readout != accessibleName()) {
        setAccessibleName(readout);
    }
}

void ScreenRulerCanvasView::copyCurrentMeasurement()
{
    if (!m_interaction.copyCurrentMeasurement()) {
        return;
    }
    update();
    // Take the flash away without further input.
    const QPointer<ScreenRulerCanvasView> self(this);
    // The flash ends by a clock comparison made while painting, so a repaint has to follow its
    // end. Each copy starts its own timer; an earlier one may fire while a later flash is still
    // lit, and the later timer then clears it.
    QTimer::singleShot(flashRedrawMs, this, [self] {
        if (self) {
            self->update();
        }
    });
}
