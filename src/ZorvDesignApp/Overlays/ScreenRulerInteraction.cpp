/*
 * Holds the laser ruler's state and changes it on pointer and key input, without a widget or
 * painter. Input positions are turned into bottom-left view coordinates on entry, and frame() and
 * readout() give the state out again for painting and for assistive technology. The edge distances
 * are derived state: changes to the pointer, frozen image, mode or tolerance made here are
 * followed by updateEdges(). A drag, live or kept, takes precedence over the edges when measuring
 * and pinning, and the locked measurement is the last resort for copying.
 */
#include "ScreenRulerInteraction.h"

#include "ZorvDesignCore/Engine/Measurement.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Snaps the measured vector (not the absolute position) to multiples of 8, halves away from zero.
QPointF snapped(QPointF origin, QPointF location)
{
    // A drag of (13, -20) is 1.625 and -2.5 steps, which round to 2 and -3, so the end lies at
    // (16, -24) from the origin.
    const QPointF delta = location - origin;
    return origin + QPointF(std::round(delta.x() / 8) * 8, std::round(delta.y() / 8) * 8);
}

} // namespace

// A steady clock, so a change of the system time neither cuts the copied flash short nor prolongs
// it. It stays replaceable through setClock().
ScreenRulerInteraction::ScreenRulerInteraction() : m_clock([] { return std::chrono::steady_clock::now(); }) {}

bool ScreenRulerInteraction::isShowingCopiedFlash() const
{
    return m_clock() < m_copiedFlashUntil;
}

// Gathers the state for one painting. Whether the flash shows and which pin is hovered are worked
// out at this moment, not stored, so a later frame() can differ without any input in between.
ScreenRulerFrame ScreenRulerInteraction::frame(const DesignRGBColor& accent) const
{
    ScreenRulerFrame f{accent, m_cursorPoint, m_dragOrigin, m_dragCurrent, isShowingCopiedFlash(), m_hasPointer};
    f.language = m_language;
    f.edgeMode = m_edgeMode;
    f.hasFrozenFrame = hasFrozenFrame();
    if (m_edgeMode) {
        f.frozenFrame = m_frozenFrame;
    }
    f.edgeTolerance = m_edgeTolerance;
    f.edges = m_edges;
    f.pins = m_pins;
    f.hoveredPin = m_hasPointer ? pinAt(m_cursorPoint) : std::nullopt;
    f.pinLimitReached = m_pinLimitReached;
    f.unit = unit();
    f.unitScale = m_unitScale;
    return f;
}

void ScreenRulerInteraction::setFrozenFrame(QImage frame)
{
    // The edge finder reads 32-bit rows; convert once here, not on every move.
    if (!frame.isNull() && frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32 &&
        frame.format() != QImage::Format_ARGB32_Premultiplied) {
        // The ratio is set again on the converted image, so that it keeps the source's scale. A
        // null image skips the conversion.
        const double ratio = frame.devicePixelRatio();
        frame = frame.convertToFormat(QImage::Format_RGB32);
        frame.setDevicePixelRatio(ratio);
    }
    m_frozenFrame = std::move(frame);
    updateEdges();
}

// Clears what was measured, but leaves the edge mode, tolerance, unit and frozen image as they
// are. Without a pointer the cursor goes to the origin and no edges are sought. updateEdges()
// comes last because it reads the new pointer.
void ScreenRulerInteraction::reset(std::optional<QPointF> pointer)
{
    m_keyboardDrag = false;
    m_dragOrigin.reset();
    m_dragCurrent.reset();
    m_lockedMeasurement.reset();
    m_pins.clear();
    m_pinLimitReached = false;
    m_hasPointer = pointer.has_value();
    m_cursorPoint = pointer ? toView(*pointer) : QPointF();
    updateEdges();
}

QString ScreenRulerInteraction::text(const QString& en, const QString& tr) const
{
    return zorvText(en, tr, std::nullopt, m_language);
}

void ScreenRulerInteraction::updateEdges()
{
    // Cleared first, so leaving edge mode or losing the pointer or image drops the old distances
    // too. In a view 1080 high, a cursor at y 300 is looked up at 1080 - 300 = 780 in the image.
    m_edges.reset();
    if (m_edgeMode && m_hasPointer && hasFrozenFrame()) {
        // The engine counts from the top.
        m_edges = ColorAndGeometryEngine::findEdges(
            m_frozenFrame, QPointF(m_cursorPoint.x(), m_viewHeight - m_cursorPoint.y()), m_edgeTolerance);
    }
}

void ScreenRulerInteraction::setEdgeMode(bool on)
{
    m_edgeMode = on;
    updateEdges();
}

// Moves to the neighbouring entry of `tolerances`, which must be in ascending order for the binary
// searches. If the entries were 5, 10 and 20, a value of 10 would go up to 20 and down to 5. At
// either end the value stays, and direction 0 only looks for the edges again.
void ScreenRulerInteraction::stepEdgeTolerance(int direction)
{
    const auto* begin = std::begin(tolerances);
    const auto* end = std::end(tolerances);
    if (direction > 0) {
        const auto* next = std::upper_bound(begin, end, m_edgeTolerance);
        m_edgeTolerance = next == end ? *(end - 1) : *next;
    } else if (direction < 0) {
        const auto* at = std::lower_bound(begin, end, m_edgeTolerance);
        m_edgeTolerance = at == begin ? *begin : *(at - 1);
    }
    updateEdges();
}

// The drag's rectangle snapped to the content inside it that differs from its border.
void ScreenRulerInteraction::snapDragToContent()
{
    if (!hasFrozenFrame() || !m_dragOrigin || !m_dragCurrent) {
        return;
    }
    const QRectF view = QRectF(*m_dragOrigin, *m_dragCurrent).normalized();
    // bottom() is the larger y, the upper edge in this view, so it becomes the image's top: y 200
    // to 500 in a view 1080 high starts at 580 and is 300 high.
    const QRectF topLeft(view.left(), m_viewHeight - view.bottom(), view.width(), view.height());
    const auto snapped = ColorAndGeometryEngine::snapBounds(m_frozenFrame, topLeft, m_edgeTolerance);
    // Nothing found inside leaves the drag as the user drew it.
    if (!snapped) {
        return;
    }
    // The origin becomes the lower left corner and the end the upper right one, whichever way the
    // drag ran.
    m_dragOrigin = QPointF(snapped->left(), m_viewHeight - snapped->bottom());
    m_dragCurrent = QPointF(snapped->right(), m_viewHeight - snapped->top());
}

// Chooses the drag when both its points are set, then the edges in edge mode, then the last locked
// measurement. A finished drag keeps its points, so it goes on hiding the edges until it is
// pinned, replaced or reset.
std::optional<PixelMeasurement> ScreenRulerInteraction::currentMeasurement() const
{
    if (m_edgeMode && m_edges && !(m_dragOrigin && m_dragCurrent)) {
        return ScreenRulerPin::edge(m_cursorPoint, *m_edges).measurement();
    }
    if (m_dragOrigin && m_dragCurrent) {
        return ColorAndGeometryEngine::measure(*m_dragOrigin, *m_dragCurrent);
    }
    return m_lockedMeasurement;
}

PixelMeasurement ScreenRulerInteraction::forCopy(PixelMeasurement measurement) const
{
    // CSS stays in px unless the ruler shows rem.
    if (unit() == RulerUnit::rem) {
        // `measurement` is the function's own copy, so the stored one never carries the rem base.
        measurement.cssRemBase = m_unitScale.remBase;
    }
    return measurement;
}

// Pins the edges or the drag by the same precedence as currentMeasurement(), but not a locked
// measurement, nor a drag whose ends coincide. False means that there was nothing to pin or that
// the list is full.
bool ScreenRulerInteraction::pinCurrentMeasurement()
{
    std::optional<ScreenRulerPin> pin;
    if (m_edgeMode && m_edges && !(m_dragOrigin && m_dragCurrent)) {
        pin = ScreenRulerPin::edge(m_cursorPoint, *m_edges);
    } else if (m_dragOrigin && m_dragCurrent && (m_dragOrigin != m_dragCurrent)) {
        pin = ScreenRulerPin::distance(*m_dragOrigin, *m_dragCurrent);
    }
    if (!pin) {
        return false;
    }
    if (int(m_pins.size()) >= maxPins) {
        // Stays set until a pin is removed or the ruler is reset; frame() hands it on.
        m_pinLimitReached = true;
        return false;
    }
    m_pins.push_back(*pin);
    // The pin now shows it: the live selection goes, so the next drag starts clean.
    m_dragOrigin.reset();
    m_dragCurrent.reset();
    return true;
}

std::optional<size_t> ScreenRulerInteraction::pinAt(QPointF viewPoint) const
{
    // The smallest pin under the point, the newest of equals: an edge pin's run of background
    // would otherwise cover the pins of everything inside it.
    std::optional<size_t> best;
    double bestArea = 0;
    // Runs from the newest pin to the oldest, and only a strictly smaller area replaces the best.
    // With areas 400, 100 and 100 for pins 0, 1 and 2, all under the point, pin 2 is found first
    // and kept.
    for (size_t i = m_pins.size(); i-- > 0;) {
        if (!m_pins[i].contains(viewPoint)) {
            continue;
        }
        const double area = m_pins[i].bounds().width() * m_pins[i].bounds().height();
        if (!best || area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

bool ScreenRulerInteraction::removePin()
{
    if (m_pins.empty()) {
        return false;
    }
    // The pin under the pointer goes, or else the newest. The check for an empty list above keeps
    // size() - 1 from wrapping round. Later pins move down one index.
    const std::optional<size_t> under = m_hasPointer ? pinAt(m_cursorPoint) : std::nullopt;
    m_pins.erase(m_pins.begin() + std::ptrdiff_t(under.value_or(m_pins.size() - 1)));
    m_pinLimitReached = false;
    return true;
}

void ScreenRulerInteraction::pointerMoved(QPointF pointer, Qt::MouseButtons buttons, bool snap)
{
    const QPointF location = toView(pointer);
    m_hasPointer = true;
    m_cursorPoint = location;
    updateEdges();
    if ((buttons & Qt::LeftButton) && m_dragOrigin) {
        // Only the drag's end snaps; the cursor and the edges stay at the true pointer position.
        const QPointF end = snap ? snapped(*m_dragOrigin, location) : location;
        m_dragCurrent = end;
        // Locked at every step, so the last size is held even before the button is released.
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
    // Both ends start at the same point. buttonReleased() relies on this to tell a click from a
    // drag, and the earlier locked measurement is left alone until the pointer moves.
    m_dragOrigin = location;
    m_dragCurrent = location;
    updateEdges();
}

void ScreenRulerInteraction::buttonReleased(Qt::MouseButton button)
{
    if (button != Qt::LeftButton || !m_dragOrigin || !m_dragCurrent) {
        return;
    }
    // Taken before any snapping, as that can change the size: whether the user dragged depends on
    // the raw points. A size of 1 by 1 is still a click, 2 by 0 is a drag.
    const PixelMeasurement rough = ColorAndGeometryEngine::measure(*m_dragOrigin, *m_dragCurrent);
    const bool moved = rough.width > 1 || rough.height > 1;
    if (m_edgeMode && !moved) {
        // A click in edge mode pins the distances around it.
        m_dragOrigin.reset();
        m_dragCurrent.reset();
        pinCurrentMeasurement();
        return;
    }
    if (m_edgeMode) {
        snapDragToContent();
    }
    // Measured again, because snapDragToContent() may have moved both ends.
    const PixelMeasurement m = ColorAndGeometryEngine::measure(*m_dragOrigin, *m_dragCurrent);
    // A click without movement changes nothing.
    if (moved) {
        m_lockedMeasurement = m;
        if (onMeasurementChanged) {
            onMeasurementChanged(m);
        }
    }
}

// Keeps the last cursor position, the drag and the pins, but drops the edges; hovering stops as
// well, since frame() looks for a pin only while there is a pointer.
void ScreenRulerInteraction::pointerLeft()
{
    m_hasPointer = false;
    updateEdges();
}

// Returns true for each key the ruler knows, even when it had nothing to do, such as Backspace
// without pins; false lets the caller pass the key on. `coarse`, `snap` and `bounds` matter only
// to the arrow keys.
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
        markByKeys();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // During a keyboard drag the key must end it: pinning at that point would clear the drag's
        // origin and leave m_keyboardDrag set. Otherwise it pins what is measured, and if nothing
        // was pinned it sets a start. Without edges or an earlier drag, Return, Right five times,
        // Return, Return sets a start, stretches to 5, fixes the drag and pins it.
        if (m_keyboardDrag || !pinCurrentMeasurement()) {
            markByKeys();
        }
        return true;
    case Qt::Key_Backspace:
        removePin();
        return true;
    case Qt::Key_E:
        setEdgeMode(!m_edgeMode);
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift on most layouts
        stepEdgeTolerance(1);
        return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        stepEdgeTolerance(-1);
        return true;
    case Qt::Key_U:
        m_unit = m_unitScale.next(unit());
        if (onUnitChanged) {
            onUnitChanged(m_unit);
        }
        return true;
    default:
        return false;
    }
}

void ScreenRulerInteraction::moveByKeys(QPointF by, bool snap, QSizeF bounds)
{
    m_hasPointer = true;
    // Keeps the cursor in the view, both borders included: at x 4, a coarse step left stops at 0.
    // The inner max() keeps the upper limit from falling below the lower one, which std::clamp
    // does not allow.
    m_cursorPoint = QPointF(std::clamp(m_cursorPoint.x() + by.x(), 0.0, std::max(0.0, bounds.width())),
                            std::clamp(m_cursorPoint.y() + by.y(), 0.0, std::max(0.0, bounds.height())));
    updateEdges();
    if (m_keyboardDrag && m_dragOrigin) {
        const QPointF end = snap ? snapped(*m_dragOrigin, m_cursorPoint) : m_cursorPoint;
        m_dragCurrent = end;
        m_lockedMeasurement = ColorAndGeometryEngine::measure(*m_dragOrigin, end);
        if (onMeasurementChanged) {
            onMeasurementChanged(*m_lockedMeasurement);
        }
    }
}

// The first call sets the start, the second fixes the measurement. The drag's points stay set
// afterwards, so the result can still be pinned.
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
    if (m_edgeMode && m_edges) {
        const RulerUnitScale& s = m_unitScale;
        const RulerUnit u = unit();
        // `this->` is needed because the local string hides the method of the same name. The four
        // values go into a single arg() call, so no value is searched for place markers.
        text += this->text(QStringLiteral(", edges: left %1, right %2, up %3, down %4"),
                           QStringLiteral(", kenarlar: sol %1, sağ %2, üst %3, alt %4"))
                    .arg(s.format(m_edges->left, u), s.format(m_edges->right, u), s.format(m_edges->up, u),
                         s.format(m_edges->down, u));
    }
    if (!m_pins.empty()) {
        text += this->text(QStringLiteral(", %1 pinned"), QStringLiteral(", %1 sabitlendi")).arg(m_pins.size());
    }
    return text;
}

bool ScreenRulerInteraction::copyCurrentMeasurement()
{
    std::optional<PixelMeasurement> measurement = currentMeasurement();
    // A pin under the pointer takes precedence over the live measurement.
    if (const std::optional<size_t> pin = m_hasPointer ? pinAt(m_cursorPoint) : std::nullopt) {
        measurement = m_pins[*pin].measurement();
    }
    if (!measurement) {
        return false;
    }
    if (onCopyMeasurement) {
        onCopyMeasurement(forCopy(*measurement));
    }
    // Set only when there was something to copy, so a false result leaves the flash untouched.
    m_copiedFlashUntil = m_clock() + copiedFlash;
    return true;
}
