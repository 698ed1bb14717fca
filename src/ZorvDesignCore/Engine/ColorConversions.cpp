/*
 * Converts gamma-encoded sRGB colours to HSL, HSB, OKLab and OKLCH, back from OKLCH, and derives
 * luminance and WCAG contrast from them. The OKLab path first decodes each channel with
 * sRGBToLinear; toOKLCH is the polar form of that result, and linearSRGB with fromOKLCH walks the
 * same path backwards. Luminance also rests on the decoded channels, while HSL and HSB work on the
 * encoded ones. The inspect overloads gather all these readings into one record, and no function
 * keeps state between calls.
 */
#include "ColorConversions.h"

#include "ColorMatching.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ColorAndGeometryEngine {
namespace {

constexpr double achromaticEpsilon = 1e-9;

// Hue in degrees from the channel that is largest; a tie with red counts as red.
double hueDegrees(double r, double g, double b, double max, double d)
{
    // d must be above zero, which both callers check first. The exact comparisons hold because max
    // is a copy of one of the channels. For (1, 0, 0.5) the red sector is (0 - 0.5) / 1 = -0.5, so
    // -30 degrees, which wraps to 330.
    double sector = 0;
    if (max == r) {
        sector = std::fmod((g - b) / d, 6.0);
    } else if (max == g) {
        sector = (b - r) / d + 2;
    } else {
        sector = (r - g) / d + 4;
    }
    double hue = sector * 60;
    // fmod keeps the sign of its dividend, so reds that lean towards blue arrive here negative.
    if (hue < 0) {
        hue += 360;
    }
    // Adding 360 to a tiny negative hue can round to exactly 360; this keeps the result below 360.
    if (hue >= 360) {
        hue -= 360;
    }
    return hue;
}

} // namespace

HSLColor toHSL(const DesignRGBColor& color)
{
    const double r = color.red, g = color.green, b = color.blue;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double d = max - min;
    const double lightness = (max + min) / 2;
    // Greys leave early because they have no hue, and because black and white would make a divisor
    // below zero: max + min for black, 2 - max - min for white.
    if (d <= achromaticEpsilon) {
        return {0, 0, lightness * 100};
    }
    // For (1, 0.42, 0.616), max + min is 1.42 and lightness 0.71, so saturation is 0.58 / (2 -
    // 1.42) = 1, or 100 percent.
    const double saturation = lightness > 0.5 ? d / (2 - max - min) : d / (max + min);
    return {hueDegrees(r, g, b, max, d), saturation * 100, lightness * 100};
}

HSBColor toHSB(const DesignRGBColor& color)
{
    const double r = color.red, g = color.green, b = color.blue;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double d = max - min;
    const double saturation = max > achromaticEpsilon ? d / max : 0;
    const double hue = d > achromaticEpsilon ? hueDegrees(r, g, b, max, d) : 0;
    return {hue, saturation * 100, max * 100};
}

double sRGBToLinear(double value)
{
    const double v = clampUnit(value);
    // Straight line near black, power curve above it: an encoded 0.5 decodes to about 0.214.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double linearToSRGB(double value)
{
    const double v = clampUnit(value);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

OKLabColor toOKLab(const DesignRGBColor& color)
{
    const double r = sRGBToLinear(color.red);
    const double g = sRGBToLinear(color.green);
    const double b = sRGBToLinear(color.blue);
    // Each row of weights sums to 1, so a grey gives three equal roots and its a and b come out
    // almost zero.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {
        0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
        1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
        0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s,
    };
}

OKLCHColor toOKLCH(const DesignRGBColor& color)
{
    const OKLabColor lab = toOKLab(color);
    const double chroma = std::hypot(lab.a, lab.b);
    double hue = 0;
    // The rounded matrix leaves white with a b of about 4e-8. Without this threshold atan2 would
    // turn that residue into a hue near 90 degrees; greys report 0 instead.
    if (chroma > 1e-6) {
        hue = std::atan2(lab.b, lab.a) * 180 / std::numbers::pi;
        if (hue < 0) {
            hue += 360;
        }
    }
    return {std::clamp(lab.l, 0.0, 1.0), chroma, hue};
}

std::array<double, 3> linearSRGB(const OKLCHColor& color)
{
    const double radians = color.h * std::numbers::pi / 180;
    const double a = color.c * std::cos(radians);
    const double b = color.c * std::sin(radians);
    // Cubing undoes the cube roots of toOKLab. The sum can be negative for extreme chroma, and pow
    // accepts that because the exponent is a whole number.
    const double l = std::pow(color.l + 0.3963377774 * a + 0.2158037573 * b, 3);
    const double m = std::pow(color.l - 0.1055613458 * a - 0.0638541728 * b, 3);
    const double s = std::pow(color.l - 0.0894841775 * a - 1.2914855480 * b, 3);
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

DesignRGBColor fromOKLCH(const OKLCHColor& color)
{
    const auto [r, g, b] = linearSRGB(color);
    // Each channel is clipped on its own, so a linear red of 1.2 becomes 1 while the others stay.
    // An out-of-gamut colour therefore doesn't survive a round trip.
    return {clampUnit(linearToSRGB(r)), clampUnit(linearToSRGB(g)), clampUnit(linearToSRGB(b))};
}

double relativeLuminance(const DesignRGBColor& color)
{
    return 0.2126 * sRGBToLinear(color.red) + 0.7152 * sRGBToLinear(color.green) + 0.0722 * sRGBToLinear(color.blue);
}

WCAGContrastReport wcagContrast(const DesignRGBColor& foreground, const DesignRGBColor& background)
{
    const double l1 = relativeLuminance(foreground);
    const double l2 = relativeLuminance(background);
    // Taking the larger luminance as numerator makes the order of the arguments irrelevant. The
    // 0.05 keeps the divisor above zero for black: black on white is 1.05 / 0.05 = 21.
    return WCAGContrastReport::forRatio((std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05));
}

ColorInspectionResult inspect(const DesignRGBColor& color)
{
    const double luminance = relativeLuminance(color);
    // The values fill ColorInspectionResult by position. The two contrast reports share a type, as
    // do the strings, so reordering those fields would swap them without a compile error. White
    // has luminance 1 and black 0, hence the fixed 1.05 and 0.05.
    return {
        color,
        color.hexString(),
        color.rgbCSS(),
        toHSL(color),
        toHSB(color),
        toOKLCH(color),
        color.swiftUICode(),
        nearestTailwindToken(color),
        luminance,
        WCAGContrastReport::forRatio(1.05 / (luminance + 0.05)),
        WCAGContrastReport::forRatio((luminance + 0.05) / 0.05),
    };
}

std::optional<ColorInspectionResult> inspect(const QString& hex)
{
    const auto color = DesignRGBColor::fromHex(hex);
    if (!color) {
        return std::nullopt;
    }
    return inspect(*color);
}

} // namespace ColorAndGeometryEngine
