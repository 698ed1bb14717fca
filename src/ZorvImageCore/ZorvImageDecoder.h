#pragma once

// Decodes image files into bitmaps. Raster formats go through QImageReader with the file's
// orientation applied.

#include <QImage>
#include <QString>

#include <optional>

namespace ZorvImageDecoder {

// The full-size image, or nothing when the file cannot be read as an image.
std::optional<QImage> decodeImage(const QString& path);

} // namespace ZorvImageDecoder
