/*
 * Connects a frozen-screen sampler to overlay surfaces. The sampler hands over its windows when a
 * pick starts; they are kept as weak pointers, and the surfaces are shown with a painter that
 * renders the matching window. Pointer and key events take the opposite way, through windowFor()
 * to a window, followed by a redraw. When the pick ends the list is emptied at once and the
 * surfaces are hidden from the event loop.
 */
#include "SamplerSurfacesPresenter.h"

#include "OverlaySurfaces.h"
#include "ZorvDesignApp/Overlays/FrozenScreenColorSampler.h"

#include <QPainter>

SamplerSurfacesPresenter::SamplerSurfacesPresenter(FrozenScreenColorSampler& frozen,
                                                   std::unique_ptr<OverlaySurfaces> surfaces, QObject* parent)
    : SamplerSurfacesPresenter(frozen, *surfaces, parent)
{
    // Moving the pointer leaves the surfaces at the same address, so the reference bound by the
    // delegated constructor stays valid.
    m_owned = std::move(surfaces);
}

SamplerSurfacesPresenter::SamplerSurfacesPresenter(FrozenScreenColorSampler& frozen, OverlaySurfaces& surfaces,
                                                   QObject* parent)
    : QObject(parent), m_frozen(&frozen), m_surfaces(surfaces)
{
    frozen.setPresenter(
        [this](const QList<SamplerScreenWindow*>& windows) {
            m_windows.clear();
            for (SamplerScreenWindow* window : windows) {
                m_windows.append(window);
            }
            m_surfaces.show({QByteArrayLiteral("zorvdesign-sampler"), true},
                            [this](QPainter& painter, QSize, int surface) {
                                if (SamplerScreenWindow* window = windowFor(surface)) {
                                    window->render(&painter);
                                }
                            });
        },
        [this] {
            // Emptied before the surfaces go, so a draw or an event in between finds no window and
            // does nothing.
            m_windows.clear();
            // Not inside the pointer or key handler that ended the pick.
            QMetaObject::invokeMethod(
                this, [this] { m_surfaces.hide(); }, Qt::QueuedConnection);
        });

    OverlaySurfaces& shown = m_surfaces;
    shown.onPointerMotion = [this](int surface, QPointF position, Qt::MouseButtons, Qt::KeyboardModifiers) {
        m_pointerSurface = surface;
        if (SamplerScreenWindow* window = windowFor(surface)) {
            window->setPointer(position);
            m_surfaces.redraw(surface);
        }
    };
    shown.onPointerButton = [this](int surface, QPointF position, Qt::MouseButton button, bool pressed,
                                   Qt::MouseButtons, Qt::KeyboardModifiers) {
        m_pointerSurface = surface;
        // Releases only update the pointer's surface: a pick acts on the press.
        if (SamplerScreenWindow* window = windowFor(surface); window && pressed) {
            window->buttonPressed(button, position);
            m_surfaces.redraw(surface);
        }
    };
    shown.onKey = [this](int key, Qt::KeyboardModifiers modifiers, bool pressed) {
        SamplerScreenWindow* window = windowFor(m_pointerSurface);
        // Keys carry no surface, so they go to the window last under the pointer, or to the first
        // one when that surface has none.
        if (!window && !m_windows.isEmpty()) {
            window = m_windows.constFirst();
        }
        // The desktop's pointer stays where it is: the loupe steps on its own.
        if (window && pressed && window->keyPressed(key, modifiers) != SamplerScreenWindow::KeyResult::ignored) {
            m_surfaces.redraw();
        }
    };
}

SamplerSurfacesPresenter::~SamplerSurfacesPresenter()
{
    // Both callbacks capture this object, so a sampler that outlives it must let go of them.
    if (m_frozen) {
        m_frozen->setPresenter({}, {});
    }
}

SamplerScreenWindow* SamplerSurfacesPresenter::windowFor(int surface) const
{
    // The screen of the surface's place; the surface's own position in the list otherwise.
    const int index = m_surfaces.outputIndexOf(surface);
    const QList<OverlaySurfaces::OutputGeometry> outputs = m_surfaces.outputGeometries();
    if (index >= 0 && index < outputs.size()) {
        // Matching by geometry keeps the pairing right when windows and outputs are listed in
        // different orders: output 0 at x 1920 finds the window at x 1920 even if that is second
        // in the list.
        for (const QPointer<SamplerScreenWindow>& window : m_windows) {
            if (window && window->geometry() == outputs.at(index).logical) {
                return window.data();
            }
        }
    }
    return index >= 0 && index < m_windows.size() ? m_windows.at(index).data() : nullptr;
}
