/*
 * Builds a shadow as its own small image. The path is drawn as antialiased coverage, blurred in
 * place, then coloured into a premultiplied layer. Box averages along rows and columns stand in
 * for the Gaussian, so the blur's cost per pixel does not grow with its radius. Large blurs run on
 * a reduced bitmap that is enlarged at the end, and the returned corner stays in device pixels.
 */
#include "GaussianShadow.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace GaussianShadow {
namespace {

// Three box radii whose repeated application approximates a Gaussian of `sigma`.
std::array<int, 3> boxRadii(double sigma)
{
    // The widths must be odd so that each box has a centre pixel. For sigma 4 the ideal width is
    // 8.06, giving 7 and 9; m is 1.5 and rounds to 2, so the radii are 3, 3 and 4.
    constexpr int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4 * lower - 4);
    const int lowerCount = static_cast<int>(std::round(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < passes; ++i) {
        radii[static_cast<std::size_t>(i)] = ((i < lowerCount ? lower : upper) - 1) / 2;
    }
    return radii;
}

// One box pass along a line of `count` samples spaced `stride` apart; outside is transparent.
void boxLine(uchar* line, int count, int stride, int radius, std::vector<int>& scratch)
{
    // The sums read from this copy because the line is overwritten while later windows still need
    // the original samples.
    scratch.assign(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        scratch[static_cast<std::size_t>(i)] = line[i * stride];
    }
    const int window = 2 * radius + 1;
    int sum = 0;
    // Preloads all but the last sample of the first window; the loop below adds sample i + radius
    // before it divides.
    for (int i = 0; i < std::min(radius, count); ++i) {
        sum += scratch[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < count; ++i) {
        const int enter = i + radius;
        const int leave = i - radius - 1;
        if (enter < count) {
            sum += scratch[static_cast<std::size_t>(enter)];
        }
        if (leave >= 0) {
            sum -= scratch[static_cast<std::size_t>(leave)];
        }
        // Half the window is added to round to nearest. The divisor stays the full window even
        // near the ends, which makes coverage fade towards the border.
        line[i * stride] = static_cast<uchar>((sum + window / 2) / window);
    }
}

} // namespace

void blurAlpha(QImage& alpha8, double sigma)
{
    if (sigma < 0.5 || alpha8.isNull()) {
        return;
    }
    const int w = alpha8.width();
    const int h = alpha8.height();
    // Rows can be padded, so stepping down a column needs the byte stride, not the width.
    const int stride = static_cast<int>(alpha8.bytesPerLine());
    uchar* bits = alpha8.bits();
    std::vector<int> scratch;
    for (int radius : boxRadii(sigma)) {
        if (radius <= 0) {
            continue;
        }
        for (int y = 0; y < h; ++y) {
            boxLine(bits + static_cast<std::ptrdiff_t>(y) * stride, w, 1, radius, scratch);
        }
        for (int x = 0; x < w; ++x) {
            boxLine(bits + x, h, stride, radius, scratch);
        }
    }
}

Layer render(const QPainterPath& devicePath, const QRect& visible, const QColor& color, double sigma)
{
    if (color.alpha() == 0 || devicePath.isEmpty()) {
        return {};
    }
    // Three sigmas hold nearly all of a Gaussian. The visible area grows by the same margin, since
    // a shape just outside it can still blur into view.
    const int margin = static_cast<int>(std::ceil(3 * sigma)) + 2;
    const QRect bounds = devicePath.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    const QRect area = bounds.intersected(visible.adjusted(-margin, -margin, margin, margin));
    if (area.isEmpty()) {
        return {};
    }
    // A wide blur loses nothing when computed on a reduced copy: keep about 3 pixels per sigma.
    const int reduction = std::clamp(static_cast<int>(sigma / 3), 1, 8);
    // Rounds up so the last partial block is kept: 100 pixels at reduction 3 become 34.
    const QSize reduced((area.width() + reduction - 1) / reduction, (area.height() + reduction - 1) / reduction);
    QImage coverage(reduced, QImage::Format_Alpha8);
    if (coverage.isNull()) {
        return {};
    }
    coverage.fill(0);
    {
        // The inner scope ends the painter before the blur touches the pixels. The translation
        // applies to the path first, moving the area's corner to the origin before the shrink.
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(1.0 / reduction, 1.0 / reduction);
        painter.translate(-area.topLeft());
        painter.fillPath(devicePath, Qt::black);
    }
    blurAlpha(coverage, sigma / reduction);

    // Tint: premultiplied colour scaled by coverage.
    QImage tinted(reduced, QImage::Format_ARGB32_Premultiplied);
    if (tinted.isNull()) {
        return {};
    }
    const double a = color.alphaF();
    const double r = color.redF() * a;
    const double g = color.greenF() * a;
    const double b = color.blueF() * a;
    for (int y = 0; y < reduced.height(); ++y) {
        const uchar* in = coverage.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < reduced.width(); ++x) {
            const double k = in[x];
            out[x] = qRgba(static_cast<int>(r * k + 0.5), static_cast<int>(g * k + 0.5), static_cast<int>(b * k + 0.5),
                           static_cast<int>(a * k + 0.5));
        }
    }
    // Enlarges by the whole factor, not to the area's size, so the scale matches the drawing step.
    // In the example above 34 becomes 102, slightly past the area.
    if (reduction > 1) {
        tinted = tinted.scaled(reduced * reduction, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return {area.topLeft(), tinted};
}

} // namespace GaussianShadow
