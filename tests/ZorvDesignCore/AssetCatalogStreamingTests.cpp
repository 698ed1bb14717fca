// A large library read the way the command line reads it: listed in pieces made on two threads,
// searched in two halves, its index made item by item and its prints read only when a search
// needs them. Each gives what reading it item by item gives, and a catalog or an index changed
// in place under the read is still caught.

#include "AssetCatalogGoldenItems.h"
#include "AssetFixtures.h"
#include "ZorvDesignCore/Services/AssetCatalogIndex.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"
#include "ZorvKit/Utilities/ZorvFileLock.h"
#include "ZorvKit/Vision/ZorvVisionServices.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using namespace AssetFixtures;

namespace {

// More items than the listing's threads keep ahead of its writer, cycling through the golden
// items' awkward texts and formats; every seventh shares a print with the one seven before, so
// a search has ties on both sides of its halves.
std::vector<DesignAssetItem> manyItems(int count)
{
    const std::vector<DesignAssetItem> golden = AssetCatalogGolden::items();
    QRandomGenerator random(7);
    std::vector<DesignAssetItem> items;
    for (int i = 0; i < count; ++i) {
        DesignAssetItem item = golden[std::size_t(i) % golden.size()];
        item.id = QUuid::createUuid();
        item.filePath += QStringLiteral("-%1").arg(i);
        if (i % 7 == 0 && i >= 7) {
            item.featurePrintData = items[std::size_t(i) - 7].featurePrintData;
        } else if (i % 5 != 1) {
            ZorvFeaturePrint print;
            print.values.resize(16);
            for (float& v : print.values) {
                v = static_cast<float>(random.generateDouble());
            }
            item.featurePrintData = print.archived();
        }
        items.push_back(std::move(item));
    }
    return items;
}

QByteArray listedItemByItem(const std::vector<DesignAssetItem>& items)
{
    QByteArray bytes;
    AssetCatalogWriter::ListingWriter writer([&](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
    for (const DesignAssetItem& item : items) {
        EXPECT_TRUE(writer.add(item));
    }
    EXPECT_TRUE(writer.finish());
    return bytes;
}

// What `assets list --json` writes, and how many items it had written when it stopped.
struct Listing
{
    bool held = false;
    QByteArray bytes;
    std::size_t items = 0;
};

Listing listedInPieces(const AssetLibraryEngine& engine)
{
    Listing listing;
    AssetCatalogWriter::ListingWriter writer([&](QByteArrayView piece) {
        listing.bytes.append(piece);
        return true;
    });
    listing.held = engine.encodeEachBatch(&AssetCatalogWriter::ListingWriter::encodeItems, [&](QByteArrayView bytes,
                                                                                               std::size_t count) {
        listing.items += count;
        return writer.addEncoded(bytes, count);
    }) && writer.finish();
    return listing;
}

// Rewrites `bytes` at `at` in the file itself, then gives the file back the time it had, so
// its size, inode and time all say it is the version it was.
void rewriteInPlaceKeepingItsTime(const QString& path, qsizetype at, const QByteArray& bytes)
{
    struct stat before
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(at));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_EQ(ZorvFileStamp::of(path)->modifiedNanoseconds,
              std::int64_t(before.st_mtim.tv_sec) * 1'000'000'000 + before.st_mtim.tv_nsec);
}

class AssetCatalogStreaming : public ::testing::Test
{
protected:
    void SetUp() override
    {
        items = manyItems(2600);
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_TRUE(ZorvAtomicFile::write(catalog(), AssetCatalogWriter::encode(items)));
    }
    QString folder() const { return QDir(dir.path()).filePath(QStringLiteral("lib")); }
    QString catalog() const { return QDir(folder()).filePath(QStringLiteral("asset-library.json")); }
    QString index() const { return AssetCatalogIndex::pathFor(catalog()); }

    QTemporaryDir dir;
    std::vector<DesignAssetItem> items;
};

} // namespace

TEST_F(AssetCatalogStreaming, AListingMadeInPiecesIsTheListingItemByItem)
{
    // The catalog alone, then with a journal over it (items changed near both ends and one gone).
    for (const bool journalled : {false, true}) {
        SCOPED_TRACE(journalled ? "with a journal" : "the catalog alone");
        if (journalled) {
            AssetLibraryEngine cli(folder(), AssetCatalogLoad::indexed);
            ASSERT_TRUE(cli.addTag(QStringLiteral("Picked"), items[3].id).hasValue());
            ASSERT_TRUE(cli.addTag(QStringLiteral("Picked"), items[2500].id).hasValue());
            ASSERT_TRUE(cli.removeAsset(items[1200].id).hasValue());
            ASSERT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("asset-library.journal"))));
        }
        const std::vector<DesignAssetItem> whole = AssetLibraryEngine(folder()).allAssets();
        ASSERT_EQ(whole.size(), journalled ? items.size() - 1 : items.size());
        const QByteArray expected = listedItemByItem(whole);
        const Listing indexed = listedInPieces(AssetLibraryEngine(folder(), AssetCatalogLoad::indexed));
        EXPECT_TRUE(indexed.held);
        EXPECT_EQ(indexed.items, whole.size());
        EXPECT_TRUE(indexed.bytes == expected);
        const Listing inMemory = listedInPieces(AssetLibraryEngine(folder()));
        EXPECT_TRUE(inMemory.held);
        EXPECT_TRUE(inMemory.bytes == expected);
    }
}

TEST_F(AssetCatalogStreaming, AnItemRewrittenInPlaceUnderItsIndexFailsTheListing)
{
    ASSERT_TRUE(AssetCatalogIndex::open(catalog()));
    // An item far past the first pieces gets another id, in place, and the file its old time:
    // nothing but the item's own bytes shows the change.
    const QByteArray bytes = bytesOf(catalog());
    const QByteArray id = items[2300].id.toByteArray(QUuid::WithoutBraces).toUpper();
    const qsizetype at = bytes.indexOf(id);
    ASSERT_GT(at, 0);
    rewriteInPlaceKeepingItsTime(catalog(), at, id.left(35) + (id.endsWith('0') ? "1" : "0"));
    const Listing listing = listedInPieces(AssetLibraryEngine(folder(), AssetCatalogLoad::indexed));
    EXPECT_FALSE(listing.held);
    EXPECT_LE(listing.items, 2300u) << "nothing after the changed item";
    EXPECT_FALSE(QFile::exists(index())) << "the index is made again at the next read";
}

TEST_F(AssetCatalogStreaming, TheIndexMadeItemByItemIsTheIndexTheWriterMakes)
{
    const auto stamp = ZorvFileStamp::of(catalog());
    ASSERT_TRUE(stamp);
    std::vector<AssetCatalogItemRange> ranges;
    AssetCatalogIdentity::Hasher hasher;
    ASSERT_TRUE(AssetCatalogWriter::encode(
        items,
        [&](QByteArrayView piece) {
            hasher.add(piece);
            return true;
        },
        &ranges));
    ASSERT_TRUE(AssetCatalogIndex::write(catalog(), *stamp, hasher.finish(), items, ranges));
    const QByteArray written = bytesOf(index());
    QFile::remove(index());
    const auto opened = AssetCatalogIndex::open(catalog());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(bytesOf(index()) == written);
    ASSERT_EQ(opened->size(), items.size());
    for (const std::size_t i : {std::size_t(0), std::size_t(1), std::size_t(1301), items.size() - 1}) {
        EXPECT_EQ(opened->print(i).toByteArray(), items[i].featurePrintData.value_or(QByteArray())) << i;
    }
}

TEST_F(AssetCatalogStreaming, PrintsReadLaterComeOnlyFromTheIndexAsItsEntriesWere)
{
    // The prints are the file's last part, after the header and the entries.
    ASSERT_TRUE(AssetCatalogIndex::open(catalog()));
    const QByteArray bytes = bytesOf(index());
    const qsizetype printsAt = 104 + qsizetype(items.size() * sizeof(AssetCatalogIndex::Entry));
    ASSERT_LT(printsAt, bytes.size());
    QByteArray shifted = bytes.mid(printsAt);
    std::rotate(shifted.begin(), shifted.begin() + 1, shifted.end());
    const auto rewritePrints = [&](const QByteArray& prints) {
        QFile file(index());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(printsAt));
        ASSERT_EQ(file.write(prints), prints.size());
    };

    const auto opened = AssetCatalogIndex::open(catalog());
    ASSERT_TRUE(opened);
    rewritePrints(shifted);
    EXPECT_FALSE(opened->loadPrints());
    EXPECT_TRUE(opened->print(0).isEmpty());
    rewritePrints(bytes.mid(printsAt));

    // A search whose index had its prints rewritten since its entries were read reads the index
    // again (or the catalog whole), never those prints.
    const AssetLibraryEngine whole(folder());
    const AssetLibraryEngine cli(folder(), AssetCatalogLoad::indexed);
    ASSERT_EQ(cli.health().kind, AssetCatalogHealth::healthy);
    rewritePrints(shifted);
    const auto expected = whole.findVisuallySimilar(items[700].id, 30);
    const auto found = cli.findVisuallySimilar(items[700].id, 30);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].asset.id, expected[i].asset.id) << i;
        EXPECT_EQ(found[i].distance, expected[i].distance) << i;
    }
}

TEST_F(AssetCatalogStreaming, ASearchInHalvesRanksAsTheWholeListDoes)
{
    const AssetLibraryEngine whole(folder());
    const AssetLibraryEngine cli(folder(), AssetCatalogLoad::indexed);
    // Prints shared by every seventh item tie across the middle; a palette-only reference too.
    for (const std::size_t reference : {std::size_t(14), std::size_t(1300), std::size_t(1)}) {
        for (const int limit : {1, 16, 400}) {
            const auto expected = whole.findVisuallySimilar(items[reference].id, limit);
            const auto found = cli.findVisuallySimilar(items[reference].id, limit);
            ASSERT_EQ(found.size(), expected.size()) << reference << " " << limit;
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(found[i].asset.id, expected[i].asset.id) << reference << " " << limit << " " << i;
                EXPECT_EQ(found[i].distance, expected[i].distance);
                EXPECT_EQ(found[i].usedVisionAI, expected[i].usedVisionAI);
            }
        }
    }
}
