/*
 * Draws a small round button by hand. The constructor fixes its size and turns on hover repaints;
 * paintEvent draws the disc and the cross without calling the base class, so no style frame, icon
 * or text appears.
 */
#include "AssetTagRemoveButton.h"

#include "ZorvKit/Design/ZorvGlassTokens.h"

#include <QPainter>

namespace {
constexpr qreal kArm = 3.5;    // half the cross's span, in logical pixels
constexpr qreal kStroke = 1.3; // the line, in logical pixels: 2.6 device pixels at 2x
} // namespace

AssetTagRemoveButton::AssetTagRemoveButton(QWidget* parent) : QToolButton(parent)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
}

void AssetTagRemoveButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The floating-point rectangle gives (10, 10) for a side of 20; the integer one would round to
    // (9, 9) and set the cross off centre.
    const QPointF centre = QRectF(rect()).center();
    // Keyboard focus shows the same plate as the pointer does.
    const bool hot = underMouse() || isDown() || hasFocus();
    if (hot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ZorvGlassTokens::surface3());
        painter.drawEllipse(centre, side / 2.0 - 1, side / 2.0 - 1);
    }
    painter.setPen(QPen(hot ? ZorvGlassTokens::textPrimary() : ZorvGlassTokens::textSecondary(), kStroke, Qt::SolidLine,
                        Qt::RoundCap));
    painter.drawLine(centre + QPointF(-kArm, -kArm), centre + QPointF(kArm, kArm));
    painter.drawLine(centre + QPointF(-kArm, kArm), centre + QPointF(kArm, -kArm));
}
