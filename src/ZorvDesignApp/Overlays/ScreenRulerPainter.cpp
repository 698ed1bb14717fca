/*
 * Paints one ruler frame from a ScreenRulerFrame, which holds all the state it needs, so nothing
 * is remembered between calls. paint() lays down the frozen image, flips the painter to
 * bottom-left coordinates and then draws from back to front: dimming, pins, crosshair or edges,
 * selection or cursor pill, and the bars. After the flip y grows upwards, so a rectangle's origin
 * is its lower-left corner and QRectF::bottom() is its upper edge on screen. Cards and pills are
 * sized from their measured text first, then moved to stay in view.
 */
#include "ScreenRulerPainter.h"

#include "OverlayPainting.h"
#include "ScreenRulerEdgePainting.h"
#include "ScreenRulerTexts.h"
#include "ZorvDesignCore/Engine/Measurement.h"
#include "ZorvKit/System/ZorvKeyNames.h"
#include "ZorvKit/Utilities/ZorvNumberFormat.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using OverlayPainting::rgb;

namespace ScreenRulerPainter {
namespace {

QColor accentColor(const DesignRGBColor& accent, double alpha)
{
    return rgb(accent.red, accent.green, accent.blue, alpha);
}

void drawCrosshair(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame)
{
    const QPointF c = frame.cursorPoint;
    painter.setPen(QPen(accentColor(frame.accent, 0.88), 1));
    OverlayPainting::crispLine(painter, QPointF(0, c.y()), QPointF(size.width(), c.y()));
    OverlayPainting::crispLine(painter, QPointF(c.x(), 0), QPointF(c.x(), size.height()));

    painter.setPen(QPen(accentColor(frame.accent, 0.45), 1));
    // Ticks sit every 16 points up to 240 on both sides of the pointer. Those at multiples of 64
    // are 14 long and the others 7; the centre is skipped because the lines cross there.
    for (int offset = -240; offset <= 240; offset += 16) {
        if (offset == 0) {
            continue;
        }
        const double half = offset % 64 == 0 ? 7 : 3.5;
        OverlayPainting::crispLine(painter, QPointF(c.x() + offset, c.y() - half),
                                   QPointF(c.x() + offset, c.y() + half));
        OverlayPainting::crispLine(painter, QPointF(c.x() - half, c.y() + offset),
                                   QPointF(c.x() + half, c.y() + offset));
    }
}

void drawCardImpl(QPainter& painter, QSizeF size, const QString& primary, const QString& secondary, const QColor& badge,
                  QPointF near)
{
    // These must be the same fonts cardSize() measures with, or the text would not fit the card.
    // The painter's device is passed along so that measuring and drawing agree on it.
    const QFont primaryFont = OverlayPainting::monospacedSystemFont(13, QFont::Bold, painter.device());
    const QFont secondaryFont = OverlayPainting::monospacedSystemFont(10.5, QFont::Medium, painter.device());
    const QSizeF p = OverlayPainting::textSize(primary, primaryFont, painter.device());
    const QRectF card = cardRect(size, cardSize(painter, primary, secondary), near);

    QPainterPath path;
    path.addRoundedRect(card, 11, 11);
    // Opaque: a number read over a busy screen must not mix with the screen's own text.
    painter.fillPath(path, rgb(0.11, 0.05, 0.10, 1));
    QColor stroke = badge;
    // Scales the badge's own alpha instead of replacing it, so a translucent badge gets a still
    // fainter outline.
    stroke.setAlphaF(0.75f * badge.alphaF());
    painter.strokePath(path, QPen(stroke, 1.2));
    const double top = card.y() + card.height();
    OverlayPainting::drawText(painter, primary, primaryFont, Qt::white, QPointF(card.x() + 14, top - p.height() - 9));
    OverlayPainting::drawText(painter, secondary, secondaryFont, rgb(1, 1, 1, 0.78),
                              QPointF(card.x() + 14, card.y() + 8));
}

void drawSelection(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame)
{
    // Both drag points must be set; paint() checks them before calling.
    const QPointF s = *frame.dragOrigin;
    const QPointF e = *frame.dragCurrent;
    const PixelMeasurement m = ColorAndGeometryEngine::measure(s, e);
    // A drag to the left or downwards would give a negative size. Normalized, a drag from (300,
    // 200) to (100, 260) has its right edge at 300 and its upper edge at 260, so the card below is
    // asked for at (314, 272).
    const QRectF box = QRectF(s, e).normalized();

    painter.fillRect(box, accentColor(frame.accent, 0.14));
    painter.setPen(QPen(accentColor(frame.accent, 1), 1.5));
    // Without this, a brush left on the painter would fill the box over the light tint.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);

    QPen diagonal(rgb(1, 1, 1, 0.75), 1);
    diagonal.setDashPattern({5, 4});
    // A QPen has square caps by default, which would lengthen each dash by half the pen width at
    // both ends and narrow the gaps.
    diagonal.setCapStyle(Qt::FlatCap);
    painter.setPen(diagonal);
    painter.drawLine(s, e);

    painter.setPen(QPen(accentColor(frame.accent, 1), 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(s, 4, 4);
    painter.drawEllipse(e, 4, 4);
    painter.setBrush(Qt::NoBrush);

    // The card's outline turns green when the measurement lies on the 8-point grid.
    const QColor badge = m.isAlignedTo8ptGrid ? rgb(0.24, 0.90, 0.66) : accentColor(frame.accent, 1);
    drawCardImpl(painter, size, selectionPrimaryText(s, e, frame.showCopiedFlash, frame.unit, frame.unitScale),
                 selectionSecondaryText(s, e), badge, QPointF(box.right() + 14, box.bottom() + 12));
}

void drawCursorPill(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame)
{
    const QPointF c = frame.cursorPoint;
    // The position is shown from the top of the screen, as the pointer's surface coordinates are:
    // in a view 1080 high, a view y of 1000 reads as 80.
    const QString primary = QStringLiteral("X: %1 px   Y: %2 px")
                                .arg(roundHalfAwayFromZero(c.x()))
                                .arg(roundHalfAwayFromZero(size.height() - c.y()));
    drawCardImpl(painter, size, primary, QStringLiteral("Click & drag to measure · Shift: 8pt snap"),
                 accentColor(frame.accent, 1), c + QPointF(16, 16));
}

// A centred pill `bottom` points above the bottom; returns its top.
double drawBarPill(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame, const QString& line, double bottom,
                   double points)
{
    const QFont font = OverlayPainting::systemFont(points, QFont::DemiBold, painter.device());
    const QSizeF text = OverlayPainting::textSize(line, font, painter.device());
    const QSizeF pill(text.width() + 28, text.height() + 14);
    const QRectF rect((size.width() - pill.width()) / 2, bottom, pill.width(), pill.height());
    QPainterPath path;
    path.addRoundedRect(rect, pill.height() / 2, pill.height() / 2);
    painter.fillPath(path, rgb(0.12, 0.05, 0.10, 1));
    painter.strokePath(path, QPen(accentColor(frame.accent, 0.6), 1));
    OverlayPainting::drawText(painter, line, font, rgb(1, 1, 1, 0.92), rect.topLeft() + QPointF(14, 7));
    return rect.bottom();
}

void drawShortcutBar(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame)
{
    // The bar 20 above the bottom, the status line (when there is one) just above it.
    const double top = drawBarPill(painter, size, frame, ScreenRulerTexts::shortcutBar(frame), 20, 11.5);
    // An empty status means there is no second pill. Otherwise it starts 6 above the upper edge
    // drawBarPill() returned, so it follows the bar's real height.
    const QString status = ScreenRulerTexts::statusLine(frame);
    if (!status.isEmpty()) {
        drawBarPill(painter, size, frame, status, top + 6, 10.5);
    }
}

} // namespace

void drawCard(QPainter& painter, QSizeF size, const QString& primary, const QString& secondary, const QColor& badge,
              QPointF near)
{
    drawCardImpl(painter, size, primary, secondary, badge, near);
}

// The wider line sets the width, with 14 of padding on each side. The extra 22 in height is 8
// below, 5 between the lines and 9 above, which the text positions in drawCardImpl() rely on.
QSizeF cardSize(QPainter& painter, const QString& primary, const QString& secondary)
{
    const QFont primaryFont = OverlayPainting::monospacedSystemFont(13, QFont::Bold, painter.device());
    const QFont secondaryFont = OverlayPainting::monospacedSystemFont(10.5, QFont::Medium, painter.device());
    const QSizeF p = OverlayPainting::textSize(primary, primaryFont, painter.device());
    const QSizeF s = OverlayPainting::textSize(secondary, secondaryFont, painter.device());
    return QSizeF(std::max(p.width(), s.width()) + 28, p.height() + s.height() + 22);
}

QRectF drawPill(QPainter& painter, QSizeF size, const QString& text, const QColor& stroke, QPointF anchor,
                Qt::Alignment alignment, double fontPoints)
{
    const QFont font = OverlayPainting::monospacedSystemFont(fontPoints, QFont::Bold, painter.device());
    const QSizeF t = OverlayPainting::textSize(text, font, painter.device());
    const QSizeF pill(t.width() + 12, t.height() + 6);
    QPointF origin = anchor; // lower-left corner
    // With no alignment the anchor stays the lower-left corner. A 60 by 20 pill anchored at (200,
    // 100) with AlignHCenter and AlignTop gets its origin at (170, 80).
    if (alignment & Qt::AlignHCenter) {
        origin.rx() -= pill.width() / 2;
    } else if (alignment & Qt::AlignRight) {
        origin.rx() -= pill.width();
    }
    // In view coordinates: AlignTop puts the anchor on the pill's top edge, so it hangs below.
    if (alignment & Qt::AlignVCenter) {
        origin.ry() -= pill.height() / 2;
    } else if (alignment & Qt::AlignTop) {
        origin.ry() -= pill.height();
    }
    // std::clamp needs its lower bound to be no greater than its upper one. In a view too small
    // for the pill the inner max makes both 4, so the pill keeps its left and lower margins.
    const QPointF at(std::clamp(origin.x(), 4.0, std::max(4.0, size.width() - pill.width() - 4)),
                     std::clamp(origin.y(), 4.0, std::max(4.0, size.height() - pill.height() - 4)));
    const QRectF rect(at, pill);
    QPainterPath path;
    path.addRoundedRect(rect, 5, 5);
    painter.fillPath(path, rgb(0.11, 0.05, 0.10, 0.9));
    painter.strokePath(path, QPen(stroke, 1));
    OverlayPainting::drawText(painter, text, font, Qt::white, at + QPointF(6, 3));
    return rect;
}

QRectF cardRect(QSizeF viewSize, QSizeF cardSize, QPointF near)
{
    double x = near.x();
    // Slides the card left just enough to leave a margin of 16: at x 750 in a view 1000 wide, a
    // card 300 wide moves to 684. In a narrow view the left margin wins.
    if (x + cardSize.width() + 16 > viewSize.width()) {
        x = std::max(viewSize.width() - cardSize.width() - 16, 16.0);
    }
    double y = near.y();
    // The 34 covers the offset the caller added above its point. With the cursor at 760 in a view
    // 800 high, the pill asks for 776; a card 50 high does not fit there and goes to 692, its
    // upper edge 18 below the cursor.
    if (y + cardSize.height() + 16 > viewSize.height()) {
        y = std::max(near.y() - cardSize.height() - 34, 16.0); // flips below the point
    }
    // Applied last, so it also holds for a card that was just flipped downwards.
    y = std::max(y, 56.0); // clear of the shortcut bar
    return QRectF(QPointF(x, y), cardSize);
}

QString selectionPrimaryText(QPointF from, QPointF to, bool copied)
{
    // Rounding affects only the printed size; the aspect ratio comes from the measurement itself.
    const PixelMeasurement m = ColorAndGeometryEngine::measure(from, to);
    const QString size =
        QStringLiteral("%1 × %2").arg(roundHalfAwayFromZero(m.width)).arg(roundHalfAwayFromZero(m.height));
    if (copied) {
        return QStringLiteral("✓ Copied CSS (") + size + QStringLiteral(" px)");
    }
    return size + QStringLiteral(" px   ·   ") + m.aspectRatio.compact();
}

QString selectionPrimaryText(QPointF from, QPointF to, bool copied, RulerUnit unit, const RulerUnitScale& scale)
{
    // Also taken when the wanted unit is not available on this screen and effective() falls back
    // to px, so the text then matches the plain pixel version.
    if (scale.effective(unit) == RulerUnit::px) {
        return selectionPrimaryText(from, to, copied);
    }
    const PixelMeasurement m = ColorAndGeometryEngine::measure(from, to);
    const QString size =
        QStringLiteral("%1 × %2 %3")
            .arg(scale.number(m.width, unit), scale.number(m.height, unit), rulerUnitSymbol(scale.effective(unit)));
    if (copied) {
        // The flash reports the size in pixels even while lengths are shown in another unit.
        return QStringLiteral("✓ Copied CSS (") + m.pixelSummary() + QLatin1Char(')');
    }
    return size + QStringLiteral("   ·   ") + m.aspectRatio.compact();
}

QString selectionSecondaryText(QPointF from, QPointF to)
{
    using ZorvNumberFormat::fixed;
    const PixelMeasurement m = ColorAndGeometryEngine::measure(from, to);
    // Off the grid, the card offers the snapped size in place of the tick.
    const QString grid = m.isAlignedTo8ptGrid
                             ? QStringLiteral("8pt ✓")
                             : QStringLiteral("8pt → %1×%2").arg(m.snapped8ptWidth).arg(m.snapped8ptHeight);
    // The arguments go in with one call, which replaces all the markers in a single pass, so text
    // already inserted is not searched for markers again.
    return QStringLiteral("dx %1  dy %2  ·  dist %3px  ·  %4°  ·  %5")
        .arg(fixed(m.dx, 0), fixed(m.dy, 0), fixed(m.hypotenuse, 1), fixed(m.angleDegrees, 1), grid);
}

void paint(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame)
{
    if (!frame.frozenFrame.isNull()) {
        // Upright, before the flip: the frame is a top-down image.
        painter.drawImage(QRectF(QPointF(0, 0), size), frame.frozenFrame);
    }
    // From here on everything is in view coordinates, including what the edge and pin drawing
    // receives.
    OverlayPainting::begin(painter, size.height());
    painter.fillRect(QRectF(QPointF(0, 0), size), rgb(0, 0, 0, 0.06));
    // Pins come before the crosshair and the selection, so the live measurement stays on top of
    // the kept ones.
    ScreenRulerEdgePainting::drawPins(painter, size, frame);
    if (frame.hasPointer && frame.edgeMode) {
        ScreenRulerEdgePainting::drawEdges(painter, size, frame);
    } else if (frame.hasPointer) {
        drawCrosshair(painter, size, frame);
    }
    // Does not ask for the pointer, so a selection stays visible on a screen the pointer has left.
    // The cursor pill gives way to the selection's card, and edge mode goes without the pill.
    if (frame.dragOrigin && frame.dragCurrent) {
        drawSelection(painter, size, frame);
    } else if (frame.hasPointer && !frame.edgeMode) {
        drawCursorPill(painter, size, frame);
    }
    if (frame.hasPointer) {
        drawShortcutBar(painter, size, frame);
    }
}

} // namespace ScreenRulerPainter
