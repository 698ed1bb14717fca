#include "ColorScale.h"

#include "ColorConversions.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ColorScales {
namespace {

constexpr std::size_t stepCount = stepNames.size();
constexpr double spacing = (lightest - darkest) / double(stepCount - 1);
// How much of the input's chroma the far end of each side gives up, eased in: tints fade more
// than shades, as hand-made scales do.
constexpr double lightEndLoss = 0.85;
constexpr double darkEndLoss = 0.45;
// The OKLab matrices round-trip an sRGB colour to about 1e-6: wide enough for that, far below
// what a hex digit shows.
constexpr double gamutTolerance = 2e-5;

// The largest chroma up to `chroma` that keeps the lightness and hue in gamut.
double gamutChroma(double lightness, double chroma, double hue)
{
    if (isInSRGBGamut({lightness, chroma, hue})) {
        return chroma;
    }
    double inside = 0;
    double outside = chroma;
    for (int i = 0; i < 32; ++i) {
        const double middle = (inside + outside) / 2;
        (isInSRGBGamut({lightness, middle, hue}) ? inside : outside) = middle;
    }
    return inside;
}

// Lightness of every step: the fixed ladder moved by at most half a rung so the input sits on its
// nearest step; an input beyond an end becomes that end and the ladder spans from it to the other.
std::array<double, stepCount> lightnesses(double inputLightness, std::size_t& inputIndex)
{
    const double rung = std::round((lightest - inputLightness) / spacing);
    inputIndex = std::size_t(std::clamp(rung, 0.0, double(stepCount - 1)));
    const double shift = inputLightness - (lightest - double(inputIndex) * spacing);
    std::array<double, stepCount> result{};
    for (std::size_t i = 0; i < stepCount; ++i) {
        if (std::abs(shift) <= spacing / 2 + 1e-12) {
            result[i] = lightest - double(i) * spacing + shift;
        } else if (inputIndex == 0) {
            result[i] = inputLightness + double(i) * (darkest - inputLightness) / double(stepCount - 1);
        } else {
            result[i] = lightest + double(i) * (inputLightness - lightest) / double(stepCount - 1);
        }
    }
    result[inputIndex] = inputLightness;
    return result;
}

double easedChroma(double inputChroma, std::size_t index, std::size_t inputIndex)
{
    if (index == inputIndex) {
        return inputChroma;
    }
    const bool lighter = index < inputIndex;
    const double span = lighter ? double(inputIndex) : double(stepCount - 1 - inputIndex);
    const double t = std::abs(double(index) - double(inputIndex)) / span;
    return inputChroma * (1 - (lighter ? lightEndLoss : darkEndLoss) * t * t);
}

} // namespace

bool isInSRGBGamut(const OKLCHColor& color)
{
    const std::array<double, 3> rgb = ColorAndGeometryEngine::linearSRGB(color);
    return std::all_of(rgb.begin(), rgb.end(),
                       [](double v) { return v >= -gamutTolerance && v <= 1 + gamutTolerance; });
}

ColorScale scale(const DesignRGBColor& input)
{
    using namespace ColorAndGeometryEngine;
    const OKLCHColor reading = toOKLCH(input);
    ColorScale result;
    result.input = input;
    const std::array<double, stepCount> levels = lightnesses(reading.l, result.inputIndex);
    for (std::size_t i = 0; i < stepCount; ++i) {
        ColorScaleStep step;
        step.name = stepNames[i];
        step.isInput = i == result.inputIndex;
        if (step.isInput) {
            step.color = input;
            step.oklch = reading;
        } else {
            const double chroma = gamutChroma(levels[i], easedChroma(reading.c, i, result.inputIndex), reading.h);
            step.oklch = {levels[i], chroma, reading.h};
            step.color = fromOKLCH(step.oklch);
        }
        step.contrastOnWhite = wcagContrast(step.color, DesignRGBColor::white);
        step.contrastOnBlack = wcagContrast(step.color, DesignRGBColor::black);
        result.steps.push_back(step);
    }
    return result;
}

} // namespace ColorScales

QStringList ColorScale::hexColors() const
{
    QStringList hexes;
    for (const ColorScaleStep& step : steps) {
        hexes.append(step.color.hexString());
    }
    return hexes;
}
