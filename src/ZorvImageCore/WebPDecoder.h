#pragma once

// WebP through libwebp, scaled while decoding; nothing when the file is not WebP.

#include "ZorvImageDecoder.h"

namespace WebPDecoder {

std::optional<ZorvImageProbe> probe(const QString& path, int previewMaxPixels, qint64 maxDecodedPixels);

} // namespace WebPDecoder
