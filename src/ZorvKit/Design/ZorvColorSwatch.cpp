/*
 * Paints one colour as a bordered rounded rectangle of fixed size, repainting only when setColor
 * brings a different colour.
 */
#include "ZorvColorSwatch.h"

#include "ZorvGlassTokens.h"

#include <QPainter>

ZorvColorSwatch::ZorvColorSwatch(QSize size, qreal cornerRadius, QWidget* parent)
    : QWidget(parent), m_radius(cornerRadius)
{
    setFixedSize(size);
}

void ZorvColorSwatch::setColor(const QColor& color)
{
    if (m_color == color) {
        return;
    }
    m_color = color;
    update();
}

void ZorvColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the one-pixel border inside the widget. A capsule 20 high
    // therefore gets a radius of 9.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_radius < 0 ? r.height() / 2 : m_radius;
    painter.setBrush(m_color);
    painter.setPen(QPen(ZorvGlassTokens::borderStrong(), 1.0));
    painter.drawRoundedRect(r, radius, radius);
}
