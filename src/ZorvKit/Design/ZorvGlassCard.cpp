/*
 * Paints a rounded translucent plate behind a padded column layout; paintEvent hands the whole
 * widget rectangle to the static paintShape, which can also draw the same plate through another
 * painter.
 */
#include "ZorvGlassCard.h"

#include "ZorvGlassTokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

ZorvGlassCard::ZorvGlassCard(int padding, qreal cornerRadius, QWidget* parent)
    : QFrame(parent), m_padding(padding), m_cornerRadius(cornerRadius), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(padding, padding, padding, padding);
    m_layout->setSpacing(10);
}

void ZorvGlassCard::paintShape(QPainter& painter, const QRectF& rect, qreal cornerRadius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.fillPath(shape, ZorvGlassTokens::surface1());
    // Inside the shape: half a pixel in, so the line covers exactly the outer pixel row.
    painter.setPen(QPen(ZorvGlassTokens::borderSubtle(), 1.0));
    painter.setBrush(Qt::NoBrush);
    // The stroke's centre line runs half a pixel inside the fill, so its radius shrinks equally:
    // 16 gives 15.5. The floor keeps a square card at 0 instead of -0.5.
    const qreal inner = std::max<qreal>(0, cornerRadius - 0.5);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), inner, inner);
    painter.restore();
}

void ZorvGlassCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintShape(painter, QRectF(rect()), m_cornerRadius);
}
