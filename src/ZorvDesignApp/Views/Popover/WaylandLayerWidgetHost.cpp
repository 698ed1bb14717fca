/*
 * Gives a QWidget that Qt never maps a place on screen through a Wayland layer shell, and stands
 * in for the window system towards it. The shell's draw callback renders the widget onto each
 * output it touches, while the shell's pointer and key callbacks are turned into Qt events and
 * sent to the right child by hand. Positions are global logical coordinates, with m_topLeft as the
 * widget's corner. show() installs an event filter, through which the widget's own hide and
 * repaint requests come back to hide() and redrawSoon().
 */
#include "WaylandLayerWidgetHost.h"

#include "ZorvDesignApp/Platform/WaylandLayerShell.h"
#include "ZorvKit/System/ZorvDesktopSession.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

std::unique_ptr<WaylandLayerWidgetHost> WaylandLayerWidgetHost::create()
{
    // Null, here or when the shell does not connect, means that no host can be had in this
    // session.
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        return nullptr;
    }
    auto shell = WaylandLayerShell::connect({}, true);
    if (!shell) {
        return nullptr;
    }
    auto host = std::unique_ptr<WaylandLayerWidgetHost>(new WaylandLayerWidgetHost(std::move(shell)));
    // Only under KDE does raise() do its work; on other desktops it returns at once.
    host->m_newestOnTop = ZorvDesktopSession::detect().desktop == ZorvDesktopSession::Desktop::kde;
    return host;
}

WaylandLayerWidgetHost::WaylandLayerWidgetHost(std::unique_ptr<WaylandLayerShell> shell) : m_shell(std::move(shell))
{
    // The callbacks hold a bare this, which works because the host owns the shell that keeps them.
    m_shell->onPointerMotion = [this](int surface, QPointF position, Qt::MouseButtons buttons,
                                      Qt::KeyboardModifiers modifiers) {
        pointerMoved(surface, position, buttons, modifiers);
    };
    m_shell->onPointerButton = [this](int surface, QPointF position, Qt::MouseButton button, bool pressed,
                                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
        pointerButton(surface, position, button, pressed, buttons, modifiers);
    };
    // m_pressed is left alone here, so a drag that runs off the surface keeps its target.
    m_shell->onPointerLeft = [this](int) { setHovered(nullptr); };
    m_shell->onKey = [this](int key, Qt::KeyboardModifiers modifiers, bool pressed) {
        keyChanged(key, modifiers, pressed);
    };
}

WaylandLayerWidgetHost::~WaylandLayerWidgetHost()
{
    // The widget belongs to others and may live on, so the filter must come off it before the host
    // goes.
    hide();
}

QList<QRect> WaylandLayerWidgetHost::outputs() const
{
    // The shell's order is kept, since indexes from outputIndexOf() are used on this list.
    QList<QRect> result;
    for (const WaylandLayerShell::OutputGeometry& output : m_shell->outputGeometries()) {
        result.append(output.logical);
    }
    return result;
}

void WaylandLayerWidgetHost::show(QWidget* widget, QPoint topLeft)
{
    // One host shows one widget at a time: the hide of a replaced widget must no longer close the
    // surfaces of the new one.
    if (m_widget && m_widget != widget) {
        m_widget->removeEventFilter(this);
    }
    m_widget = widget;
    m_topLeft = topLeft;
    // Both may point into the widget shown before, so they are dropped without sending it a Leave.
    m_hovered = nullptr;
    m_pressed = nullptr;
    widget->installEventFilter(this);
    // The callback reads m_widget and m_topLeft when it paints, not when it is set, and the
    // QPointer turns null if the widget is deleted in between.
    m_shell->show({QByteArrayLiteral("zorvdesign-popover"), true}, [this](QPainter& painter, QSize, int surface) {
        const int index = m_shell->outputIndexOf(surface);
        const QList<QRect> screens = outputs();
        if (!m_widget || index < 0 || index >= screens.size()) {
            return;
        }
        if (!screens[index].intersects(widgetGeometry())) {
            return;
        }
        // A menu paints on its window's background; the translucent popover draws its own.
        const QWidget::RenderFlags flags =
            m_widget->testAttribute(Qt::WA_TranslucentBackground)
                ? QWidget::RenderFlags(QWidget::DrawChildren)
                : QWidget::RenderFlags(QWidget::DrawChildren | QWidget::DrawWindowBackground);
        // The offset turns the global corner into one on this output: a widget at x 2000 on an
        // output that starts at 1920 is drawn at 80. On a widget that spans two outputs, each
        // draws its own part.
        m_widget->render(&painter, m_topLeft - screens[index].topLeft(), QRegion(), flags);
    });
}

void WaylandLayerWidgetHost::hide()
{
    if (m_widget) {
        m_widget->removeEventFilter(this);
    }
    // The hovered children get their Leave now, or WA_UnderMouse would still be set on them at the
    // next show.
    setHovered(nullptr);
    m_widget = nullptr;
    m_pressed = nullptr;
    if (m_shell->isShown()) {
        m_shell->hide();
    }
}

void WaylandLayerWidgetHost::raise()
{
    if (!m_newestOnTop || !isShown()) {
        return;
    }
    // Only the shell is hidden, not the host, as hide() would forget the widget. Showing it again
    // makes its surface the newest one, which is what brings it to the top.
    const QPointer<QWidget> widget = m_widget;
    const QPoint topLeft = m_topLeft;
    m_shell->hide();
    show(widget, topLeft);
}

bool WaylandLayerWidgetHost::isShown() const
{
    // Both are asked because the widget can be deleted while the shell is still showing.
    return m_widget && m_shell->isShown();
}

QRect WaylandLayerWidgetHost::widgetGeometry() const
{
    return m_widget ? QRect(m_topLeft, m_widget->size()) : QRect();
}

bool WaylandLayerWidgetHost::waitUntilDrawn(int timeoutMs)
{
    return m_shell->waitUntilDrawn(timeoutMs);
}

bool WaylandLayerWidgetHost::eventFilter(QObject* watched, QEvent* event)
{
    // Qt paints the unmapped widget nowhere: a change it would repaint is drawn here instead.
    if (watched == m_widget && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::LayoutRequest)) {
        redrawSoon();
    }
    // The widget closed itself (an action, a menu item): its surfaces go with it.
    if (watched == m_widget && event->type() == QEvent::Hide) {
        hide();
    }
    // The base class returns false, so the widget still handles each event itself.
    return QObject::eventFilter(watched, event);
}

void WaylandLayerWidgetHost::redrawSoon()
{
    if (m_redrawQueued) {
        return;
    }
    // A burst of update requests within one turn of the event loop ends in a single redraw. The
    // host may be hidden before the timer fires, so isShown() is asked then and not here.
    m_redrawQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_redrawQueued = false;
        if (isShown()) {
            m_shell->redraw();
        }
    });
}

QPoint WaylandLayerWidgetHost::globalPosition(int surface, QPointF position) const
{
    const int index = m_shell->outputIndexOf(surface);
    const QList<QRect> screens = outputs();
    // A surface without a known output counts from the origin (0, 0). On an output at (1920, 0),
    // the surface point (80, 30) becomes (2000, 30).
    const QPoint origin = index >= 0 && index < screens.size() ? screens[index].topLeft() : QPoint();
    return origin + position.toPoint();
}

// Going from one button to another in the same row, the first button gets a Leave, the row keeps
// its hover because it holds both, and the second gets an Enter. Null leaves everything up to the
// window.
void WaylandLayerWidgetHost::setHovered(QWidget* child)
{
    if (child == m_hovered) {
        return;
    }
    // Leave what the pointer left, enter what it came to, as Qt's own dispatch does.
    for (QWidget* w = m_hovered; w; w = w->parentWidget()) {
        if (child && (w == child || w->isAncestorOf(child))) {
            break;
        }
        w->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
        w->update();
        if (w->isWindow()) {
            break;
        }
    }
    for (QWidget* w = child; w; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_UnderMouse)) {
            break;
        }
        w->setAttribute(Qt::WA_UnderMouse, true);
        // m_pointer has to hold the new position before this is called, which is why
        // pointerMoved() stores it first.
        const QPointF local = w->mapFrom(m_widget, QPointF(m_pointer - m_topLeft));
        QEnterEvent enter(local, local, QPointF(m_pointer));
        QApplication::sendEvent(w, &enter);
        w->update();
        if (w->isWindow()) {
            break;
        }
    }
    m_hovered = child;
}

void WaylandLayerWidgetHost::pointerMoved(int surface, QPointF position, Qt::MouseButtons buttons,
                                          Qt::KeyboardModifiers modifiers)
{
    if (!m_widget) {
        return;
    }
    const QPoint global = globalPosition(surface, position);
    m_pointer = global;
    const QPoint local = global - m_topLeft;
    const bool inside = m_widget->rect().contains(local);
    // While a button is down the hover stays as it was and the pressed widget gets every move,
    // even from outside its bounds, so a slider can be dragged past its end.
    if (!m_pressed) {
        setHovered(inside ? (m_widget->childAt(local) ? m_widget->childAt(local) : m_widget.data()) : nullptr);
    }
    QWidget* target = m_pressed ? m_pressed.data() : m_hovered.data();
    if (!target) {
        return;
    }
    const QPointF targetLocal = target->mapFrom(m_widget, QPointF(local));
    QMouseEvent move(QEvent::MouseMove, targetLocal, targetLocal, QPointF(global), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(target, &move);
}

void WaylandLayerWidgetHost::pointerButton(int surface, QPointF position, Qt::MouseButton button, bool pressed,
                                           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    if (!m_widget) {
        return;
    }
    const QPoint global = globalPosition(surface, position);
    const QPoint local = global - m_topLeft;
    // A release goes to the widget that took the press, wherever the pointer is by then.
    QPointer<QWidget> target = m_pressed;
    if (pressed) {
        if (!m_widget->rect().contains(local)) {
            // As a popup: a press outside closes it, and is not handed on.
            const QPointer<QWidget> widget = m_widget;
            // Hiding runs the event filter, which clears m_widget, hence the local copy.
            widget->hide();
            if (onPressOutside) {
                onPressOutside(global, button);
            }
            return;
        }
        QWidget* child = m_widget->childAt(local);
        target = child ? child : m_widget.data();
        m_pressed = target;
    } else if (!buttons) {
        // Cleared only once no button is held: with left and right down, releasing right keeps the
        // target for left. The copy in target still receives this last release.
        m_pressed = nullptr;
    }
    if (!target) {
        return;
    }
    const QPointF targetLocal = target->mapFrom(m_widget, QPointF(local));
    QMouseEvent event(pressed ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, targetLocal, targetLocal,
                      QPointF(global), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
    // The handler may have closed the widget; the delayed redraw checks for that.
    redrawSoon();
}

void WaylandLayerWidgetHost::keyChanged(int key, Qt::KeyboardModifiers modifiers, bool pressed)
{
    if (!m_widget) {
        return;
    }
    // Escape closes on the press, and its release is swallowed too, so the widget never sees
    // either.
    if (key == Qt::Key_Escape) {
        if (pressed) {
            m_widget->hide();
        }
        return;
    }
    QWidget* target = m_widget->focusWidget() ? m_widget->focusWidget() : m_widget.data();
    // Space is the only key sent with text; all others arrive by key code alone.
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent event(pressed ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &event);
    redrawSoon();
}
