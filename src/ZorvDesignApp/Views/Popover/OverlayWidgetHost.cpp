/*
 * Shows one Qt widget on overlay surfaces and feeds it their input. The constructor wires the
 * surfaces' pointer and key callbacks, and show() adds a paint callback and an event filter on the
 * widget. Positions arrive per surface, are moved into the shared logical space by the output's
 * origin, then into the widget by subtracting m_topLeft. The filter closes the loop: the widget's
 * repaint requests become queued surface redraws, and its hiding takes the surfaces down. Widgets
 * are held in guarded pointers, because a delivered event may delete its receiver.
 */
#include "OverlayWidgetHost.h"

#include "ZorvDesignApp/Platform/WaylandLayerShell.h"
#include "ZorvDesignApp/Platform/X11OverlaySurfaces.h"
#include "ZorvDesignApp/Platform/XwaylandOverlaySurfaces.h"
#include "ZorvKit/System/ZorvDesktopSession.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

std::unique_ptr<OverlayWidgetHost> OverlayWidgetHost::create()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("wayland")) {
        return nullptr;
    }
    const ZorvDesktopSession session = ZorvDesktopSession::detect();
    // The layer shell is tried first, so the Xwayland surfaces are considered only when no shell
    // could be had.
    if (auto shell = WaylandLayerShell::connect({}, true)) {
        return std::make_unique<OverlayWidgetHost>(std::move(shell),
                                                   Options{session.desktop == ZorvDesktopSession::Desktop::kde, false});
    }
    if (usesXwaylandOverlays(session, platform)) {
        return std::make_unique<OverlayWidgetHost>(xwaylandOverlaySurfaces(), Options{false, true});
    }
    return nullptr;
}

OverlayWidgetHost::OverlayWidgetHost(std::unique_ptr<OverlaySurfaces> surfaces, Options options)
    : m_surfaces(std::move(surfaces)), m_options(options)
{
    // These callbacks hold a bare `this`; the surfaces are owned by this object and destroyed with
    // it.
    m_surfaces->onPointerMotion = [this](int surface, QPointF position, Qt::MouseButtons buttons,
                                         Qt::KeyboardModifiers modifiers) {
        pointerMoved(surface, position, buttons, modifiers);
    };
    m_surfaces->onPointerButton = [this](int surface, QPointF position, Qt::MouseButton button, bool pressed,
                                         Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
        pointerButton(surface, position, button, pressed, buttons, modifiers);
    };
    // Only the hover is cleared. m_pressed stays, so a drag that leaves a surface keeps its
    // target.
    m_surfaces->onPointerLeft = [this](int) { setHovered(nullptr); };
    m_surfaces->onKey = [this](int key, Qt::KeyboardModifiers modifiers, bool pressed) {
        keyChanged(key, modifiers, pressed);
    };
}

OverlayWidgetHost::~OverlayWidgetHost()
{
    hide();
}

bool OverlayWidgetHost::isReady() const
{
    return m_surfaces->isReady();
}

void OverlayWidgetHost::whenReady(std::function<void(bool ready)> told)
{
    // The answer may come after the host is gone. The guarded pointer is tested when the timer
    // fires, and `told` is then dropped without being called.
    const QPointer<OverlayWidgetHost> self(this);
    m_surfaces->whenReady([self, told = std::move(told)](bool ready) {
        // Never from within the back end's own dispatch: the caller may drop the host.
        QTimer::singleShot(0, QCoreApplication::instance(), [self, told, ready] {
            if (self) {
                told(ready);
            }
        });
    });
}

QPoint OverlayWidgetHost::logicalPoint(QPoint hostPoint) const
{
    if (!m_options.hostPointsInPixels) {
        return hostPoint;
    }
    // The output whose pixels hold the point, else the first: its scale divides the point.
    const QList<OverlaySurfaces::OutputGeometry> geometries = m_surfaces->outputGeometries();
    double scale = geometries.isEmpty() ? 1.0 : geometries.front().scale;
    for (const OverlaySurfaces::OutputGeometry& output : geometries) {
        // The origin is scaled along with the size. An output at (0, 0) of 1920x1080 with scale 2
        // covers pixels up to (3839, 2159), so the point (3000, 100) falls in it and becomes
        // (1500, 50).
        const QRectF pixels(QPointF(output.logical.topLeft()) * output.scale,
                            QSizeF(output.logical.size()) * output.scale);
        if (pixels.contains(hostPoint)) {
            scale = output.scale;
            break;
        }
    }
    // A scale below 1 counts as 1, which also rules out dividing by zero.
    scale = std::max(scale, 1.0);
    // Floor keeps negative points on the right side of the grid: -3 at scale 2 gives -2, where a
    // plain cast would give -1.
    return QPoint(int(std::floor(hostPoint.x() / scale)), int(std::floor(hostPoint.y() / scale)));
}

QList<QRect> OverlayWidgetHost::outputs() const
{
    QList<QRect> result;
    for (const OverlaySurfaces::OutputGeometry& output : m_surfaces->outputGeometries()) {
        result.append(output.logical);
    }
    return result;
}

void OverlayWidgetHost::show(QWidget* widget, QPoint topLeft)
{
    if (m_widget && m_widget != widget) {
        m_widget->removeEventFilter(this);
    }
    m_widget = widget;
    m_topLeft = topLeft;
    m_hovered = nullptr;
    m_pressed = nullptr;
    // Showing the same widget again does not double the filter, since Qt drops an earlier
    // installation of the same object first.
    widget->installEventFilter(this);
    // Runs at each paint of each surface and reads m_widget and m_topLeft as they are then, not as
    // they were at show().
    m_surfaces->show({QByteArrayLiteral("zorvdesign-popover"), true}, [this](QPainter& painter, QSize, int surface) {
        const int index = m_surfaces->outputIndexOf(surface);
        const QList<QRect> screens = outputs();
        if (!m_widget || index < 0 || index >= screens.size()) {
            return;
        }
        // A widget lying across two outputs passes this test on both, and each surface draws the
        // part that falls on it.
        if (!screens[index].intersects(widgetGeometry())) {
            return;
        }
        // A menu paints on its window's background; the translucent popover draws its own.
        const QWidget::RenderFlags flags =
            m_widget->testAttribute(Qt::WA_TranslucentBackground)
                ? QWidget::RenderFlags(QWidget::DrawChildren)
                : QWidget::RenderFlags(QWidget::DrawChildren | QWidget::DrawWindowBackground);
        // The offset is relative to the output: a widget at (2000, 40) on a screen starting at
        // (1920, 0) is drawn at (80, 40).
        m_widget->render(&painter, m_topLeft - screens[index].topLeft(), QRegion(), flags);
    });
}

void OverlayWidgetHost::hide()
{
    // The filter goes first, so a Hide event caused by the Leave events below cannot bring control
    // back in here. The widget itself is not hidden by this method; only its surfaces are.
    if (m_widget) {
        m_widget->removeEventFilter(this);
    }
    setHovered(nullptr);
    m_widget = nullptr;
    m_pressed = nullptr;
    if (m_surfaces->isShown()) {
        m_surfaces->hide();
    }
}

void OverlayWidgetHost::raise()
{
    if (!m_options.newestOnTop || !isShown()) {
        return;
    }
    // Only the surfaces are taken down. Calling hide() would also forget the widget, which show()
    // needs again at the same place. Hover and press start afresh.
    const QPointer<QWidget> widget = m_widget;
    const QPoint topLeft = m_topLeft;
    m_surfaces->hide();
    show(widget, topLeft);
}

bool OverlayWidgetHost::isShown() const
{
    return m_widget && m_surfaces->isShown();
}

QRect OverlayWidgetHost::widgetGeometry() const
{
    return m_widget ? QRect(m_topLeft, m_widget->size()) : QRect();
}

bool OverlayWidgetHost::waitUntilDrawn(int timeoutMs)
{
    return m_surfaces->waitUntilDrawn(timeoutMs);
}

bool OverlayWidgetHost::eventFilter(QObject* watched, QEvent* event)
{
    // Qt paints the unmapped widget nowhere: a change it would repaint is drawn here instead.
    if (watched == m_widget && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::LayoutRequest)) {
        redrawSoon();
    }
    // The widget closed itself (an action, a menu item): its surfaces go with it.
    if (watched == m_widget && event->type() == QEvent::Hide) {
        hide();
    }
    // The base class returns false, so the widget still handles the event itself.
    return QObject::eventFilter(watched, event);
}

void OverlayWidgetHost::redrawSoon()
{
    // Several repaint requests in one pass of the event loop end in a single redraw.
    if (m_redrawQueued) {
        return;
    }
    m_redrawQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before drawing, so a change made while painting can queue another redraw.
        m_redrawQueued = false;
        if (isShown()) {
            m_surfaces->redraw();
        }
    });
}

QPoint OverlayWidgetHost::globalPosition(int surface, QPointF position) const
{
    const int index = m_surfaces->outputIndexOf(surface);
    const QList<QRect> screens = outputs();
    // A surface with no known output counts as starting at (0, 0).
    const QPoint origin = index >= 0 && index < screens.size() ? screens[index].topLeft() : QPoint();
    return origin + position.toPoint();
}

void OverlayWidgetHost::setHovered(QWidget* child)
{
    if (child == m_hovered) {
        return;
    }
    // Leave what the pointer left, enter what it came to, as Qt's own dispatch does.
    for (QWidget* w = m_hovered; w; w = w->parentWidget()) {
        // Stops at the first widget that also holds the new child. Moving between two sibling
        // buttons sends Leave to the old button alone, and their common parent stays entered.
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
        // The attribute doubles as the marker of what is already entered, so the climb ends at the
        // first ancestor the loop above left alone.
        if (w->testAttribute(Qt::WA_UnderMouse)) {
            break;
        }
        w->setAttribute(Qt::WA_UnderMouse, true);
        // Uses m_pointer, so pointerMoved() has to store the new position before it calls here.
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

void OverlayWidgetHost::pointerMoved(int surface, QPointF position, Qt::MouseButtons buttons,
                                     Qt::KeyboardModifiers modifiers)
{
    if (!m_widget) {
        return;
    }
    const QPoint global = globalPosition(surface, position);
    m_pointer = global;
    const QPoint local = global - m_topLeft;
    const bool inside = m_widget->rect().contains(local);
    // While a button is held the hover is frozen and moves go to the pressed widget, even outside
    // the popup, so a drag is not lost.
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

void OverlayWidgetHost::pointerButton(int surface, QPointF position, Qt::MouseButton button, bool pressed,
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
            // The Hide event runs through eventFilter() into hide(), which clears m_widget. When
            // onPressOutside is called the surfaces are therefore already down.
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
        // Forgotten only when the last button is up: with left and right held, releasing one keeps
        // the target for the other. `target` already has its copy for this release.
        m_pressed = nullptr;
    }
    // Empty when a release had no press inside the widget before it, or when the pressed widget
    // has since been deleted.
    if (!target) {
        return;
    }
    const QPointF targetLocal = target->mapFrom(m_widget, QPointF(local));
    QMouseEvent event(pressed ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, targetLocal, targetLocal,
                      QPointF(global), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
    redrawSoon();
}

void OverlayWidgetHost::keyChanged(int key, Qt::KeyboardModifiers modifiers, bool pressed)
{
    if (!m_widget) {
        return;
    }
    // Esc closes on the press. Its release is swallowed too, so no child sees either half.
    if (key == Qt::Key_Escape) {
        if (pressed) {
            m_widget->hide();
        }
        return;
    }
    // With no focused child, the key goes to the top-level widget itself.
    QWidget* target = m_widget->focusWidget() ? m_widget->focusWidget() : m_widget.data();
    // Only Space carries text; other keys are recognised by their key code alone.
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent event(pressed ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &event);
    redrawSoon();
}
