/*
 * Draws in three passes, each over the last: baseline lines, then tinted columns with numbered
 * badges, then dashed custom guides with position labels. paint clamps the configuration and lets
 * OverlayPainting::begin flip the painter, so from there on y grows upwards from the bottom edge.
 * columns only computes positions and expects an already clamped configuration. Strokes take the
 * painter's current pen, so a pass sets its pen before it draws lines.
 */
#include "GuideGridPainter.h"

#include "OverlayPainting.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using OverlayPainting::rgb;

namespace GuideGridPainter {
namespace {

// Text that fromHex cannot parse falls back to zorvCrimson, so a bad colour still gives a visible
// mark.
QColor colorOf(const QString& hex, double alpha)
{
    const DesignRGBColor color = DesignRGBColor::fromHex(hex).value_or(DesignRGBColor::zorvCrimson);
    return rgb(color.red, color.green, color.blue, alpha);
}

// origin is the badge's lower-left corner. The box is the text plus 10 by 4, and the text is inset
// by half of that, 5 and 2, so it sits centred. Callers that place a badge by its size repeat this
// padding in their own sums.
void drawBadge(QPainter& painter, const QString& text, const QFont& font, const QColor& fill, const QColor& ink,
               QPointF origin, double radius)
{
    const QSizeF size = OverlayPainting::textSize(text, font, painter.device());
    QPainterPath badge;
    badge.addRoundedRect(QRectF(origin, size + QSizeF(10, 4)), radius, radius);
    painter.fillPath(badge, fill);
    OverlayPainting::drawText(painter, text, font, ink, origin + QPointF(5, 2));
}

void line(QPainter& painter, QPointF from, QPointF to)
{
    OverlayPainting::crispLine(painter, from, to);
}

} // namespace

ColumnLayout columns(double screenWidth, const DesignGridConfig& grid)
{
    ColumnLayout layout;
    if (!grid.showColumns) {
        return layout;
    }
    const auto n = static_cast<double>(grid.columns);
    // With a width of 1000, 4 columns, margin 50 and gutter 20, 1000 - 100 - 60 leaves 840, so
    // columns are 210 wide with left edges at 50, 280, 510 and 740; the last one ends at 950, on
    // the right margin.
    const double available = screenWidth - 2 * grid.marginPx - grid.gutterPx * std::max(n - 1, 0.0);
    // The limit applies to the space shared by all columns together, not to one column.
    if (available <= 20) {
        return layout;
    }
    layout.width = available / n;
    for (std::int64_t i = 0; i < grid.columns; ++i) {
        layout.lefts.push_back(grid.marginPx + static_cast<double>(i) * (layout.width + grid.gutterPx));
    }
    return layout;
}

void paint(QPainter& painter, QSizeF size, const DesignGridConfig& config)
{
    const DesignGridConfig grid = config.clamped();
    const double w = size.width();
    const double h = size.height();
    OverlayPainting::begin(painter, h);

    if (grid.showBaselineGrid) {
        QPen pen(rgb(0.36, 0.77, 1.0, grid.opacity * 0.45), 0.5);
        painter.setPen(pen);
        // Anchored at the top edge of the screen.
        for (double y = h - grid.baselineStepPx; y > 0; y -= grid.baselineStepPx) {
            line(painter, QPointF(0, y), QPointF(w, y));
        }
    }

    const ColumnLayout layout = columns(w, grid);
    const QFont labelFont = OverlayPainting::systemFont(10, QFont::Bold, painter.device());
    for (std::size_t i = 0; i < layout.lefts.size(); ++i) {
        const double x = layout.lefts[i];
        painter.fillRect(QRectF(x, 0, layout.width, h), colorOf(grid.tintHex, grid.opacity * 0.42));
        // Edges are stronger than the fill but capped: opacity 0.5 gives a fill of 0.21 and edges
        // of 0.575, while 0.9 would give 1.035 and is held at 0.95.
        painter.setPen(QPen(colorOf(grid.tintHex, std::min(grid.opacity * 1.15, 0.95)), 0.75));
        line(painter, QPointF(x, 0), QPointF(x, h));
        line(painter, QPointF(x + layout.width, 0), QPointF(x + layout.width, h));

        const QString number = QString::number(i + 1);
        // Must use the same padding as drawBadge, or the number is no longer centred in its
        // column.
        const QSizeF badge = OverlayPainting::textSize(number, labelFont, painter.device()) + QSizeF(10, 4);
        drawBadge(painter, number, labelFont, colorOf(grid.tintHex, 0.72), rgb(1, 1, 1, 0.9),
                  QPointF(x + layout.width / 2 - badge.width() / 2, h - 54), 5);
    }

    const QFont guideFont = OverlayPainting::systemFont(10, QFont::DemiBold, painter.device());
    for (const DesignGuideLine& guide : grid.customGuides) {
        QPen pen(colorOf(guide.colorHex, 0.9), 1.25);
        pen.setDashPattern({6 / 1.25, 4 / 1.25}); // Qt measures dashes in line widths
        pen.setCapStyle(Qt::FlatCap);
        const QColor badgeColor = colorOf(guide.colorHex, 0.88);
        // The label drops the fraction, but the line keeps it: a guide at 12.9 is labelled 12 and
        // drawn at 12.9.
        const QString value = QString::number(static_cast<long long>(std::trunc(guide.positionPx)));
        if (guide.axis == DesignGuideAxis::vertical) {
            const double x = guide.positionPx;
            // Written as a negated range so that NaN, which fails both comparisons, is skipped
            // too.
            if (!(x >= 0 && x <= w)) {
                continue;
            }
            painter.setPen(pen);
            line(painter, QPointF(x, 0), QPointF(x, h));
            const QString text = QStringLiteral("X ") + value + QStringLiteral("px");
            const QSizeF textSize = OverlayPainting::textSize(text, guideFont, painter.device());
            // The label stands 5 to the right of its guide unless it would run off the screen; 14
            // is the badge's padding of 10 plus a gap of 4. At w = 1000 with text 40 wide, a guide
            // at 990 gets its badge at 946 instead of 995.
            drawBadge(painter, text, guideFont, badgeColor, Qt::white,
                      QPointF(std::min(x + 5, w - textSize.width() - 14), h - 84), 4);
        } else {
            // Horizontal guides are measured from the top edge: position 100 on a height of 800 is
            // y = 700.
            const double y = h - guide.positionPx;
            if (!(y >= 0 && y <= h)) {
                continue;
            }
            painter.setPen(pen);
            line(painter, QPointF(0, y), QPointF(w, y));
            const QString text = QStringLiteral("Y ") + value + QStringLiteral("px");
            const QSizeF textSize = OverlayPainting::textSize(text, guideFont, painter.device());
            drawBadge(painter, text, guideFont, badgeColor, Qt::white,
                      QPointF(12, std::min(y + 4, h - textSize.height() - 6)), 4);
        }
    }
}

} // namespace GuideGridPainter
