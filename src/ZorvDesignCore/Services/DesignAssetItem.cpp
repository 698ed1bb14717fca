/*
 * Turns library items into JSON and back, and supplies the wording shown for formats, sizes,
 * errors and similarity. The format names written by toJson are the ones fromJson looks up again,
 * so both directions depend on one table. Reading is strict: a required field that is missing or
 * malformed, or an optional one of the wrong type, rejects the whole item, and the caller gets
 * nothing instead of a half-filled one.
 */
#include "DesignAssetItem.h"
#include "ZorvKit/Utilities/ZorvEnumCases.h"

#include "ZorvKit/Utilities/ZorvByteFormatter.h"
#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <QJsonArray>

#include <algorithm>

namespace DesignAssetFormatCases {

QString rawValue(DesignAssetFormat format)
{
    // Indexed by the enumerator's value, so the names must stand in the order of the enum, and a
    // new format needs its entry here. These spellings are stored in saved items; changing one
    // makes items already saved under it fail to load.
    static const char* const names[] = {"png", "jpg", "webp", "svg", "pdf", "heic", "other"};
    return QString::fromLatin1(names[static_cast<int>(format)]);
}

std::optional<DesignAssetFormat> fromRawValue(const QString& raw)
{
    // Looks the text up through rawValue, so the spellings are kept in one place only.
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}

QString displayBadge(DesignAssetFormat format)
{
    return rawValue(format).toUpper();
}

const QSet<QString>& supportedExtensions()
{
    // Wider than the set of named formats: gif, tiff and tif are accepted here, yet
    // fromFileExtension maps them to other.
    static const QSet<QString> extensions{"png", "jpg", "jpeg", "webp", "svg", "pdf",
                                          "heic", "heif", "gif", "tiff", "tif"};
    return extensions;
}

DesignAssetFormat fromFileExtension(const QString& extension)
{
    // Case is folded first, so PNG and png agree. The extension is expected without its dot;
    // ".png" would end up as other.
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
    // Both sides must be known: 0 × 100 reads as "Vector" too, whatever the item's format.
    if (pixelWidth > 0 && pixelHeight > 0) {
        return QStringLiteral("%1 × %2").arg(pixelWidth).arg(pixelHeight);
    }
    return QStringLiteral("Vector");
}

QString DesignAssetItem::formattedSize() const
{
    return ZorvByteFormatter::format(fileSizeBytes);
}

QJsonObject DesignAssetItem::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), ZorvStrictJson::uuidText(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("filePath"), filePath},
        {QStringLiteral("format"), DesignAssetFormatCases::rawValue(format)},
        {QStringLiteral("fileSizeBytes"), fileSizeBytes},
        {QStringLiteral("pixelWidth"), pixelWidth},
        {QStringLiteral("pixelHeight"), pixelHeight},
        {QStringLiteral("dominantHexColors"), QJsonArray::fromStringList(dominantHexColors)},
        {QStringLiteral("tags"), QJsonArray::fromStringList(tags)},
        {QStringLiteral("importedAt"), ZorvStrictJson::isoDateText(importedAt)},
    };
    // The print is raw bytes, which a JSON string cannot carry, hence base64. An absent print or
    // hash leaves its key out, and fromJson reads that back as absent.
    if (featurePrintData) {
        object.insert(QStringLiteral("featurePrintData"), QString::fromLatin1(featurePrintData->toBase64()));
    }
    if (contentHash) {
        object.insert(QStringLiteral("contentHash"), *contentHash);
    }
    return object;
}

std::optional<DesignAssetItem> DesignAssetItem::fromJson(const QJsonObject& object)
{
    ZorvStrictJson::Reader reader(object);
    DesignAssetItem item;
    item.id = reader.uuid(QStringLiteral("id"));
    item.name = reader.string(QStringLiteral("name"));
    item.filePath = reader.string(QStringLiteral("filePath"));
    const auto format = DesignAssetFormatCases::fromRawValue(reader.string(QStringLiteral("format")));
    item.fileSizeBytes = reader.integer(QStringLiteral("fileSizeBytes"));
    // Kept in 64 bits until the range check below, because narrowing first would turn an oversized
    // number into a plausible but wrong size.
    const std::int64_t width = reader.integer(QStringLiteral("pixelWidth"));
    const std::int64_t height = reader.integer(QStringLiteral("pixelHeight"));
    item.dominantHexColors = reader.stringArray(QStringLiteral("dominantHexColors"));
    item.tags = reader.stringArray(QStringLiteral("tags"));
    item.importedAt = reader.date(QStringLiteral("importedAt"));
    // The reader is asked once, after all required fields have been read, so one bad field
    // anywhere is enough to refuse the item.
    if (!reader.ok() || !format || width < INT32_MIN || width > INT32_MAX || height < INT32_MIN || height > INT32_MAX) {
        return std::nullopt;
    }
    item.format = *format;
    item.pixelWidth = static_cast<int>(width);
    item.pixelHeight = static_cast<int>(height);
    const QJsonValue print = object.value(QStringLiteral("featurePrintData"));
    // A missing key and an explicit null both mean no print, so items saved without one still
    // load.
    if (!print.isUndefined() && !print.isNull()) {
        if (!print.isString()) {
            return std::nullopt;
        }
        // Aborting on bad characters matters: the lenient default skips them and would yield a
        // different print that looks valid.
        auto decoded = QByteArray::fromBase64Encoding(print.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            return std::nullopt;
        }
        item.featurePrintData = *decoded;
    }
    const QJsonValue hash = object.value(QStringLiteral("contentHash"));
    if (!hash.isUndefined() && !hash.isNull()) {
        if (!hash.isString()) {
            return std::nullopt;
        }
        item.contentHash = hash.toString();
    }
    return item;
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
    // The payload is already the full message here, so no prefix is added.
    case notRegularFile:
        return payload;
    case fileUnreadable:
        return QStringLiteral("The asset file could not be read: ") + payload;
    case invalidFileName:
        return QStringLiteral("File name is not valid UTF-8 and cannot be opened: ") + payload;
    }
    // Reached by catalogNotSaved, which breaks out of the switch. With no default label, the
    // compiler can warn when a new kind is left out.
    return QStringLiteral("The asset catalog could not be saved: ") + payload;
}

double AssetSimilarityMatch::similarityPercent() const
{
    // The scale is the distance at which similarity reaches zero, and it depends on which kind of
    // comparison produced the distance. A distance of 0.45 gives 75 percent on the 1.8 scale but
    // 25 on the 0.6 one; anything beyond the scale is held at 0.
    const double scale = usedVisionAI ? 1.8 : 0.6;
    return 100 * std::clamp(1 - static_cast<double>(distance) / scale, 0.0, 1.0);
}
