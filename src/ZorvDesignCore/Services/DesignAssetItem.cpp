/*
 * Keeps one table of the asset formats and answers questions about them from it, and gives items,
 * errors and matches their derived texts and values. The lookups by name and extension, the
 * importable suffixes, the picker entries and the dialog filters all walk allCases and read each
 * format's row through info, so a new suffix belongs in the table alone. A format's enum value is
 * its row number, so the enum, allCases and the table must keep the same order. The table and the
 * suffix set are built on first use and stay unchanged afterwards.
 */
#include "DesignAssetItem.h"

#include "ZorvKit/Utilities/ZorvByteFormatter.h"
#include "ZorvKit/Utilities/ZorvEnumCases.h"
#include "ZorvKit/Vision/ZorvFeaturePrint.h"

#include <algorithm>

namespace DesignAssetFormatCases {

namespace {

// Makes one combined filter, in the form "PNG, JPEG (*.png *.jpg *.jpeg)". The offered flag plays
// no part here, so TIFF is listed even with screenshotsOnly, while SVG, PDF and GIF are then left
// out.
QString fileFilter(bool screenshotsOnly)
{
    QStringList names;
    QStringList patterns;
    for (const DesignAssetFormat format : allCases) {
        for (const FileType& type : info(format).fileTypes) {
            if (screenshotsOnly && !type.screenshot) {
                continue;
            }
            names.append(type.name);
            for (const QString& suffix : type.suffixes) {
                patterns.append(QStringLiteral("*.") + suffix);
            }
        }
    }
    return names.join(QStringLiteral(", ")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

const FormatInfo& info(DesignAssetFormat format)
{
    // In the order of allCases; the file types in the order file dialogs list them.
    static const std::array<FormatInfo, allCases.size()> table{{
        {QStringLiteral("png"),
         true,
         {{QStringLiteral("PNG"), {QStringLiteral("png")}, {QStringLiteral("image/png")}, true}}},
        {QStringLiteral("jpg"),
         true,
         {{QStringLiteral("JPEG"),
           {QStringLiteral("jpg"), QStringLiteral("jpeg")},
           {QStringLiteral("image/jpeg")},
           true}}},
        {QStringLiteral("webp"),
         true,
         {{QStringLiteral("WebP"), {QStringLiteral("webp")}, {QStringLiteral("image/webp")}, true}}},
        {QStringLiteral("svg"),
         true,
         {{QStringLiteral("SVG"), {QStringLiteral("svg")}, {QStringLiteral("image/svg+xml")}, false}}},
        {QStringLiteral("pdf"),
         true,
         {{QStringLiteral("PDF"), {QStringLiteral("pdf")}, {QStringLiteral("application/pdf")}, false}}},
        {QStringLiteral("heic"),
         true,
         {{QStringLiteral("HEIC"),
           {QStringLiteral("heic"), QStringLiteral("heif")},
           {QStringLiteral("image/heic"), QStringLiteral("image/heif")},
           true}}},
        // Imported and shown, but not a format of its own: not offered as a filter.
        {QStringLiteral("other"),
         false,
         {{QStringLiteral("GIF"), {QStringLiteral("gif")}, {QStringLiteral("image/gif")}, false},
          {QStringLiteral("TIFF"),
           {QStringLiteral("tiff"), QStringLiteral("tif")},
           {QStringLiteral("image/tiff")},
           true}}},
    }};
    // png is row 0 and other is row 6. The array takes its size from allCases, but a forgotten row
    // would still compile and leave an empty entry at the end, so the rows have to be kept
    // complete by hand.
    return table[static_cast<std::size_t>(format)];
}

QString rawValue(DesignAssetFormat format)
{
    return info(format).rawValue;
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
    // The lambda runs once, on the first call, and the language makes that initialisation
    // thread-safe. The entries are lower case and have no dot, so a caller must bring an extension
    // into that form before looking it up.
    static const QSet<QString> extensions = [] {
        QSet<QString> all;
        for (const DesignAssetFormat format : allCases) {
            for (const FileType& type : info(format).fileTypes) {
                all.unite(QSet<QString>(type.suffixes.cbegin(), type.suffixes.cend()));
            }
        }
        return all;
    }();
    return extensions;
}

DesignAssetFormat fromFileExtension(const QString& extension)
{
    // The table's suffixes are lower case, so "JPEG" is found as "jpeg" and gives jpg. The
    // extension must come without its dot: ".png" matches nothing and gives other.
    const QString e = extension.toLower();
    for (const DesignAssetFormat format : allCases) {
        for (const FileType& type : info(format).fileTypes) {
            if (type.suffixes.contains(e)) {
                return format;
            }
        }
    }
    // An unknown extension gives the same value as "gif" or "tif", which are found in the row of
    // other. The result therefore cannot tell whether a file can be imported; supportedExtensions
    // can.
    return DesignAssetFormat::other;
}

QList<DesignAssetFormat> offeredFormats()
{
    QList<DesignAssetFormat> formats;
    for (const DesignAssetFormat format : allCases) {
        if (info(format).offered) {
            formats.append(format);
        }
    }
    return formats;
}

QString importFileFilter()
{
    return fileFilter(false);
}

QString screenshotFileFilter()
{
    return fileFilter(true);
}

} // namespace DesignAssetFormatCases

QString DesignAssetItem::dimensionsText() const
{
    // One side of 0 is enough for "Vector", whatever the item's format is.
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
    // An item without a print is not stale, and the test also guards the dereference. A print
    // whose version cannot be read counts as version 0.
    return featurePrintData &&
           ZorvFeaturePrint::archivedVersion(*featurePrintData).value_or(0) < ZorvFeaturePrint::currentVersion;
}

QStringList DesignAssetItem::normalizeTags(const QStringList& tags)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& tag : tags) {
        const QString trimmed = tag.trimmed();
        // Only the comparison uses lower case; the result keeps the first spelling and the given
        // order. For example " Red", "red", "" and "blue" become "Red" and "blue".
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
    // Without a default label, compilers can warn when a new kind has no case here.
    switch (kind) {
    case fileNotFound:
        return QStringLiteral("Asset file not found: ") + payload;
    case unsupportedFormat:
        return QStringLiteral("Unsupported visual asset format: .") + payload;
    case catalogUnreadable:
        return QStringLiteral("The asset catalog cannot be read: ") + payload;
    case catalogNotSaved:
        // Leaves the switch for the last return, which also gives a kind outside the listed values
        // a message.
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
    // A distance of 0.45 gives 75 for prints (1 - 0.45 / 1.8) but 25 for palettes (1 - 0.45 /
    // 0.6), so percentages depend on which measure was used. Distances beyond the scale stay at 0.
    return 100 * std::clamp(1 - static_cast<double>(distance) / scale, 0.0, 1.0);
}
