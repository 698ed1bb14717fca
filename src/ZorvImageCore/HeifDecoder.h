#pragma once

// HEIC/HEIF through libheif: the primary image's size, and a preview.

#include "ZorvImageDecoder.h"

namespace HeifDecoder {

ZorvImageProbe probe(const QString& path, int previewMaxPixels, qint64 maxDecodedPixels);

} // namespace HeifDecoder
