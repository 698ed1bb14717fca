#include "ScreenRulerInteraction.h"

#include "ZorvDesignCore/Engine/Measurement.h"

#include <algorithm>
#include <cmath>

namespace {

// Snaps the measured vector (not the absolute position) to multiples of 8, halves away from zero.
QPointF snapped(QPointF origin, QPointF location)
{
    const QPointF delta = location - origin;
    return origin + QPointF(std::round(delta.x() / 8) * 8, std::round(delta.y() / 8) * 8);
}

} // namespace

ScreenRulerInteraction::ScreenRulerInteraction() : m_clock([] { return std::chrono::steady_clock::now(); }) {}

bool ScreenRulerInteraction::isShowingCopiedFlash() const
{
    return m_clock() < m_copiedFlashUntil;
}

ScreenRulerFrame ScreenRulerInteraction::frame(const DesignRGBColor& accent) const
{
    return {accent, m_cursorPoint, m_dragOrigin, m_dragCurrent, isShowingCopiedFlash(), m_hasPointer};
}

void ScreenRulerInteraction::reset(std::optional<QPointF> pointer)
{
    m_keyboardDrag = false;
    m_dragOrigin.reset();
    m_dragCurrent.reset();
    m_lockedMeasurement.reset();
    m_hasPointer = pointer.has_value();
    m_cursorPoint = pointer ? toView(*pointer) : QPointF();
}

void ScreenRulerInteraction::pointerMoved(QPointF pointer, Qt::MouseButtons buttons, bool snap)
{
    const QPointF location = toView(pointer);
    m_hasPointer = true;
    m_cursorPoint = location;
    if ((buttons & Qt::LeftButton) && m_dragOrigin) {
        const QPointF end = snap ? snapped(*m_dragOrigin, location) : location;
        m_dragCurrent = end;
        m_lockedMeasurement = ColorAndGeometryEngine::measure(*m_dragOrigin, end);
        if (onMeasurementChanged) {
            onMeasurementChanged(*m_lockedMeasurement);
        }
    }
}

void ScreenRulerInteraction::buttonPressed(QPointF pointer, Qt::MouseButton button)
{
    if (button == Qt::RightButton) {
        if (onRequestDismiss) {
            onRequestDismiss();
        }
        return;
    }
    if (button != Qt::LeftButton) {
        return;
    }
    const QPointF location = toView(pointer);
    m_hasPointer = true;
    m_cursorPoint = location;
    m_dragOrigin = location;
    m_dragCurrent = location;
}

void ScreenRulerInteraction::buttonReleased(Qt::MouseButton button)
{
    if (button != Qt::LeftButton || !m_dragOrigin || !m_dragCurrent) {
        return;
    }
    const PixelMeasurement m = ColorAndGeometryEngine::measure(*m_dragOrigin, *m_dragCurrent);
    // A click without movement changes nothing.
    if (m.width > 1 || m.height > 1) {
        m_lockedMeasurement = m;
        if (onMeasurementChanged) {
            onMeasurementChanged(m);
        }
    }
}

void ScreenRulerInteraction::pointerLeft()
{
    m_hasPointer = false;
}

bool ScreenRulerInteraction::keyPressed(int key, bool coarse, bool snap, QSizeF bounds)
{
    const qreal step = coarse ? 10 : 1;
    switch (key) {
    case Qt::Key_Escape:
        if (onRequestDismiss) {
            onRequestDismiss();
        }
        return true;
    case Qt::Key_C:
        copyCurrentMeasurement();
        return true;
    // Up is towards a larger y: the view counts from the bottom.
    case Qt::Key_Left:
        moveByKeys({-step, 0}, snap, bounds);
        return true;
    case Qt::Key_Right:
        moveByKeys({step, 0}, snap, bounds);
        return true;
    case Qt::Key_Up:
        moveByKeys({0, step}, snap, bounds);
        return true;
    case Qt::Key_Down:
        moveByKeys({0, -step}, snap, bounds);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        markByKeys();
        return true;
    default:
        return false;
    }
}

void ScreenRulerInteraction::moveByKeys(QPointF by, bool snap, QSizeF bounds)
{
    m_hasPointer = true;
    m_cursorPoint = QPointF(std::clamp(m_cursorPoint.x() + by.x(), 0.0, std::max(0.0, bounds.width())),
                            std::clamp(m_cursorPoint.y() + by.y(), 0.0, std::max(0.0, bounds.height())));
    if (m_keyboardDrag && m_dragOrigin) {
        const QPointF end = snap ? snapped(*m_dragOrigin, m_cursorPoint) : m_cursorPoint;
        m_dragCurrent = end;
        m_lockedMeasurement = ColorAndGeometryEngine::measure(*m_dragOrigin, end);
        if (onMeasurementChanged) {
            onMeasurementChanged(*m_lockedMeasurement);
        }
    }
}

void ScreenRulerInteraction::markByKeys()
{
    if (!m_keyboardDrag) {
        m_dragOrigin = m_cursorPoint;
        m_dragCurrent = m_cursorPoint;
        m_keyboardDrag = true;
        return;
    }
    m_keyboardDrag = false;
    if (m_dragOrigin && m_dragCurrent) {
        m_lockedMeasurement = ColorAndGeometryEngine::measure(*m_dragOrigin, *m_dragCurrent);
        if (onMeasurementChanged) {
            onMeasurementChanged(*m_lockedMeasurement);
        }
    }
}

QString ScreenRulerInteraction::readout() const
{
    QString text = QStringLiteral("Laser ruler, X: %1 px, Y: %2 px")
                       .arg(std::lround(m_cursorPoint.x()))
                       .arg(std::lround(m_viewHeight - m_cursorPoint.y()));
    if (m_lockedMeasurement) {
        text += QStringLiteral(", ") + m_lockedMeasurement->pixelSummary();
    } else if (m_keyboardDrag) {
        text += QStringLiteral(", start set");
    }
    return text;
}

bool ScreenRulerInteraction::copyCurrentMeasurement()
{
    std::optional<PixelMeasurement> measurement = m_lockedMeasurement;
    if (m_dragOrigin && m_dragCurrent) {
        measurement = ColorAndGeometryEngine::measure(*m_dragOrigin, *m_dragCurrent);
    }
    if (!measurement) {
        return false;
    }
    if (onCopyMeasurement) {
        onCopyMeasurement(*measurement);
    }
    m_copiedFlashUntil = m_clock() + copiedFlash;
    return true;
}
