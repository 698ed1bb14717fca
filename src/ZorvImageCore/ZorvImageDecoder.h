#pragma once

// Decodes image files into bitmaps behind one interface: raster files through QImageReader (WebP
// through libwebp's scaled decoder), HEIC/HEIF through libheif, PDF page 1 through poppler and SVG
// through librsvg. Files are untrusted: sizes are capped and SVGs never load external resources.

#include <QImage>
#include <QString>

#include <optional>

// What a probe learns about a file: its size (pixels, or points for PDF) and a small preview.
struct ZorvImageProbe
{
    int width = 0;
    int height = 0;
    std::optional<QImage> preview;
};

namespace ZorvImageDecoder {

inline constexpr int previewMaxPixels = 512;
// Larger images are refused a preview (their size is still reported from the header).
inline constexpr qint64 maxDecodedPixels = 100'000'000;
// SVG documents beyond either of these render in the decoding sandbox (ZorvDecodeSandbox).
inline constexpr qsizetype sandboxedSVGBytes = 1024 * 1024;
inline constexpr qsizetype sandboxedSVGElements = 20000;

// The full-size image with its orientation applied, or nothing. A vector image (SVG) is drawn
// with its long side at `vectorLongSide` pixels when one is given, so a small drawing placed large
// (a logo in a mockup) stays sharp instead of being scaled up from its nominal size.
std::optional<QImage> decodeImage(const QString& path, int vectorLongSide = 0);

// Header size and a preview at most 512 pixels on its long side, decoded scaled.
ZorvImageProbe probeRaster(const QString& path);
// Media box of page 1 in points (unrotated, as the file declares it); the page as it shows (crop
// box, rotation) rendered on opaque white at most 512 pixels. Decoded in the sandbox; past its
// budget, nothing.
ZorvImageProbe probePDF(const QString& path);
// A bitmap of the SVG at the proposed size, rendered without any external resource.
std::optional<QImage> renderSVG(const QByteArray& svg, QSize size);

} // namespace ZorvImageDecoder
