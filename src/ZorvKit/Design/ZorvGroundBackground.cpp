#include "ZorvGroundBackground.h"

#include "ZorvGlassTokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

ZorvGroundBackground::ZorvGroundBackground(ZorvProductPalette palette, QWidget* parent)
    : QWidget(parent), m_palette(palette)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZorvGroundBackground::paint(QPainter& painter, const QRectF& rect, ZorvProductPalette palette)
{
    const ZorvProductPalette::GroundStops stops = palette.groundStops();
    QLinearGradient ground(rect.topLeft(), rect.bottomRight());
    ground.setColorAt(0.0, stops.topLeft);
    ground.setColorAt(0.5, stops.middle);
    ground.setColorAt(1.0, stops.bottomRight);
    painter.fillRect(rect, ground);

    // White 0.09 at radius 20 fading to clear at radius 520; the stop positions are those radii
    // over the outer one, and the pad spread fills the inner disc with the first stop.
    QRadialGradient highlight(rect.topLeft(), 520.0);
    highlight.setColorAt(20.0 / 520.0, zorvColor(0xFFFFFF, 0.09));
    highlight.setColorAt(1.0, zorvColor(0xFFFFFF, 0.0));
    highlight.setSpread(QGradient::PadSpread);
    painter.fillRect(rect, highlight);
}

void ZorvGroundBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_palette);
}
