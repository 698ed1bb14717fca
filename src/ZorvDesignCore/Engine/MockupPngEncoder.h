#pragma once

// Lossless PNG encoding of a finished mockup, in memory. Export waits on this more than on the
// drawing, so it uses libspng with a fast deflate level and the Up filter (measured against libpng
// through QImageWriter); opaque images are written as RGB.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace MockupPngEncoder {

// 8-bit RGB (opaque images) or RGBA PNG of the image with an sRGB chunk; nothing when encoding fails.
std::optional<QByteArray> encode(const QImage& image);

// The same image through QImageWriter (libpng, zlib level 6): the slower reference.
std::optional<QByteArray> encodeWithQImageWriter(const QImage& image);

} // namespace MockupPngEncoder
