#include "ZorvVisionServices.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace {

// The picture is examined at this long side; each view is described on a side × side grid.
constexpr int workSide = 128;
constexpr int side = 32;
// The whole picture, then its centre at 80% and 60%: a tight crop meets one of them.
constexpr std::array<double, ZorvFeaturePrint::viewCount> viewScales = {1.0, 0.8, 0.6};
// A row or column at the edge belongs to a frame when this share of it has the frame's colour;
// less than all, so that a caption in the frame goes with it.
constexpr double frameShare = 0.6;
constexpr int frameTolerance = 60;   // summed over R, G and B
constexpr double maxFrameTrim = 0.3; // of each side's length
constexpr double maxCaptionRun = 0.12;
// A picture placed tilted on a plain board: turned back when its content is a rectangle turned by
// at least minTilt and at most maxTilt degrees that fills this share of its outline.
constexpr double minTilt = 1.5;
constexpr double maxTilt = 15;
constexpr double tiltStep = 0.25;
constexpr double minTiltFill = 0.9;
// The upright box around a turned picture is this much larger than the turned box, at least,
// before the turn is believed (a trim that cuts the board's corners narrows the gap).
constexpr double minTiltGain = 1.01;
// What is trimmed off each side of a turned-back picture: the board shows at its cut corners.
constexpr double tiltInset = 0.03;

struct Lab
{
    float l;
    float a;
    float b;
};

const std::array<float, 256>& linearTable()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const float v = static_cast<float>(i) / 255.0f;
            values[static_cast<std::size_t>(i)] = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        }
        return values;
    }();
    return table;
}

float toLinear(float v)
{
    const std::array<float, 256>& table = linearTable();
    const float index = std::clamp(v, 0.0f, 255.0f);
    const auto low = static_cast<std::size_t>(index);
    const std::size_t high = std::min<std::size_t>(low + 1, 255);
    return table[low] + (table[high] - table[low]) * (index - static_cast<float>(low));
}

// From averaged 8-bit sRGB channels.
Lab oklab(float red, float green, float blue)
{
    const float r = toLinear(red);
    const float g = toLinear(green);
    const float b = toLinear(blue);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

void normalise(std::vector<float>& block, float weight)
{
    double sum = 0;
    for (float v : block) {
        sum += static_cast<double>(v) * v;
    }
    const float norm = sum > 1e-12 ? static_cast<float>(std::sqrt(sum)) : 1.0f;
    for (float& v : block) {
        v = v / norm * weight;
    }
}

void append(std::vector<float>& into, std::vector<float> block, float weight)
{
    normalise(block, weight);
    into.insert(into.end(), block.begin(), block.end());
}

// The picture at workSide, transparent parts over white as it would usually be seen.
QImage workImage(const QImage& image)
{
    const QImage scaled = image.width() > workSide || image.height() > workSide
                              ? image.scaled(workSide, workSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : image;
    if (!scaled.hasAlphaChannel()) {
        return scaled.convertToFormat(QImage::Format_RGB32);
    }
    QImage flat(scaled.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, scaled);
    return flat;
}

bool nearColour(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) <=
           frameTolerance;
}

// The colour most corners share, the frame's; nothing when the corners all differ.
std::optional<QRgb> frameColour(const QImage& work)
{
    const int w = work.width();
    const int h = work.height();
    const QRgb corners[] = {work.pixel(0, 0), work.pixel(w - 1, 0), work.pixel(0, h - 1), work.pixel(w - 1, h - 1)};
    for (QRgb candidate : corners) {
        if (std::count_if(std::begin(corners), std::end(corners), [&](QRgb c) { return nearColour(c, candidate); }) >=
            3) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The picture without a plain frame around it (a moodboard's margin, a caption in it, a scan's
// border). A picture whose corners all differ has no frame.
QRect contentRect(const QImage& work, const std::optional<QRgb>& frame)
{
    const int w = work.width();
    const int h = work.height();
    const auto near = &nearColour;
    QRect content(0, 0, w, h);
    if (!frame) {
        return content;
    }
    const auto rowIsFrame = [&](int y, int from, int to) {
        const auto* row = reinterpret_cast<const QRgb*>(work.constScanLine(y));
        const auto matching = std::count_if(row + from, row + to, [&](QRgb p) { return near(p, *frame); });
        return static_cast<double>(matching) >= frameShare * (to - from);
    };
    const auto columnIsFrame = [&](int x, int from, int to) {
        int matching = 0;
        for (int y = from; y < to; ++y) {
            matching += near(reinterpret_cast<const QRgb*>(work.constScanLine(y))[x], *frame) ? 1 : 0;
        }
        return static_cast<double>(matching) >= frameShare * (to - from);
    };
    // Inward from one edge to just past the last frame line; a short run of other lines between
    // frame lines (a caption) is part of the frame.
    const auto frameDepth = [](int length, const auto& isFrame) {
        const int maxDepth = static_cast<int>(length * maxFrameTrim);
        const int maxRun = static_cast<int>(length * maxCaptionRun);
        int depth = 0;
        for (int i = 0, run = 0; i < maxDepth && run <= maxRun; ++i) {
            if (isFrame(i)) {
                depth = i + 1;
                run = 0;
            } else if (depth == 0) {
                break;
            } else {
                ++run;
            }
        }
        return depth;
    };
    const int top = frameDepth(h, [&](int i) { return rowIsFrame(i, 0, w); });
    const int bottom = h - frameDepth(h - top, [&](int i) { return rowIsFrame(h - 1 - i, 0, w); });
    const int left = frameDepth(w, [&](int i) { return columnIsFrame(i, top, bottom); });
    const int right = w - frameDepth(w - left, [&](int i) { return columnIsFrame(w - 1 - i, top, bottom); });
    return QRect(left, top, right - left, bottom - top);
}

// A picture placed tilted on a plain board, turned upright and trimmed to itself: the corners the
// board fills would otherwise count as content and the turn would move every cell. Nothing when
// the content is no turned rectangle (a logo on white, a photo that is straight).
std::optional<QImage> untilted(const QImage& work, QRgb frame)
{
    // The content's outline: the first and last pixel off the board's colour in each row.
    std::vector<QPointF> outline;
    for (int y = 0; y < work.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(work.constScanLine(y));
        int first = 0;
        while (first < work.width() && nearColour(row[first], frame)) {
            ++first;
        }
        if (first == work.width()) {
            continue;
        }
        int last = work.width() - 1;
        while (nearColour(row[last], frame)) {
            --last;
        }
        outline.emplace_back(first, y + 0.5);
        outline.emplace_back(last + 1, y + 0.5);
    }
    if (outline.size() < 8) {
        return std::nullopt;
    }
    // The turn whose upright box around the outline is smallest.
    struct Box
    {
        double degrees;
        QRectF rect;
    };
    const auto boxAt = [&outline](double degrees) {
        const QTransform turn = QTransform().rotate(degrees);
        double left = std::numeric_limits<double>::max();
        double top = left;
        double right = std::numeric_limits<double>::lowest();
        double bottom = right;
        for (const QPointF& point : outline) {
            const QPointF turned = turn.map(point);
            left = std::min(left, turned.x());
            right = std::max(right, turned.x());
            top = std::min(top, turned.y());
            bottom = std::max(bottom, turned.y());
        }
        return Box{degrees, QRectF(QPointF(left, top), QPointF(right, bottom))};
    };
    const auto area = [](const Box& box) { return box.rect.width() * box.rect.height(); };
    const Box straight = boxAt(0);
    Box best = straight;
    for (double degrees = -maxTilt; degrees <= maxTilt; degrees += tiltStep) {
        if (const Box box = boxAt(degrees); area(box) < area(best)) {
            best = box;
        }
    }
    if (std::abs(best.degrees) < minTilt || area(straight) < minTiltGain * area(best)) {
        return std::nullopt;
    }
    // Upright, the content must fill its box: a round logo also has a smallest box.
    const QRect size = best.rect.toAlignedRect();
    QImage upright(size.size(), QImage::Format_RGB32);
    upright.fill(frame);
    QPainter painter(&upright);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(-best.rect.topLeft());
    painter.rotate(best.degrees);
    painter.drawImage(0, 0, work);
    painter.end();
    const QRect inner = QRectF(best.rect.width() * tiltInset, best.rect.height() * tiltInset,
                               best.rect.width() * (1 - 2 * tiltInset), best.rect.height() * (1 - 2 * tiltInset))
                            .toAlignedRect()
                            .intersected(upright.rect());
    qsizetype content = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(upright.constScanLine(y));
        for (int x = inner.left(); x <= inner.right(); ++x) {
            content += nearColour(row[x], frame) ? 0 : 1;
        }
    }
    if (inner.isEmpty() || static_cast<double>(content) < minTiltFill * inner.width() * inner.height()) {
        return std::nullopt;
    }
    return upright.copy(inner);
}

// `region` of the picture averaged down to side × side cells, in OKLab.
std::array<Lab, side * side> sample(const QImage& work, const QRectF& region)
{
    std::array<Lab, side * side> lab{};
    const double cellWidth = region.width() / side;
    const double cellHeight = region.height() / side;
    for (int cy = 0; cy < side; ++cy) {
        const int y0 = std::clamp(static_cast<int>(region.top() + cy * cellHeight), 0, work.height() - 1);
        const int y1 =
            std::clamp(static_cast<int>(std::ceil(region.top() + (cy + 1) * cellHeight)), y0 + 1, work.height());
        for (int cx = 0; cx < side; ++cx) {
            const int x0 = std::clamp(static_cast<int>(region.left() + cx * cellWidth), 0, work.width() - 1);
            const int x1 =
                std::clamp(static_cast<int>(std::ceil(region.left() + (cx + 1) * cellWidth)), x0 + 1, work.width());
            int r = 0;
            int g = 0;
            int b = 0;
            for (int y = y0; y < y1; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(work.constScanLine(y));
                for (int x = x0; x < x1; ++x) {
                    r += qRed(row[x]);
                    g += qGreen(row[x]);
                    b += qBlue(row[x]);
                }
            }
            const auto count = static_cast<float>((y1 - y0) * (x1 - x0));
            lab[static_cast<std::size_t>(cy * side + cx)] =
                oklab(static_cast<float>(r) / count, static_cast<float>(g) / count, static_cast<float>(b) / count);
        }
    }
    return lab;
}

// One view's descriptor: colour layout, luminance structure, edge orientations and colour
// distribution, each block normalised and weighted, the whole of unit length.
std::vector<float> describe(const std::array<Lab, side * side>& lab)
{
    double meanL = 0;
    for (const Lab& p : lab) {
        meanL += p.l;
    }
    meanL /= side * side;
    double varianceL = 0;
    for (const Lab& p : lab) {
        varianceL += (p.l - meanL) * (p.l - meanL);
    }
    const double stdL = std::sqrt(varianceL / (side * side)) + 0.02;
    const auto at = [&lab](int x, int y) -> const Lab& { return lab[static_cast<std::size_t>(y * side + x)]; };

    std::vector<float> values;
    values.reserve(180);

    // Colour layout: 4 x 4 cells of mean OKLab, lightness relative to the whole view.
    std::vector<float> layout;
    for (int cy = 0; cy < 4; ++cy) {
        for (int cx = 0; cx < 4; ++cx) {
            double l = 0, a = 0, b = 0;
            for (int y = cy * 8; y < cy * 8 + 8; ++y) {
                for (int x = cx * 8; x < cx * 8 + 8; ++x) {
                    l += at(x, y).l;
                    a += at(x, y).a;
                    b += at(x, y).b;
                }
            }
            layout.push_back(static_cast<float>(l / 64 - meanL));
            layout.push_back(static_cast<float>(2 * a / 64));
            layout.push_back(static_cast<float>(2 * b / 64));
        }
    }
    layout.push_back(0.05f); // keeps a flat grey image from normalising a zero vector
    append(values, std::move(layout), 1.0f);

    // Luminance structure: 8 x 8 cells, contrast-normalised.
    std::vector<float> structure;
    for (int cy = 0; cy < 8; ++cy) {
        for (int cx = 0; cx < 8; ++cx) {
            double l = 0;
            for (int y = cy * 4; y < cy * 4 + 4; ++y) {
                for (int x = cx * 4; x < cx * 4 + 4; ++x) {
                    l += at(x, y).l;
                }
            }
            structure.push_back(static_cast<float>((l / 16 - meanL) / stdL));
        }
    }
    structure.push_back(0.05f);
    append(values, std::move(structure), 1.0f);

    // Edge orientations: 2 x 2 cells of 8 unsigned orientation bins and the whole view's, each
    // gradient shared between its two nearest bins so that a slight rotation moves weight smoothly.
    std::vector<float> edges(32 + 8, 0.0f);
    for (int y = 1; y < side - 1; ++y) {
        for (int x = 1; x < side - 1; ++x) {
            const float gx = at(x + 1, y).l - at(x - 1, y).l;
            const float gy = at(x, y + 1).l - at(x, y - 1).l;
            const float magnitude = std::sqrt(gx * gx + gy * gy);
            if (magnitude < 1e-4f) {
                continue;
            }
            double angle = std::atan2(gy, gx);
            if (angle < 0) {
                angle += std::numbers::pi;
            }
            const double position = angle / std::numbers::pi * 8 - 0.5;
            const double lowerBin = std::floor(position);
            const auto upperShare = static_cast<float>(position - lowerBin);
            const int lower = (static_cast<int>(lowerBin) + 8) % 8;
            const int upper = (lower + 1) % 8;
            const int cell = (y / 16) * 2 + x / 16;
            for (const auto& [bin, share] : {std::pair{lower, 1 - upperShare}, std::pair{upper, upperShare}}) {
                edges[static_cast<std::size_t>(cell * 8 + bin)] += magnitude * share;
                edges[static_cast<std::size_t>(32 + bin)] += magnitude * share;
            }
        }
    }
    for (float& e : edges) {
        e = std::sqrt(e);
    }
    edges.push_back(0.05f);
    append(values, std::move(edges), 0.8f);

    // Colour distribution: chroma in 4 x 4 bins of (a, b) and lightness in 4 bins (Hellinger).
    std::vector<float> histogram(20, 0.0f);
    for (const Lab& p : lab) {
        const int ai = std::clamp(static_cast<int>((p.a + 0.2f) / 0.1f), 0, 3);
        const int bi = std::clamp(static_cast<int>((p.b + 0.2f) / 0.1f), 0, 3);
        const int li = std::clamp(static_cast<int>(p.l * 4), 0, 3);
        histogram[static_cast<std::size_t>(ai * 4 + bi)] += 1;
        histogram[static_cast<std::size_t>(16 + li)] += 1;
    }
    for (float& h : histogram) {
        h = std::sqrt(h / (side * side));
    }
    append(values, std::move(histogram), 0.8f);

    normalise(values, 1.0f);
    return values;
}

} // namespace

namespace ZorvVisionServices {

ZorvExpected<ZorvFeaturePrint, QString> featurePrint(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        return featurePrintError;
    }
    QImage work = workImage(image);
    const std::optional<QRgb> frame = frameColour(work);
    if (frame) {
        if (std::optional<QImage> upright = untilted(work, *frame)) {
            work = std::move(*upright);
        }
    }
    const QRectF content = contentRect(work, frame);
    ZorvFeaturePrint print;
    for (double scale : viewScales) {
        const QSizeF size = content.size() * scale;
        const QRectF region(content.center() - QPointF(size.width(), size.height()) / 2, size);
        const std::vector<float> view = describe(sample(work, region));
        print.values.insert(print.values.end(), view.begin(), view.end());
    }
    return print;
}

} // namespace ZorvVisionServices
