#pragma once

// How a colour looks to someone with a colour-vision deficiency. The three dichromacies use
// Machado, Oliveira and Fernandes (2009) at full severity, on linear sRGB; achromatopsia keeps only
// the relative luminance. Pure functions, safe on any thread.

#include "DesignRGBColor.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

enum class ColorVisionDeficiency
{
    protanopia,
    deuteranopia,
    tritanopia,
    achromatopsia
};

namespace ColorVisionSimulation {

using Matrix = std::array<std::array<double, 3>, 3>; // rows give linear red, green and blue

// In the order a picker lists them.
const std::vector<ColorVisionDeficiency>& allCases();
// "protan", "deutan", "tritan", "achroma": what `--type` takes.
QString name(ColorVisionDeficiency type);
std::optional<ColorVisionDeficiency> fromName(const QString& name);

// The paper's matrix for severity 1.0; achromatopsia's is the luminance row three times.
const Matrix& matrix(ColorVisionDeficiency type);
// The simulated colour, clipped into the sRGB gamut.
DesignRGBColor simulate(const DesignRGBColor& color, ColorVisionDeficiency type);

} // namespace ColorVisionSimulation
