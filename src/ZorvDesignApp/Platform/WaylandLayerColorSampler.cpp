#include "WaylandLayerColorSampler.h"

#include "KWinScreenShot.h"
#include "SamplerSurfacesPresenter.h"
#include "WaylandLayerShell.h"
#include "ZorvDesignApp/Overlays/FrozenScreenColorSampler.h"

#include <QCoreApplication>
#include <QElapsedTimer>

std::unique_ptr<WaylandLayerColorSampler> WaylandLayerColorSampler::create(const QByteArray& display,
                                                                           const FallbackFactory& makeFallback)
{
    auto shell = WaylandLayerShell::connect(display, true);
    // Screen copies are a wlroots protocol; KWin offers its own screenshots instead. Elsewhere
    // (GNOME has no layer shell) the portal picks.
    if (!shell) {
        return nullptr;
    }
    const Source source = shell->offersScreenCopy()   ? Source::screenCopy
                          : KWinScreenShot::offered() ? Source::kwinScreenShot
                                                      : Source::none;
    if (source == Source::none) {
        return nullptr;
    }
    return std::unique_ptr<WaylandLayerColorSampler>(
        new WaylandLayerColorSampler(std::move(shell), source, makeFallback ? makeFallback() : nullptr));
}

WaylandLayerColorSampler::WaylandLayerColorSampler(std::unique_ptr<WaylandLayerShell> shell, Source source,
                                                   std::unique_ptr<ScreenColorSampler> fallback)
    : m_shell(std::move(shell)), m_source(source), m_fallback(std::move(fallback))
{
    // The frozen sampler shows what was captured before it was asked: the capture itself runs
    // without waiting, in pick(). The surfaces show its screens and hand them their input.
    m_frozen = std::make_unique<FrozenScreenColorSampler>([this] { return std::exchange(m_captured, {}); });
    m_presenter = std::make_unique<SamplerSurfacesPresenter>(*m_frozen, *m_shell);
}

WaylandLayerColorSampler::~WaylandLayerColorSampler()
{
    // The frozen sampler's windows go first, then the surfaces they were drawn on.
    m_presenter.reset();
    m_frozen.reset();
}

QString WaylandLayerColorSampler::route() const
{
    QString route = m_source == Source::screenCopy
                        ? QStringLiteral("frozen outputs on layer-shell surfaces")
                        : QStringLiteral("frozen outputs on layer-shell surfaces, through KWin's screenshots");
    if (m_fallback) {
        route += QStringLiteral(", else ") + m_fallback->route();
    }
    return route;
}

void WaylandLayerColorSampler::pick(Handler handler)
{
    if (m_fallbackPicking) {
        pickWithFallback(std::move(handler)); // a second pick replaces the fallback's own
        return;
    }
    if (m_capturing) {
        // A second press while the frames are on their way: the first pick gives way.
        if (Handler previous = std::exchange(m_pendingHandler, std::move(handler))) {
            previous(Outcome::cancelled());
        }
        return;
    }
    if (m_frozen->isPicking()) {
        m_frozen->finish(std::nullopt);
    }
    m_pendingHandler = std::move(handler);
    m_capturing = true;
    const QPointer<WaylandLayerColorSampler> self(this);
    if (m_source == Source::screenCopy) {
        m_shell->captureOutputs([self](const QList<QImage>& images) {
            if (self) {
                self->framesArrived(images);
            }
        });
    } else {
        KWinScreenShot::captureWorkspace(QDBusConnection::sessionBus(), 2000, this, [this](const QImage& workspace) {
            framesArrived(WaylandLayerShell::splitWorkspace(workspace, m_shell->outputGeometries()));
        });
    }
}

void WaylandLayerColorSampler::framesArrived(const QList<QImage>& images)
{
    m_capturing = false;
    // Outputs side by side in one space of their own: only their sizes matter on their surfaces.
    QList<FrozenScreenColorSampler::ScreenCapture> captures;
    int left = 0;
    for (const QImage& image : images) {
        if (image.isNull()) {
            captures.clear(); // a copy failed: no frozen pick
            break;
        }
        const QSize logical = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
        captures.append({QRect(QPoint(left, 0), logical), image});
        left += logical.width();
    }
    m_captured = captures;
    // No frozen picture (KWin refused its screenshot): the fallback picks instead.
    m_frozen->pick([this, handler = std::exchange(m_pendingHandler, {})](const Outcome& outcome) {
        if (outcome.failure == Failure::unavailable && m_fallback) {
            pickWithFallback(handler);
        } else if (handler) {
            handler(outcome);
        }
    });
}

void WaylandLayerColorSampler::pickWithFallback(Handler handler)
{
    m_fallbackPicking = true;
    QPointer<WaylandLayerColorSampler> self(this);
    m_fallback->pick([self, handler = std::move(handler)](const Outcome& outcome) {
        if (self) {
            self->m_fallbackPicking = false;
        }
        if (handler) {
            handler(outcome);
        }
    });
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
    return m_capturing || m_frozen->isPicking();
}

bool WaylandLayerColorSampler::waitUntilDrawn(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Sleeping between events: a spinning wait would take the processor from the compositor
    // making the frames. The capture's own time limit ends the wait at the latest.
    while (m_capturing && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return !m_capturing && m_shell->waitUntilDrawn(int(std::max<qint64>(0, timeoutMs - timer.elapsed())));
}
