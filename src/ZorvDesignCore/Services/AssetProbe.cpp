/*
 * Finds a file's size, a preview and, for SVG, up to six colours written in its text. For SVG,
 * probe reads the bytes up to a limit and passes them to extractSVGMetadata; for other formats it
 * returns the size and preview the image decoder reports. declaredSVGSize scans the SVG text with
 * regular expressions and serves both extractSVGMetadata and renderSVGFitting, so the two start
 * from the same declared size. Only the compiled patterns outlive a call.
 */
#include "AssetProbe.h"

#include "Sha256Hasher.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvImageCore/ZorvImageDecoder.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace AssetProbe {
namespace {

int roundedNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return 0;
    }
    // Clamped before the cast, because converting a double outside int's range is undefined; 2e9
    // lies just below the int maximum of 2147483647.
    return static_cast<int>(std::clamp(std::round(value), -2e9, 2e9));
}

// Each side is treated alone, so proportions are not kept: 0 gives 256, 24 gives 64, and 4000 ×
// 100 gives 512 × 100.
int proposedSide(int side)
{
    return side < 1 ? 256 : std::clamp(side, 64, 512);
}

// The drawing's size as its root element declares it: the viewBox, else width and height.
QSize declaredSVGSize(const QString& text)
{
    static const QRegularExpression viewBox(
        QStringLiteral("viewBox\\s*=\\s*[\"']\\s*[\\d.\\-]+\\s+[\\d.\\-]+\\s+([\\d.]+)\\s+([\\d.]+)\\s*[\"']"));
    static const QRegularExpression width(QStringLiteral("\\bwidth\\s*=\\s*[\"']\\s*([\\d.]+)"));
    static const QRegularExpression height(QStringLiteral("\\bheight\\s*=\\s*[\"']\\s*([\\d.]+)"));
    // A default QSize holds -1 on both sides; the fallbacks below test for 0.
    QSize size(0, 0);
    if (const auto match = viewBox.match(text); match.hasMatch()) {
        size = QSize(roundedNumber(match.captured(1)), roundedNumber(match.captured(2)));
    }
    // Each side falls back on its own: a viewBox of "0 0 0.4 80" rounds to width 0, so only the
    // width attribute is looked up and the height stays 80.
    if (size.width() == 0) {
        if (const auto match = width.match(text); match.hasMatch()) {
            size.setWidth(roundedNumber(match.captured(1)));
        }
    }
    if (size.height() == 0) {
        if (const auto match = height.match(text); match.hasMatch()) {
            size.setHeight(roundedNumber(match.captured(1)));
        }
    }
    return size;
}

} // namespace

ExtractedVisualMetadata extractSVGMetadata(const QByteArray& svg)
{
    ExtractedVisualMetadata metadata;
    // Text that is not UTF-8 is not read leniently (replacement characters would make up sizes
    // and colours); such a file keeps only what its rendering shows.
    const QString text = ZorvBoundedFile::strictUtf8(svg).value_or(QString());
    // The word boundary refuses longer runs, so "#11223344" matches neither as six digits nor as
    // three.
    static const QRegularExpression hex(QStringLiteral("#[0-9A-Fa-f]{6}\\b|#[0-9A-Fa-f]{3}\\b"));

    const QSize declared = declaredSVGSize(text);
    metadata.pixelWidth = declared.width();
    metadata.pixelHeight = declared.height();
    metadata.preview =
        ZorvImageDecoder::renderSVG(svg, QSize(proposedSide(metadata.pixelWidth), proposedSide(metadata.pixelHeight)));

    auto matches = hex.globalMatch(text);
    while (matches.hasNext() && metadata.textHexColors.size() < 6) {
        if (const auto color = DesignRGBColor::fromHex(matches.next().captured())) {
            const QString hexString = color->hexString();
            // Compared after conversion, so spellings that hexString writes alike take one of the
            // six places.
            if (!metadata.textHexColors.contains(hexString)) {
                metadata.textHexColors.append(hexString);
            }
        }
    }
    return metadata;
}

std::optional<QImage> renderSVGFitting(const QByteArray& svg, QSize fit)
{
    if (fit.isEmpty()) {
        return std::nullopt;
    }
    const QString text = ZorvBoundedFile::strictUtf8(svg).value_or(QString());
    QSize declared = declaredSVGSize(text);
    // With either side unknown the drawing counts as square: a fit of 400 × 300 then renders 300 ×
    // 300.
    if (declared.width() < 1 || declared.height() < 1) {
        declared = QSize(1, 1);
    }
    // Scaling can round a thin side to 0: 1000 × 1 fitted into 100 × 100 gives 100 × 0, which
    // expandedTo raises to 100 × 1.
    return ZorvImageDecoder::renderSVG(svg, declared.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
}

ExtractedVisualMetadata probe(const QString& path, DesignAssetFormat format)
{
    if (format == DesignAssetFormat::svg) {
        // Counted while reading: the size a device or a growing file reports is no limit.
        const auto svg = ZorvBoundedFile::read(path, maxSVGBytes);
        // A failed read goes on as empty bytes, so the caller sees size 0 × 0 and no colours, not
        // an error.
        return extractSVGMetadata(svg ? *svg : QByteArray());
    }
    const ZorvImageProbe probe =
        format == DesignAssetFormat::pdf ? ZorvImageDecoder::probePDF(path) : ZorvImageDecoder::probeRaster(path);
    return {probe.width, probe.height, probe.preview, {}};
}

std::optional<QString> contentHash(const QString& path)
{
    return Sha256Hasher::ofFile(path);
}

} // namespace AssetProbe
