#pragma once

// The dominant colours of a bitmap: frequent, distinct colours, most frequent first.

#include "DesignRGBColor.h"

#include <vector>

class QImage;

namespace ColorAndGeometryEngine {

// At most `maxColors` (clamped into 1…12) colours; empty for an image with no pixel of alpha >= 24.
std::vector<DesignRGBColor> extractDominantPalette(const QImage& image, int maxColors);

} // namespace ColorAndGeometryEngine
