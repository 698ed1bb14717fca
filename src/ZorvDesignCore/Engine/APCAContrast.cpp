/*
 * Turns two sRGB colours into a signed contrast value. Each colour becomes a luminance, then is
 * soft-clamped near black, and the two are subtracted after raising them to exponents that differ
 * by role and by which side is lighter. Swapping text and background therefore changes more than
 * the sign. The signed result passes through forLc, which sets the usage flags.
 */
#include "APCAContrast.h"

#include <algorithm>
#include <cmath>

namespace {

// APCA-W3 0.0.98G-4g.
constexpr double mainTRC = 2.4;
constexpr double sRco = 0.2126729;
constexpr double sGco = 0.7151522;
constexpr double sBco = 0.0721750;
constexpr double normBG = 0.56;
constexpr double normTXT = 0.57;
constexpr double revTXT = 0.62;
constexpr double revBG = 0.65;
constexpr double blkThrs = 0.022;
constexpr double blkClmp = 1.414;
constexpr double scaleBoW = 1.14;
constexpr double scaleWoB = 1.14;
constexpr double loBoWoffset = 0.027;
constexpr double loWoBoffset = 0.027;
constexpr double deltaYmin = 0.0005;
constexpr double loClip = 0.1;

// Screen luminance as APCA estimates it: a plain 2.4 power, not the piecewise sRGB curve.
double screenLuminance(const DesignRGBColor& color)
{
    const auto channel = [](double value) { return std::pow(std::clamp(value, 0.0, 1.0), mainTRC); };
    return sRco * channel(color.red) + sGco * channel(color.green) + sBco * channel(color.blue);
}

// Near black, luminance is soft-clamped up (flare).
double softClamp(double y)
{
    // Black, with luminance 0, becomes 0.022^1.414, about 0.0045.
    return y > blkThrs ? y : y + std::pow(blkThrs - y, blkClmp);
}

} // namespace

APCAContrastReport APCAContrastReport::forLc(double lc)
{
    const double magnitude = std::abs(lc);
    // The flags use the unrounded value: 74.96 prints as "Lc 75.0" yet misses the body text level.
    return {lc, magnitude >= bodyTextMinimum, magnitude >= largeTextMinimum, magnitude >= nonTextMinimum};
}

QString APCAContrastReport::formattedLc() const
{
    const double rounded = std::round(lc * 10) / 10;
    // A value such as -0.04 rounds to negative zero, which equals 0 and is replaced here so that
    // no "-0.0" is printed.
    return QStringLiteral("Lc ") + QString::number(rounded == 0 ? 0.0 : rounded, 'f', 1);
}

namespace ColorAndGeometryEngine {

APCAContrastReport apcaContrast(const DesignRGBColor& text, const DesignRGBColor& background)
{
    const double yText = softClamp(screenLuminance(text));
    const double yBackground = softClamp(screenLuminance(background));
    if (std::abs(yBackground - yText) < deltaYmin) {
        return APCAContrastReport::forLc(0);
    }
    double output = 0;
    if (yBackground > yText) {
        // Dark text on a light background.
        const double sapc = (std::pow(yBackground, normBG) - std::pow(yText, normTXT)) * scaleBoW;
        // The offset is applied only past the clip. Black on white gives 0.954 * 1.14 - 0.027 =
        // 1.060, so Lc 106.0.
        output = sapc < loClip ? 0 : sapc - loBoWoffset;
    } else {
        const double sapc = (std::pow(yBackground, revBG) - std::pow(yText, revTXT)) * scaleWoB;
        // The result is negative here, so the offset is added to move it towards zero; white on
        // black gives about Lc -107.9.
        output = sapc > -loClip ? 0 : sapc + loWoBoffset;
    }
    return APCAContrastReport::forLc(output * 100);
}

} // namespace ColorAndGeometryEngine
