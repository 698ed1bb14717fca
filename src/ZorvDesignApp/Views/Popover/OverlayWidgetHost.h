#pragma once

// A top-level widget (the tray popover, the tray menu) shown on overlay surfaces at a point of our
// choosing, for a native Wayland studio: Qt 6.4 places no window of ours, and a popup with no
// window of ours under the pointer opens wherever the compositor likes. The surfaces are the
// layer shell's where the compositor offers it (sway, KWin), or X11 windows of our own through
// Xwayland on GNOME. The widget is never mapped by Qt (WA_DontShowOnScreen); each output gets a
// transparent overlay surface that takes the pointer and the keyboard, the widget is painted into
// the one surface holding it, and input over it is handed to the widget's children. A press
// anywhere else closes the widget, as a popup's does, and is told to `onPressOutside`; so does
// Esc. The surfaces go when the widget hides.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QWidget;
class OverlaySurfaces;

class OverlayWidgetHost : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // The surfaces stack newest on top (KWin's layer shell): raising makes them anew.
        bool newestOnTop = false;
        // The panel's click points come in the surfaces' device pixels (GNOME's stage, which is
        // Xwayland's), not in their logical space.
        bool hostPointsInPixels = false;
    };
    // Nothing unless Qt runs on Wayland and the compositor offers the layer shell and a seat, or
    // the studio runs natively on GNOME with Xwayland.
    static std::unique_ptr<OverlayWidgetHost> create();
    OverlayWidgetHost(std::unique_ptr<OverlaySurfaces> surfaces, Options options);
    ~OverlayWidgetHost() override;

    // Whether the outputs are known (the X11 back end connects on a thread of its own the first
    // time); `told` runs from the event loop once they are, false when the surfaces cannot be had.
    bool isReady() const;
    void whenReady(std::function<void(bool ready)> told);
    // A panel's click point in the surfaces' logical space.
    QPoint logicalPoint(QPoint hostPoint) const;

    // Each output's place in the compositor's logical space.
    QList<QRect> outputs() const;
    // Shows `widget` with its top-left at `topLeft` (logical, compositor space); replaces any
    // widget shown before.
    void show(QWidget* widget, QPoint topLeft);
    void hide();
    bool isShown() const;
    // Back above an overlay that mapped after it. The layer-shell protocol leaves the order within
    // a layer to the compositor: KWin puts the newest surface on top, so there the surfaces are
    // made anew; sway keeps the oldest on top, where the widget already is; the X11 windows map
    // again above any mapped after them.
    void raise();
    QWidget* widget() const { return m_widget; }
    // Where the widget is, in the compositor's space.
    QRect widgetGeometry() const;

    std::function<void(QPoint global, Qt::MouseButton button)> onPressOutside;

    // For tests: frames handed to the compositor.
    bool waitUntilDrawn(int timeoutMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerMoved(int surface, QPointF position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void pointerButton(int surface, QPointF position, Qt::MouseButton button, bool pressed, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers);
    void keyChanged(int key, Qt::KeyboardModifiers modifiers, bool pressed);
    QPoint globalPosition(int surface, QPointF position) const;
    void setHovered(QWidget* child);
    void redrawSoon();

    std::unique_ptr<OverlaySurfaces> m_surfaces;
    Options m_options;
    QPointer<QWidget> m_widget;
    QPoint m_topLeft;
    QPoint m_pointer;
    QPointer<QWidget> m_hovered;
    QPointer<QWidget> m_pressed;
    bool m_redrawQueued = false;
};
