/*
 * Runs one ruler canvas per layer shell surface and carries input and frames between the two. When
 * the shell reports a surface ready, a canvas is made under its id; pointer events are sent to it
 * as Qt events, and each redraw paints its frame onto the surface. Accent and snapping are kept
 * here too, so a canvas made later, for an output plugged in meanwhile, starts with the same
 * values.
 */
#include "WaylandLayerRulerOverlay.h"

#include "WaylandLayerShell.h"

#include "ZorvDesignApp/Overlays/ScreenRulerCanvasView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

// The copied flash's length on the canvas, and a little more: then it is drawn away.
constexpr int flashRedrawMs = 1150;

} // namespace

std::unique_ptr<WaylandLayerRulerOverlay> WaylandLayerRulerOverlay::create(const QByteArray& display)
{
    auto shell = WaylandLayerShell::connect(display, true);
    if (!shell) {
        return nullptr;
    }
    return std::unique_ptr<WaylandLayerRulerOverlay>(new WaylandLayerRulerOverlay(std::move(shell)));
}

WaylandLayerRulerOverlay::WaylandLayerRulerOverlay(std::unique_ptr<WaylandLayerShell> shell) : m_shell(std::move(shell))
{
    WaylandLayerShell& layer = *m_shell;
    // Called at a surface's first configure, just before its first draw, so the painter already
    // finds a canvas.
    layer.onSurfaceReady = [this](int surface, QSize size) { addCanvas(surface, size); };
    layer.onSurfaceGone = [this](int surface) {
        // Deleted later: a canvas may be the one whose handler asked for the dismissal.
        if (auto it = m_canvases.find(surface); it != m_canvases.end()) {
            // Released before the erase, which would otherwise delete the canvas on the spot.
            it->second.release()->deleteLater();
            m_canvases.erase(it);
        }
    };
    layer.onPointerMotion = [this](int surface, QPointF position, Qt::MouseButtons buttons,
                                   Qt::KeyboardModifiers modifiers) {
        m_pointerSurface = surface;
        if (ScreenRulerCanvasView* view = canvas(surface)) {
            QMouseEvent move(QEvent::MouseMove, position, position, Qt::NoButton, buttons, modifiers);
            QCoreApplication::sendEvent(view, &move);
            m_shell->redraw(surface);
        }
    };
    layer.onPointerButton = [this](int surface, QPointF position, Qt::MouseButton button, bool pressed,
                                   Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
        m_pointerSurface = surface;
        if (ScreenRulerCanvasView* view = canvas(surface)) {
            // Releases are passed on as well as presses, since a drag needs its end.
            QMouseEvent event(pressed ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, position, position,
                              button, buttons, modifiers);
            QCoreApplication::sendEvent(view, &event);
            m_shell->redraw(surface);
        }
    };
    layer.onKey = [this](int key, Qt::KeyboardModifiers, bool pressed) {
        if (!pressed) {
            return;
        }
        // Escape is handled here, so it works wherever the pointer is. C needs the canvas the
        // pointer was last on and does nothing until the pointer has entered a surface.
        if (key == Qt::Key_Escape) {
            dismissSoon();
        } else if (key == Qt::Key_C) {
            if (ScreenRulerCanvasView* view = canvas(m_pointerSurface)) {
                view->copyCurrentMeasurement();
                m_shell->redraw();
                // Without input nothing else would draw the flash away. With `this` as context,
                // the call is dropped if the overlay is gone by then.
                QTimer::singleShot(flashRedrawMs, this, [this] { m_shell->redraw(); });
            }
        }
    };
}

WaylandLayerRulerOverlay::~WaylandLayerRulerOverlay()
{
    // Members are destroyed in reverse order, m_canvases before m_shell, so a later call would
    // search a map that no longer exists.
    m_shell->onSurfaceGone = nullptr;
}

void WaylandLayerRulerOverlay::addCanvas(int surface, QSize size)
{
    // The canvas is never shown: it keeps the interaction, and its frame is painted here.
    auto view = std::make_unique<ScreenRulerCanvasView>();
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(size);
    view->accentColor = m_accent;
    view->defaultSnapTo8pt = m_snapTo8pt;
    // Starts in the middle until the pointer arrives: 1920x1080 gives (960, 540).
    view->resetInteraction(QPoint(size.width() / 2, size.height() / 2));
    // deleteLater can let a canvas outlive the overlay, so its callbacks hold a guarded pointer
    // and check it.
    const QPointer<WaylandLayerRulerOverlay> self(this);
    view->onMeasurementChanged = [self](const PixelMeasurement& m) {
        if (self && self->onMeasurementChanged) {
            self->onMeasurementChanged(m);
        }
    };
    view->onCopyMeasurement = [self](const PixelMeasurement& m) {
        if (self && self->onCopyMeasurement) {
            self->onCopyMeasurement(m);
        }
    };
    view->onRequestDismiss = [self] {
        if (self) {
            self->dismissSoon();
        }
    };
    m_canvases[surface] = std::move(view);
}

// Null for a surface not yet configured or already gone, and for 0, the value before any pointer
// event.
ScreenRulerCanvasView* WaylandLayerRulerOverlay::canvas(int surface) const
{
    const auto it = m_canvases.find(surface);
    return it == m_canvases.end() ? nullptr : it->second.get();
}

void WaylandLayerRulerOverlay::dismissSoon()
{
    // Not inside the handler that asked: hiding destroys the surfaces and their canvases.
    QMetaObject::invokeMethod(this, [this] { hide(true); }, Qt::QueuedConnection);
}

void WaylandLayerRulerOverlay::show(const QString& accentHex, bool snapTo8pt)
{
    // Stored before show, as addCanvas reads both values once the compositor configures the
    // surfaces. Text that gives no colour falls back to crimson.
    m_accent = DesignRGBColor::fromHex(accentHex).value_or(DesignRGBColor::zorvCrimson);
    m_snapTo8pt = snapTo8pt;
    m_shell->show({QByteArrayLiteral("zorvdesign-ruler"), true}, [this](QPainter& painter, QSize size, int surface) {
        if (ScreenRulerCanvasView* view = canvas(surface)) {
            ScreenRulerPainter::paint(painter, QSizeF(size), view->frame());
        }
    });
}

void WaylandLayerRulerOverlay::updatePreferences(const QString& accentHex, bool snapTo8pt)
{
    m_accent = DesignRGBColor::fromHex(accentHex).value_or(DesignRGBColor::zorvCrimson);
    m_snapTo8pt = snapTo8pt;
    // Canvases got their own copies when they were made, so those already up must be given the new
    // values.
    for (auto& [surface, view] : m_canvases) {
        view->accentColor = m_accent;
        view->defaultSnapTo8pt = snapTo8pt;
    }
    m_shell->redraw();
}

void WaylandLayerRulerOverlay::hide(bool notify)
{
    // Read before the shell clears it. Two dismissals may be queued, say by Escape pressed twice,
    // and just the first one then calls onDismissed.
    const bool wasShown = m_shell->isShown();
    m_shell->hide();
    if (notify && wasShown && onDismissed) {
        onDismissed();
    }
}

void WaylandLayerRulerOverlay::tearDown()
{
    hide(false);
}

bool WaylandLayerRulerOverlay::isShown() const
{
    return m_shell->isShown();
}

bool WaylandLayerRulerOverlay::waitUntilDrawn(int timeoutMs)
{
    return m_shell->waitUntilDrawn(timeoutMs);
}
