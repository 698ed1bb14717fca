/*
 * Picks a colour from still copies of the outputs, joining a frozen-screen sampler to a layer
 * shell connection. The sampler's capture callback copies the outputs, its presenter puts up one
 * surface per output, and each surface paints the window standing at its output's index. Pointer
 * and key input comes back through the shell's callbacks, is turned into Qt events for that window
 * and is followed by a redraw. Windows and outputs must keep the same order, since the index is
 * what links them.
 */
#include "WaylandLayerColorSampler.h"

#include "WaylandLayerShell.h"

#include "ZorvDesignApp/Overlays/FrozenScreenColorSampler.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

std::unique_ptr<WaylandLayerColorSampler> WaylandLayerColorSampler::create(const QByteArray& display)
{
    // A seat is asked for as well, since the surfaces take input; with none, connect gives null.
    auto shell = WaylandLayerShell::connect(display, true);
    // Screen copies are a wlroots protocol (KWin, for one, offers none: there the portal picks).
    if (!shell || !shell->offersScreenCopy()) {
        return nullptr;
    }
    return std::unique_ptr<WaylandLayerColorSampler>(new WaylandLayerColorSampler(std::move(shell)));
}

WaylandLayerColorSampler::WaylandLayerColorSampler(std::unique_ptr<WaylandLayerShell> shell)
    : m_shell(std::move(shell))
{
    // Outputs side by side in one space of their own: only their sizes matter on their surfaces.
    m_frozen = std::make_unique<FrozenScreenColorSampler>([this] {
        QList<FrozenScreenColorSampler::ScreenCapture> captures;
        int left = 0;
        for (const QImage& image : m_shell->captureOutputs()) {
            // Pixels divided by the scale: a 3840x2160 copy at ratio 2 counts as 1920x1080, so the
            // next output starts at x = 1920.
            const QSize logical = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
            captures.append({QRect(QPoint(left, 0), logical), image});
            left += logical.width();
        }
        // One null image drops the whole list: leaving just that output out would shift the
        // indices windowFor relies on.
        for (const auto& capture : captures) {
            if (capture.image.isNull()) {
                return QList<FrozenScreenColorSampler::ScreenCapture>(); // a copy failed: no frozen pick
            }
        }
        return captures;
    });
    m_frozen->setPresenter(
        [this](const QList<SamplerScreenWindow*>& windows) {
            m_windows.clear();
            for (SamplerScreenWindow* window : windows) {
                m_windows.append(window);
            }
            // The callback looks the window up at each draw, so it holds no window pointer of its
            // own; where none is found, the surface stays transparent.
            m_shell->show({QByteArrayLiteral("zorvdesign-sampler"), true}, [this](QPainter& painter, QSize, int surface) {
                if (SamplerScreenWindow* window = windowFor(surface)) {
                    window->render(&painter);
                }
            });
        },
        [this] {
            // Emptied at once, so input or a draw arriving before the queued hide finds no window.
            m_windows.clear();
            // Not inside the pointer or key handler that ended the pick.
            QMetaObject::invokeMethod(
                this, [this] { m_shell->hide(); }, Qt::QueuedConnection);
        });

    WaylandLayerShell& layer = *m_shell;
    layer.onPointerMotion = [this](int surface, QPointF position, Qt::MouseButtons buttons,
                                   Qt::KeyboardModifiers modifiers) {
        // Key events name no surface, so onKey goes by the one the pointer was last on.
        m_pointerSurface = surface;
        if (SamplerScreenWindow* window = windowFor(surface)) {
            QMouseEvent move(QEvent::MouseMove, position, position, Qt::NoButton, buttons, modifiers);
            QCoreApplication::sendEvent(window, &move);
            // Sending the event puts nothing on the surface; the redraw runs the painter again.
            m_shell->redraw(surface);
        }
    };
    layer.onPointerButton = [this](int surface, QPointF position, Qt::MouseButton button, bool pressed,
                                   Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
        m_pointerSurface = surface;
        if (SamplerScreenWindow* window = windowFor(surface); window && pressed) {
            QMouseEvent press(QEvent::MouseButtonPress, position, position, button, buttons, modifiers);
            QCoreApplication::sendEvent(window, &press);
            m_shell->redraw(surface);
        }
    };
    layer.onKey = [this](int key, Qt::KeyboardModifiers modifiers, bool pressed) {
        SamplerScreenWindow* window = windowFor(m_pointerSurface);
        // Before the pointer has entered a surface the id is 0, which matches none, as ids start
        // at 1. The first window then takes the key.
        if (!window && !m_windows.isEmpty()) {
            window = m_windows.constFirst();
        }
        if (window && pressed) {
            QKeyEvent event(QEvent::KeyPress, key, modifiers);
            QCoreApplication::sendEvent(window, &event);
            m_shell->redraw();
        }
    };
}

// The sampler's callbacks use m_shell, so the shell must still be alive while the sampler is
// destroyed.
WaylandLayerColorSampler::~WaylandLayerColorSampler()
{
    // The frozen sampler's windows go first, then the surfaces they were drawn on.
    m_frozen.reset();
}

// Goes from surface id to output index to window. Gives null for an unknown surface (index -1),
// for an index past the windows, and for a window already deleted, which its QPointer shows as
// null.
SamplerScreenWindow* WaylandLayerColorSampler::windowFor(int surface) const
{
    const int index = m_shell->outputIndexOf(surface);
    return index >= 0 && index < m_windows.size() ? m_windows.at(index).data() : nullptr;
}

void WaylandLayerColorSampler::pick(Handler handler)
{
    m_frozen->pick(std::move(handler));
}

void WaylandLayerColorSampler::setArea(int pixels)
{
    m_frozen->setArea(pixels);
    // Does nothing while no surfaces are up, so the area can be set before a pick.
    m_shell->redraw();
}

int WaylandLayerColorSampler::area() const
{
    return m_frozen->area();
}

bool WaylandLayerColorSampler::isPicking() const
{
    return m_frozen->isPicking();
}

bool WaylandLayerColorSampler::waitUntilDrawn(int timeoutMs)
{
    return m_shell->waitUntilDrawn(timeoutMs);
}
