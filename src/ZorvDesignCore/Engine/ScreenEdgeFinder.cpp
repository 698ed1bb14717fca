/*
 * Walks outward from a point to where the colour changes, and shrinks a rough rectangle to the
 * content that stands out from its border. Both searches scale logical coordinates to device
 * pixels, read the frame as 32-bit pixels and put them to a Differs object that holds the
 * reference colour. Results are divided by the pixel ratio on the way out.
 */
#include "ScreenEdgeFinder.h"

#include "ColorConversions.h"

#include <QHash>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace ColorAndGeometryEngine {
namespace {

struct Lab
{
    double l, a, b;
};

const std::array<double, 256>& linearTable()
{
    // Built on the first call and kept; the language guarantees a single initialisation even when
    // threads make that call together.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int i = 0; i < 256; ++i) {
            values[static_cast<size_t>(i)] = sRGBToLinear(i / 255.0);
        }
        return values;
    }();
    return table;
}

// The same matrices as toOKLab, on the table instead of the curve: a pointer move reads thousands.
Lab labOf(QRgb rgb)
{
    const auto& lin = linearTable();
    const double r = lin[static_cast<size_t>(qRed(rgb))];
    const double g = lin[static_cast<size_t>(qGreen(rgb))];
    const double b = lin[static_cast<size_t>(qBlue(rgb))];
    // The first matrix mixes linear RGB into three cone responses; their cube roots go through the
    // second to give L, a and b. White comes out at L of about 1, hence the factor of 100 in
    // distance().
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

double distance(const Lab& x, const Lab& y)
{
    return 100 * std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

// Whether a pixel differs from the reference. Screens are mostly runs of one colour, so the last
// answer is kept and asked first.
class Differs
{
public:
    Differs(QRgb reference, double tolerance)
        : m_reference(reference & RGB_MASK), m_lab(labOf(reference)), m_tolerance(tolerance)
    {
    }

    bool operator()(QRgb pixel)
    {
        // The reference is stored without alpha, so alpha must go here too or equal colours would
        // fail the quick test below.
        pixel &= RGB_MASK;
        if (pixel == m_reference) {
            return false;
        }
        if (pixel != m_last) {
            m_last = pixel;
            // Strictly greater: a pixel exactly at the tolerance still counts as like the
            // reference.
            m_lastDiffers = distance(labOf(pixel), m_lab) > m_tolerance;
        }
        return m_lastDiffers;
    }

private:
    QRgb m_reference;
    Lab m_lab;
    double m_tolerance;
    // Members initialise in declaration order, so this must stay below m_reference. The starting
    // pair is already a true answer: the reference does not differ from itself.
    QRgb m_last = m_reference;
    bool m_lastDiffers = false;
};

// A 32-bit view of the frame: the frozen frames already are, anything else is converted once.
QImage readable(const QImage& frame)
{
    // These formats hold one QRgb per pixel, which the pointer casts in this file need. Returning
    // the frame shares its pixel data instead of copying it.
    switch (frame.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return frame;
    default:
        return frame.convertToFormat(QImage::Format_RGB32);
    }
}

QRgb pixelAt(const QImage& image, int x, int y)
{
    // No bounds check: callers keep x and y inside the image.
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

} // namespace

double oklabDeltaE(unsigned int rgbA, unsigned int rgbB)
{
    return distance(labOf(rgbA), labOf(rgbB));
}

std::optional<EdgeDistances> findEdges(const QImage& frame, QPointF point, double tolerance)
{
    if (frame.isNull()) {
        return std::nullopt;
    }
    const double ratio = frame.devicePixelRatio();
    const double px = point.x() * ratio;
    const double py = point.y() * ratio;
    // floor, not a plain cast: -0.5 would truncate to 0 and pass as inside the frame. At ratio 2,
    // x = 10.25 is 20.5 in device pixels and falls in pixel 20.
    const int x = static_cast<int>(std::floor(px));
    const int y = static_cast<int>(std::floor(py));
    if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) {
        return std::nullopt;
    }
    const QImage image = readable(frame);
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    Differs differs(row[x], tolerance);

    // The run of like pixels through (x, y): [left, right] and [top, bottom], inclusive.
    int left = x;
    // The bound is tested first, so row[-1] is never read. Each pixel is compared with the
    // starting one, not with its neighbour, so a slow gradient ends the run once it has drifted
    // past the tolerance.
    while (left > 0 && !differs(row[left - 1])) {
        --left;
    }
    int right = x;
    while (right + 1 < image.width() && !differs(row[right + 1])) {
        ++right;
    }
    int top = y;
    while (top > 0 && !differs(pixelAt(image, x, top - 1))) {
        --top;
    }
    int bottom = y;
    while (bottom + 1 < image.height() && !differs(pixelAt(image, x, bottom + 1))) {
        ++bottom;
    }

    EdgeDistances d;
    // The fractional position is kept: at ratio 2 with px 20.5 and a run of 16 to 23, left is 2.25
    // and right is 1.75, together the 4 logical pixels of the run.
    d.left = (px - left) / ratio;
    d.right = (right + 1 - px) / ratio;
    d.up = (py - top) / ratio;
    d.down = (bottom + 1 - py) / ratio;
    // A run that stops at the frame's side met no differing pixel there.
    d.leftFound = left > 0;
    d.rightFound = right + 1 < image.width();
    d.upFound = top > 0;
    d.downFound = bottom + 1 < image.height();
    return d;
}

std::optional<QRectF> snapBounds(const QImage& frame, QRectF rough, double tolerance)
{
    if (frame.isNull()) {
        return std::nullopt;
    }
    const double ratio = frame.devicePixelRatio();
    // A drag up or to the left gives a negative size, which would leave the ranges below empty.
    const QRectF r = rough.normalized();
    // Rounds outward to whole pixels with inclusive ends: at ratio 1, 10.2 to 20.5 becomes 10 to
    // 20.
    const int x0 = std::max(0, static_cast<int>(std::floor(r.left() * ratio)));
    const int y0 = std::max(0, static_cast<int>(std::floor(r.top() * ratio)));
    const int x1 = std::min(frame.width() - 1, static_cast<int>(std::ceil(r.right() * ratio)) - 1);
    const int y1 = std::min(frame.height() - 1, static_cast<int>(std::ceil(r.bottom() * ratio)) - 1);
    if (x1 < x0 || y1 < y0) {
        return std::nullopt;
    }
    const QImage image = readable(frame);

    // The border's colour: the most common one, so an element the drag cuts through does not win.
    QHash<QRgb, int> counts;
    for (int x = x0; x <= x1; ++x) {
        ++counts[pixelAt(image, x, y0) & RGB_MASK];
        ++counts[pixelAt(image, x, y1) & RGB_MASK];
    }
    // The rows above already counted the corners, so the sides leave them out.
    for (int y = y0 + 1; y < y1; ++y) {
        ++counts[pixelAt(image, x0, y) & RGB_MASK];
        ++counts[pixelAt(image, x1, y) & RGB_MASK];
    }
    QRgb border = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // A tie goes to the smaller colour value, so the result does not depend on the hash's
        // iteration order.
        if (it.value() > best || (it.value() == best && it.key() < border)) {
            best = it.value();
            border = it.key();
        }
    }

    Differs differs(border, tolerance);
    auto rowHas = [&](int y, int from, int to) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        return std::any_of(row + from, row + to + 1, [&](QRgb p) { return differs(p); });
    };
    auto columnHas = [&](int x, int from, int to) {
        for (int y = from; y <= to; ++y) {
            if (differs(pixelAt(image, x, y))) {
                return true;
            }
        }
        return false;
    };
    int top = y0;
    while (top <= y1 && !rowHas(top, x0, x1)) {
        ++top;
    }
    // No row differs from the border colour, so there is no content to bound.
    if (top > y1) {
        return std::nullopt;
    }
    int bottom = y1;
    // Needs no bound: row `top` is known to hold a differing pixel, so the scan stops there at the
    // latest. The column scans rely on the same pixel.
    while (!rowHas(bottom, x0, x1)) {
        --bottom;
    }
    int left = x0;
    while (!columnHas(left, top, bottom)) {
        ++left;
    }
    int right = x1;
    while (!columnHas(right, top, bottom)) {
        --right;
    }
    // The ends are inclusive, hence the +1: at ratio 2, columns 20 to 59 give x 10 and width 20.
    return QRectF(left / ratio, top / ratio, (right + 1 - left) / ratio, (bottom + 1 - top) / ratio);
}

} // namespace ColorAndGeometryEngine
