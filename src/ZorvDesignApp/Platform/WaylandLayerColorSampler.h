#pragma once

// The eyedropper on wlroots compositors (sway, Hyprland): every output is copied once through the
// compositor's screen copy and shown frozen on layer-shell surfaces that take the pointer and the
// keyboard, with the same loupe, areas and keys as on X11, so the exact pixel can be reached
// where the desktop's own picker offers none of that.

#include "ZorvDesignApp/Platform/ScreenColorSampler.h"

#include <QList>
#include <QPointer>

#include <memory>

class FrozenScreenColorSampler;
class SamplerScreenWindow;
class WaylandLayerShell;

class WaylandLayerColorSampler : public ScreenColorSampler
{
    Q_OBJECT

public:
    // Nothing without a Wayland display offering the layer shell, a seat and screen copies.
    static std::unique_ptr<WaylandLayerColorSampler> create(const QByteArray& display = {});
    ~WaylandLayerColorSampler() override;

    void pick(Handler handler) override;
    void setArea(int pixels) override;
    int area() const override;
    QString route() const override { return QStringLiteral("frozen outputs on layer-shell surfaces"); }

    // For tests.
    bool isPicking() const;
    bool waitUntilDrawn(int timeoutMs);

private:
    explicit WaylandLayerColorSampler(std::unique_ptr<WaylandLayerShell> shell);
    SamplerScreenWindow* windowFor(int surface) const;

    std::unique_ptr<WaylandLayerShell> m_shell;
    std::unique_ptr<FrozenScreenColorSampler> m_frozen;
    QList<QPointer<SamplerScreenWindow>> m_windows;
    int m_pointerSurface = 0;
};
