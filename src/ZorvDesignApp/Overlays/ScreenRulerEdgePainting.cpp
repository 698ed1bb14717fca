/*
 * Draws the edge caliper at the pointer and the pinned measurements, from the ScreenRulerFrame
 * alone and without keeping state. Both go through drawDistances(), which turns four lengths
 * around a point into two crossing spans: the live caliper with a number at each arm, an edge pin
 * with the spans only, as its one label is drawn apart. All y values count from the bottom, so
 * adding to y moves up the screen.
 */
#include "ScreenRulerEdgePainting.h"

#include "OverlayPainting.h"
#include "ScreenRulerTexts.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"

#include <QPainter>
#include <QPainterPath>

using OverlayPainting::rgb;

namespace ScreenRulerEdgePainting {
namespace {

QColor accentColor(const DesignRGBColor& accent, double alpha)
{
    return rgb(accent.red, accent.green, accent.blue, alpha);
}

const QColor pinColor = rgb(0.24, 0.90, 0.66);

// A measured line with a short bar across each end.
void drawSpan(QPainter& painter, QPointF from, QPointF to, const QColor& color)
{
    painter.setPen(QPen(color, 1));
    OverlayPainting::crispLine(painter, from, to);
    // Exact comparison is enough: drawDistances() builds both ends from the same point, so a
    // horizontal span has the very same y twice. The end bars run 4 to each side, across the line.
    const bool horizontal = from.y() == to.y();
    const QPointF across = horizontal ? QPointF(0, 4) : QPointF(4, 0);
    OverlayPainting::crispLine(painter, from - across, from + across);
    OverlayPainting::crispLine(painter, to - across, to + across);
}

// The four distances from `point`, each with its number beside its middle.
void drawDistances(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame, QPointF point,
                   const ColorAndGeometryEngine::EdgeDistances& edges, const QColor& color, bool labelled)
{
    // The lengths are offsets from `point`, and up is added to y because the view counts from the
    // bottom. With the point at (300, 200) and left 100, up 50, the ends are (200, 200) and (300,
    // 250).
    const QPointF left(point.x() - edges.left, point.y());
    const QPointF right(point.x() + edges.right, point.y());
    const QPointF up(point.x(), point.y() + edges.up);
    const QPointF down(point.x(), point.y() - edges.down);
    drawSpan(painter, left, right, color);
    drawSpan(painter, down, up, color);
    // Pins stop here, with their spans drawn and no numbers.
    if (!labelled) {
        return;
    }
    using ScreenRulerPainter::drawPill;
    using ScreenRulerTexts::edgeLabel;
    QColor stroke = color;
    stroke.setAlphaF(0.8f);
    // Left and right numbers above their line, up and down ones right of theirs; a span too short
    // for its number has it beyond its end.
    constexpr double roomAcross = 64;
    // Smaller than roomAcross because a number beside a vertical span takes up its height there,
    // not its width.
    constexpr double roomAlong = 26;
    // An arm shorter than 1 gets no number. With the point at x 300, an arm of 100 has its number
    // centred at x 250, while one of 40, below 64, has it from x 254 outwards, 6 beyond the arm's
    // end.
    if (edges.left >= 1) {
        const QString text = edgeLabel(edges.left, edges.leftFound, frame);
        if (edges.left >= roomAcross) {
            drawPill(painter, size, text, stroke, QPointF((left.x() + point.x()) / 2, point.y() + 5), Qt::AlignHCenter);
        } else {
            drawPill(painter, size, text, stroke, left - QPointF(6, 0), Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    if (edges.right >= 1) {
        const QString text = edgeLabel(edges.right, edges.rightFound, frame);
        if (edges.right >= roomAcross) {
            drawPill(painter, size, text, stroke, QPointF((right.x() + point.x()) / 2, point.y() + 5),
                     Qt::AlignHCenter);
        } else {
            drawPill(painter, size, text, stroke, right + QPointF(6, 0), Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (edges.up >= 1) {
        const QString text = edgeLabel(edges.up, edges.upFound, frame);
        // The same choice for the vertical arms, measured against 26: from there on the number
        // sits 6 right of the span's middle, below it 6 beyond the end.
        if (edges.up >= roomAlong) {
            drawPill(painter, size, text, stroke, QPointF(point.x() + 6, (up.y() + point.y()) / 2), Qt::AlignVCenter);
        } else {
            drawPill(painter, size, text, stroke, up + QPointF(0, 6), Qt::AlignHCenter);
        }
    }
    if (edges.down >= 1) {
        const QString text = edgeLabel(edges.down, edges.downFound, frame);
        if (edges.down >= roomAlong) {
            drawPill(painter, size, text, stroke, QPointF(point.x() + 6, (down.y() + point.y()) / 2), Qt::AlignVCenter);
        } else {
            drawPill(painter, size, text, stroke, down - QPointF(0, 6), Qt::AlignHCenter | Qt::AlignTop);
        }
    }
}

} // namespace

void drawEdges(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame)
{
    const QPointF c = frame.cursorPoint;
    const QColor accent = accentColor(frame.accent, 1);
    if (!frame.edges) {
        // No frame to measure: a plain cross marks the pointer.
        painter.setPen(QPen(accent, 1));
        OverlayPainting::crispLine(painter, c - QPointF(8, 0), c + QPointF(8, 0));
        OverlayPainting::crispLine(painter, c - QPointF(0, 8), c + QPointF(0, 8));
        return;
    }
    drawDistances(painter, size, frame, c, *frame.edges, accent, true);
    // A drag in progress or still kept hides the totals card, while the distances above stay.
    const bool dragging = frame.dragOrigin && frame.dragCurrent;
    if (!dragging) {
        const QString secondary = zorvText(QStringLiteral("Click or %1 to pin"),
                                           QStringLiteral("Sabitlemek için tık ya da %1"), std::nullopt, frame.language)
                                      .arg(ScreenRulerTexts::keyName(Qt::Key_Return));
        // Below and left of the pointer: the numbers are above and right of their lines.
        const QString primary = ScreenRulerTexts::edgeTotals(*frame.edges, frame);
        // Measured before drawing, because the card's left edge depends on its width.
        const QSizeF card = ScreenRulerPainter::cardSize(painter, primary, secondary);
        // The card goes 18 left of the pointer, or 18 right of it when it would start before x =
        // 16. A card 150 wide starts at 32 for a pointer at x 200; at x 150 it would start at -18,
        // so it starts at 168 instead.
        const double left = c.x() - card.width() - 18;
        ScreenRulerPainter::drawCard(painter, size, primary, secondary, accent,
                                     QPointF(left < 16 ? c.x() + 18 : left, c.y() - card.height() - 18),
                                     ScreenRulerPainter::cardFloor(painter, size, frame));
    }
}

void drawPins(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame)
{
    for (size_t i = 0; i < frame.pins.size(); ++i) {
        const ScreenRulerPin& pin = frame.pins[i];
        // hoveredPin is optional, and an empty one equals no index, so without a hovered pin none
        // is highlighted.
        const bool hovered = frame.hoveredPin == i;
        QColor color = pinColor;
        color.setAlphaF(hovered ? 1.0f : 0.8f);
        const QRectF box = pin.bounds();
        // An edge pin is a faint area with its spans; a distance pin, which lacks these values, is
        // the dashed rectangle of its drag.
        if (pin.edges && pin.edgePoint) {
            QColor fill = pinColor;
            fill.setAlphaF(hovered ? 0.16f : 0.08f);
            painter.fillRect(box, fill);
            drawDistances(painter, size, frame, *pin.edgePoint, *pin.edges, color, false);
        } else {
            QPen pen(color, hovered ? 2 : 1.5);
            // Qt counts dashes in pen widths: 4 on and 3 off are 8 and 6 units for the hovered pen
            // of 2, and 6 and 4.5 for the pen of 1.5.
            pen.setDashPattern({4, 3});
            painter.setPen(pen);
            // drawRect() fills with whatever brush the painter still holds, so it is cleared
            // first.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
        // bottom() is the larger y of the box, its upper edge on screen, so the label stands 4
        // above the pin.
        ScreenRulerPainter::drawPill(painter, size, ScreenRulerTexts::pinLabel(i, pin, frame), color,
                                     QPointF(box.left(), box.bottom() + 4), {}, hovered ? 11 : 10);
    }
}

} // namespace ScreenRulerEdgePainting
