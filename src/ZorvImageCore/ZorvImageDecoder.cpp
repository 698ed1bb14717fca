#include "ZorvImageDecoder.h"

#include "ZorvDecodeSandbox.h"
#include "ZorvImageCodecModule.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace ZorvImageDecoder {
namespace {

// Scales the longer side down to the preview limit and never enlarges. 4000 x 3000 gives a scale
// of 0.128 and so 512 x 384; 10000 x 5 would round to a height of 0, which is raised to 1.
QSize previewSize(QSize full)
{
    const int longest = std::max(full.width(), full.height());
    if (longest <= previewMaxPixels) {
        return full;
    }
    const double scale = static_cast<double>(previewMaxPixels) / longest;
    return {std::max(1, static_cast<int>(std::lround(full.width() * scale))),
            std::max(1, static_cast<int>(std::lround(full.height() * scale)))};
}

bool tooLarge(QSize size)
{
    // Widened before multiplying, as 50000 * 50000 overflows an int. Exactly 10000 x 10000 still
    // passes.
    return static_cast<qint64>(size.width()) * size.height() > maxDecodedPixels;
}

// Pixels as sRGB: palettes, prints and mockups speak sRGB, and a Display P3 photo drawn with its
// raw values comes out duller and shifted.
QImage toSRGB(QImage image)
{
    // An image that carries no valid colour space is left as it is, which amounts to treating it
    // as sRGB.
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb)) {
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    }
    return image;
}

void warnNotStarted(const QString& what)
{
    qWarning("ZorvDesign: the decoding helper could not start for %s; it is imported without a preview",
             qPrintable(what));
}

void warnOverBudget(const QString& what)
{
    // The limits are read when the warning is written; the default 536,870,912 bytes prints as 512
    // MB.
    const ZorvDecodeSandbox::Budget budget = ZorvDecodeSandbox::budget();
    qWarning("ZorvDesign: decoding %s took more than %d ms or %lld MB; it is imported without a preview",
             qPrintable(what), budget.milliseconds, static_cast<long long>(budget.memoryBytes / (1024 * 1024)));
}

} // namespace

std::optional<QImage> decodeImage(const QString& path, int vectorLongSide)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.size().isValid() && tooLarge(reader.size())) {
        return std::nullopt;
    }
    const QByteArray format = reader.format();
    if (vectorLongSide > 0 && (format == "svg" || format == "svgz") && reader.size().isValid() &&
        !reader.size().isEmpty()) {
        QSize drawn = reader.size().scaled(vectorLongSide, vectorLongSide, Qt::KeepAspectRatio);
        if (!tooLarge(drawn)) {
            reader.setScaledSize(drawn.expandedTo(QSize(1, 1)));
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return toSRGB(std::move(image));
}

ZorvImageProbe probeRaster(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Only the formats the module decodes load it: a JPEG or PNG never maps its libraries.
    if (suffix == u"heic" || suffix == u"heif") {
        const ZorvImageCodecTable* codecs = ZorvImageCodecModule::codecs();
        return codecs ? codecs->probeHeif(path, previewMaxPixels, maxDecodedPixels) : ZorvImageProbe{};
    }
    if (suffix == u"webp") {
        // Qt's WebP plugin always decodes at full size; libwebp scales while decoding.
        const ZorvImageCodecTable* codecs = ZorvImageCodecModule::codecs();
        if (auto probe = codecs ? codecs->probeWebP(path, previewMaxPixels, maxDecodedPixels) : std::nullopt) {
            return *probe;
        }
    }
    ZorvImageProbe probe;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize header = reader.size();
    if (header.isValid()) {
        // The stored size, as the file's header gives it (before any EXIF orientation).
        probe.width = header.width();
        probe.height = header.height();
    }
    if (!header.isValid() || tooLarge(header)) {
        return probe;
    }
    // JPEG decodes at a reduced DCT size when asked for a scaled image.
    reader.setScaledSize(previewSize(header));
    QImage image = reader.read();
    if (image.isNull()) {
        return probe;
    }
    // Orientation may swap the sides of the scaled result; keep it under the limit either way.
    if (std::max(image.width(), image.height()) > previewMaxPixels) {
        image = image.scaled(previewSize(image.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    probe.preview = toSRGB(std::move(image));
    return probe;
}

// Only the unavailable outcome reaches the in-process decoder at the end. A helper that failed or
// ran over its budget must not lead there, or the same file would be decoded again without limits.
ZorvImageProbe probePDF(const QString& path)
{
    const ZorvDecodeSandbox::Result sandboxed = ZorvDecodeSandbox::probePDF(path);
    switch (sandboxed.outcome) {
    case ZorvDecodeSandbox::Outcome::decoded:
        return sandboxed.probe;
    case ZorvDecodeSandbox::Outcome::overBudget:
        warnOverBudget(path);
        return {};
    case ZorvDecodeSandbox::Outcome::failed:
        return {};
    case ZorvDecodeSandbox::Outcome::notStarted:
        warnNotStarted(path);
        return {};
    case ZorvDecodeSandbox::Outcome::unavailable:
        break;
    }
    const ZorvImageCodecTable* codecs = ZorvImageCodecModule::codecs();
    return codecs ? codecs->probePDF(path) : ZorvImageProbe{};
}

// The element limit counts '<' characters, so closing tags and comments count too: "<g></g>"
// counts as two. It is a cheap estimate that needs no parsing. As with PDF, only an unavailable
// sandbox lets a large document continue to the in-process renderer.
std::optional<QImage> renderSVG(const QByteArray& svg, QSize size)
{
    // Ordinary drawings render here; only a large document pays for the sandbox.
    if (svg.size() > sandboxedSVGBytes || svg.count('<') > sandboxedSVGElements) {
        const ZorvDecodeSandbox::Result sandboxed = ZorvDecodeSandbox::renderSVG(svg, size);
        switch (sandboxed.outcome) {
        case ZorvDecodeSandbox::Outcome::decoded:
            return sandboxed.probe.preview;
        case ZorvDecodeSandbox::Outcome::overBudget:
            warnOverBudget(QStringLiteral("an SVG document of %1 bytes").arg(svg.size()));
            return std::nullopt;
        case ZorvDecodeSandbox::Outcome::failed:
            return std::nullopt;
        case ZorvDecodeSandbox::Outcome::notStarted:
            warnNotStarted(QStringLiteral("an SVG document of %1 bytes").arg(svg.size()));
            return std::nullopt;
        case ZorvDecodeSandbox::Outcome::unavailable:
            break;
        }
    }
    const ZorvImageCodecTable* codecs = ZorvImageCodecModule::codecs();
    return codecs ? codecs->renderSVG(svg, size) : std::nullopt;
}

} // namespace ZorvImageDecoder
