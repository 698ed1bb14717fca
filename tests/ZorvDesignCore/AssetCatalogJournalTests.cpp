// The catalog's journal and index: changes append instead of rewriting the catalog, every reader
// sees them, folds are atomic and never applied twice, and searches through the index give what
// searches over the decoded library give.

#include "AssetFixtures.h"
#include "ZorvDesignCore/Services/AssetCatalogIndex.h"
#include "ZorvDesignCore/Services/AssetCatalogJournal.h"
#include "ZorvDesignCore/Services/AssetCatalogReader.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvDesignCore/Services/DesignAssetItemJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace AssetFixtures;
using Record = AssetCatalogJournal::Record;

namespace {

// Builds an item whose text is awkward to store: the path has accented letters and quotation
// marks, and one tag has a line break inside it. Each call makes a fresh id, so two samples never
// compare equal even when given the same name.
DesignAssetItem sample(const QString& name)
{
    DesignAssetItem item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.filePath = QStringLiteral("/home/designer/ünï \"q\"/") + name + QStringLiteral(".png");
    item.format = DesignAssetFormat::png;
    item.fileSizeBytes = 48213;
    item.pixelWidth = 640;
    item.pixelHeight = 480;
    item.dominantHexColors = {QStringLiteral("#FF6B9D"), QStringLiteral("#0EA5E9")};
    item.tags = {QStringLiteral("png"), QStringLiteral("Brand\nline")};
    // The length is given because the sixth byte is zero. Built from the bare literal, the array
    // would end there and keep five of its nine bytes.
    item.featurePrintData = QByteArray("ZFP\x02\x03\x00\x10\x20\x30", 9);
    item.importedAt = QDateTime(QDate(2026, 12, 13), QTime(8, 38, 47), Qt::UTC);
    return item;
}

// Each test gets its own temporary directory. The library folder inside it is not created here, so
// a test that writes a journal directly, without going through the engine, has to call mkpath
// first. Source pictures go to a sibling folder, which keeps the library folder to the library's
// own files.
class CatalogJournal : public ::testing::Test
{
protected:
    QString folder() const { return QDir(dir.path()).filePath(QStringLiteral("lib")); }
    QString catalog() const { return QDir(folder()).filePath(QStringLiteral("asset-library.json")); }
    QString journal() const { return QDir(folder()).filePath(QStringLiteral("asset-library.journal")); }
    QString index() const { return QDir(folder()).filePath(QStringLiteral("asset-library.index")); }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(QStringLiteral("files/") + name); }
    // An SVG whose fills are its colours.
    QString svg(const QString& name, const QStringList& fills) const
    {
        QByteArray markup = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)";
        // An empty list leaves a drawing with no shapes at all, which is how none.svg is made
        // below.
        for (const QString& fill : fills) {
            markup += QStringLiteral(R"(<rect fill="%1" width="4" height="4"/>)").arg(fill).toUtf8();
        }
        return write(file(name), markup + "</svg>");
    }
    QString raster(const QString& name, QColor left, QColor right) const
    {
        return image(file(name), bands(QSize(96, 64), left, right), "png");
    }

    // Removes the directory and everything under it when the test object is destroyed, so no path
    // taken from it may be used after the test.
    QTemporaryDir dir;
};

} // namespace

// Sends seven records through encodeLine and decodeLine and compares the whole record each time,
// so a field that one side forgets shows up as an inequality.
TEST(AssetCatalogJournalLines, EveryKindReadsBackAsWritten)
{
    Record store;
    store.kind = Record::store;
    store.item = sample(QStringLiteral("hero"));
    Record restore = store;
    restore.kind = Record::restore;
    restore.position = 7;
    // The braces fill a record in order: kind, item, id, tag, print bytes, position, content hash.
    // Fields that a kind does not use stay empty, and they must come back empty for the comparison
    // to hold.
    Record addTag{Record::addTag, {}, QUuid::createUuid(), QStringLiteral("Çağ \"quoted\""), {}, 0, {}};
    Record removeTag{Record::removeTag, {}, QUuid::createUuid(), QStringLiteral("png"), {}, 0, {}};
    Record remove{Record::remove, {}, QUuid::createUuid(), {}, {}, 0, {}};
    // A zero byte and 0xFF cannot travel as plain text in a JSON string, so this print survives
    // only if the line encodes its bytes. The explicit length of six keeps the zero and what
    // follows it.
    Record reprint{Record::reprint, {}, QUuid::createUuid(), {}, QByteArray("ZFP\x02\x00\xff", 6), 0, {}};
    // The content hash is optional in a reprint, so the record is tried both without one and with
    // one.
    Record hashedReprint = reprint;
    hashedReprint.contentHash = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
    for (const Record& record : {store, restore, addTag, removeTag, remove, reprint, hashedReprint}) {
        const QByteArray line = AssetCatalogJournal::encodeLine(record);
        ASSERT_TRUE(line.endsWith('\n'));
        // The stored item carries a tag with a line break in it. If that break reached the line
        // unescaped, a reader splitting the journal at newlines would see two broken records.
        EXPECT_EQ(line.count('\n'), 1) << "one record, one line";
        // decodeLine takes the line without its newline, so the last byte is dropped first.
        const auto decoded = AssetCatalogJournal::decodeLine(QByteArrayView(line).chopped(1));
        ASSERT_TRUE(decoded.has_value()) << line.constData();
        EXPECT_EQ(*decoded, record) << line.constData();
    }
}

TEST_F(CatalogJournal, ATornTailIsCutOffAndADamagedLineKeepsTheLinesAfterIt)
{
    QDir().mkpath(folder());
    // There is no catalog file in this test. The stamp and the identity are made up, and the
    // journal only has to give them back from its header and compare them on later appends.
    const ZorvFileStamp base{1, 2, 3, 4};
    const AssetCatalogIdentity identity = AssetCatalogIdentity::of("[]");
    auto tag = [](const QString& text) { return Record{Record::addTag, {}, QUuid::createUuid(), text, {}, 0, {}}; };
    // The journal does not exist yet, so the contents read here are empty and this append also
    // writes the header that names the catalog.
    ASSERT_TRUE(AssetCatalogJournal::append(journal(), base, identity, AssetCatalogJournal::read(journal()),
                                            {tag("a"), tag("b")}));
    AssetCatalogJournal::Contents contents = AssetCatalogJournal::read(journal());
    ASSERT_TRUE(contents.base.has_value());
    EXPECT_EQ(*contents.base, base);
    EXPECT_EQ(contents.identity, identity);
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.validBytes, bytesOf(journal()).size());

    // An append cut short by a crash: half a line.
    const QByteArray whole = bytesOf(journal());
    const QByteArray third = AssetCatalogJournal::encodeLine(tag("c"));
    write(journal(), whole + third.left(third.size() / 2));
    contents = AssetCatalogJournal::read(journal());
    EXPECT_EQ(contents.records.size(), 2u) << "the torn record was never reported done";
    // validBytes stops where the last complete line ends. The next append starts there, which is
    // why it must be handed contents read from the file as it now is.
    EXPECT_EQ(contents.validBytes, whole.size());

    ASSERT_TRUE(AssetCatalogJournal::append(journal(), base, identity, contents, {tag("d")}));
    contents = AssetCatalogJournal::read(journal());
    // The three are a, b and d. Had d been written straight after the half line, the two would
    // have formed one line with a bad checksum and d would have been lost as well.
    ASSERT_EQ(contents.records.size(), 3u) << "the torn tail was cut off before the new record";
    EXPECT_EQ(contents.records[2].tag, QStringLiteral("d"));

    // One altered byte fails its line's checksum; the records after it are still the user's.
    QByteArray altered = bytesOf(journal());
    // Searching with the quotes finds the tag's value and not a letter b in some hexadecimal id.
    const qsizetype second = altered.indexOf("\"b\"");
    ASSERT_GT(second, 0);
    // The added one steps over the opening quote, so "b" becomes "x". The line is still
    // well-formed JSON, and only the checksum can tell that it changed.
    altered[second + 1] = 'x';
    write(journal(), altered);
    contents = AssetCatalogJournal::read(journal());
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_EQ(contents.records[1].tag, QStringLiteral("d"));
    EXPECT_EQ(contents.damagedLines, 1);

    // A line too deep for any JSON reader, written by someone else, is damage too.
    QByteArray deep = QByteArray(5000, '[') + QByteArray(5000, ']');
    // The checksum is computed correctly for the nested text, so the line passes that test and
    // reaches the JSON parser, which must turn it down by itself. A line is eight hexadecimal
    // digits padded with zeros, a space, the JSON and a newline; a checksum of 0xabc would be
    // written 00000abc.
    const auto crc = ::crc32(0L, reinterpret_cast<const Bytef*>(deep.constData()), uInt(deep.size()));
    write(journal(), whole + QByteArray::number(qulonglong(crc), 16).rightJustified(8, '0') + ' ' + deep + '\n' +
                         AssetCatalogJournal::encodeLine(tag("e")));
    contents = AssetCatalogJournal::read(journal());
    ASSERT_EQ(contents.records.size(), 3u);
    EXPECT_EQ(contents.records[2].tag, QStringLiteral("e"));
    EXPECT_EQ(contents.damagedLines, 1);

    // A journal that follows another catalog is never written over.
    const QByteArray kept = bytesOf(journal());
    // Both the stamp and the identity differ from those in the header, so neither can tie this
    // journal to the caller's catalog. The append must return false before it touches a byte.
    EXPECT_FALSE(AssetCatalogJournal::append(journal(), ZorvFileStamp{9, 9, 9, 9}, AssetCatalogIdentity::of("[1]"),
                                             AssetCatalogJournal::read(journal()), {tag("f")}));
    EXPECT_EQ(bytesOf(journal()), kept);

    // A first line that is not a journal header refuses the file as a whole, unlike a bad record
    // line, which costs only itself.
    write(journal(), "not a journal\n");
    EXPECT_TRUE(AssetCatalogJournal::read(journal()).refused);
}

// Only a last line without its newline is an append cut short. A whole last line that fails its
// checksum is damage: counted, and kept in place by the next append rather than cut off.
TEST_F(CatalogJournal, AWholeBadLastLineIsDamageAndOnlyATornOneIsAnInterruptedAppend)
{
    QDir().mkpath(folder());
    const ZorvFileStamp base{1, 2, 3, 4};
    const AssetCatalogIdentity identity = AssetCatalogIdentity::of("[]");
    auto tag = [](const QString& text) { return Record{Record::addTag, {}, QUuid::createUuid(), text, {}, 0, {}}; };
    ASSERT_TRUE(AssetCatalogJournal::append(journal(), base, identity, AssetCatalogJournal::read(journal()),
                                            {tag("a"), tag("b")}));
    QByteArray damaged = bytesOf(journal());
    const qsizetype last = damaged.indexOf("\"b\"");
    ASSERT_GT(last, 0);
    damaged[last + 1] = 'x';
    // Dropping three bytes takes the newline and the last two characters before it, leaving what
    // an interrupted write leaves.
    const QByteArray torn = AssetCatalogJournal::encodeLine(tag("t")).chopped(3);
    // Searching backwards from the damaged value finds the newline that ends the line of "a"; the
    // added one keeps that newline in the prefix.
    const QByteArray whole = damaged.left(damaged.lastIndexOf('\n', last) + 1); // the header and "a"

    // In every case "a" is the one record that still reads. The damaged "b" line ends in a
    // newline, so it counts as damage and lies within validBytes, while the torn piece is neither
    // counted nor included. In the third case "b" is gone altogether, which leaves no damage to
    // count.
    const struct
    {
        QByteArray bytes;
        int damagedLines;
        qsizetype validBytes;
    } cases[] = {
        {damaged, 1, damaged.size()},
        {damaged + torn, 1, damaged.size()},
        {whole + torn, 0, whole.size()},
    };
    for (const auto& c : cases) {
        write(journal(), c.bytes);
        AssetCatalogJournal::Contents contents = AssetCatalogJournal::read(journal());
        ASSERT_EQ(contents.records.size(), 1u) << c.bytes.toStdString();
        EXPECT_EQ(contents.damagedLines, c.damagedLines) << c.bytes.toStdString();
        EXPECT_EQ(contents.validBytes, c.validBytes) << c.bytes.toStdString();

        ASSERT_TRUE(AssetCatalogJournal::append(journal(), base, identity, contents, {tag("c")}));
        contents = AssetCatalogJournal::read(journal());
        ASSERT_EQ(contents.records.size(), 2u);
        EXPECT_EQ(contents.records[1].tag, QStringLiteral("c"));
        // The append starts at validBytes, which lies after the damaged line, so the count is the
        // same before and after. A count that fell to zero would mean the append had erased the
        // evidence.
        EXPECT_EQ(contents.damagedLines, c.damagedLines) << "the damaged line is still there to be noticed";
    }
}

// Follows one library through its life: the catalog is created, changes gather in the journal, a
// second engine adds its own change, and a fold brings everything back into the catalog. After
// each stage the state on disk is compared with what the first engine holds in memory.
TEST_F(CatalogJournal, ChangesAppendToTheJournalAndEveryReaderSeesThem)
{
    AssetLibraryEngine app(folder());
    const auto first = app.importFile(svg(QStringLiteral("a.svg"), {"#FF0000"}));
    ASSERT_TRUE(first.hasValue());
    EXPECT_FALSE(QFile::exists(journal())) << "the first change creates the catalog itself";
    const QByteArray catalogBytes = bytesOf(catalog());

    const auto second = app.importFile(svg(QStringLiteral("b.svg"), {"#00FF00"}));
    ASSERT_TRUE(second.hasValue());
    ASSERT_TRUE(app.addTag(QStringLiteral("Hero"), first->id)->changed);
    ASSERT_TRUE(app.removeTag(QStringLiteral("svg"), second->id)->changed);
    EXPECT_EQ(bytesOf(catalog()), catalogBytes) << "changes do not rewrite the catalog";
    // The three are the second import, the added tag and the removed tag. The first import is not
    // among them, because it went into the catalog.
    EXPECT_EQ(AssetCatalogJournal::read(journal()).records.size(), 3u);

    const std::vector<DesignAssetItem> expected = app.allAssets();
    ASSERT_EQ(expected.size(), 2u);
    // New imports go to the front of the list, so the first file is now at position 1. Its svg tag
    // came from the import itself.
    EXPECT_EQ(expected[1].tags, (QStringList{"svg", "Hero"}));
    EXPECT_EQ(expected[0].tags, QStringList{});
    EXPECT_EQ(AssetLibraryEngine(folder()).allAssets(), expected);
    std::vector<DesignAssetItem> listed;
    // The visitor returns true to go on to the next item, so the listing covers the whole library.
    AssetLibraryEngine(folder(), AssetCatalogLoad::indexed).forEachAsset([&](const DesignAssetItem& item) {
        listed.push_back(item);
        return true;
    });
    EXPECT_EQ(listed, expected);

    // Another process's change is taken in as its records alone.
    AssetLibraryEngine cli(folder(), AssetCatalogLoad::indexed);
    ASSERT_TRUE(cli.removeAsset(second->id)->changed);
    // The first engine still holds both items until this call, which returns true because the
    // other engine's removal reached the journal in the meantime.
    EXPECT_TRUE(app.reloadIfChanged());
    ASSERT_EQ(app.allAssets().size(), 1u);
    EXPECT_EQ(app.allAssets()[0].id, first->id);

    ASSERT_TRUE(app.foldJournal());
    EXPECT_FALSE(QFile::exists(journal()));
    // Decoding the catalog's bytes directly leaves the journal out of the comparison, so a change
    // that had not been folded could not hide here.
    const AssetCatalogReader::Decoded folded = AssetCatalogReader::decode(bytesOf(catalog()));
    EXPECT_EQ(folded.items, app.allAssets()) << "the catalog alone holds every change after a fold";
    // The engine knows the files its own fold wrote, so they do not count as a change made
    // elsewhere.
    EXPECT_FALSE(app.reloadIfChanged());
}

// A fold writes the catalog, then removes the journal. Cut short between the two by an older
// version (which marks nothing and names the catalog by its file version alone), the journal
// left behind names the replaced catalog and is not applied again, even once that version has
// changed the catalog since.
TEST_F(CatalogJournal, AJournalAboutAnotherCatalogVersionIsNeverApplied)
{
    AssetLibraryEngine library(folder());
    ASSERT_TRUE(library.importFile(svg(QStringLiteral("keep.svg"), {"#111111"})).hasValue());
    const auto dropped = library.importFile(svg(QStringLiteral("dropped.svg"), {"#222222"}));
    ASSERT_TRUE(dropped.hasValue());
    // Taken before the fold, while the journal still exists. Its single record stores the second
    // import, and its base names the catalog that the fold is about to replace.
    const AssetCatalogJournal::Contents leftBehind = AssetCatalogJournal::read(journal());
    ASSERT_EQ(leftBehind.records.size(), 1u);
    ASSERT_TRUE(library.foldJournal());
    // Puts the journal back as an older version would have left it: with the stamp of the replaced
    // catalog and no identity of its bytes.
    ASSERT_TRUE(AssetCatalogJournal::append(journal(), *leftBehind.base, std::nullopt, {}, leftBehind.records));

    // The older version removes an item by writing the catalog whole.
    QJsonArray items = QJsonDocument::fromJson(bytesOf(catalog())).array();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).toObject().value("name").toString() == QStringLiteral("dropped")) {
            items.removeAt(i);
        }
    }
    write(catalog() + QStringLiteral(".new"), QJsonDocument(items).toJson());
    // The old catalog is removed first because QFile::rename does not overwrite an existing file.
    ASSERT_TRUE(QFile::remove(catalog()) && QFile::rename(catalog() + QStringLiteral(".new"), catalog()));

    for (const AssetCatalogLoad load : {AssetCatalogLoad::now, AssetCatalogLoad::indexed}) {
        AssetLibraryEngine reader(folder(), load);
        // The journal left behind holds the record that stores the dropped item. Applying it would
        // bring that item back and make the size two.
        ASSERT_EQ(reader.filter({}).size(), 1u) << "the removed item stays removed";
        EXPECT_EQ(reader.filter({})[0].name, QStringLiteral("keep"));
    }
    // The next change starts a journal of its own.
    AssetLibraryEngine writer(folder(), AssetCatalogLoad::indexed);
    ASSERT_TRUE(writer.importFile(svg(QStringLiteral("new.svg"), {"#333333"})).hasValue());
    EXPECT_EQ(AssetLibraryEngine(folder()).allAssets().size(), 2u);
}

TEST_F(CatalogJournal, ChangesFoldOnceTheJournalIsFull)
{
    AssetLibraryEngine library(folder());
    const auto item = library.importFile(svg(QStringLiteral("a.svg"), {"#FF0000"}));
    ASSERT_TRUE(item.hasValue());
    // The import created the catalog without a journal record, so the loop leaves the journal one
    // record short of its limit and the next tag reaches it.
    for (int i = 0; i < AssetLibraryEngine::journalFoldRecords - 1; ++i) {
        ASSERT_TRUE(library.addTag(QStringLiteral("t%1").arg(i), item->id)->changed);
    }
    EXPECT_TRUE(QFile::exists(journal()));
    ASSERT_TRUE(library.addTag(QStringLiteral("last"), item->id)->changed);
    EXPECT_FALSE(QFile::exists(journal())) << "the thousandth record folded the journal into the catalog";
    const AssetCatalogReader::Decoded folded = AssetCatalogReader::decode(bytesOf(catalog()));
    ASSERT_EQ(folded.items.size(), 1u);
    EXPECT_EQ(folded.items[0].tags.size(), 1 + AssetLibraryEngine::journalFoldRecords) << "svg and every added tag";
}

// Ranking, filtering and listing from the index and journal give exactly what the decoded
// library gives, whatever the journal holds.
TEST_F(CatalogJournal, IndexedSearchesAgreeWithTheDecodedLibrary)
{
    AssetLibraryEngine library(folder());
    QStringList files;
    const QColor colors[] = {QColor(0xFF, 0x6B, 0x9D), QColor(0x0E, 0xA5, 0xE9), QColor(0x22, 0xC5, 0x5E),
                             QColor(0xF5, 0x9E, 0x0B), QColor(0x63, 0x66, 0xF1)};
    for (int i = 0; i < 10; ++i) {
        // Pictures five apart get the same pair of colours, as r0 and r5 both take colours 0 and
        // 1. The rankings therefore contain equal candidates, and both ways of searching have to
        // put them in the same order.
        files.append(raster(QStringLiteral("r%1.png").arg(i), colors[i % 5], colors[(i * 3 + 1) % 5]));
    }
    files.append(svg(QStringLiteral("seven.svg"),
                     {"#FF6B9D", "#0EA5E9", "#22C55E", "#F59E0B", "#6366F1", "#111111", "#EEEEEE"}));
    files.append(svg(QStringLiteral("none.svg"), {}));
    ASSERT_TRUE(library.importFiles(files, {QStringLiteral("Kit")}).hasValue());
    // Folding here moves all twelve items into the catalog, so the journal made next holds nothing
    // but the changes listed below.
    ASSERT_TRUE(library.foldJournal());
    // Then a journal of every kind of change.
    const std::vector<DesignAssetItem> before = library.allAssets();
    ASSERT_TRUE(library.importFile(raster(QStringLiteral("late.png"), colors[2], colors[2])).hasValue());
    // Importing a path the library already has, with a new tag, tries the replacement of an
    // existing item and not only the addition of a new one.
    ASSERT_TRUE(library.importFile(files[3], {QStringLiteral("again")}).hasValue());
    ASSERT_TRUE(library.addTag(QStringLiteral("Hero"), before[5].id)->changed);
    ASSERT_TRUE(library.removeTag(QStringLiteral("kit"), before[6].id)->changed);
    ASSERT_TRUE(library.removeAsset(before[1].id)->changed);
    ASSERT_TRUE(library.removeAsset(before[9].id)->changed);
    ASSERT_TRUE(library.restoreAsset(before[9], 8)->changed);
    ASSERT_TRUE(QFile::exists(journal()));

    const AssetLibraryEngine decoded(folder());
    AssetLibraryEngine indexed(folder(), AssetCatalogLoad::indexed);
    std::vector<DesignAssetItem> listed;
    ASSERT_TRUE(indexed.forEachAsset([&](const DesignAssetItem& item) {
        listed.push_back(item);
        return true;
    }));
    EXPECT_EQ(listed, decoded.allAssets());
    EXPECT_EQ(listed, library.allAssets());

    struct Filter
    {
        QString query;
        std::optional<QString> tag;
        std::optional<DesignAssetFormat> format;
        std::optional<QString> near;
        double distance;
    };
    // The filters are tried one at a time and then all together, with letter case that differs
    // from the stored names and tags, and with a narrower and a wider colour distance.
    const Filter filters[] = {
        {{}, {}, {}, {}, 0.22},
        {QStringLiteral("R1"), {}, {}, {}, 0.22},
        {{}, QStringLiteral("HERO"), {}, {}, 0.22},
        {{}, {}, DesignAssetFormat::svg, {}, 0.22},
        {{}, {}, {}, QStringLiteral("#FF6B9D"), 0.22},
        {{}, {}, {}, QStringLiteral("#111111"), 0.05},
        {QStringLiteral("png"), QStringLiteral("kit"), DesignAssetFormat::png, QStringLiteral("#0EA5E9"), 0.4},
    };
    for (const Filter& f : filters) {
        EXPECT_EQ(indexed.filter(f.query, f.tag, f.format, f.near, f.distance),
                  decoded.filter(f.query, f.tag, f.format, f.near, f.distance))
            << f.query.toStdString() << ' ' << f.near.value_or(QString()).toStdString();
    }
    // Every item serves as the anchor once, including those that were added, changed or restored
    // only in the journal, so the index must combine its own entries with the journal's on both
    // sides of a comparison.
    for (const DesignAssetItem& anchor : decoded.allAssets()) {
        EXPECT_EQ(indexed.findVisuallySimilar(anchor.id, 5), decoded.findVisuallySimilar(anchor.id, 5))
            << anchor.name.toStdString();
        EXPECT_EQ(indexed.asset(anchor.id), anchor);
    }
    EXPECT_FALSE(indexed.asset(QUuid::createUuid()).has_value());
}

// The index is a cache: one that describes another catalog version, or holds nonsense, is made
// again from the catalog, and a catalog that does not read in full is never indexed.
TEST_F(CatalogJournal, AStaleOrDamagedIndexIsMadeAgainAndADamagedCatalogIsReadWhole)
{
    AssetLibraryEngine library(folder());
    ASSERT_TRUE(
        library.importFiles({svg(QStringLiteral("a.svg"), {"#FF0000"}), svg(QStringLiteral("b.svg"), {"#00FF00"})})
            .hasValue());
    ASSERT_TRUE(library.foldJournal());
    ASSERT_TRUE(QFile::exists(index()));
    // Each call opens a new engine, so the names come from the files as they are at that moment
    // and not from an earlier engine's memory.
    const auto names = [&] {
        QStringList names;
        AssetLibraryEngine(folder(), AssetCatalogLoad::indexed).forEachAsset([&](const DesignAssetItem& item) {
            names.append(item.name);
            return true;
        });
        return names;
    };
    EXPECT_EQ(names(), (QStringList{"b", "a"}));

    // Another writer's catalog: the index describes a version that is gone.
    std::vector<DesignAssetItem> items = library.allAssets();
    // The new name is six characters longer than the old one, so the item after it moves. Offsets
    // kept from the old index would cut that item in the wrong place.
    items[0].name = QStringLiteral("renamed");
    write(catalog(), AssetCatalogWriter::encode(items));
    EXPECT_EQ(names(), (QStringList{"renamed", "a"}));

    // The list is built in full before the first pass, so the shortened and the lengthened copies
    // both come from the index as it was before "nonsense" replaced it.
    for (const QByteArray& damage : {QByteArray("nonsense"), bytesOf(index()).left(100), bytesOf(index()) + "x"}) {
        write(index(), damage);
        EXPECT_EQ(names(), (QStringList{"renamed", "a"}));
    }

    QByteArray cut = bytesOf(catalog());
    // The cut falls inside the second item, after the first has been written whole. One item can
    // therefore still be read, and the health must say that the rest is missing.
    write(catalog(), cut.left(cut.indexOf("\"name\": \"a\"")));
    const AssetLibraryEngine indexed(folder(), AssetCatalogLoad::indexed);
    EXPECT_EQ(indexed.health().kind, AssetCatalogHealth::truncated) << "reported as a whole read reports it";
    ASSERT_EQ(indexed.filter({}).size(), 1u);
    EXPECT_EQ(indexed.filter({})[0].name, QStringLiteral("renamed"));
}

TEST(AssetCatalogRanges, RangesLocateEachItemAndAListingIsWhatQtWrites)
{
    // The second name holds a backslash, closing brackets and a comma. A scan that looked for the
    // end of an item without following the strings would stop inside this name.
    std::vector<DesignAssetItem> items{sample(QStringLiteral("one")), sample(QStringLiteral("two \\ } ] ,")),
                                       sample(QStringLiteral("three"))};
    // One item without a print and one with a width of zero make the derived fields of the listing
    // below cover absent values too.
    items[1].featurePrintData.reset();
    items[2].pixelWidth = 0;
    std::vector<AssetCatalogItemRange> written;
    QByteArray bytes;
    ASSERT_TRUE(AssetCatalogWriter::encode(
        items,
        [&](QByteArrayView piece) {
            bytes.append(piece);
            return true;
        },
        &written));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("asset-library.json"));
    write(path, bytes);
    const AssetCatalogReader::FileRead read = AssetCatalogReader::readFile(path, {}, true);
    ASSERT_EQ(read.decoded.ranges.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(read.decoded.ranges[i].offset, written[i].offset);
        EXPECT_EQ(read.decoded.ranges[i].length, written[i].length);
        EXPECT_EQ(AssetCatalogReader::decodeItem(
                      QByteArrayView(bytes).sliced(qsizetype(written[i].offset), qsizetype(written[i].length))),
                  items[i]);
    }
    EXPECT_FALSE(AssetCatalogReader::decodeItem("{\"id\": 1}").has_value());
    // Two bytes beyond the item's end belong to the array around it. Accepting them would let a
    // wrong length in an index pass unnoticed.
    EXPECT_FALSE(AssetCatalogReader::decodeItem(
                     QByteArrayView(bytes).sliced(qsizetype(written[0].offset), qsizetype(written[0].length) + 2))
                     .has_value())
        << "an item followed by more is no item";

    // An empty listing is tried as well, because the opening and closing of the array must match
    // Qt's output even when nothing is added between them.
    for (const std::size_t count : {std::size_t(0), items.size()}) {
        QJsonArray expected;
        QByteArray listing;
        AssetCatalogWriter::ListingWriter writer([&](QByteArrayView piece) {
            listing.append(piece);
            return true;
        });
        for (std::size_t i = 0; i < count; ++i) {
            // QJsonObject keeps its keys sorted, so the order of these inserts does not matter.
            // The writer, which puts out text piece by piece, has to place the three derived
            // fields at their sorted positions to match byte for byte.
            QJsonObject object = DesignAssetItemJson::toJson(items[i]);
            object.insert(QStringLiteral("dimensionsText"), items[i].dimensionsText());
            object.insert(QStringLiteral("formattedSize"), items[i].formattedSize());
            object.insert(QStringLiteral("hasVisionFeaturePrint"), items[i].hasVisionFeaturePrint());
            expected.append(object);
            ASSERT_TRUE(writer.add(items[i]));
        }
        ASSERT_TRUE(writer.finish());
        EXPECT_EQ(listing, QJsonDocument(expected).toJson(QJsonDocument::Indented));
    }
}

// Killed at random moments while importing and tagging one file per call, as a script calling
// the command line does, with a fold every few records: every change reported done is there,
// nothing is there twice, and the catalog always reads in full.
TEST_F(CatalogJournal, KillsAtAnyMomentLoseNothingReportedDone)
{
    const int count = 40;
    for (int i = 0; i < count; ++i) {
        // Numbers are padded to two digits, so sorting by name gives numeric order. The low digits
        // of the fill hold the number itself, which makes all forty drawings different: number 17
        // gets #200011.
        svg(QStringLiteral("kill/%1.svg").arg(i, 2, 10, QLatin1Char('0')),
            {QStringLiteral("#%1").arg(0x100000 * (i % 15) + i, 6, 16, QLatin1Char('0'))});
    }
    QSet<QString> done;
    // The fixed seed repeats the same waits on every run, although where the kill lands still
    // depends on the speed of the machine.
    QRandomGenerator random(7);
    for (int round = 0; round < 12 && done.size() < count; ++round) {
        QProcess worker;
        worker.start(QStringLiteral(ZORV_IMPORT_WORKER_PATH),
                     {QStringLiteral("--journal"), folder(), file(QStringLiteral("kill"))});
        ASSERT_TRUE(worker.waitForStarted());
        // Some changes in (however slow the machine), then the kill lands at a random moment.
        const int before = int(random.bounded(1, 4));
        QByteArray out;
        while (out.count("\n") < before && worker.waitForReadyRead(20000)) {
            out += worker.readAllStandardOutput();
        }
        QThread::msleep(random.bounded(0, 40));
        ::kill(static_cast<pid_t>(worker.processId()), SIGKILL);
        ASSERT_TRUE(worker.waitForFinished(10000));
        // What the worker wrote before it died may still be in the pipe. Those lines count as
        // reported, so they are collected before anything is checked.
        out += worker.readAllStandardOutput();
        for (const QByteArray& line : out.split('\n')) {
            if (line.startsWith("done ")) {
                done.insert(QString::fromUtf8(line.mid(5)));
            }
        }
        const AssetLibraryEngine library(folder());
        ASSERT_EQ(library.health().kind, AssetCatalogHealth::healthy) << "round " << round;
        const std::vector<DesignAssetItem> items = library.allAssets();
        QSet<QString> paths;
        QSet<QUuid> ids;
        for (const DesignAssetItem& item : items) {
            paths.insert(item.filePath);
            ids.insert(item.id);
            // Only reported files must carry the tag. A kill between an import and its tagging may
            // leave an item without it, and that breaks no promise.
            if (done.contains(item.filePath)) {
                EXPECT_TRUE(item.tags.contains(QStringLiteral("checked"))) << item.filePath.toStdString();
            }
        }
        // A change repeated after a kill, or a journal applied twice, would show as a list longer
        // than its set of paths or ids. Items that were saved but not yet reported are allowed.
        EXPECT_EQ(std::size_t(paths.size()), items.size()) << "no file twice, round " << round;
        EXPECT_EQ(std::size_t(ids.size()), items.size()) << "no id twice, round " << round;
        for (const QString& path : done) {
            EXPECT_TRUE(paths.contains(path)) << "reported done, then lost: " << path.toStdString();
        }
        // Reads the catalog without its journal, so damage there is noticed even when the engine
        // could present a complete list.
        ASSERT_FALSE(AssetCatalogReader::readFile(catalog()).decoded.undecodable);
    }
    // Without this, a worker that never started its work would pass every check above, since there
    // would be nothing to look for.
    EXPECT_GT(done.size(), 0) << "the worker never got to report a change";
}
