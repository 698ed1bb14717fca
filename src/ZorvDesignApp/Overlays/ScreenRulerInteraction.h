#pragma once

// The laser ruler's state on one screen, driven by whichever surface shows it (the X11 panel's
// canvas, a layer-shell surface): where the pointer is, if it is on this screen at all, the drag
// (optionally snapped to 8 points), the kept measurement and the copied flash. Input arrives in
// the surface's top-left coordinates; positions are kept in bottom-left view coordinates, so
// dragging upwards gives a positive dy.

#include "ScreenRulerPainter.h"
#include "ZorvDesignCore/Engine/MeasurementRecords.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class ScreenRulerInteraction
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr auto copiedFlash = std::chrono::milliseconds(1100);

    std::function<void(const PixelMeasurement&)> onMeasurementChanged;
    std::function<void(const PixelMeasurement&)> onCopyMeasurement;
    std::function<void()> onRequestDismiss;

    ScreenRulerInteraction();

    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The surface's height, for turning its coordinates into the view's.
    void setViewHeight(double height) { m_viewHeight = height; }

    // Clears the drag and the kept measurement, with the pointer at `pointer`, or nowhere on this
    // screen (no crosshair, no readout) until it moves here.
    void reset(std::optional<QPointF> pointer);
    void pointerMoved(QPointF pointer, Qt::MouseButtons buttons, bool snap);
    void buttonPressed(QPointF pointer, Qt::MouseButton button);
    void buttonReleased(Qt::MouseButton button);
    void pointerLeft();
    // Esc asks for the dismissal and C copies. Without a mouse, the arrows move the point by one
    // pixel (ten with `coarse`) within `bounds`, and Space or Return sets the start and then the
    // end of a measurement. False for any other key.
    bool keyPressed(int key, bool coarse = false, bool snap = false, QSizeF bounds = {});
    // What the card shows, as words: the position and any measurement (English, as the card).
    QString readout() const;
    // False when there is nothing to copy; otherwise the flash runs for `copiedFlash`.
    bool copyCurrentMeasurement();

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

    Clock m_clock;
    double m_viewHeight = 0;
    bool m_hasPointer = false;
    QPointF m_cursorPoint;
    std::optional<QPointF> m_dragOrigin;
    std::optional<QPointF> m_dragCurrent;
    std::optional<PixelMeasurement> m_lockedMeasurement;
    bool m_keyboardDrag = false; // Space set a start and the end is still to come
    std::chrono::steady_clock::time_point m_copiedFlashUntil{};
};
