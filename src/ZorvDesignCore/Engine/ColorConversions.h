#pragma once

// Colour conversions of the engine: HSL, HSB, OKLab/OKLCH, the sRGB curve, luminance, WCAG
// contrast and the one-shot inspection. Pure functions, safe on any thread.

#include "ColorRecords.h"

#include <array>
#include <optional>

namespace ColorAndGeometryEngine {

ColorInspectionResult inspect(const DesignRGBColor& color);
// Nothing when the text is not a colour.
std::optional<ColorInspectionResult> inspect(const QString& hex);

HSLColor toHSL(const DesignRGBColor& color);
HSBColor toHSB(const DesignRGBColor& color);
OKLabColor toOKLab(const DesignRGBColor& color);
OKLCHColor toOKLCH(const DesignRGBColor& color);
// Out-of-gamut colours are clipped per channel.
DesignRGBColor fromOKLCH(const OKLCHColor& color);
// The linear sRGB components of an OKLCH colour, unclamped: outside 0...1 when out of gamut.
std::array<double, 3> linearSRGB(const OKLCHColor& color);

double sRGBToLinear(double value);
double linearToSRGB(double value);
double relativeLuminance(const DesignRGBColor& color);
WCAGContrastReport wcagContrast(const DesignRGBColor& foreground, const DesignRGBColor& background);

} // namespace ColorAndGeometryEngine
