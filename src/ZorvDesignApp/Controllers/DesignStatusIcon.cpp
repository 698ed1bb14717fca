/*
 * Draws the tray icon from two flags, ruler and grid. The flags are reduced to one state, which
 * selects both the badge letter and the tint; render paints the symbol with them, and icon
 * collects renderings at several sizes and densities. Nothing is stored between calls, so a
 * changed state needs a new icon.
 */
#include "DesignStatusIcon.h"

#include "ZorvKit/Design/ZorvBadgeLetter.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QPainter>
#include <QPainterPath>

namespace DesignStatusIcon {

DesignStatusIconState state(bool isRulerActive, bool isGuideGridActive)
{
    // The ruler wins: with both overlays active the icon shows R, never G.
    if (isRulerActive) {
        return DesignStatusIconState::ruler;
    }
    return isGuideGridActive ? DesignStatusIconState::grid : DesignStatusIconState::idle;
}

QString badgeText(DesignStatusIconState state)
{
    switch (state) {
    case DesignStatusIconState::ruler:
        // The leading space is part of the text; render trims it before taking the letter.
        return QStringLiteral(" R");
    case DesignStatusIconState::grid:
        return QStringLiteral(" G");
    case DesignStatusIconState::idle:
        break;
    }
    return {};
}

QColor tint(DesignStatusIconState state)
{
    switch (state) {
    case DesignStatusIconState::ruler:
        return QColor::fromRgbF(1.0f, 0.42f, 0.62f);
    case DesignStatusIconState::grid:
        return QColor::fromRgbF(0.24f, 0.9f, 0.66f);
    case DesignStatusIconState::idle:
        break;
    }
    return QColor(236, 236, 236);
}

QImage render(DesignStatusIconState state, int logicalSize, qreal devicePixelRatio)
{
    // Pixels are logical size times ratio: 22 at 2.0 gives 44. Setting the ratio on the image lets
    // all painting below use logical units.
    const int side = int(std::lround(logicalSize * devicePixelRatio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = logicalSize;
    const QRectF glyph(0, 0, s, s);
    // A dark halo first, so a light glyph still reads on a light panel.
    // All round, diagonals too, so the outline closes at the ruler's corners on a light panel.
    const QColor halo(0, 0, 0, 190);
    for (const QPointF offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1), QPointF(-0.7, -0.7),
                                 QPointF(0.7, -0.7), QPointF(-0.7, 0.7), QPointF(0.7, 0.7)}) {
        // Offsets are in units of a 22-point icon, so at 16 a step of 1 becomes about 0.73. The
        // diagonal 0.7 pairs lie about as far out as the straight ones.
        ZorvSymbols::paint(painter, glyph.translated(offset * (s / 22.0)), QStringLiteral("ruler.fill"), halo);
    }
    ZorvSymbols::paint(painter, glyph, QStringLiteral("ruler.fill"), tint(state));

    const QString badge = badgeText(state).trimmed();
    if (!badge.isEmpty()) {
        // The badge letter sits in the lower trailing corner on a dark disc.
        const qreal d = s * 0.55;
        // At size 22 the disc is 12.1 wide and starts at 9.9, touching the right and bottom edges.
        const QRectF disc(s - d, s - d, d, d);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 8, 16, 235));
        painter.drawEllipse(disc);
        ZorvBadgeLetter::paint(painter, disc, badge.front(), tint(state));
    }
    return image;
}

QIcon icon(DesignStatusIconState state)
{
    QIcon result;
    // Size 16 at 2.0 and size 32 at 1.0 both have 32 pixels, but differ in ratio and in logical
    // size.
    for (int size : {16, 22, 24, 32}) {
        for (qreal ratio : {1.0, 2.0}) {
            result.addPixmap(QPixmap::fromImage(render(state, size, ratio)));
        }
    }
    return result;
}

} // namespace DesignStatusIcon
