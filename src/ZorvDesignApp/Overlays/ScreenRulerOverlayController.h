#pragma once

// Shows the laser ruler on the screen under the pointer, watches the keyboard while it is up and
// reports measurements, copy requests and self-dismissal to its owner.

#include "ScreenRulerPanel.h"

#include <QObject>
#include <QPointer>

#include <functional>

class ScreenRulerOverlayController : public QObject
{
    Q_OBJECT

public:
    explicit ScreenRulerOverlayController(QObject* parent = nullptr);
    ~ScreenRulerOverlayController() override;

    std::function<void(const PixelMeasurement&)> onMeasurementChanged;
    std::function<void(const PixelMeasurement&)> onCopyMeasurement;
    std::function<void()> onDismissed;

    void show(const QString& accentHex, bool snapTo8pt);
    void updatePreferences(const QString& accentHex, bool snapTo8pt);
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

    QPointer<ScreenRulerPanel> m_panel;
    bool m_monitorInstalled = false;
    bool m_cursorOverridden = false;
};
