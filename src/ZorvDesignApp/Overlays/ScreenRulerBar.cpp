/*
 * Lays out and paints the ruler's shortcut bar and, when there is text for it, a status pill
 * above. layout() asks ScreenRulerTexts for both strings, has breakLines() fold each to the view's
 * width, and fixes every rectangle in coordinates that count y from the bottom. paint() then only
 * draws what the Layout holds, so a Layout must be made anew when the frame, the view size or the
 * font changes.
 */
#include "ScreenRulerBar.h"

#include "OverlayPainting.h"
#include "ScreenRulerTexts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <limits>
#include <vector>

using OverlayPainting::rgb;

namespace ScreenRulerBar {
namespace {

constexpr double paddingX = 14;
constexpr double paddingY = 7;
constexpr double lineGap = 2;
// The least room left between a pill and the output's sides.
constexpr double sideMargin = 12;
constexpr double barBottom = 20;
constexpr double statusGap = 6;

// Builds a pill whose lower edge is at `bottom`, centred across the view. The text may use the
// width less 2 * (12 + 14) = 52, so a view 800 wide leaves 748 for a line.
Pill pillFor(const QString& text, const QFont& font, const QPaintDevice* device, QSizeF size, double bottom)
{
    const QFontMetricsF metrics(font, device);
    Pill pill;
    pill.font = font;
    pill.lines = breakLines(text, metrics, size.width() - 2 * (sideMargin + paddingX));
    const double lineHeight = metrics.height();
    double widest = 0;
    for (const QString& line : pill.lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const auto count = double(pill.lines.size());
    const QSizeF outer(widest + 2 * paddingX, count * lineHeight + (count - 1) * lineGap + 2 * paddingY);
    pill.rect = QRectF(QPointF((size.width() - outer.width()) / 2, bottom), outer);
    // One line is a capsule; more keep the capsule's corners.
    pill.radius = (lineHeight + 2 * paddingY) / 2;
    // Starts at the pill's upper edge less the padding and steps down, because `lines` holds the
    // top line first while y grows upwards.
    double lineTop = pill.rect.y() + pill.rect.height() - paddingY;
    for (const QString& line : pill.lines) {
        const double width = metrics.horizontalAdvance(line);
        // The box's y is its lower edge, so topLeft(), which paintPill() hands to the text
        // drawing, is the lower left corner as seen on screen.
        pill.textRects.append(QRectF(pill.rect.center().x() - width / 2, lineTop - lineHeight, width, lineHeight));
        lineTop -= lineHeight + lineGap;
    }
    return pill;
}

// Takes only the family from `base`; size and weight stay the ruler's own. A font without a family
// list falls back to its single family name.
QFont fontFor(const std::optional<QFont>& base, double points, const QPaintDevice* device)
{
    QFont font = OverlayPainting::systemFont(points, QFont::DemiBold, device);
    if (base) {
        font.setFamilies(base->families().isEmpty() ? QStringList{base->family()} : base->families());
    }
    return font;
}

void paintPill(QPainter& painter, const Pill& pill, const DesignRGBColor& accent)
{
    QPainterPath path;
    path.addRoundedRect(pill.rect, pill.radius, pill.radius);
    // Opaque: the keys are read over whatever the screen shows.
    painter.fillPath(path, rgb(0.12, 0.05, 0.10, 1));
    painter.strokePath(path, QPen(rgb(accent.red, accent.green, accent.blue, 0.6), 1));
    for (qsizetype i = 0; i < pill.lines.size(); ++i) {
        OverlayPainting::drawText(painter, pill.lines.at(i), pill.font, rgb(1, 1, 1, 0.92),
                                  pill.textRects.at(i).topLeft());
    }
}

} // namespace

QString separator()
{
    return QStringLiteral("  ·  ");
}

// Tries two lines, then three and so on, and for each count finds the split whose widest line is
// narrowest. With items 50, 30 and 40 wide, a joint of 10 and a limit of 100, one line needs 140.
// Two lines can be 50 | 80 or 90 | 40, and the first wins because its widest line is 80.
QStringList breakLines(const QString& text, const QFontMetricsF& metrics, double maxWidth)
{
    const QString joint = separator();
    if (metrics.horizontalAdvance(text) <= maxWidth) {
        return {text};
    }
    const QStringList items = text.split(joint);
    const qsizetype n = items.size();
    if (n <= 1) {
        return {text};
    }
    // Measured once each: the ruler lays its bar out at every pointer move. Items meet at the
    // separator's spaces, where nothing kerns, so a line is as wide as its parts.
    std::vector<double> prefix(size_t(n) + 1, 0);
    for (qsizetype i = 0; i < n; ++i) {
        prefix[size_t(i) + 1] = prefix[size_t(i)] + metrics.horizontalAdvance(items.at(i));
    }
    const double jointWidth = metrics.horizontalAdvance(joint);
    const auto width = [&](qsizetype from, qsizetype to) { // items [from, to)
        // Needs from < to, as k items have k - 1 joints between them; the loops below keep to that
        // with j < i.
        return prefix[size_t(to)] - prefix[size_t(from)] + double(to - from - 1) * jointWidth;
    };
    constexpr double none = std::numeric_limits<double>::infinity();
    for (qsizetype lines = 2; lines <= n; ++lines) {
        // best[k][i]: the narrowest widest line for the first i items in k lines; cut: where the last begins.
        std::vector<std::vector<double>> best(size_t(lines) + 1, std::vector<double>(size_t(n) + 1, none));
        std::vector<std::vector<qsizetype>> cut(size_t(lines) + 1, std::vector<qsizetype>(size_t(n) + 1, 0));
        // Zero items in zero lines is the only start. The rest of row 0 stays infinite, which
        // forces the first line to begin at item 0.
        best[0][0] = 0;
        for (qsizetype k = 1; k <= lines; ++k) {
            // Each line holds at least one item, so k lines need i >= k items, and the first k - 1
            // lines need j >= k - 1.
            for (qsizetype i = k; i <= n; ++i) {
                for (qsizetype j = k - 1; j < i; ++j) {
                    const double widest = std::max(best[size_t(k - 1)][size_t(j)], width(j, i));
                    // Strictly less, so the earliest cut stays among equals.
                    if (widest < best[size_t(k)][size_t(i)]) {
                        best[size_t(k)][size_t(i)] = widest;
                        cut[size_t(k)][size_t(i)] = j;
                    }
                }
            }
        }
        // One item per line cannot be split further, so that split is taken even when an item is
        // wider than the limit.
        if (best[size_t(lines)][size_t(n)] <= maxWidth || lines == n) {
            QStringList result;
            // Walks the cuts back from the last line, each line's begin being the end of the one
            // before; prepending puts the top line first again.
            for (qsizetype k = lines, end = n; k > 0; --k) {
                const qsizetype begin = cut[size_t(k)][size_t(end)];
                result.prepend(items.mid(begin, end - begin).join(joint));
                end = begin;
            }
            return result;
        }
    }
    return items;
}

double Layout::top() const
{
    const Pill& highest = status ? *status : bar;
    return highest.rect.y() + highest.rect.height();
}

Layout layout(const ScreenRulerFrame& frame, const QPaintDevice* device, QSizeF size, const std::optional<QFont>& base)
{
    Layout result;
    // The bar comes first because the status pill stands on its upper edge: a bar 29 high ends at
    // 20 + 29 = 49, and the status starts at 55.
    result.bar = pillFor(ScreenRulerTexts::shortcutBar(frame), fontFor(base, 11.5, device), device, size, barBottom);
    if (const QString status = ScreenRulerTexts::statusLine(frame); !status.isEmpty()) {
        result.status = pillFor(status, fontFor(base, 10.5, device), device, size,
                                result.bar.rect.y() + result.bar.rect.height() + statusGap);
    }
    return result;
}

void paint(QPainter& painter, const Layout& layout, const DesignRGBColor& accent)
{
    paintPill(painter, layout.bar, accent);
    if (layout.status) {
        paintPill(painter, *layout.status, accent);
    }
}

} // namespace ScreenRulerBar
