/*
 * Runs the screen ruler on overlay surfaces, either layer-shell ones or X11 windows. Each surface
 * gets its own interaction object when it is ready; pointer events go to the surface they name,
 * keys to the one last under the pointer or to all of them, and the painter draws what the
 * interaction reports. Edge mode needs a still picture of the outputs, so its first use in an
 * opening blanks the surfaces, copies the outputs and then hands each interaction its frame.
 * Hiding or showing again resets that capture state.
 */
#include "WaylandLayerRulerOverlay.h"

#include "KWinScreenShot.h"
#include "WaylandLayerShell.h"
#include "X11OverlaySurfaces.h"
#include "ZorvDesignApp/Overlays/ScreenRulerInteraction.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

// The copied flash's length, and a little more: then it is drawn away.
constexpr int flashRedrawMs = 1150;
// Time for the compositor to show the surfaces' empty frame before the outputs are copied.
constexpr int clearFrameMs = 80;
// A copy not in by then leaves edge mode without a frame (it says so) rather than the ruler blank.
constexpr int captureTimeoutMs = 1000;

} // namespace

std::unique_ptr<WaylandLayerRulerOverlay> WaylandLayerRulerOverlay::create(const QByteArray& display)
{
    auto shell = WaylandLayerShell::connect(display, true);
    if (!shell) {
        return nullptr;
    }
    return std::unique_ptr<WaylandLayerRulerOverlay>(new WaylandLayerRulerOverlay(std::move(shell), true));
}

std::unique_ptr<WaylandLayerRulerOverlay>
WaylandLayerRulerOverlay::onXwayland(std::unique_ptr<X11OverlaySurfaces> surfaces)
{
    // Taken before the move: ownership passes to the ruler, but the object stays where it is.
    X11OverlaySurfaces& windows = *surfaces;
    std::unique_ptr<WaylandLayerRulerOverlay> ruler(new WaylandLayerRulerOverlay(std::move(surfaces), false));
    // A raw pointer is enough, as the ruler owns the surfaces that hold this callback.
    windows.onUnavailable = [ruler = ruler.get()](const QString&) { ruler->dismissSoon(); };
    return ruler;
}

WaylandLayerRulerOverlay::WaylandLayerRulerOverlay(std::unique_ptr<OverlaySurfaces> shell, bool layerShell)
    : m_shell(std::move(shell)), m_layerShell(layerShell)
{
    OverlaySurfaces& layer = *m_shell;
    layer.onSurfaceReady = [this](int surface, QSize size) { addSurface(surface, size); };
    layer.onSurfaceGone = [this](int surface) {
        // Both maps are keyed by surface and filled together in addSurface(), so they are emptied
        // together.
        m_surfaces.erase(surface);
        m_sizes.erase(surface);
    };
    layer.onPointerMotion = [this](int surface, QPointF position, Qt::MouseButtons buttons,
                                   Qt::KeyboardModifiers modifiers) {
        m_pointerSurface = surface;
        if (ScreenRulerInteraction* ruler = interaction(surface)) {
            // Shift snaps for as long as it is held, even when the preference is off.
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
    layer.onKey = [this](int key, Qt::KeyboardModifiers modifiers, bool pressed) {
        if (pressed) {
            keyPressed(key, modifiers);
        }
    };
}

void WaylandLayerRulerOverlay::keyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    // The keyboard is the ruler's, not a surface's: keys act where the pointer was last, and the
    // mode, tolerance and unit on every output alike.
    if (key == Qt::Key_Escape) {
        dismissSoon();
        return;
    }
    if (key == Qt::Key_E) {
        toggleEdgeMode();
        return;
    }
    if (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus || key == Qt::Key_Underscore ||
        key == Qt::Key_U) {
        // Sent to every interaction so the outputs stay alike; the unit change each may report is
        // reduced to one in addSurface().
        for (auto& [surface, ruler] : m_surfaces) {
            ruler->keyPressed(key);
        }
        m_shell->redraw();
        return;
    }
    ScreenRulerInteraction* ruler = interaction(m_pointerSurface);
    if (!ruler) {
        return;
    }
    if (key == Qt::Key_C) {
        if (ruler->copyCurrentMeasurement()) {
            m_shell->redraw();
            // Nothing else may cause a redraw once the flash has run out, so one is timed for just
            // after it. With this object as context, the timer does nothing if the ruler is
            // destroyed first.
            QTimer::singleShot(flashRedrawMs, this, [this] { m_shell->redraw(); });
        }
        return;
    }
    const auto size = m_sizes.find(m_pointerSurface);
    // A surface without a recorded size passes an invalid QSizeF rather than a guess.
    if (ruler->keyPressed(key, modifiers.testFlag(Qt::ShiftModifier), m_snapTo8pt,
                          size == m_sizes.end() ? QSizeF() : QSizeF(size->second))) {
        m_shell->redraw(m_pointerSurface);
    }
}

void WaylandLayerRulerOverlay::toggleEdgeMode()
{
    // A press during the copy is ignored, so one capture runs at a time and the mode it was
    // started for still holds when the frames arrive.
    if (m_frames == Frames::capturing) {
        return;
    }
    m_edgeMode = !m_edgeMode;
    // Switching off needs no picture, and switching on again reuses the frames already taken in
    // this opening. Pressing E three times therefore copies the outputs once: on with a capture,
    // off, on with the same frames.
    if (!m_edgeMode || m_frames == Frames::frozen) {
        for (auto& [surface, ruler] : m_surfaces) {
            ruler->setEdgeMode(m_edgeMode);
        }
        m_shell->redraw();
        return;
    }
    // Once per opening: the surfaces clear, the compositor shows that, then the outputs are copied.
    m_frames = Frames::capturing;
    // With the state set to capturing, the painter returns without drawing, which keeps the
    // ruler's own lines out of the copied picture.
    m_shell->redraw();
    const QPointer<WaylandLayerRulerOverlay> self(this);
    QTimer::singleShot(clearFrameMs, this, [self] {
        if (!self || self->m_frames != Frames::capturing) {
            return;
        }
        // The wait leaves time for the ruler to be hidden, hence the check above. The compositor's
        // screen copy is preferred, then KWin's screenshot, cut into one image per output.
        if (self->m_shell->offersScreenCopy()) {
            self->m_shell->captureOutputs(
                [self](const QList<QImage>& images) {
                    if (self) {
                        self->framesArrived(images);
                    }
                },
                captureTimeoutMs);
        } else if (KWinScreenShot::offered()) {
            KWinScreenShot::captureWorkspace(
                QDBusConnection::sessionBus(), captureTimeoutMs, self, [self](const QImage& workspace) {
                    self->framesArrived(
                        WaylandLayerShell::splitWorkspace(workspace, self->m_shell->outputGeometries()));
                });
        } else {
            // No way to copy: the empty list still ends the capturing state, so the ruler is drawn
            // again, without frames.
            self->framesArrived({});
        }
    });
}

void WaylandLayerRulerOverlay::framesArrived(const QList<QImage>& images)
{
    if (m_frames != Frames::capturing) {
        return; // hidden meanwhile
    }
    m_frames = Frames::frozen;
    for (auto& [surface, ruler] : m_surfaces) {
        const int index = m_shell->outputIndexOf(surface);
        // Images are in output order. With one image for two outputs, the surface on output 1 gets
        // a null QImage, which also clears any earlier frame.
        ruler->setFrozenFrame(index >= 0 && index < images.size() ? images.at(index) : QImage());
        ruler->setEdgeMode(m_edgeMode);
    }
    m_shell->redraw();
}

WaylandLayerRulerOverlay::~WaylandLayerRulerOverlay()
{
    // The handler erases from this object's maps, so it is cut off before the members start to be
    // destroyed.
    m_shell->onSurfaceGone = nullptr;
}

// The interaction is set up before its callbacks are attached, so the starting unit and the reset
// are not reported to the owner as changes by the user.
void WaylandLayerRulerOverlay::addSurface(int surface, QSize size)
{
    auto ruler = std::make_unique<ScreenRulerInteraction>();
    ruler->setViewHeight(size.height());
    ruler->setLanguage(ZorvLanguage::current());
    ruler->setUnitScale(RulerUnitScale{m_remBase, std::nullopt});
    ruler->setUnit(m_unit);
    m_sizes[surface] = size;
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
    ruler->onUnitChanged = [self](RulerUnit unit) {
        // With two outputs, U makes both interactions report the new unit: the first report stores
        // it and tells the owner, the second finds it already stored and stops here.
        if (self && self->m_unit != unit) {
            self->m_unit = unit;
            if (self->onUnitChanged) {
                self->onUnitChanged(unit);
            }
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
    QMetaObject::invokeMethod(
        this, [this] { hide(true); }, Qt::QueuedConnection);
}

void WaylandLayerRulerOverlay::show(const QString& accentHex, bool snapTo8pt)
{
    // A colour that cannot be parsed falls back to the default accent.
    m_accent = DesignRGBColor::fromHex(accentHex).value_or(DesignRGBColor::zorvCrimson);
    m_snapTo8pt = snapTo8pt;
    // Each opening starts without frames and out of edge mode, because the screen may have changed
    // since the last copy.
    m_frames = Frames::none;
    m_edgeMode = false;
    m_shell->show({QByteArrayLiteral("zorvdesign-ruler"), true}, [this](QPainter& painter, QSize size, int surface) {
        if (m_frames == Frames::capturing) {
            return; // left clear for the outputs' copy
        }
        // A surface with no interaction yet is left empty.
        if (const ScreenRulerInteraction* ruler = interaction(surface)) {
            ScreenRulerPainter::paint(painter, QSizeF(size), ruler->frame(m_accent));
        }
    });
}

void WaylandLayerRulerOverlay::updatePreferences(const QString& accentHex, bool snapTo8pt)
{
    m_accent = DesignRGBColor::fromHex(accentHex).value_or(DesignRGBColor::zorvCrimson);
    m_snapTo8pt = snapTo8pt;
    // The painter reads the accent when it draws, so a redraw is all it takes to show the new one.
    m_shell->redraw();
}

void WaylandLayerRulerOverlay::setUnitPreferences(RulerUnit unit, double remBase)
{
    DesignRulerOverlay::setUnitPreferences(unit, remBase);
    // Surfaces already open are changed here; later ones take the stored unit and rem base in
    // addSurface().
    for (auto& [surface, ruler] : m_surfaces) {
        ruler->setUnitScale(RulerUnitScale{remBase, std::nullopt});
        ruler->setUnit(unit);
    }
    m_shell->redraw();
}

void WaylandLayerRulerOverlay::hide(bool notify)
{
    // Read before the surfaces go, so the owner hears of a dismissal only if the ruler was up. Of
    // two Escape presses queued together, the second finds nothing shown and stays silent.
    const bool wasShown = m_shell->isShown();
    // Makes a waiting capture timer, or frames still on their way, come to nothing.
    m_frames = Frames::none;
    m_shell->hide();
    if (notify && wasShown && onDismissed) {
        onDismissed();
    }
}

void WaylandLayerRulerOverlay::tearDown()
{
    // The owner asked for this itself, so onDismissed is not called.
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
