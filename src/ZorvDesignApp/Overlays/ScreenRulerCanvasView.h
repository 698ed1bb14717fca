#pragma once

// The laser ruler's canvas on an X11 panel: hands Qt's mouse and key events to the ruler's
// interaction (follows the pointer, measures drags, optionally snapped to 8 points, keeps the last
// measurement, copies it on C, asks to be dismissed on Esc or right click, measures from the
// keyboard) and paints its frame. Its accessible name reads what the card shows.
// Positions are kept in bottom-left view coordinates, so dragging upwards gives a positive dy.

#include "ScreenRulerInteraction.h"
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
    using Clock = ScreenRulerInteraction::Clock;

    explicit ScreenRulerCanvasView(QWidget* parent = nullptr);

    DesignRGBColor accentColor = DesignRGBColor::zorvCrimson;
    bool defaultSnapTo8pt = false;
    std::function<void(const PixelMeasurement&)> onMeasurementChanged;
    std::function<void(const PixelMeasurement&)> onCopyMeasurement;
    std::function<void()> onRequestDismiss;

    QPointF cursorPoint() const { return m_interaction.cursorPoint(); }
    std::optional<QPointF> dragOrigin() const { return m_interaction.dragOrigin(); }
    std::optional<QPointF> dragCurrent() const { return m_interaction.dragCurrent(); }
    std::optional<PixelMeasurement> lockedMeasurement() const { return m_interaction.lockedMeasurement(); }
    bool isShowingCopiedFlash() const { return m_interaction.isShowingCopiedFlash(); }

    void setClock(Clock clock) { m_interaction.setClock(std::move(clock)); }
    // What edge mode measures and how lengths read: set by the controller as the ruler opens.
    void setFrozenFrame(QImage frame) { m_interaction.setFrozenFrame(std::move(frame)); }
    void setLanguage(ZorvLanguage language) { m_interaction.setLanguage(language); }
    void setUnitScale(const RulerUnitScale& scale) { m_interaction.setUnitScale(scale); }
    ScreenRulerInteraction& interaction() { return m_interaction; }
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
    void updateReadout();

    ScreenRulerInteraction m_interaction;
};
