// The files of tests/fixtures/asset-catalog, written by earlier builds from the items of
// AssetCatalogGoldenItems.h: the writers must produce exactly those bytes, and the readers must
// read them as they are, an index of another layout version being made again.

#include "AssetCatalogGoldenItems.h"
#include "AssetFixtures.h"
#include "ZorvDesignCore/Services/AssetCatalogIndex.h"
#include "ZorvDesignCore/Services/AssetCatalogJournal.h"
#include "ZorvDesignCore/Services/AssetCatalogReader.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvDesignCore/Services/DesignAssetItemJson.h"
#include "ZorvKit/Utilities/ZorvFileLock.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Reads the named fixture whole. The check is EXPECT and not ASSERT because ASSERT returns without
// a value, which a function returning bytes can't do; a missing file is therefore reported, and
// the caller goes on with an empty array.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(ZORV_SOURCE_DIR "/tests/fixtures/asset-catalog/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Replaces whatever is at the path. A failed ASSERT here leaves this function but not the test
// that called it. The file is closed on return, so a stamp taken afterwards sees the finished
// bytes.
void save(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The fixture's index, naming `stamp` as its catalog's version (device, inode, size and time lie
// at bytes 16 to 48 of the header) the way its build would have for that file.
QByteArray restamped(QByteArray index, const ZorvFileStamp& stamp)
{
    // The order must be that of the header. Four 64-bit values make 32 bytes, copied in the
    // machine's own byte order.
    const std::uint64_t fields[] = {stamp.device, stamp.inode, std::uint64_t(stamp.size),
                                    std::uint64_t(stamp.modifiedNanoseconds)};
    // The array was passed by value and data() detaches it, so the caller's bytes stay as they
    // were.
    std::memcpy(index.data() + 16, fields, sizeof fields);
    return index;
}

// Entries follow the header back to back, so a field of entry i lies at headerBytes + i *
// entryBytes + its offset. These numbers restate the layout of the fixture and must change along
// with it.
constexpr qsizetype headerBytes = 104;
constexpr qsizetype entryBytes = 192;
constexpr qsizetype formatByte = 36; // within an entry

} // namespace

TEST(AssetCatalogGolden, WritersProduceTheBytesEarlierBuildsWrote)
{
    const std::vector<DesignAssetItem> items = AssetCatalogGolden::items();
    const QByteArray catalog = fixture("asset-library.json");
    std::vector<AssetCatalogItemRange> ranges;
    QByteArray written;
    // Collects the pieces in the order they are handed over. The ranges filled in here are needed
    // again below, when the index is written.
    ASSERT_TRUE(AssetCatalogWriter::encode(
        items,
        [&](QByteArrayView piece) {
            written.append(piece);
            return true;
        },
        &ranges));
    EXPECT_EQ(written, catalog);

    QByteArray listing;
    AssetCatalogWriter::ListingWriter writer([&](QByteArrayView piece) {
        listing.append(piece);
        return true;
    });
    for (const DesignAssetItem& item : items) {
        ASSERT_TRUE(writer.add(item));
    }
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(listing, fixture("listing.json"));

    QByteArray lines;
    for (const AssetCatalogJournal::Record& record : AssetCatalogGolden::records()) {
        lines += AssetCatalogJournal::encodeLine(record);
    }
    EXPECT_EQ(lines, fixture("journal-lines.jsonl"));

    QTemporaryDir dir;
    const QString catalogPath = QDir(dir.path()).filePath(QStringLiteral("asset-library.json"));
    // The stamp is the fixed one and not that of a real file, since device, inode and time differ
    // from run to run and would change the bytes.
    ASSERT_TRUE(AssetCatalogIndex::write(catalogPath, AssetCatalogGolden::stamp(catalog.size()),
                                         AssetCatalogIdentity::of(catalog), items, ranges));
    EXPECT_EQ(AssetFixtures::bytesOf(AssetCatalogIndex::pathFor(catalogPath)), fixture("asset-library.index"));
}

TEST(AssetCatalogGolden, FilesEarlierBuildsWroteReadAsTheyWere)
{
    const std::vector<DesignAssetItem> items = AssetCatalogGolden::items();
    const std::vector<AssetCatalogJournal::Record> records = AssetCatalogGolden::records();
    const QByteArray catalog = fixture("asset-library.json");
    const AssetCatalogReader::Decoded decoded = AssetCatalogReader::decode(catalog);
    EXPECT_FALSE(decoded.undecodable || decoded.truncated);
    EXPECT_EQ(decoded.skippedItems, 0);
    EXPECT_EQ(decoded.items, items);
    // The same objects through Qt's reader, as a journal's records hold them.
    const QJsonArray array = QJsonDocument::fromJson(catalog).array();
    // An ASSERT, since the loop uses the same position in both lists.
    ASSERT_EQ(array.size(), qsizetype(items.size()));
    for (qsizetype i = 0; i < array.size(); ++i) {
        EXPECT_EQ(DesignAssetItemJson::fromJson(array.at(i).toObject()), items[std::size_t(i)]) << i;
        // Compares parsed objects, so key order and the way a text is escaped don't matter here;
        // the exact bytes are the writers' test.
        EXPECT_EQ(DesignAssetItemJson::toJson(items[std::size_t(i)]), array.at(i).toObject()) << i;
    }

    const QByteArray lines = fixture("journal-lines.jsonl");
    const QList<QByteArray> split = lines.split('\n');
    // Thirteen records, each ending in a newline, split into fourteen pieces: seven stores, two
    // tag changes, a remove, a restore and two reprints, then the empty rest.
    ASSERT_EQ(split.size(), qsizetype(records.size()) + 1); // and the empty text after the last line
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(AssetCatalogJournal::decodeLine(split[qsizetype(i)]), records[i]) << i;
    }

    QTemporaryDir dir;
    const QString journalPath = QDir(dir.path()).filePath(QStringLiteral("asset-library.journal"));
    save(journalPath, fixture("asset-library.journal"));
    const AssetCatalogJournal::Contents journal = AssetCatalogJournal::read(journalPath);
    EXPECT_FALSE(journal.refused);
    EXPECT_EQ(journal.damagedLines, 0);
    EXPECT_EQ(journal.base, AssetCatalogGolden::stamp(catalog.size()));
    EXPECT_EQ(journal.identity, AssetCatalogIdentity::of(catalog));
    EXPECT_EQ(journal.records, records);
}

TEST(AssetCatalogGolden, AnIndexEarlierBuildsWroteServesItsCatalogAsItIs)
{
    const std::vector<DesignAssetItem> items = AssetCatalogGolden::items();
    QTemporaryDir dir;
    const QString catalogPath = QDir(dir.path()).filePath(QStringLiteral("asset-library.json"));
    const QString indexPath = AssetCatalogIndex::pathFor(catalogPath);
    save(catalogPath, fixture("asset-library.json"));
    // Taken after the save, because writing the catalog sets the size and time the stamp holds.
    // Saving it again would make this stamp stale.
    const auto stamp = ZorvFileStamp::of(catalogPath);
    ASSERT_TRUE(stamp);
    const QByteArray index = restamped(fixture("asset-library.index"), *stamp);
    save(indexPath, index);

    const auto opened = AssetCatalogIndex::open(catalogPath);
    ASSERT_TRUE(opened);
    EXPECT_EQ(AssetFixtures::bytesOf(indexPath), index) << "read, not made again";
    ASSERT_EQ(opened->size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(AssetCatalogIndex::format(opened->entry(i)), items[i].format) << i;
        EXPECT_EQ(opened->item(i), items[i]) << i;
        // An unset print and an empty one look the same here: items 1 and 4 both expect no bytes.
        EXPECT_EQ(opened->print(i).toByteArray(), items[i].featurePrintData.value_or(QByteArray())) << i;
    }
}

TEST(AssetCatalogGolden, AnIndexOfAnotherLayoutOrAnUnknownFormatIsMadeAgain)
{
    // One damaged index: the text that names it in a failure, the offset of the byte from the
    // start of the file, and the value put there.
    struct Case
    {
        const char* what;
        qsizetype at;
        char byte;
    };
    // The fourth case changes the format of the third item, at 104 + 2 * 192 + 36 = 524; the last
    // changes that of the first, at 104 + 36 = 140.
    const Case cases[] = {
        {"a newer layout's", 7, '3'},
        {"an older layout's", 7, '1'},
        {"no version at all", 7, '\xff'},
        {"a format byte no build wrote", headerBytes + 2 * entryBytes + formatByte, '\x07'},
        {"a format byte out of every range", headerBytes + formatByte, '\xff'},
    };
    const std::vector<DesignAssetItem> items = AssetCatalogGolden::items();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so no index made for the case before is found.
        QTemporaryDir dir;
        const QString catalogPath = QDir(dir.path()).filePath(QStringLiteral("asset-library.json"));
        const QString indexPath = AssetCatalogIndex::pathFor(catalogPath);
        save(catalogPath, fixture("asset-library.json"));
        const auto stamp = ZorvFileStamp::of(catalogPath);
        ASSERT_TRUE(stamp);
        // The stamp is made right first, so the changed byte is the one thing wrong with the
        // index.
        const QByteArray current = restamped(fixture("asset-library.index"), *stamp);
        QByteArray other = current;
        // Writing through the index operator detaches the copy, so the expected bytes in current
        // keep their value.
        other[c.at] = c.byte;
        save(indexPath, other);

        const auto opened = AssetCatalogIndex::open(catalogPath);
        ASSERT_TRUE(opened);
        // The same catalog and stamp must give the fixture's bytes again, so this also relies on
        // the writer being exact, as the first test checks.
        EXPECT_EQ(AssetFixtures::bytesOf(indexPath), current) << "made again, in the current layout";
        ASSERT_EQ(opened->size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(AssetCatalogIndex::format(opened->entry(i)), items[i].format) << i;
        }
    }
}
