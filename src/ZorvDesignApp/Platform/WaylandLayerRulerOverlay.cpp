#include "WaylandLayerRulerOverlay.h"

#include "WaylandLayerShell.h"
#include "ZorvDesignApp/Overlays/ScreenRulerInteraction.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

// The copied flash's length, and a little more: then it is drawn away.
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
    layer.onSurfaceReady = [this](int surface, QSize size) { addSurface(surface, size); };
    layer.onSurfaceGone = [this](int surface) { m_surfaces.erase(surface); };
    layer.onPointerMotion = [this](int surface, QPointF position, Qt::MouseButtons buttons,
                                   Qt::KeyboardModifiers modifiers) {
        m_pointerSurface = surface;
        if (ScreenRulerInteraction* ruler = interaction(surface)) {
            ruler->pointerMoved(position, buttons, m_snapTo8pt || modifiers.testFlag(Qt::ShiftModifier));
            m_shell->redraw(surface);
        }
    };
    layer.onPointerButton = [this](int surface, QPointF position, Qt::MouseButton button, bool pressed,
                                   Qt::MouseButtons, Qt::KeyboardModifiers) {
        m_pointerSurface = surface;
        if (ScreenRulerInteraction* ruler = interaction(surface)) {
            if (pressed) {
                ruler->buttonPressed(position, button);
            } else {
                ruler->buttonReleased(button);
            }
            m_shell->redraw(surface);
        }
    };
    layer.onPointerLeft = [this](int surface) {
        if (ScreenRulerInteraction* ruler = interaction(surface)) {
            ruler->pointerLeft();
            m_shell->redraw(surface);
        }
    };
    layer.onKey = [this](int key, Qt::KeyboardModifiers, bool pressed) {
        if (!pressed) {
            return;
        }
        // The keyboard is the ruler's, not a surface's: keys act where the pointer was last.
        if (key == Qt::Key_Escape) {
            dismissSoon();
        } else if (ScreenRulerInteraction* ruler = interaction(m_pointerSurface); ruler && key == Qt::Key_C) {
            if (ruler->copyCurrentMeasurement()) {
                m_shell->redraw();
                QTimer::singleShot(flashRedrawMs, this, [this] { m_shell->redraw(); });
            }
        }
    };
}

WaylandLayerRulerOverlay::~WaylandLayerRulerOverlay()
{
    m_shell->onSurfaceGone = nullptr;
}

void WaylandLayerRulerOverlay::addSurface(int surface, QSize size)
{
    auto ruler = std::make_unique<ScreenRulerInteraction>();
    ruler->setViewHeight(size.height());
    // Nowhere until the compositor says the pointer entered: only its output shows the crosshair.
    ruler->reset(std::nullopt);
    const QPointer<WaylandLayerRulerOverlay> self(this);
    ruler->onMeasurementChanged = [self](const PixelMeasurement& m) {
        if (self && self->onMeasurementChanged) {
            self->onMeasurementChanged(m);
        }
    };
    ruler->onCopyMeasurement = [self](const PixelMeasurement& m) {
        if (self && self->onCopyMeasurement) {
            self->onCopyMeasurement(m);
        }
    };
    ruler->onRequestDismiss = [self] {
        if (self) {
            self->dismissSoon();
        }
    };
    m_surfaces[surface] = std::move(ruler);
}

ScreenRulerInteraction* WaylandLayerRulerOverlay::interaction(int surface) const
{
    const auto it = m_surfaces.find(surface);
    return it == m_surfaces.end() ? nullptr : it->second.get();
}

void WaylandLayerRulerOverlay::dismissSoon()
{
    // Not inside the handler that asked: hiding destroys the surfaces and their state.
    QMetaObject::invokeMethod(this, [this] { hide(true); }, Qt::QueuedConnection);
}

void WaylandLayerRulerOverlay::show(const QString& accentHex, bool snapTo8pt)
{
    m_accent = DesignRGBColor::fromHex(accentHex).value_or(DesignRGBColor::zorvCrimson);
    m_snapTo8pt = snapTo8pt;
    m_shell->show({QByteArrayLiteral("zorvdesign-ruler"), true}, [this](QPainter& painter, QSize size, int surface) {
        if (const ScreenRulerInteraction* ruler = interaction(surface)) {
            ScreenRulerPainter::paint(painter, QSizeF(size), ruler->frame(m_accent));
        }
    });
}

void WaylandLayerRulerOverlay::updatePreferences(const QString& accentHex, bool snapTo8pt)
{
    m_accent = DesignRGBColor::fromHex(accentHex).value_or(DesignRGBColor::zorvCrimson);
    m_snapTo8pt = snapTo8pt;
    m_shell->redraw();
}

void WaylandLayerRulerOverlay::hide(bool notify)
{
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
