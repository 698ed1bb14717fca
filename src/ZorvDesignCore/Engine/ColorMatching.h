#pragma once

// Comparing colours: the perceptual (OKLab) and plain RGB distances, and the nearest Tailwind token.

#include "ColorRecords.h"

#include <vector>

namespace ColorAndGeometryEngine {

struct TailwindEntry
{
    QString name;
    QString hex;
    DesignRGBColor rgb;
};

// Euclidean distance of two OKLab colours.
double labDistance(const OKLabColor& first, const OKLabColor& second);
// Euclidean distance in OKLab; the measure every colour comparison in the app uses.
double perceptualDistance(const DesignRGBColor& first, const DesignRGBColor& second);
// Root mean square of the gamma-encoded channel differences: black to white is 1.
double rgbDistance(const DesignRGBColor& first, const DesignRGBColor& second);

// The 62 reference tokens in table order, built once.
const std::vector<TailwindEntry>& tailwindReferencePalette();
// The closest token; on equal distances the earlier table row wins.
TailwindTokenMatch nearestTailwindToken(const DesignRGBColor& color);
// The same search over any table (an empty one gives slate-500 at infinite distance).
TailwindTokenMatch nearestTailwindToken(const DesignRGBColor& color, const std::vector<TailwindEntry>& table);

} // namespace ColorAndGeometryEngine
