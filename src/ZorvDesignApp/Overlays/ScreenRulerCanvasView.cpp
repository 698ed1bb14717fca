#include "ScreenRulerCanvasView.h"

#include "ZorvDesignCore/Engine/Measurement.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto copiedFlash = std::chrono::milliseconds(1100);
constexpr int flashRedrawMs = 1150;

// Snaps the measured vector (not the absolute position) to multiples of 8, halves away from zero.
QPointF snapped(QPointF origin, QPointF location)
{
    const QPointF delta = location - origin;
    return origin + QPointF(std::round(delta.x() / 8) * 8, std::round(delta.y() / 8) * 8);
}

} // namespace

ScreenRulerCanvasView::ScreenRulerCanvasView(QWidget* parent)
    : QWidget(parent), m_clock([] { return std::chrono::steady_clock::now(); })
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground, true);
}

QPointF ScreenRulerCanvasView::toView(QPointF widgetPoint) const
{
    return {widgetPoint.x(), height() - widgetPoint.y()};
}

bool ScreenRulerCanvasView::isShowingCopiedFlash() const
{
    return m_clock() < m_copiedFlashUntil;
}

ScreenRulerFrame ScreenRulerCanvasView::frame() const
{
    return {accentColor, m_cursorPoint, m_dragOrigin, m_dragCurrent, isShowingCopiedFlash()};
}

void ScreenRulerCanvasView::resetInteraction(QPoint pointer)
{
    m_dragOrigin.reset();
    m_dragCurrent.reset();
    m_lockedMeasurement.reset();
    m_keyboardDrag = false;
    m_cursorPoint = toView(pointer);
    updateReadout();
    update();
}

void ScreenRulerCanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    ScreenRulerPainter::paint(painter, size(), frame());
}

void ScreenRulerCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF location = toView(event->position());
    m_cursorPoint = location;
    if ((event->buttons() & Qt::LeftButton) && m_dragOrigin) {
        const bool snap = defaultSnapTo8pt || (event->modifiers() & Qt::ShiftModifier);
        const QPointF end = snap ? snapped(*m_dragOrigin, location) : location;
        m_dragCurrent = end;
        m_lockedMeasurement = ColorAndGeometryEngine::measure(*m_dragOrigin, end);
        if (onMeasurementChanged) {
            onMeasurementChanged(*m_lockedMeasurement);
        }
    }
    update();
}

void ScreenRulerCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (onRequestDismiss) {
            onRequestDismiss();
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPointF location = toView(event->position());
    m_cursorPoint = location;
    m_dragOrigin = location;
    m_dragCurrent = location;
    update();
}

void ScreenRulerCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (m_dragOrigin && m_dragCurrent) {
        const PixelMeasurement m = ColorAndGeometryEngine::measure(*m_dragOrigin, *m_dragCurrent);
        // A click without movement changes nothing.
        if (m.width > 1 || m.height > 1) {
            m_lockedMeasurement = m;
            if (onMeasurementChanged) {
                onMeasurementChanged(m);
            }
        }
    }
    updateReadout();
    update();
}

void ScreenRulerCanvasView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (onRequestDismiss) {
            onRequestDismiss();
        }
        return;
    }
    if (event->key() == Qt::Key_C) {
        copyCurrentMeasurement();
        return;
    }
    const qreal step = event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
    switch (event->key()) {
    // Up is towards a larger y: the view counts from the bottom.
    case Qt::Key_Left:
        moveByKeys({-step, 0});
        return;
    case Qt::Key_Right:
        moveByKeys({step, 0});
        return;
    case Qt::Key_Up:
        moveByKeys({0, step});
        return;
    case Qt::Key_Down:
        moveByKeys({0, -step});
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        markByKeys();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void ScreenRulerCanvasView::moveByKeys(QPointF by)
{
    const QPointF limit(width(), height());
    m_cursorPoint = QPointF(std::clamp(m_cursorPoint.x() + by.x(), 0.0, limit.x()),
                            std::clamp(m_cursorPoint.y() + by.y(), 0.0, limit.y()));
    if (m_keyboardDrag && m_dragOrigin) {
        const QPointF end = defaultSnapTo8pt ? snapped(*m_dragOrigin, m_cursorPoint) : m_cursorPoint;
        m_dragCurrent = end;
        m_lockedMeasurement = ColorAndGeometryEngine::measure(*m_dragOrigin, end);
        if (onMeasurementChanged) {
            onMeasurementChanged(*m_lockedMeasurement);
        }
    }
    updateReadout();
    update();
}

void ScreenRulerCanvasView::markByKeys()
{
    if (!m_keyboardDrag) {
        m_dragOrigin = m_cursorPoint;
        m_dragCurrent = m_cursorPoint;
        m_keyboardDrag = true;
    } else {
        m_keyboardDrag = false;
        if (m_dragOrigin && m_dragCurrent) {
            m_lockedMeasurement = ColorAndGeometryEngine::measure(*m_dragOrigin, *m_dragCurrent);
            if (onMeasurementChanged) {
                onMeasurementChanged(*m_lockedMeasurement);
            }
        }
    }
    updateReadout();
    update();
}

void ScreenRulerCanvasView::updateReadout()
{
    // Overlay texts are English only, as the card draws them.
    QString readout = QStringLiteral("Laser ruler, X: %1 px, Y: %2 px")
                          .arg(std::lround(m_cursorPoint.x()))
                          .arg(std::lround(height() - m_cursorPoint.y()));
    if (m_lockedMeasurement) {
        readout += QStringLiteral(", ") + m_lockedMeasurement->pixelSummary();
    } else if (m_keyboardDrag) {
        readout += QStringLiteral(", start set");
    }
    if (readout == accessibleName()) {
        return;
    }
    // setAccessibleName tells assistive technology of the change itself.
    setAccessibleName(readout);
}

void ScreenRulerCanvasView::copyCurrentMeasurement()
{
    std::optional<PixelMeasurement> measurement = m_lockedMeasurement;
    if (m_dragOrigin && m_dragCurrent) {
        measurement = ColorAndGeometryEngine::measure(*m_dragOrigin, *m_dragCurrent);
    }
    if (!measurement) {
        return;
    }
    if (onCopyMeasurement) {
        onCopyMeasurement(*measurement);
    }
    m_copiedFlashUntil = m_clock() + copiedFlash;
    update();
    // Take the flash away without further input.
    const QPointer<ScreenRulerCanvasView> self(this);
    QTimer::singleShot(flashRedrawMs, this, [self] {
        if (self) {
            self->update();
        }
    });
}
