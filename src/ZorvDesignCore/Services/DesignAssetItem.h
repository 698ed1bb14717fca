#pragma once

// One entry of the asset library, its format, the import errors and a similarity match.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <optional>

enum class DesignAssetFormat
{
    png,
    jpg,
    webp,
    svg,
    pdf,
    heic,
    other
};

namespace DesignAssetFormatCases {
inline constexpr std::array<DesignAssetFormat, 7> allCases{
    DesignAssetFormat::png, DesignAssetFormat::jpg,  DesignAssetFormat::webp, DesignAssetFormat::svg,
    DesignAssetFormat::pdf, DesignAssetFormat::heic, DesignAssetFormat::other};

// One kind of file a format is read from, as file dialogs and desktop entries name it.
struct FileType
{
    QString name;         // "JPEG"
    QStringList suffixes; // lower case, the usual one first
    QStringList mimeTypes;
    bool screenshot; // a mockup can frame it
};

// What the lists of formats are made from: the picker, the file dialogs, the command line.
struct FormatInfo
{
    QString rawValue; // "webp", in the catalog and on the command line
    bool offered;     // an entry of the library's format picker
    QList<FileType> fileTypes;
};

const FormatInfo& info(DesignAssetFormat format);
QString rawValue(DesignAssetFormat format);
std::optional<DesignAssetFormat> fromRawValue(const QString& raw);
QString displayBadge(DesignAssetFormat format);
// The 11 extensions that can be imported.
const QSet<QString>& supportedExtensions();
// GIF and TIFF (and anything else) are "other".
DesignAssetFormat fromFileExtension(const QString& extension);
// The format picker's entries, in order.
QList<DesignAssetFormat> offeredFormats();
// Name filters for a file dialog: every importable file type, and those a mockup can frame.
QString importFileFilter();
QString screenshotFileFilter();
} // namespace DesignAssetFormatCases

struct DesignAssetItem
{
    QUuid id;
    QString name;
    QString filePath;
    DesignAssetFormat format = DesignAssetFormat::other;
    qint64 fileSizeBytes = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    QStringList dominantHexColors;
    QStringList tags;
    std::optional<QByteArray> featurePrintData;
    QDateTime importedAt; // UTC, whole seconds on disk
    // SHA-256 of the file's bytes at import, lower-case hex; items imported by older versions lack it.
    std::optional<QString> contentHash;

    QString dimensionsText() const; // "640 × 480" or "Vector"
    QString formattedSize() const;
    bool hasVisionFeaturePrint() const { return featurePrintData.has_value(); }
    // A print made by an older version of the feature print: kept, never compared, made again.
    bool hasStalePrint() const;
    // Trimmed, empty ones dropped, and only the first of tags equal but for case.
    static QStringList normalizeTags(const QStringList& tags);

    bool operator==(const DesignAssetItem&) const = default;
};

struct AssetLibraryError
{
    // The catalog kinds carry the catalog's path (and, when unreadable, the reason) as payload.
    // notRegularFile carries the whole message; invalidFileName the name's bytes, escaped.
    enum Kind
    {
        fileNotFound,
        unsupportedFormat,
        catalogUnreadable,
        catalogNotSaved,
        notRegularFile,
        fileUnreadable,
        invalidFileName
    };
    Kind kind;
    QString payload;

    QString errorDescription() const;
    bool operator==(const AssetLibraryError&) const = default;
};

// What an edit of the library did, once it succeeded.
struct AssetLibraryEdit
{
    bool changed = false; // false when there was nothing to change
};

struct AssetSimilarityMatch
{
    DesignAssetItem asset;
    float distance = 0;
    bool usedVisionAI = false;

    const QUuid& id() const { return asset.id; }
    // 100 x clamp(1 - distance / scale, 0, 1); scale 1.8 for prints, 0.6 for palettes.
    double similarityPercent() const;

    bool operator==(const AssetSimilarityMatch&) const = default;
};

// Two assets that may be the same picture: the same file content, or prints this close.
struct AssetDuplicateMatch
{
    DesignAssetItem first; // the one earlier in the list
    DesignAssetItem second;
    float distance = 0; // whole-picture print distance; 0 for an exact copy
    bool exact = false;

    bool operator==(const AssetDuplicateMatch&) const = default;
};
