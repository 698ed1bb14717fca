#pragma once

// The laser ruler's canvas: follows the pointer, measures drags (optionally snapped to 8 points),
// keeps the last measurement, copies it on C and asks to be dismissed on Esc or right click.
// Without a mouse: the arrows move the point by one pixel (Shift: ten), Space or Return sets the
// start and then the end. Its accessible name reads what the card shows.
// Positions are kept in bottom-left view coordinates, so dragging upwards gives a positive dy.

#include "ScreenRulerPainter.h"

#include "ZorvDesignCore/Engine/MeasurementRecords.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class ScreenRulerCanvasView : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit ScreenRulerCanvasView(QWidget* parent = nullptr);

    DesignRGBColor accentColor = DesignRGBColor::zorvCrimson;
    bool defaultSnapTo8pt = false;
    std::function<void(const PixelMeasurement&)> onMeasurementChanged;
    std::function<void(const PixelMeasurement&)> onCopyMeasurement;
    std::function<void()> onRequestDismiss;

    QPointF cursorPoint() const { return m_cursorPoint; }
    std::optional<QPointF> dragOrigin() const { return m_dragOrigin; }
    std::optional<QPointF> dragCurrent() const { return m_dragCurrent; }
    std::optional<PixelMeasurement> lockedMeasurement() const { return m_lockedMeasurement; }
    bool isShowingCopiedFlash() const;

    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Clears the drag and the kept measurement; the cursor goes to `pointer` (view coordinates, Qt's).
    void resetInteraction(QPoint pointer);
    void copyCurrentMeasurement();
    ScreenRulerFrame frame() const;

    // Qt's top-left widget position -> the view's bottom-left coordinates.
    QPointF toView(QPointF widgetPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The keyboard's counterparts of a move, a press and a release.
    void moveByKeys(QPointF by);
    void markByKeys();
    void updateReadout();

    Clock m_clock;
    QPointF m_cursorPoint;
    std::optional<QPointF> m_dragOrigin;
    std::optional<QPointF> m_dragCurrent;
    std::optional<PixelMeasurement> m_lockedMeasurement;
    bool m_keyboardDrag = false; // Space set a start and the end is still to come
    std::chrono::steady_clock::time_point m_copiedFlashUntil{};
};
