/*
 * Draws a square rounded tile with a diagonal gradient and a white zigzag stroke on top. The
 * static paint does all the drawing from a rectangle and a palette, so it also works without a
 * widget. paintEvent only hands it the widget's own rectangle and the palette kept since
 * construction.
 */
#include "ZorvBrandMark.h"

#include "ZorvGlassTokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

ZorvBrandMark::ZorvBrandMark(int side, ZorvProductPalette palette, QWidget* parent)
    : QWidget(parent), m_side(side), m_palette(palette)
{
    setFixedSize(side, side);
}

QSize ZorvBrandMark::sizeHint() const
{
    return QSize(m_side, m_side);
}

void ZorvBrandMark::paint(QPainter& painter, const QRectF& rect, ZorvProductPalette palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(rect.width(), rect.height());
    // The tile is the largest centred square: in a 40 by 28 rectangle s is 28 and the tile starts
    // 6 in from the left edge.
    const QRectF tile(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, palette.accentColor());
    fill.setColorAt(1, palette.groundStops().topLeft);
    QPainterPath shape;
    shape.addRoundedRect(tile, s * 0.28, s * 0.28);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(ZorvGlassTokens::borderStrong(), 1.0));
    painter.drawPath(shape);

    // The "Z": two bars joined by a diagonal.
    const qreal m = s * 0.28;
    QPainterPath z;
    z.moveTo(tile.left() + m, tile.top() + m);
    z.lineTo(tile.right() - m, tile.top() + m);
    z.lineTo(tile.left() + m, tile.bottom() - m);
    z.lineTo(tile.right() - m, tile.bottom() - m);
    // The stroke scales with the tile, about 3.1 wide at a side of 28, but never gets thinner than
    // 1.5.
    QPen pen(Qt::white, std::max<qreal>(1.5, s * 0.11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(z);
    painter.restore();
}

void ZorvBrandMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_palette);
}
