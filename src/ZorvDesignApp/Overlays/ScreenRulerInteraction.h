#pragma once

// The laser ruler's state on one screen, driven by whichever surface shows it (the X11 panel's
// canvas, a layer-shell surface): where the pointer is, if it is on this screen at all, the drag
// (optionally snapped to 8 points), the kept measurement and the copied flash; edge mode on the
// screen's frozen frame (the distances to the nearest edges around the pointer, a drag snapped to
// the content inside it), the pinned measurements and the unit lengths are shown in. Input arrives
// in the surface's top-left coordinates; positions are kept in bottom-left view coordinates, so
// dragging upwards gives a positive dy.

#include "ScreenRulerPainter.h"
#include "ScreenRulerPin.h"
#include "ZorvDesignCore/Engine/MeasurementRecords.h"
#include "ZorvDesignCore/Engine/RulerUnits.h"
#include "ZorvDesignCore/Engine/ScreenEdgeFinder.h"
#include "ZorvKit/Localization/ZorvLanguage.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class ScreenRulerInteraction
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr auto copiedFlash = std::chrono::milliseconds(1100);

    std::function<void(const PixelMeasurement&)> onMeasurementChanged;
    std::function<void(const PixelMeasurement&)> onCopyMeasurement;
    std::function<void()> onRequestDismiss;
    // U chose another unit.
    std::function<void(RulerUnit)> onUnitChanged;

    static constexpr int maxPins = screenRulerMaxPins;
    // The tolerances + and - step through, OKLab ΔE × 100.
    static constexpr double tolerances[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50};

    ScreenRulerInteraction();

    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The surface's height, for turning its coordinates into the view's.
    void setViewHeight(double height) { m_viewHeight = height; }

    void setLanguage(ZorvLanguage language) { m_language = language; }
    // This screen's frame as it was when the ruler opened, in device pixels with its device pixel
    // ratio, for edge mode; a null image when there is none.
    void setFrozenFrame(QImage frame);
    bool hasFrozenFrame() const { return !m_frozenFrame.isNull(); }
    void setUnitScale(const RulerUnitScale& scale) { m_unitScale = scale; }
    // The unit lengths are shown in; px where the screen does not offer it.
    void setUnit(RulerUnit unit) { m_unit = unit; }
    RulerUnit unit() const { return m_unitScale.effective(m_unit); }
    const RulerUnitScale& unitScale() const { return m_unitScale; }

    // Clears the drag, the kept measurement and the pins, with the pointer at `pointer`, or
    // nowhere on this screen (no crosshair, no readout) until it moves here.
    void reset(std::optional<QPointF> pointer);
    void pointerMoved(QPointF pointer, Qt::MouseButtons buttons, bool snap);
    void buttonPressed(QPointF pointer, Qt::MouseButton button);
    void buttonReleased(Qt::MouseButton button);
    void pointerLeft();
    // Esc asks for the dismissal and C copies (the pin under the pointer first). Without a mouse,
    // the arrows move the point by one pixel (ten with `coarse`) within `bounds`, and Space sets
    // the start and then the end of a measurement. Return pins the current measurement (with
    // none, or a start set, it does what Space does), Backspace removes the pin under the pointer
    // or else the newest, E toggles edge mode, + and - change its tolerance and U the unit.
    // False for any other key.
    bool keyPressed(int key, bool coarse = false, bool snap = false, QSizeF bounds = {});
    // What the card shows, as words: the position and any measurement (English, as the card).
    QString readout() const;
    // False when there is nothing to copy; otherwise the flash runs for `copiedFlash`.
    bool copyCurrentMeasurement();

    bool isEdgeMode() const { return m_edgeMode; }
    void setEdgeMode(bool on);
    double edgeTolerance() const { return m_edgeTolerance; }
    // One step up (+1) or down (-1) the tolerances.
    void stepEdgeTolerance(int direction);
    // The distances around the pointer in edge mode, on the frozen frame.
    std::optional<ColorAndGeometryEngine::EdgeDistances> edges() const { return m_edges; }

    const std::vector<ScreenRulerPin>& pins() const { return m_pins; }
    // Pins the edge distances in edge mode, else the kept measurement; false with nothing to pin
    // or `maxPins` pinned.
    bool pinCurrentMeasurement();
    // The smallest pin under a view point (the newest of equal ones).
    std::optional<size_t> pinAt(QPointF viewPoint) const;
    // The pin under the pointer, or else the newest; false with no pins.
    bool removePin();

    bool hasPointer() const { return m_hasPointer; }
    QPointF cursorPoint() const { return m_cursorPoint; }
    std::optional<QPointF> dragOrigin() const { return m_dragOrigin; }
    std::optional<QPointF> dragCurrent() const { return m_dragCurrent; }
    std::optional<PixelMeasurement> lockedMeasurement() const { return m_lockedMeasurement; }
    bool isShowingCopiedFlash() const;
    ScreenRulerFrame frame(const DesignRGBColor& accent) const;

    QPointF toView(QPointF surfacePoint) const { return {surfacePoint.x(), m_viewHeight - surfacePoint.y()}; }

private:
    void moveByKeys(QPointF by, bool snap, QSizeF bounds);
    void markByKeys();
    void updateEdges();
    void snapDragToContent();
    std::optional<PixelMeasurement> currentMeasurement() const;
    PixelMeasurement forCopy(PixelMeasurement measurement) const;
    QString text(const QString& en, const QString& tr) const;

    Clock m_clock;
    double m_viewHeight = 0;
    bool m_hasPointer = false;
    QPointF m_cursorPoint;
    std::optional<QPointF> m_dragOrigin;
    std::optional<QPointF> m_dragCurrent;
    std::optional<PixelMeasurement> m_lockedMeasurement;
    bool m_keyboardDrag = false; // Space set a start and the end is still to come
    std::chrono::steady_clock::time_point m_copiedFlashUntil{};
    ZorvLanguage m_language = ZorvLanguage::en;
    QImage m_frozenFrame;
    bool m_edgeMode = false;
    double m_edgeTolerance = ColorAndGeometryEngine::defaultEdgeTolerance;
    std::optional<ColorAndGeometryEngine::EdgeDistances> m_edges;
    std::vector<ScreenRulerPin> m_pins;
    bool m_pinLimitReached = false;
    RulerUnit m_unit = RulerUnit::px;
    RulerUnitScale m_unitScale;
};
