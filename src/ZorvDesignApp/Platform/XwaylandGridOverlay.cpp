/*
 * Paints the guide grid on the X11 surfaces from one stored, clamped config. Showing hands them a
 * painter callback; an update replaces the config and asks for a redraw.
 */
#include "XwaylandGridOverlay.h"

#include "X11OverlaySurfaces.h"
#include "ZorvDesignApp/Overlays/GuideGridPainter.h"

XwaylandGridOverlay::XwaylandGridOverlay(std::unique_ptr<X11OverlaySurfaces> surfaces) : m_surfaces(std::move(surfaces))
{
}

XwaylandGridOverlay::~XwaylandGridOverlay() = default;

void XwaylandGridOverlay::show(const DesignGridConfig& config)
{
    m_config = config.clamped();
    // The callback reads m_config at each paint instead of capturing a copy, which is why update()
    // need not show again.
    m_surfaces->show({QByteArrayLiteral("zorvdesign-grid"), false}, [this](QPainter& painter, QSize size, int) {
        GuideGridPainter::paint(painter, QSizeF(size), m_config);
    });
}

void XwaylandGridOverlay::update(const DesignGridConfig& config)
{
    m_config = config.clamped();
    m_surfaces->redraw();
}

void XwaylandGridOverlay::hide()
{
    m_surfaces->hide();
}

void XwaylandGridOverlay::tearDown()
{
    hide();
}
