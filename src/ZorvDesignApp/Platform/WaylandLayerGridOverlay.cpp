/*
 * Draws the guide grid on layer-shell surfaces. The painter given to the surfaces in show() reads
 * the stored configuration each time it runs, so update() just replaces that configuration and
 * asks for a redraw. The connection to the compositor is made in create() and kept across hide()
 * and show().
 */
#include "WaylandLayerGridOverlay.h"

#include "WaylandLayerShell.h"
#include "ZorvDesignApp/Overlays/GuideGridPainter.h"

std::unique_ptr<WaylandLayerGridOverlay> WaylandLayerGridOverlay::create(const QByteArray& display)
{
    auto shell = WaylandLayerShell::connect(display);
    if (!shell) {
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<WaylandLayerGridOverlay>(new WaylandLayerGridOverlay(std::move(shell)));
}

WaylandLayerGridOverlay::WaylandLayerGridOverlay(std::unique_ptr<WaylandLayerShell> shell) : m_shell(std::move(shell))
{
}

WaylandLayerGridOverlay::~WaylandLayerGridOverlay() = default;

void WaylandLayerGridOverlay::show(const DesignGridConfig& config)
{
    // Stored before the surfaces are shown, since their painter reads it.
    m_config = config.clamped();
    m_shell->show({QByteArrayLiteral("zorvdesign-grid"), false}, [this](QPainter& painter, QSize size, int) {
        GuideGridPainter::paint(painter, QSizeF(size), m_config);
    });
}

void WaylandLayerGridOverlay::update(const DesignGridConfig& config)
{
    m_config = config.clamped();
    m_shell->redraw();
}

void WaylandLayerGridOverlay::hide()
{
    m_shell->hide();
}

void WaylandLayerGridOverlay::tearDown()
{
    // Hides the grid but keeps the connection, which goes with this object.
    hide();
}

int WaylandLayerGridOverlay::outputCount() const
{
    return m_shell->outputCount();
}

int WaylandLayerGridOverlay::framesCommitted() const
{
    return m_shell->framesCommitted();
}

bool WaylandLayerGridOverlay::waitUntilDrawn(int timeoutMs)
{
    return m_shell->waitUntilDrawn(timeoutMs);
}
