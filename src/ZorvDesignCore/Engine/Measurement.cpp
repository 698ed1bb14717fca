/*
 * Turns two points or a rectangle into a full measurement, and holds the ratio, grid and CSS
 * helpers around it. The rectangle overload normalises its corners and hands them to the two-point
 * one, which gets its ratio from simplifyAspectRatio and, through that, gcd. Lengths pass through
 * roundedSide before integer arithmetic, so NaN and huge values never reach an integer conversion
 * there. No state is kept between calls.
 */
#include "Measurement.h"

#include "DesignRGBColor.h"
#include "ZorvKit/Utilities/ZorvNumberFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ColorAndGeometryEngine {
namespace {

struct CommonRatio
{
    double value;
    const char* label;
};

// Tried in order; "16:10" deliberately precedes the golden ratio 1.1 % away.
constexpr std::array<CommonRatio, 9> commonRatios{{
    {16.0 / 9.0, "16:9"},
    {1.6, "16:10"},
    {4.0 / 3.0, "4:3"},
    {1.5, "3:2"},
    {1.0, "1:1"},
    {0.8, "4:5"},
    {0.5625, "9:16"},
    {7.0 / 3.0, "21:9"},
    {goldenRatio, "φ Golden"},
}};

std::int64_t absolute(std::int64_t value)
{
    // |INT64_MIN| does not exist; the largest magnitude stands in for it.
    return value == INT64_MIN ? INT64_MAX : std::abs(value);
}

// Rounds a side length for integer use; lengths beyond any screen are capped rather than overflowing.
std::int64_t roundedSide(double value)
{
    // Must come before the clamp, which lets NaN through because every comparison with it is
    // false.
    if (std::isnan(value)) {
        return 0;
    }
    return roundHalfAwayFromZero(std::clamp(value, -1e15, 1e15));
}

} // namespace

std::int64_t gcd(std::int64_t first, std::int64_t second)
{
    std::int64_t a = absolute(first);
    std::int64_t b = absolute(second);
    // For 1920 and 1080 the remainders run 840, 240, 120, 0, giving 120. Two zeros end at the
    // floor of 1, so the result can be divided by.
    while (b != 0) {
        const std::int64_t remainder = a % b;
        a = b;
        b = remainder;
    }
    return std::max<std::int64_t>(a, 1);
}

AspectRatioSummary simplifyAspectRatio(std::int64_t width, std::int64_t height)
{
    const std::int64_t w = std::max<std::int64_t>(absolute(width), 1);
    const std::int64_t h = std::max<std::int64_t>(absolute(height), 1);
    const std::int64_t g = gcd(w, h);
    AspectRatioSummary summary{w / g, h / g, std::nullopt};

    const double ratio = static_cast<double>(w) / static_cast<double>(h);
    const QString exact = QStringLiteral("%1:%2").arg(summary.numerator).arg(summary.denominator);
    for (const CommonRatio& common : commonRatios) {
        // The first ratio within 1.2 % wins, and its name is kept only if it differs from the
        // reduced form. 1920×1081 is 0.09 % off and gets "16:9", 1920×1200 reduces to 8:5 and gets
        // "16:10", while 1920×1080 already reads 16:9 and gets no name.
        if (std::abs(ratio - common.value) / common.value < 0.012) {
            const QString label = QString::fromUtf8(common.label);
            if (label != exact) {
                summary.commonName = label;
            }
            break;
        }
    }
    return summary;
}

PixelMeasurement measure(QPointF from, QPointF to)
{
    PixelMeasurement m;
    m.dx = to.x() - from.x();
    m.dy = to.y() - from.y();
    m.width = std::abs(m.dx);
    m.height = std::abs(m.dy);
    const std::int64_t w = roundedSide(m.width);
    const std::int64_t h = roundedSide(m.height);
    m.aspectRatio = simplifyAspectRatio(std::max<std::int64_t>(w, 1), std::max<std::int64_t>(h, 1));
    // Tested on the rounded sides, so a width of 23.9 counts as 24; a side that rounds to 0 is
    // never aligned.
    m.isAlignedTo8ptGrid = w >= 1 && h >= 1 && w % 8 == 0 && h % 8 == 0;
    // Nearest multiple of 8: 21 gives 2.625, rounds to 3 and becomes 24, while 19 becomes 16.
    m.snapped8ptWidth = roundedSide(m.width / 8) * 8;
    m.snapped8ptHeight = roundedSide(m.height / 8) * 8;
    double angle = std::atan2(m.dy, m.dx) * 180 / std::numbers::pi;
    // atan2 gives -180 to 180; this moves it to 0 up to 360, so a line with dx 0 and dy -10 reads
    // 270 rather than -90.
    if (angle < 0) {
        angle += 360;
    }
    m.angleDegrees = angle;
    m.hypotenuse = std::hypot(m.dx, m.dy);
    // Each is the partner side that would make a golden rectangle with the other side kept: a
    // height of 100 asks for a width of about 161.8.
    m.goldenRatioWidth = m.height * goldenRatio;
    m.goldenRatioHeight = m.width / goldenRatio;
    return m;
}

PixelMeasurement measure(const QRectF& rect)
{
    const QRectF normalized = rect.normalized();
    return measure(normalized.topLeft(), normalized.bottomRight());
}

double snapToGrid(double value, double step)
{
    // The floor of 1 also keeps a zero or negative step from being divided by. With a step of 8,
    // 13 becomes 16.
    const double unit = std::max(step, 1.0);
    return unit * std::round(value / unit);
}

QString cssSpacingToken(double value, const QString& property)
{
    // Negative and NaN values become 0, which takes the aligned branch as 0×8pt.
    const std::int64_t px = std::max<std::int64_t>(roundedSide(value), 0);
    QString scale;
    if (px % 8 == 0) {
        scale = QStringLiteral("%1×8pt").arg(px / 8);
    } else {
        const double eighths = static_cast<double>(px) / 8;
        scale = QStringLiteral("%1×8pt (snap %2px)")
                    .arg(ZorvNumberFormat::fixed(eighths, 2))
                    .arg(roundHalfAwayFromZero(eighths) * 8);
    }
    // One multi-argument call, so a "%1" inside the property name is never substituted.
    return QStringLiteral("%1: %2px; /* %3rem · %4 */")
        .arg(property, QString::number(px), ZorvNumberFormat::general(static_cast<double>(px) / 16, 3), scale);
}

} // namespace ColorAndGeometryEngine
