// The catalog file: byte-for-byte the form QJsonDocument writes, item-level recovery, unreadable
// files, and several writers sharing one catalog.

#include "AssetFixtures.h"
#include "ZorvDesignCore/Services/AssetCatalogReader.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvDesignCore/Services/DesignAssetItemJson.h"
#include "ZorvKit/Utilities/ZorvFileLock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

using namespace AssetFixtures;

namespace {

// The id, date, sizes and print are the same on each call; only the name and the path built from
// it vary. A list made from several calls therefore repeats one id, and the tests below expect the
// decoder to return all of those items, so decoding must not drop repeated ids.
DesignAssetItem item(const QString& name)
{
    DesignAssetItem item;
    item.id = QUuid::fromString(QStringLiteral("5f0c1b2a-3d4e-4f60-8a7b-9c0d1e2f3a4b"));
    item.name = name;
    item.filePath = QStringLiteral("/home/designer/") + name + QStringLiteral(".png");
    item.format = DesignAssetFormat::png;
    item.fileSizeBytes = 48213;
    item.pixelWidth = 640;
    item.pixelHeight = 480;
    item.dominantHexColors = {QStringLiteral("#FF6B9D"), QStringLiteral("#0EA5E9")};
    item.tags = {QStringLiteral("png"), QStringLiteral("Brand")};
    // The length is given because the data contains zero bytes. Without it QByteArray would stop
    // at the first zero and keep 5 of the 14 bytes.
    item.featurePrintData = QByteArray("ZFP\x01\x02\x00\x00\x00\x80\x3f\x00\x00\x00\x00", 14);
    item.importedAt = QDateTime(QDate(2026, 12, 13), QTime(8, 38, 47), Qt::UTC);
    return item;
}

// What every earlier version wrote: a pretty-printed QJsonDocument.
QByteArray qtBytes(const std::vector<DesignAssetItem>& items,
                   QJsonDocument::JsonFormat format = QJsonDocument::Indented)
{
    QJsonArray array;
    for (const DesignAssetItem& i : items) {
        // Goes through a QJsonObject, which keeps its keys sorted, so the reference has sorted
        // keys whatever order toJson inserts them in. The streaming writer has to produce that
        // same order by itself.
        array.append(DesignAssetItemJson::toJson(i));
    }
    return QJsonDocument(array).toJson(format);
}

// Awkward but legal contents: every escape Qt writes, text outside the BMP, a lone surrogate (a
// file name need not be valid UTF-16), empty lists, no print, extreme numbers and dates.
std::vector<DesignAssetItem> awkwardItems()
{
    std::vector<DesignAssetItem> items{item(QStringLiteral("plain"))};
    // Only items imported since content hashes were kept have one; it sorts before every other key.
    items[0].contentHash = QStringLiteral("c4b3fed40deae59f4d296b8f12b0ece7c178c4cfabe9442a260126af5a67819c");
    DesignAssetItem escapes = item(QStringLiteral("quote\" back\\ tab\t nl\n cr\r ff\f bs\b nul"));
    // Added one by one because these are control characters. JSON requires an escape for anything
    // below 0x20, so 0 and 0x1f need one while 0x7f does not.
    escapes.name.append(QChar(0)).append(QChar(0x1f)).append(QChar(0x7f));
    escapes.filePath = QStringLiteral("/tmp/slash/ünïcødé/€/🎨 日本.svg");
    escapes.tags = {QStringLiteral("ÇİĞ"), QString(QChar(0xd800)) + QStringLiteral("lone")};
    items.push_back(escapes);
    DesignAssetItem bare = item(QString());
    bare.dominantHexColors.clear();
    bare.tags.clear();
    // Leaves the print unset, while the last item below has one that is set but holds no bytes.
    // Both states must be written just as toJson writes them.
    bare.featurePrintData.reset();
    // Works out to 9007199254740991, or 2^53 - 1. Up to there a double holds each whole number
    // exactly, so the value survives a JSON parser that goes through doubles.
    bare.fileSizeBytes = std::numeric_limits<qint64>::max() / 1024;
    bare.pixelWidth = -1;
    bare.pixelHeight = std::numeric_limits<int>::max();
    bare.importedAt = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    bare.format = DesignAssetFormat::other;
    items.push_back(bare);
    DesignAssetItem emptyPrint = item(QStringLiteral("empty print"));
    emptyPrint.featurePrintData = QByteArray();
    items.push_back(emptyPrint);
    return items;
}

} // namespace

TEST(AssetCatalogBytes, WritesExactlyTheBytesOfAQtDocumentAndReadsThemBack)
{
    const std::vector<DesignAssetItem> items = awkwardItems();
    // Runs over the prefixes of 0 to 4 items, so the empty array is covered and each awkward item
    // is once the last one, where no comma follows it.
    for (std::size_t count = 0; count <= items.size(); ++count) {
        const std::vector<DesignAssetItem> some(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count));
        const QByteArray bytes = AssetCatalogWriter::encode(some);
        EXPECT_EQ(bytes, qtBytes(some)) << count << " items";
        // The writer only has to match the indented form, but the decoder must not depend on line
        // breaks or indentation, so the compact form of the same items is decoded too.
        for (const QByteArray& form : {bytes, qtBytes(some, QJsonDocument::Compact)}) {
            const AssetCatalogReader::Decoded decoded = AssetCatalogReader::decode(form);
            EXPECT_FALSE(decoded.undecodable);
            EXPECT_EQ(decoded.skippedItems, 0);
            // An ASSERT because the loop below indexes decoded.items by the positions of some; a
            // shorter result would be read past its end.
            ASSERT_EQ(decoded.items.size(), some.size());
            for (std::size_t i = 0; i < some.size(); ++i) {
                // A lone surrogate has no UTF-8 form: it reads back as U+FFFD, as with Qt.
                const auto expected =
                    DesignAssetItemJson::fromJson(QJsonDocument::fromJson(bytes).array().at(int(i)).toObject());
                EXPECT_EQ(decoded.items[i], *expected) << i;
            }
        }
    }
}

TEST(AssetCatalogBytes, WritesInChunksAndStopsWhenTheSinkFails)
{
    std::vector<DesignAssetItem> many(3000, item(QStringLiteral("repeated")));
    // Each é takes two bytes in UTF-8, so this one path adds about 200,000 bytes.
    many[1500].filePath = QString(100000, QChar(u'é')); // one item larger than a chunk
    QByteArray joined;
    int pieces = 0;
    ASSERT_TRUE(AssetCatalogWriter::encode(many, [&](QByteArrayView piece) {
        // Copies each piece as it arrives and returns true to ask for more. Joined in order, the
        // pieces must equal the document Qt builds in one go.
        joined.append(piece);
        ++pieces;
        return true;
    }));
    EXPECT_EQ(joined, qtBytes(many));
    EXPECT_GT(pieces, 1);
    int calls = 0;
    // Accepts the first piece (1 < 2) and refuses the second. The check above that there is more
    // than one piece is what makes a count of exactly 2 meaningful: a third call would mean the
    // writer went on after the refusal.
    EXPECT_FALSE(AssetCatalogWriter::encode(many, [&](QByteArrayView) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2) << "nothing more is written after a failed piece";
}

// A listing streams the same way, its own fields written where they sort, also within an item
// larger than a chunk and after a failed piece.
TEST(AssetCatalogBytes, AListingWritesInChunksAndStopsWhenTheSinkFails)
{
    std::vector<DesignAssetItem> many(3000, item(QStringLiteral("repeated")));
    // Comes to about 1.8 million bytes of output from a single string, so the writer has to split
    // inside a value.
    many[1500].name = QString(300000, QChar(u'\x1f')); // escaped at six bytes each: beyond a chunk
    // Makes an item large through many short values instead of one long one, so pieces can also
    // end between the entries of a list.
    many[1501].tags = QStringList(40000, QStringLiteral("tag"));
    QJsonArray expected;
    for (const DesignAssetItem& i : many) {
        QJsonObject object = DesignAssetItemJson::toJson(i);
        // The object sorts the three derived fields in among the stored ones: dimensionsText comes
        // before dominantHexColors, formattedSize directly after format, and hasVisionFeaturePrint
        // before id. A writer that appended them at the end of the item would fail the comparison.
        object.insert(QStringLiteral("dimensionsText"), i.dimensionsText());
        object.insert(QStringLiteral("formattedSize"), i.formattedSize());
        object.insert(QStringLiteral("hasVisionFeaturePrint"), i.hasVisionFeaturePrint());
        expected.append(object);
    }
    // The call count is at least 1 when it is compared, so 0 never matches and stands for a sink
    // that does not fail. The other values refuse the second or the third piece.
    for (const int failAt : {0, 2, 3}) {
        QByteArray listing;
        int calls = 0;
        AssetCatalogWriter::ListingWriter writer([&](QByteArrayView piece) {
            listing.append(piece);
            return ++calls != failAt;
        });
        bool added = true;
        for (const DesignAssetItem& i : many) {
            // The order of the operands matters. With added first, the && would skip add after a
            // failure, and the test would no longer show that the writer itself stays silent when
            // it is called again.
            added = writer.add(i) && added;
        }
        // Called after a failure as well, since closing the array must not send another piece
        // either. The failure may show in add or in finish, so the two results are checked
        // together.
        const bool finished = writer.finish();
        if (failAt == 0) {
            EXPECT_TRUE(added && finished);
            EXPECT_EQ(listing, QJsonDocument(expected).toJson(QJsonDocument::Indented));
        } else {
            EXPECT_FALSE(added && finished) << failAt;
            EXPECT_EQ(calls, failAt) << "nothing more is written after a failed piece";
        }
    }
}

// One bad item among good ones spoils only itself; values any JSON writer may use are accepted.
TEST(AssetCatalogBytes, MalformedItemsAreSkippedAndTheRestKept)
{
    const QByteArray good =
        QJsonDocument(DesignAssetItemJson::toJson(item(QStringLiteral("good")))).toJson(QJsonDocument::Compact);
    // Returns a compact item whose value for key is replaced by raw JSON text. Working on the text
    // allows forms a QJsonObject could not hold or would rewrite, such as 640.0 or a broken
    // escape.
    auto withField = [&](const char* key, const char* json) {
        QJsonObject object = DesignAssetItemJson::toJson(item(QStringLiteral("middle")));
        QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
        const QByteArray marker = QByteArray("\"") + key + "\":";
        const qsizetype at = bytes.indexOf(marker);
        if (at < 0) {
            // For a key the object lacks, drops the closing brace and adds the field at the end,
            // giving {...,"somethingNew":{"nested": [1, 2]}}.
            return bytes.chopped(1) + "," + marker + json + "}";
        }
        // Replace the value up to the next key or the end of the object.
        qsizetype end = at + marker.size();
        // Commas and brackets count only outside strings, and a comma ends the value only at depth
        // 0. For ["png","Brand"] the opening bracket raises depth to 1, the inner comma is passed
        // over, the closing bracket brings depth back to 0, and the next comma stops the scan.
        int depth = 0;
        bool quoted = false;
        for (; end < bytes.size(); ++end) {
            const char c = bytes[end];
            if (c == '"' && bytes[end - 1] != '\\') {
                quoted = !quoted;
            } else if (!quoted && (c == '[' || c == '{')) {
                ++depth;
            } else if (!quoted && (c == ']' || c == '}')) {
                // A closing bracket met at depth 0 belongs to the item itself, so the replaced
                // field was the last one and its value ends here.
                if (depth-- == 0) {
                    break;
                }
            } else if (!quoted && depth == 0 && c == ',') {
                break;
            }
        }
        return bytes.left(at + marker.size()) + json + bytes.mid(end);
    };
    const struct
    {
        const char* key;
        // Spliced in as it stands, so strings carry their own JSON quotes inside the C++ ones.
        const char* value;
        // Whether the item survives. Whole numbers may be written as 640.0 or 1e3, but 640.5 is
        // refused, as are 4294967296 (2^32, too large for an int) and 18446744073709551615 (2^64 -
        // 1, too large for a qint64). Null is accepted for the print and the content hash, and an
        // unknown key does not spoil the item.
        bool kept;
    } cases[] = {
        {"pixelWidth", "\"640\"", false},
        {"pixelWidth", "4294967296", false},
        {"pixelWidth", "640.5", false},
        {"pixelWidth", "640.0", true},
        {"fileSizeBytes", "1e3", true},
        {"fileSizeBytes", "18446744073709551615", false},
        {"id", "\"not-a-uuid\"", false},
        {"id", "\"5f0c1b2a-3d4e-4f60-8a7b-9c0d1e2f3a4b\"", true},
        {"format", "\"bmp\"", false},
        {"tags", "[\"ok\", 3]", false},
        {"dominantHexColors", "\"#FF6B9D\"", false},
        {"importedAt", "\"yesterday\"", false},
        {"importedAt", "\"2026-12-13T08:38:47.250+03:00\"", true},
        {"importedAt", "\"2026-02-30T08:38:47Z\"", false},
        {"importedAt", "\"202v-12-13T08:38:47Z\"", false}, // found by the fuzzer: read as year -1
        {"featurePrintData", "\"not base64!\"", false},
        {"featurePrintData", "null", true},
        {"featurePrintData", "\"WkZQ\\/\"", false},
        {"contentHash", "\"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08\"", true},
        {"contentHash", "null", true},
        {"contentHash", "64", false},
        {"name", "\"caf\\u00e9 \\/ \\\"q\\\"\"", true},
        {"somethingNew", "{\"nested\": [1, 2]}", true},
        {"name", "\"short escape \\u12\"", false},
    };
    for (const auto& c : cases) {
        // The changed item sits between two good ones, so the last good item is found only if the
        // decoder picks up again at the right place after a bad one, even one with a broken escape
        // in a string.
        const QByteArray json = "[" + good + "," + withField(c.key, c.value) + "," + good + "]";
        const AssetCatalogReader::Decoded decoded = AssetCatalogReader::decode(json);
        EXPECT_FALSE(decoded.undecodable) << c.key << " " << c.value;
        EXPECT_EQ(decoded.items.size(), c.kept ? 3u : 2u) << c.key << " " << c.value;
        EXPECT_EQ(decoded.skippedItems, c.kept ? 0 : 1) << c.key << " " << c.value;
    }
    const AssetCatalogReader::Decoded escaped =
        AssetCatalogReader::decode("[" + withField("name", "\"caf\\u00e9 \\/ \\\"q\\\"\"") + "]");
    ASSERT_EQ(escaped.items.size(), 1u);
    EXPECT_EQ(escaped.items[0].name, QStringLiteral("café / \"q\""));

    QJsonObject missing = DesignAssetItemJson::toJson(item(QStringLiteral("m")));
    missing.remove(QStringLiteral("tags"));
    const AssetCatalogReader::Decoded noTags =
        AssetCatalogReader::decode("[" + good + "," + QJsonDocument(missing).toJson() + ", 7, [], null]");
    EXPECT_EQ(noTags.items.size(), 1u);
    // The four are the item without tags, the number 7, the empty array and the null. A missing
    // tags list costs the whole item, and an array entry that is no object counts as a skipped
    // item, not as a damaged file.
    EXPECT_EQ(noTags.skippedItems, 4);
}

TEST(AssetCatalogBytes, AFileThatIsNotAJsonArrayIsUndecodable)
{
    // An array followed by anything but white space is refused as a whole, even when it closed
    // properly. A lone "[" is refused too, because no entry was completed before the end; the cut
    // array further down has one and is treated differently.
    for (const char* json : {"", "   ", "{}", "null", "[", "[] []", "[1] x", "\xff[]"}) {
        const AssetCatalogReader::Decoded decoded = AssetCatalogReader::decode(QByteArray(json));
        EXPECT_TRUE(decoded.undecodable) << json;
        EXPECT_TRUE(decoded.items.empty()) << json;
    }
    // An empty array is a valid catalog with no assets, and white space is allowed before, inside
    // and after it.
    EXPECT_FALSE(AssetCatalogReader::decode(QByteArray(" [ ] \n")).undecodable);
    // An array cut after an item is a cut catalog, not a foreign file: its whole items (here one
    // that is no valid asset) are what it holds.
    const AssetCatalogReader::Decoded cut = AssetCatalogReader::decode(QByteArray("[{\"id\": 1},"));
    EXPECT_FALSE(cut.undecodable);
    EXPECT_TRUE(cut.truncated);
    EXPECT_TRUE(cut.items.empty());
    EXPECT_EQ(cut.skippedItems, 1);
}

namespace {

// Paths are built under a temporary folder that belongs to the fixture. GoogleTest makes a new
// fixture object for each test, so no catalog or set-aside copy carries over, and the folder is
// deleted with the object.
class AssetCatalogFile : public ::testing::Test
{
protected:
    QString folder() const { return QDir(dir.path()).filePath(QStringLiteral("lib")); }
    QString catalog() const { return QDir(folder()).filePath(QStringLiteral("asset-library.json")); }
    // Writes a small SVG and returns its path. Files made with the default width have identical
    // bytes, and the tests still expect each path to become an asset of its own, as with a.svg and
    // b.svg below.
    QString svg(const QString& name, int width = 10) const
    {
        return write(
            QDir(dir.path()).filePath(QStringLiteral("files/") + name),
            QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%1" height="10"/>)").arg(width).toUtf8());
    }
    // Gives bare file names, so callers join them to folder() before opening or removing a copy.
    // The list is empty if the folder does not exist.
    QStringList setAside() const { return QDir(folder()).entryList({QStringLiteral("asset-library.json.corrupt-*")}); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(AssetCatalogFile, PartlyMalformedCatalogLoadsTheGoodItemsAndIsSetAsideBeforeTheNextSave)
{
    QJsonObject bad = DesignAssetItemJson::toJson(item(QStringLiteral("bad")));
    // Text where a number belongs makes this item invalid while the file stays well-formed JSON,
    // so the damage is limited to one item.
    bad.insert(QStringLiteral("pixelWidth"), QStringLiteral("wide"));
    QJsonArray array{DesignAssetItemJson::toJson(item(QStringLiteral("one"))), bad,
                     DesignAssetItemJson::toJson(item(QStringLiteral("two")))};
    const QByteArray original = QJsonDocument(array).toJson();
    write(catalog(), original);

    AssetLibraryEngine library(folder());
    EXPECT_EQ(library.allAssets().size(), 2u);
    EXPECT_EQ(library.health(), (AssetCatalogHealth{AssetCatalogHealth::partlyDecoded, 1, {}}));
    EXPECT_EQ(library.health().message(catalog()),
              QStringLiteral("1 item of the asset catalog could not be read and was skipped: %1. The file will be set "
                             "aside before the next change.")
                  .arg(catalog()));
    EXPECT_TRUE(setAside().isEmpty()) << "reading alone changes nothing";

    ASSERT_TRUE(library.importFile(svg(QStringLiteral("new.svg"))).hasValue());
    ASSERT_EQ(setAside().size(), 1);
    QFile copy(QDir(folder()).filePath(setAside().first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original) << "the skipped item is still the user's";
    // A new engine sees only what is on disk. It finds the two good items and the import, with
    // nothing left to skip, because the save wrote a clean file in place of the damaged one.
    const AssetLibraryEngine reread(folder());
    EXPECT_EQ(reread.allAssets().size(), 3u);
    EXPECT_EQ(reread.health().kind, AssetCatalogHealth::healthy);
}

// A catalog that exists but cannot be read is never taken for an empty one.
TEST_F(AssetCatalogFile, AnUnreadableCatalogIsAnErrorAndNeverSavedOver)
{
    const bool root = ::geteuid() == 0;
    // A folder in the catalog's place cannot be read by any user, root included. The second round
    // uses a real file without read permission, which can also show that the contents survive.
    for (const bool asFolder : {true, false}) {
        if (!asFolder && root) {
            continue; // root reads any file whatever its mode
        }
        // The first round leaves a folder at the catalog's path, which has to go before a file can
        // be written there.
        QDir(folder()).removeRecursively();
        if (asFolder) {
            QDir().mkpath(catalog());
        } else {
            write(catalog(), qtBytes({item(QStringLiteral("kept"))}));
            // Write permission stays, so the file's own mode does not forbid a save; the refusal
            // has to come from the engine.
            QFile::setPermissions(catalog(), QFileDevice::WriteOwner);
        }
        AssetLibraryEngine library(folder());
        EXPECT_EQ(library.health().kind, AssetCatalogHealth::unreadable);
        EXPECT_TRUE(
            library.health().message(catalog()).startsWith(QStringLiteral("The asset catalog cannot be read (")));
        const auto imported = library.importFile(svg(QStringLiteral("a.svg")));
        ASSERT_FALSE(imported.hasValue());
        EXPECT_EQ(imported.error().kind, AssetLibraryError::catalogUnreadable);
        // Clearing needs nothing from the old list, yet it is refused as well, since it would
        // replace contents nobody could read.
        EXPECT_FALSE(library.clearAll().hasValue());
        EXPECT_TRUE(setAside().isEmpty());
        EXPECT_EQ(QFileInfo(catalog()).isDir(), asFolder);
        if (!asFolder) {
            QFile::setPermissions(catalog(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(AssetLibraryEngine(folder()).allAssets().size(), 1u) << "the file is untouched";
            // Once readable again, the same engine picks it up instead of failing forever.
            EXPECT_TRUE(library.importFile(svg(QStringLiteral("a.svg"))).hasValue());
            EXPECT_EQ(library.allAssets().size(), 2u);
        }
    }
}

// Two engines stand for two processes: each change starts from what the other saved.
TEST_F(AssetCatalogFile, EveryChangeStartsFromWhatAnotherWriterSaved)
{
    AssetLibraryEngine app(folder());
    // Both engines are created before either import, so both start with an empty list. The second
    // import ends with two assets only because it reads the file again before adding its own.
    AssetLibraryEngine cli(folder());
    const auto first = app.importFile(svg(QStringLiteral("a.svg")));
    const auto second = cli.importFile(svg(QStringLiteral("b.svg")));
    ASSERT_TRUE(first.hasValue() && second.hasValue());
    EXPECT_EQ(cli.allAssets().size(), 2u);
    EXPECT_EQ(AssetLibraryEngine(folder()).allAssets().size(), 2u);

    EXPECT_EQ(app.allAssets().size(), 1u) << "reads are from memory until the file is reloaded";
    EXPECT_TRUE(app.reloadIfChanged());
    // The second call finds no change since the first one and returns false.
    EXPECT_FALSE(app.reloadIfChanged());
    EXPECT_EQ(app.allAssets().size(), 2u);

    // After its reload app still has the removed asset in memory. Its addTag below must therefore
    // start from the file, or saving its own list would bring the asset back.
    ASSERT_TRUE(cli.removeAsset(first->id)->changed);
    ASSERT_TRUE(app.addTag(QStringLiteral("Hero"), second->id)->changed);
    const std::vector<DesignAssetItem> final = AssetLibraryEngine(folder()).allAssets();
    ASSERT_EQ(final.size(), 1u) << "the removal was not undone by the other writer's stale list";
    EXPECT_EQ(final[0].tags, (QStringList{"svg", "Hero"}));
}

// A folder import saves as it goes, so a crash part-way keeps what was done.
TEST_F(AssetCatalogFile, AFolderImportSavesItsProgress)
{
    for (int i = 0; i < 12; ++i) {
        svg(QStringLiteral("batch/%1.svg").arg(i, 2, 10, QLatin1Char('0')), 10 + i);
    }
    AssetLibraryEngine library(folder());
    // With an interval of 0 no batch waits for time to pass before it is saved, so the result does
    // not depend on how fast the machine is.
    library.setFolderProgressSaveInterval(0);
    library.setImportBatchSize(4);
    std::vector<int> onDisk;
    std::vector<int> reported;
    const auto imported = library.importFolder(
        QDir(dir.path()).filePath(QStringLiteral("files/batch")), true, {}, false, 250, [&](int done, int total) {
            EXPECT_EQ(total, 12);
            reported.push_back(done);
            // Counts through a new engine, because the importing one would also report assets it
            // holds only in memory.
            onDisk.push_back(int(AssetLibraryEngine(folder()).allAssets().size()));
            // Here true lets the import go on. The callback given to importFiles in the next test
            // has the opposite sense and returns false to continue.
            return true;
        });
    ASSERT_TRUE(imported.hasValue());
    EXPECT_EQ(imported->size(), 12u);
    ASSERT_GE(onDisk.size(), 2u);
    EXPECT_EQ(onDisk, reported) << "every batch was on disk when its progress was reported";
    EXPECT_EQ(reported.back(), 12);
}

// A drop of many files saves in the same progress batches: killed half-way, it keeps what it
// had done instead of losing the whole drop.
TEST_F(AssetCatalogFile, AMultiFileImportSavesItsProgress)
{
    QStringList files;
    for (int i = 0; i < 40; ++i) {
        files.append(svg(QStringLiteral("drop/%1.svg").arg(i, 2, 10, QLatin1Char('0')), 10 + i));
    }
    // Puts a path that does not exist at index 7 and moves the later ones up by one, so 41 paths
    // go in and 40 can succeed. Results come back one per path in the same order, which is why the
    // loop below can compare by index.
    files.insert(7, QDir(dir.path()).filePath(QStringLiteral("files/drop/missing.svg")));
    AssetLibraryEngine library(folder());
    library.setFolderProgressSaveInterval(0);
    library.setImportBatchSize(4);
    std::vector<int> onDisk; // seen before each batch is probed
    const auto imported = library.importFiles(files, {}, false, [&] {
        onDisk.push_back(int(AssetLibraryEngine(folder()).allAssets().size()));
        return false;
    });
    ASSERT_TRUE(imported.hasValue());
    ASSERT_EQ(imported->size(), 41u);
    EXPECT_FALSE((*imported)[7].hasValue()) << "the missing file fails alone, in its place";
    for (std::size_t i = 0; i < imported->size(); ++i) {
        if (i != 7) {
            ASSERT_TRUE((*imported)[i].hasValue());
            EXPECT_EQ((*imported)[i]->filePath, QDir::cleanPath(files.at(qsizetype(i))));
        }
    }
    ASSERT_GE(onDisk.size(), 3u);
    EXPECT_EQ(onDisk.front(), 0);
    EXPECT_GT(onDisk[1], 0) << "the first batch was on disk before the second began";
    EXPECT_TRUE(std::is_sorted(onDisk.begin(), onDisk.end()));
    EXPECT_EQ(AssetLibraryEngine(folder()).allAssets().size(), 40u);
}

// Killed part-way, a folder import leaves a catalog that parses and holds every batch it
// reported saved.
TEST_F(AssetCatalogFile, KillingAFolderImportKeepsTheLastProgressSave)
{
    for (int i = 0; i < 60; ++i) {
        svg(QStringLiteral("many/%1.svg").arg(i, 2, 10, QLatin1Char('0')));
    }
    QProcess worker;
    // The worker is a separate program, given the catalog folder and the folder to import. Its
    // path comes from a macro set by the build.
    worker.start(QStringLiteral(ZORV_IMPORT_WORKER_PATH),
                 {folder(), QDir(dir.path()).filePath(QStringLiteral("files/many"))});
    ASSERT_TRUE(worker.waitForStarted());
    int saved = 0;
    // Waits up to ten seconds for each new output. The inner loop takes all the lines that have
    // arrived, so saved ends up with the newest count, which is the last word of a line.
    while (saved < 6 && worker.waitForReadyRead(10000)) {
        while (worker.canReadLine()) {
            saved = worker.readLine().trimmed().split(' ').last().toInt();
        }
    }
    ASSERT_GE(saved, 6) << "the worker reported no progress";
    worker.kill();
    ASSERT_TRUE(worker.waitForFinished(10000));
    // Qt reports a process ended by a signal as a crash. A worker that finished by itself first
    // would fail here instead of passing unnoticed.
    EXPECT_EQ(worker.exitStatus(), QProcess::CrashExit);

    const AssetLibraryEngine library(folder());
    EXPECT_EQ(library.health().kind, AssetCatalogHealth::healthy);
    // At least, not exactly: the worker may save further batches between the last line read and
    // the kill.
    EXPECT_GE(library.allAssets().size(), static_cast<std::size_t>(saved));
    EXPECT_LT(library.allAssets().size(), 60u) << "killed before the end";
}

// A catalog cut short keeps every whole item before the cut, wherever the cut falls (inside a
// string, between keys, between items); the next change sets the cut file aside first.
TEST_F(AssetCatalogFile, ACutCatalogKeepsEveryWholeItemBeforeTheCut)
{
    QStringList files;
    for (int i = 0; i < 10; ++i) {
        files.append(svg(QStringLiteral("cut/%1.svg").arg(i), 10 + i));
    }
    ASSERT_TRUE(AssetLibraryEngine(folder()).importFiles(files, {}, false).hasValue());
    QFile file(catalog());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const std::vector<DesignAssetItem> all = AssetLibraryEngine(folder()).allAssets();
    ASSERT_EQ(all.size(), 10u);

    for (const double fraction : {0.6, 0.35, 0.95}) {
        // Each cut is taken from the full bytes, not from the previous cut, so the fractions do
        // not add up and their order does not matter.
        const QByteArray cut = whole.left(qsizetype(double(whole.size()) * fraction));
        write(catalog(), cut);
        const AssetLibraryEngine library(folder());
        // Whole items before the cut: each ends with its closing brace at the item's indentation.
        const std::size_t expected = std::size_t(cut.count("\n    }"));
        ASSERT_GT(expected, 0u);
        EXPECT_EQ(library.allAssets().size(), expected) << fraction;
        EXPECT_EQ(library.health().kind, AssetCatalogHealth::truncated) << fraction;
        for (std::size_t i = 0; i < library.allAssets().size(); ++i) {
            EXPECT_EQ(library.allAssets()[i], all[i]);
        }
    }
    // The file on disk is still the 0.95 cut. Ten items of about equal size take roughly a tenth
    // of the bytes each, so that cut falls inside the last one.
    AssetLibraryEngine library(folder());
    const std::size_t salvaged = library.allAssets().size();
    ASSERT_TRUE(library.addTag(QStringLiteral("kept"), library.allAssets().front().id).hasValue());
    // Exactly one copy, although several engines have loaded cut files by now: loading sets
    // nothing aside, only the save does.
    EXPECT_EQ(setAside().size(), 1);
    EXPECT_EQ(AssetLibraryEngine(folder()).allAssets().size(), salvaged);
    EXPECT_EQ(AssetLibraryEngine(folder()).health().kind, AssetCatalogHealth::healthy);
}

// The app holds a good list; the file under it is damaged, cut or removed by something else.
// The list stays, the user is told, and the next change writes the whole list back after
// setting the damaged file aside: it never writes only the change.
TEST_F(AssetCatalogFile, AGoodListInHandOutlivesAFileThatGoesBadUnderIt)
{
    QStringList files;
    for (int i = 0; i < 6; ++i) {
        files.append(svg(QStringLiteral("held/%1.svg").arg(i), 10 + i));
    }
    const struct
    {
        const char* what;
        std::function<void()> damage;
        AssetCatalogHealth::Kind kind;
        // How many copies the next change must set aside: one for a damaged file, none when the
        // file is gone and there is nothing left to move.
        int setAsideCopies;
    } cases[] = {
        {"garbage", [&] { write(catalog(), "\x89 not json at all"); }, AssetCatalogHealth::undecodable, 1},
        {"cut",
         [&] {
             QFile f(catalog());
             f.open(QIODevice::ReadOnly);
             const QByteArray bytes = f.readAll();
             f.close();
             write(catalog(), bytes.left(bytes.size() / 2));
         },
         AssetCatalogHealth::truncated, 1},
        {"removed", [&] { QFile::remove(catalog()); }, AssetCatalogHealth::vanished, 0},
    };
    for (const auto& c : cases) {
        // Clears the copies and the catalog of the previous round, so the counts below belong to
        // this case alone.
        for (const QString& copy : setAside()) {
            QFile::remove(QDir(folder()).filePath(copy));
        }
        QFile::remove(catalog());
        AssetLibraryEngine app(folder());
        ASSERT_TRUE(app.importFiles(files, {}, false).hasValue());
        ASSERT_EQ(app.allAssets().size(), 6u);
        QThread::msleep(20); // a new modification time for the damaged file
        c.damage();
        // True although the list stays the same: the change being reported is in the catalog's
        // health.
        EXPECT_TRUE(app.reloadIfChanged()) << c.what;
        // For the cut file this differs from the test above, where a new engine had no list and
        // could show only the whole items before the cut. An engine that already holds all six
        // must not shrink to those.
        EXPECT_EQ(app.allAssets().size(), 6u) << c.what;
        const AssetCatalogHealth health = app.health();
        EXPECT_EQ(health.kind, c.kind) << c.what;
        EXPECT_TRUE(health.keptInMemory) << c.what;
        EXPECT_TRUE(health.message(catalog()).contains(QStringLiteral("The 6 assets shown are kept"))) << c.what;

        ASSERT_TRUE(app.addTag(QStringLiteral("after"), app.allAssets().front().id).hasValue()) << c.what;
        const AssetLibraryEngine reread(folder());
        EXPECT_EQ(reread.allAssets().size(), 6u) << c.what << ": the whole list was written back";
        EXPECT_EQ(reread.health().kind, AssetCatalogHealth::healthy) << c.what;
        EXPECT_EQ(setAside().size(), c.setAsideCopies) << c.what;
        // The save also clears the warning in the engine that held the list, with no reload
        // needed.
        EXPECT_EQ(app.health().kind, AssetCatalogHealth::healthy) << c.what;
    }
}
