#pragma once

// The items and journal records behind the files in tests/fixtures/asset-catalog: every field
// set, the optional ones unset, each format once, and the awkward texts and numbers a catalog
// may hold. The files there were written from exactly these; changing one changes the bytes.

#include "ZorvDesignCore/Services/AssetCatalogJournal.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"
#include "ZorvKit/Utilities/ZorvFileLock.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUuid>

#include <limits>
#include <vector>

namespace AssetCatalogGolden {

inline QUuid uuid(int n)
{
    return QUuid::fromString(QStringLiteral("5f0c1b2a-3d4e-4f60-8a7b-9c0d1e2f3a%1").arg(n, 2, 16, QLatin1Char('0')));
}

inline QDateTime at(int secondsAfter)
{
    return QDateTime(QDate(2026, 12, 13), QTime(8, 38, 47), Qt::UTC).addSecs(secondsAfter);
}

// A print in the current archive layout ("ZFP", version 3, count, values), and one of an older
// version, which the library keeps and prints again.
inline QByteArray print(char seed, char version = 3)
{
    QByteArray bytes("ZFP", 3);
    bytes.append(version).append('\x05').append(3, '\0');
    for (int i = 0; i < 5; ++i) {
        bytes.append(static_cast<char>(seed + i * 17));
    }
    return bytes;
}

inline std::vector<DesignAssetItem> items()
{
    std::vector<DesignAssetItem> items;
    const DesignAssetFormat formats[] = {DesignAssetFormat::png,  DesignAssetFormat::jpg, DesignAssetFormat::webp,
                                         DesignAssetFormat::svg,  DesignAssetFormat::pdf, DesignAssetFormat::heic,
                                         DesignAssetFormat::other};
    int n = 0;
    for (const DesignAssetFormat format : formats) {
        DesignAssetItem item;
        item.id = uuid(n);
        item.name = QStringLiteral("shot-%1").arg(n);
        item.filePath =
            QStringLiteral("/home/designer/Pictures/shot-%1.%2").arg(n).arg(DesignAssetFormatCases::rawValue(format));
        item.format = format;
        item.fileSizeBytes = 48213 + n * 1000;
        item.pixelWidth = 640 + n;
        item.pixelHeight = 480 + n;
        item.dominantHexColors = {QStringLiteral("#FF6B9D"), QStringLiteral("#0EA5E9"),
                                  QStringLiteral("#%1").arg(n * 0x111111, 6, 16, QLatin1Char('0')).toUpper()};
        item.tags = {DesignAssetFormatCases::rawValue(format), QStringLiteral("Brand")};
        item.featurePrintData = print(static_cast<char>(n));
        item.importedAt = at(n * 61);
        item.contentHash = QStringLiteral("c4b3fed40deae59f4d296b8f12b0ece7c178c4cfabe9442a260126af5a6781%1")
                               .arg(n, 2, 10, QLatin1Char('0'));
        items.push_back(item);
        ++n;
    }
    // Imported before hashes and prints were kept: both optional fields unset.
    items[1].contentHash.reset();
    items[1].featurePrintData.reset();
    // Only the hash, only the print (and that one stale), an empty print.
    items[2].featurePrintData.reset();
    items[3].contentHash.reset();
    items[3].featurePrintData = print('\x40', 2);
    items[4].featurePrintData = QByteArray();
    // Every escape, text outside the basic plane, a lone surrogate (a file name need not be valid
    // UTF-16), empty lists, a vector's zero size, extreme numbers, a time given in another zone.
    DesignAssetItem& awkward = items[5];
    awkward.name = QStringLiteral("quote\" back\\ slash/ tab\t nl\n cr\r ff\f bs\b ");
    awkward.name.append(QChar(0)).append(QChar(0x1f)).append(QChar(0x7f)).append(QStringLiteral(" ünïcødé € 🎨 日本"));
    awkward.filePath = QStringLiteral("/tmp/") + QChar(0xd800) + QStringLiteral("lone.heic");
    awkward.tags = {QStringLiteral("ÇİĞ"), QString(QChar(0xdc00)) + QStringLiteral("low"), QString()};
    awkward.dominantHexColors.clear();
    awkward.fileSizeBytes = (qint64(1) << 53) - 1; // the largest a journal (JSON numbers as doubles) keeps exactly
    awkward.pixelWidth = std::numeric_limits<int>::min();
    awkward.pixelHeight = std::numeric_limits<int>::max();
    awkward.importedAt = QDateTime(QDate(2026, 6, 1), QTime(23, 59, 59), QTimeZone(3600 * 3));
    awkward.contentHash = QString();
    DesignAssetItem& bare = items[6];
    bare.name.clear();
    bare.tags.clear();
    bare.dominantHexColors.clear();
    bare.fileSizeBytes = 0;
    bare.pixelWidth = 0;
    bare.pixelHeight = 0;
    bare.importedAt = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    bare.contentHash.reset();
    bare.featurePrintData.reset();
    return items;
}

// One record of each kind, and each optional part both given and not.
inline std::vector<AssetCatalogJournal::Record> records()
{
    using Record = AssetCatalogJournal::Record;
    const std::vector<DesignAssetItem> all = items();
    std::vector<Record> records;
    for (const DesignAssetItem& item : all) {
        Record record;
        record.kind = Record::store;
        record.item = item;
        records.push_back(record);
    }
    Record tag;
    tag.kind = Record::addTag;
    tag.id = all[0].id;
    tag.tag = QStringLiteral("Hero «one»");
    records.push_back(tag);
    tag.kind = Record::removeTag;
    tag.tag = QStringLiteral("Brand");
    records.push_back(tag);
    Record remove;
    remove.kind = Record::remove;
    remove.id = all[2].id;
    records.push_back(remove);
    Record restore;
    restore.kind = Record::restore;
    restore.item = all[2];
    restore.position = 3;
    records.push_back(restore);
    Record reprint;
    reprint.kind = Record::reprint;
    reprint.id = all[3].id;
    reprint.print = print('\x22');
    reprint.contentHash = QStringLiteral("0f");
    records.push_back(reprint);
    reprint.id = all[1].id;
    reprint.contentHash.reset();
    records.push_back(reprint);
    return records;
}

// The catalog version (of `size` bytes) the fixture's index and journal name; a test that opens
// them gives them the stamp of its own copy.
inline ZorvFileStamp stamp(qint64 size)
{
    return ZorvFileStamp{2049, 1234567, size, 1797148727000000000};
}

} // namespace AssetCatalogGolden
