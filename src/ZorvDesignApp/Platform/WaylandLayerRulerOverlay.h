#pragma once

// The laser ruler as layer-shell surfaces (sway, Hyprland, KWin): one per output on the overlay
// layer, taking the pointer and, exclusively, the keyboard, so it measures over native Wayland
// windows as the X11 ruler does over X11 ones. Each surface keeps its own ruler canvas (drag to
// measure, Shift snaps, C copies, Esc or a right click dismisses) and is drawn with the same
// painter at its output's scale.

#include "DesignRulerOverlay.h"

#include "ZorvDesignCore/Engine/DesignRGBColor.h"

#include <QObject>

#include <map>
#include <memory>

class ScreenRulerCanvasView;
class WaylandLayerShell;

class WaylandLayerRulerOverlay : public QObject, public DesignRulerOverlay
{
    Q_OBJECT

public:
    // Nothing without a Wayland display offering the layer shell and a seat.
    static std::unique_ptr<WaylandLayerRulerOverlay> create(const QByteArray& display = {});
    ~WaylandLayerRulerOverlay() override;

    void show(const QString& accentHex, bool snapTo8pt) override;
    void updatePreferences(const QString& accentHex, bool snapTo8pt) override;
    void hide(bool notify) override;
    void tearDown() override;
    bool isLayerShellSurface() const override { return true; }

    // For tests.
    bool isShown() const;
    int surfaceCount() const { return int(m_canvases.size()); }
    bool waitUntilDrawn(int timeoutMs);

private:
    explicit WaylandLayerRulerOverlay(std::unique_ptr<WaylandLayerShell> shell);
    void addCanvas(int surface, QSize size);
    ScreenRulerCanvasView* canvas(int surface) const;
    void dismissSoon();

    std::unique_ptr<WaylandLayerShell> m_shell;
    std::map<int, std::unique_ptr<ScreenRulerCanvasView>> m_canvases;
    int m_pointerSurface = 0;
    DesignRGBColor m_accent = DesignRGBColor::zorvCrimson;
    bool m_snapTo8pt = false;
};
