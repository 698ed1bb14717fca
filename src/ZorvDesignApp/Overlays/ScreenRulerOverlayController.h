#pragma once

// Shows the laser ruler on the screen under the pointer, watches the keyboard while it is up and
// reports measurements, copy requests and self-dismissal to its owner. As it opens it freezes a
// frame of that screen for edge mode, as the eyedropper does, and tells the ruler the screen's
// physical size for mm and in.

#include "ScreenRulerPanel.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>

class QScreen;

class ScreenRulerOverlayController : public QObject
{
    Q_OBJECT

public:
    explicit ScreenRulerOverlayController(QObject* parent = nullptr);
    ~ScreenRulerOverlayController() override;

    std::function<void(const PixelMeasurement&)> onMeasurementChanged;
    std::function<void(const PixelMeasurement&)> onCopyMeasurement;
    std::function<void()> onDismissed;
    std::function<void(RulerUnit)> onUnitChanged;

    // The screen's frame in device pixels, taken before the panel shows; the X server's by default.
    using FrameCapture = std::function<QImage(QScreen& screen)>;
    void setFrameCapture(FrameCapture capture) { m_capture = std::move(capture); }
    static QImage grabScreen(QScreen& screen);

    void show(const QString& accentHex, bool snapTo8pt);
    void updatePreferences(const QString& accentHex, bool snapTo8pt);
    // The unit and rem base, now and at every opening.
    void setUnitPreferences(RulerUnit unit, double remBase);
    void hide(bool notify);
    void tearDown();

    bool isShown() const { return m_panel && m_panel->isVisible(); }
    ScreenRulerPanel* panel() const { return m_panel; }
    ScreenRulerCanvasView* canvasView() const { return m_panel ? m_panel->canvas() : nullptr; }

protected:
    // The application-local key monitor while the ruler is up: Esc dismisses, C copies.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensurePanel();
    void installEscapeMonitor();
    void removeEscapeMonitor();
    void restoreCursor();

    FrameCapture m_capture = grabScreen;
    RulerUnit m_unit = RulerUnit::px;
    double m_remBase = RulerUnitScale::defaultRemBase;
    QPointer<ScreenRulerPanel> m_panel;
    bool m_monitorInstalled = false;
    bool m_cursorOverridden = false;
};
