#pragma once

// The eyedropper on layer-shell compositors: every output is copied once (through the
// compositor's screen copy on wlroots, through KWin's screenshot service on KWin, neither waited
// for: the surfaces appear when the frames are in) and shown frozen
// on layer-shell surfaces that take the pointer and the keyboard, with the same loupe, areas and
// keys as on X11, so the exact pixel can be reached where the desktop's own picker offers none of
// that. When no copy can be had at pick time (KWin refuses a client it has not authorised), the
// fallback sampler (the portal's picker) picks instead.

#include "ZorvDesignApp/Overlays/FrozenScreenColorSampler.h"
#include "ZorvDesignApp/Platform/ScreenColorSampler.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class SamplerSurfacesPresenter;
class WaylandLayerShell;

class WaylandLayerColorSampler : public ScreenColorSampler
{
    Q_OBJECT

public:
    // Nothing without a Wayland display offering the layer shell, a seat and screen copies or
    // KWin's screenshots.
    // `makeFallback` is asked for the fallback only when the sampler is made.
    using FallbackFactory = std::function<std::unique_ptr<ScreenColorSampler>()>;
    static std::unique_ptr<WaylandLayerColorSampler> create(const QByteArray& display = {},
                                                            const FallbackFactory& makeFallback = {});
    ~WaylandLayerColorSampler() override;

    void pick(Handler handler) override;
    void setArea(int pixels) override;
    int area() const override;
    QString route() const override;

    // For tests. Picking includes the capture on its way; waiting runs the event loop.
    bool isPicking() const;
    bool waitUntilDrawn(int timeoutMs);

private:
    enum class Source
    {
        none,
        screenCopy,
        kwinScreenShot,
    };
    WaylandLayerColorSampler(std::unique_ptr<WaylandLayerShell> shell, Source source,
                             std::unique_ptr<ScreenColorSampler> fallback);
    void framesArrived(const QList<QImage>& images);
    void pickWithFallback(Handler handler);

    std::unique_ptr<WaylandLayerShell> m_shell;
    Source m_source;
    std::unique_ptr<ScreenColorSampler> m_fallback;
    bool m_fallbackPicking = false;
    std::unique_ptr<FrozenScreenColorSampler> m_frozen;
    bool m_capturing = false;
    Handler m_pendingHandler;
    QList<FrozenScreenColorSampler::ScreenCapture> m_captured;
    std::unique_ptr<SamplerSurfacesPresenter> m_presenter;
};
