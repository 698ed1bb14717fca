#pragma once

// The eyedropper's frozen screens shown on overlay surfaces instead of windows of Qt's own (a
// native Wayland studio's windows would be ordinary ones): each surface draws the screen's window
// of the same place and hands it the surface's pointer and keys.

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class FrozenScreenColorSampler;
class OverlaySurfaces;
class SamplerScreenWindow;

class SamplerSurfacesPresenter : public QObject
{
    Q_OBJECT

public:
    // On surfaces of the caller's, or of its own.
    SamplerSurfacesPresenter(FrozenScreenColorSampler& frozen, OverlaySurfaces& surfaces, QObject* parent = nullptr);
    SamplerSurfacesPresenter(FrozenScreenColorSampler& frozen, std::unique_ptr<OverlaySurfaces> surfaces,
                             QObject* parent = nullptr);
    ~SamplerSurfacesPresenter() override;

    OverlaySurfaces& surfaces() { return m_surfaces; }

private:
    SamplerScreenWindow* windowFor(int surface) const;

    std::unique_ptr<OverlaySurfaces> m_owned;
    // The sampler may go first (a member of the presenter's parent).
    QPointer<FrozenScreenColorSampler> m_frozen;
    OverlaySurfaces& m_surfaces;
    QList<QPointer<SamplerScreenWindow>> m_windows;
    int m_pointerSurface = 0;
};
