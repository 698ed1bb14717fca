#pragma once

// PDF page 1 through poppler; SVG through librsvg and cairo, without external resources.

#include "ZorvImageDecoder.h"

#include <QByteArray>
#include <QSize>

namespace PdfAndSvgDecoder {
ZorvImageProbe probePDF(const QString& path);
std::optional<QImage> renderSVG(const QByteArray& svg, QSize size);
} // namespace PdfAndSvgDecoder
