#pragma once

// The laser ruler as layer-shell surfaces (sway, Hyprland, KWin): one per output on the overlay
// layer, taking the pointer and, exclusively, the keyboard, so it measures over native Wayland
// windows as the X11 ruler does over X11 ones. Each surface drives a ruler interaction of its own
// (drag to measure, Shift snaps, C copies, Esc or a right click dismisses) with the compositor's
// pointer and keys, and is drawn with the X11 ruler's painter at its output's scale. A surface the
// pointer is not on shows the dimming only. The first E freezes every output (the surfaces draw
// nothing for the copy's frame or two) for edge mode, through the compositor's screen copy or
// KWin's screenshots, as the eyedropper does. Where the compositor has no layer shell (GNOME), the
// same ruler is drawn on override-redirect X11 windows through Xwayland instead, which grab the
// pointer and the keyboard; edge mode there has no frozen frame.

#include "DesignRulerOverlay.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>

#include <map>
#include <memory>

class OverlaySurfaces;
class ScreenRulerInteraction;
class X11OverlaySurfaces;

class WaylandLayerRulerOverlay : public QObject, public DesignRulerOverlay
{
    Q_OBJECT

public:
    // Nothing without a Wayland display offering the layer shell and a seat.
    static std::unique_ptr<WaylandLayerRulerOverlay> create(const QByteArray& display = {});
    // On X11 overlay windows through Xwayland; an opening the X server does not answer is dismissed.
    static std::unique_ptr<WaylandLayerRulerOverlay> onXwayland(std::unique_ptr<X11OverlaySurfaces> surfaces);
    ~WaylandLayerRulerOverlay() override;

    void show(const QString& accentHex, bool snapTo8pt) override;
    void updatePreferences(const QString& accentHex, bool snapTo8pt) override;
    void hide(bool notify) override;
    void tearDown() override;
    bool isLayerShellSurface() const override { return m_layerShell; }
    bool isXwaylandOverlay() const override { return !m_layerShell; }
    void setUnitPreferences(RulerUnit unit, double remBase) override;

    // For tests.
    bool isShown() const;
    int surfaceCount() const { return int(m_surfaces.size()); }
    bool waitUntilDrawn(int timeoutMs);
    // The ruler of the surface the pointer was last on.
    const ScreenRulerInteraction* pointerRuler() const { return interaction(m_pointerSurface); }

private:
    WaylandLayerRulerOverlay(std::unique_ptr<OverlaySurfaces> shell, bool layerShell);
    void addSurface(int surface, QSize size);
    ScreenRulerInteraction* interaction(int surface) const;
    void dismissSoon();
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void toggleEdgeMode();
    void framesArrived(const QList<QImage>& images);

    std::unique_ptr<OverlaySurfaces> m_shell;
    bool m_layerShell = true;
    std::map<int, std::unique_ptr<ScreenRulerInteraction>> m_surfaces;
    std::map<int, QSize> m_sizes;
    enum class Frames
    {
        none,
        capturing, // the surfaces draw nothing until the copies are in
        frozen,
    };
    Frames m_frames = Frames::none;
    bool m_edgeMode = false;
    int m_pointerSurface = 0;
    DesignRGBColor m_accent = DesignRGBColor::zorvCrimson;
    bool m_snapTo8pt = false;
};
