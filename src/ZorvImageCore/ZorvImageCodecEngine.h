#pragma once

// The codec palette used by asset import: the most frequent 4-bit-per-channel colour buckets of a
// 48 x 48 copy of the image.

#include <QImage>
#include <QStringList>

namespace ZorvImageCodecEngine {

// At most max(maxColors, 1) colours as "#RRGGBB", most frequent first; empty for a null image.
QStringList extractDominantHexPalette(const QImage& image, int maxColors);

} // namespace ZorvImageCodecEngine
