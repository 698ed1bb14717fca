#include "DesignAssetItem.h"

#include "ZorvKit/Utilities/ZorvByteFormatter.h"
#include "ZorvKit/Utilities/ZorvEnumCases.h"
#include "ZorvKit/Vision/ZorvFeaturePrint.h"

#include <algorithm>

namespace DesignAssetFormatCases {

QString rawValue(DesignAssetFormat format)
{
    static const char* const names[] = {"png", "jpg", "webp", "svg", "pdf", "heic", "other"};
    return QString::fromLatin1(names[static_cast<int>(format)]);
}

std::optional<DesignAssetFormat> fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}

QString displayBadge(DesignAssetFormat format)
{
    return rawValue(format).toUpper();
}

const QSet<QString>& supportedExtensions()
{
    static const QSet<QString> extensions{"png", "jpg", "jpeg", "webp", "svg", "pdf",
                                          "heic", "heif", "gif", "tiff", "tif"};
    return extensions;
}

DesignAssetFormat fromFileExtension(const QString& extension)
{
    const QString e = extension.toLower();
    if (e == u"png") {
        return DesignAssetFormat::png;
    }
    if (e == u"jpg" || e == u"jpeg") {
        return DesignAssetFormat::jpg;
    }
    if (e == u"webp") {
        return DesignAssetFormat::webp;
    }
    if (e == u"svg") {
        return DesignAssetFormat::svg;
    }
    if (e == u"pdf") {
        return DesignAssetFormat::pdf;
    }
    if (e == u"heic" || e == u"heif") {
        return DesignAssetFormat::heic;
    }
    return DesignAssetFormat::other;
}

} // namespace DesignAssetFormatCases

QString DesignAssetItem::dimensionsText() const
{
    if (pixelWidth > 0 && pixelHeight > 0) {
        return QStringLiteral("%1 × %2").arg(pixelWidth).arg(pixelHeight);
    }
    return QStringLiteral("Vector");
}

QString DesignAssetItem::formattedSize() const
{
    return ZorvByteFormatter::format(fileSizeBytes);
}

bool DesignAssetItem::hasStalePrint() const
{
    return featurePrintData &&
           ZorvFeaturePrint::archivedVersion(*featurePrintData).value_or(0) < ZorvFeaturePrint::currentVersion;
}

QStringList DesignAssetItem::normalizeTags(const QStringList& tags)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& tag : tags) {
        const QString trimmed = tag.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed.toLower())) {
            continue;
        }
        seen.insert(trimmed.toLower());
        result.append(trimmed);
    }
    return result;
}

QString AssetLibraryError::errorDescription() const
{
    switch (kind) {
    case fileNotFound:
        return QStringLiteral("Asset file not found: ") + payload;
    case unsupportedFormat:
        return QStringLiteral("Unsupported visual asset format: .") + payload;
    case catalogUnreadable:
        return QStringLiteral("The asset catalog cannot be read: ") + payload;
    case catalogNotSaved:
        break;
    case notRegularFile:
        return payload;
    case fileUnreadable:
        return QStringLiteral("The asset file could not be read: ") + payload;
    case invalidFileName:
        return QStringLiteral("File name is not valid UTF-8 and cannot be opened: ") + payload;
    }
    return QStringLiteral("The asset catalog could not be saved: ") + payload;
}

double AssetSimilarityMatch::similarityPercent() const
{
    const double scale = usedVisionAI ? 1.8 : 0.6;
    return 100 * std::clamp(1 - static_cast<double>(distance) / scale, 0.0, 1.0);
}
