#pragma once

// Tint and shade scales from one colour, named as Tailwind names its steps (50, 100, …, 900, 950):
// evenly spaced in OKLCH lightness, the hue kept, the chroma eased towards both ends and brought
// into the sRGB gamut step by step. The input is one of the steps, unchanged: the one nearest its
// lightness. Pure functions, safe on any thread.

#include "ColorRecords.h"

#include <QStringList>

#include <array>
#include <vector>

struct ColorScaleStep
{
    int name = 0;         // 50 … 950
    DesignRGBColor color; // in gamut, as the step's OKLCH reading gives it
    OKLCHColor oklch;     // the step's lightness, chroma after gamut mapping, and hue
    WCAGContrastReport contrastOnWhite;
    WCAGContrastReport contrastOnBlack;
    bool isInput = false;

    bool operator==(const ColorScaleStep&) const = default;
};

struct ColorScale
{
    DesignRGBColor input;
    std::size_t inputIndex = 0; // the step that is the input
    std::vector<ColorScaleStep> steps;

    QStringList hexColors() const;
    bool operator==(const ColorScale&) const = default;
};

namespace ColorScales {

inline constexpr std::array<int, 11> stepNames{50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 950};
// The lightness of steps 50 and 950 for an input that sits between them; one outside moves its end.
inline constexpr double lightest = 0.96;
inline constexpr double darkest = 0.26;

ColorScale scale(const DesignRGBColor& input);
// Whether an OKLCH colour lies in the sRGB gamut (to a rounding's width), before any clipping.
bool isInSRGBGamut(const OKLCHColor& color);

} // namespace ColorScales
