/*
 * Runs the asset library on real files: each test makes pictures in a temporary folder, imports or
 * probes them, and checks the items, previews or errors that come back. Many tests then open a
 * second engine over the same folder, which sees only what was saved, to compare the disk with the
 * list in memory. New imports go to the front of the list, and several checks by index depend on
 * that. The tests share no state, and those that need a HEIC encoder or a small mounted disk leave
 * that part out where it is not available.
 */
#include "AssetFixtures.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvDesignCore/Services/AssetProbe.h"
#include "ZorvImageCore/ZorvImageDecoder.h"
#include "ZorvKit/Utilities/ZorvByteFormatter.h"
#include "ZorvKit/Utilities/ZorvThumbnailCache.h"
#include "support/HostileFiles.h"
#include "support/TinyFilesystem.h"

#include <QColorSpace>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <thread>

using namespace AssetFixtures;

namespace {

// Gives each test an empty temporary folder, with source files under files/ and the catalog under
// lib/.
class AssetLibrary : public ::testing::Test
{
protected:
    QString file(const QString& name) const { return QDir(dir.path()).filePath(QStringLiteral("files/") + name); }
    QString catalog() const { return QDir(dir.path()).filePath(QStringLiteral("lib/asset-library.json")); }
    // Opens a new engine on each call. Calls share nothing but the folder, so engine().allAssets()
    // shows what an earlier engine saved, not what it holds in memory.
    AssetLibraryEngine engine() const { return AssetLibraryEngine(QDir(dir.path()).filePath(QStringLiteral("lib"))); }

    QTemporaryDir dir;
};

} // namespace

TEST(DesignAssetFormat, ExtensionsBadgesAndTheSupportedSet)
{
    // Case is ignored, and two spellings can lead to one format: jpeg and jpg, or HEIF and heic.
    // GIF and TIFF are accepted but have no format of their own, so they become "other".
    const std::pair<const char*, DesignAssetFormat> cases[] = {
        {"PNG", DesignAssetFormat::png},   {"jpeg", DesignAssetFormat::jpg},  {"JPG", DesignAssetFormat::jpg},
        {"webp", DesignAssetFormat::webp}, {"svg", DesignAssetFormat::svg},   {"pdf", DesignAssetFormat::pdf},
        {"HEIF", DesignAssetFormat::heic}, {"gif", DesignAssetFormat::other}, {"tif", DesignAssetFormat::other},
    };
    for (const auto& [extension, format] : cases) {
        EXPECT_EQ(DesignAssetFormatCases::fromFileExtension(QString::fromLatin1(extension)), format) << extension;
    }
    EXPECT_EQ(DesignAssetFormatCases::supportedExtensions().size(), 11);
    EXPECT_FALSE(DesignAssetFormatCases::supportedExtensions().contains(QStringLiteral("bmp")));
    EXPECT_EQ(DesignAssetFormatCases::displayBadge(DesignAssetFormat::other), QStringLiteral("OTHER"));
}

TEST(ZorvByteFormatter, DecimalUnits)
{
    // Units step by 1000, not 1024, so 999 is still in bytes. KB and MB show one decimal, GB and
    // TB two, and a negative size reads as "0 B".
    const std::pair<qint64, const char*> cases[] = {
        {-5, "0 B"},         {999, "999 B"},          {1000, "1.0 KB"},
        {1500000, "1.5 MB"}, {2000000000, "2.00 GB"}, {3000000000000, "3.00 TB"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(ZorvByteFormatter::format(bytes).toStdString(), text);
    }
}

TEST_F(AssetLibrary, ImportStoresNameFormatTagsAndReimportKeepsPlaceAndTags)
{
    AssetLibraryEngine library = engine();
    image(file("Logo.PNG"), bands(QSize(64, 32), Qt::red, Qt::transparent), "png");
    image(file("other.png"), bands(QSize(20, 20), Qt::blue, Qt::white), "png");
    const auto logo = library.importFile(file("Logo.PNG"));
    ASSERT_TRUE(logo.hasValue());
    EXPECT_EQ(logo->name, QStringLiteral("Logo"));
    EXPECT_EQ(logo->format, DesignAssetFormat::png);
    // The format's name is added as a tag although the caller gave none.
    EXPECT_EQ(logo->tags, QStringList{"png"});
    EXPECT_EQ(logo->pixelWidth, 64);
    EXPECT_EQ(logo->dimensionsText(), QStringLiteral("64 × 32"));
    EXPECT_FALSE(logo->dominantHexColors.isEmpty());
    EXPECT_EQ(logo->dominantHexColors.first(), QStringLiteral("#FF0000"));
    EXPECT_TRUE(logo->hasVisionFeaturePrint());
    ASSERT_TRUE(library.importFile(file("other.png")).hasValue());

    const auto again = library.importFile(file("Logo.PNG"), {"Brand", "PNG"});
    ASSERT_TRUE(again.hasValue());
    // The earlier tags stay in front and new ones follow. "PNG" is dropped because it equals "png"
    // when case is ignored.
    EXPECT_EQ(again->tags, (QStringList{"png", "Brand"}));
    // A re-import makes a new item with a new id, so an id kept from before no longer names this
    // asset.
    EXPECT_NE(again->id, logo->id);
    const auto all = library.allAssets();
    ASSERT_EQ(all.size(), 2u);
    // other.png was imported last and is at index 0, so Logo stays at 1; a re-import treated as
    // new would have moved it to the front.
    EXPECT_EQ(all[1].filePath, logo->filePath) << "a re-import keeps its place";

    // The catalog on disk: sorted keys, Base64 print, whole seconds in UTC.
    QFile stored(catalog());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QJsonObject first = QJsonDocument::fromJson(stored.readAll()).array().at(0).toObject();
    EXPECT_TRUE(first.value("importedAt").toString().endsWith(QLatin1Char('Z')));
    // The form 2026-01-31T12:00:00Z has 20 characters; fractions of a second or an offset such as
    // +00:00 would make it longer.
    EXPECT_EQ(first.value("importedAt").toString().size(), 20);
    EXPECT_FALSE(QByteArray::fromBase64(first.value("featurePrintData").toString().toLatin1()).isEmpty());
    // A second engine reads the file back and must get equal items, so no field may be lost in
    // saving.
    EXPECT_EQ(AssetLibraryEngine(QDir(dir.path()).filePath("lib")).allAssets(), library.allAssets());
}

// An import's own decode becomes the desktop's thumbnails of the file, in every standard size it
// is sharp enough for, and none when no cache is given (the command line).
TEST_F(AssetLibrary, ImportsFillTheSharedThumbnailCacheFromTheirOwnDecode)
{
    const auto cache =
        std::make_shared<const ZorvThumbnailCache>(QDir(dir.path()).filePath(QStringLiteral("thumbnails")));
    AssetLibraryEngine library = engine();
    // Must be set before the imports, since the thumbnails are written while a file is imported.
    library.setThumbnailCache(cache);
    image(file("wallpaper.png"), bands(QSize(1600, 1000), Qt::darkGreen, Qt::white), "png");
    image(file("icon.png"), bands(QSize(96, 96), Qt::red, Qt::white), "png");
    ASSERT_TRUE(library.importFiles({file("wallpaper.png"), file("icon.png")}).hasValue());
    using Flavor = ZorvThumbnailCache::Flavor;
    // Lists the sizes that should exist. The wallpaper has no xxLarge entry although it is 1600
    // wide: the import's decode is smaller than the file, and is not enlarged.
    const struct
    {
        const char* name;
        QList<Flavor> written;
    } cases[] = {
        {"wallpaper.png", {Flavor::normal, Flavor::large, Flavor::xLarge}},
        {"icon.png", {Flavor::normal}}, // whole, and smaller than every square
    };
    for (const auto& c : cases) {
        // Goes through the four sizes rather than just the expected ones, so a thumbnail too many
        // is noticed as well.
        for (const Flavor flavor : {Flavor::normal, Flavor::large, Flavor::xLarge, Flavor::xxLarge}) {
            const QString path = cache->thumbnailPath(file(QString::fromLatin1(c.name)), flavor);
            EXPECT_EQ(QFileInfo::exists(path), c.written.contains(flavor)) << c.name << " flavor " << int(flavor);
        }
        // Reads the thumbnail against the source's file details, which asks more than that a file
        // exists at the path.
        EXPECT_TRUE(cache->read(file(QString::fromLatin1(c.name)), QFileInfo(file(QString::fromLatin1(c.name))),
                                Flavor::normal))
            << c.name;
    }

    // An engine without a cache, in its own library folder. The picture is large enough for a
    // normal thumbnail, so its absence shows that none was written.
    AssetLibraryEngine plain(QDir(dir.path()).filePath(QStringLiteral("other-lib")));
    image(file("plain.png"), bands(QSize(600, 400), Qt::blue, Qt::white), "png");
    ASSERT_TRUE(plain.importFile(file("plain.png")).hasValue());
    EXPECT_FALSE(QFileInfo::exists(cache->thumbnailPath(file("plain.png"), Flavor::normal)));
}

TEST_F(AssetLibrary, ErrorsOtherFormatsAndDescriptions)
{
    AssetLibraryEngine library = engine();
    const auto missing = library.importFile(file("nope.png"));
    ASSERT_FALSE(missing.hasValue());
    EXPECT_EQ(missing.error().kind, AssetLibraryError::fileNotFound);
    EXPECT_EQ(missing.error().errorDescription(), QStringLiteral("Asset file not found: ") + file("nope.png"));

    // The file exists, so it is turned down for its extension and not as missing.
    write(file("photo.bmp"), "BM");
    const auto bmp = library.importFile(file("photo.bmp"));
    ASSERT_FALSE(bmp.hasValue());
    EXPECT_EQ(bmp.error().errorDescription(), QStringLiteral("Unsupported visual asset format: .bmp"));

    write(file("anim.gif"), tinyGif());
    const auto gif = library.importFile(file("anim.gif"));
    ASSERT_TRUE(gif.hasValue());
    EXPECT_EQ(gif->format, DesignAssetFormat::other);
    EXPECT_EQ(gif->tags, QStringList{"other"});
    // Even without a format of its own, a GIF has its size read; the TIFF below checks the same by
    // its height.
    EXPECT_EQ(gif->pixelWidth, 1);

    image(file("scan.tiff"), bands(QSize(40, 30), Qt::green, Qt::black), "tiff");
    EXPECT_EQ(library.importFile(file("scan.tiff"))->pixelHeight, 30);
}

TEST_F(AssetLibrary, CorruptAndTruncatedFilesImportWithoutCrashing)
{
    AssetLibraryEngine library = engine();
    image(file("whole.png"), bands(QSize(300, 200), Qt::red, Qt::blue), "png");
    QFile whole(file("whole.png"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The first third of a valid PNG: the header is whole but the pixel data breaks off.
    write(file("cut.png"), bytes.left(bytes.size() / 3));
    write(file("garbage.jpg"), QByteArray(5000, '\x5a'));
    write(file("bad.pdf"), "%PDF-1.4 not really");
    write(file("bad.svg"), "<svg width='10' height=");
    write(file("bomb.webp"), QByteArray::fromHex("524946461a000000574542505650384c0d0000002fffffff"));
    for (const char* name : {"cut.png", "garbage.jpg", "bad.pdf", "bad.svg", "bomb.webp"}) {
        const auto item = library.importFile(file(QString::fromLatin1(name)));
        // Damaged content is not an import error: the item is still added, with whatever could be
        // read from the file.
        EXPECT_TRUE(item.hasValue()) << name;
    }
    // whole.png only supplied the bytes for the cut copy and was not imported, so five items
    // remain.
    EXPECT_EQ(library.allAssets().size(), 5u);
}

TEST_F(AssetLibrary, RasterPreviewsAreScaledAndOriented)
{
    // A wide JPEG stored with a 90-degree rotation flag: the stored size is reported, the preview is upright.
    jpegWithOrientation(file("rotated.jpg"), bands(QSize(1200, 600), Qt::red, Qt::blue), 6);
    const ExtractedVisualMetadata jpeg = AssetProbe::probe(file("rotated.jpg"), DesignAssetFormat::jpg);
    EXPECT_EQ(jpeg.pixelWidth, 1200);
    ASSERT_TRUE(jpeg.preview.has_value());
    // Turned upright the picture is 600 by 1200; scaled to 512 on the long side, that gives 256 by
    // 512.
    EXPECT_EQ(jpeg.preview->size(), QSize(256, 512));

    image(file("wide.webp"), bands(QSize(1600, 400), Qt::red, Qt::blue), "webp");
    const ExtractedVisualMetadata webp = AssetProbe::probe(file("wide.webp"), DesignAssetFormat::webp);
    EXPECT_EQ(webp.pixelWidth, 1600);
    ASSERT_TRUE(webp.preview.has_value());
    // 1600 by 400 scaled by 0.32 gives 512 by 128.
    EXPECT_EQ(webp.preview->size(), QSize(512, 128));

    // Runs only where the heif-enc tool is installed; elsewhere the test passes without the HEIC
    // checks.
    if (heifEncoderAvailable()) {
        const QString png = image(file("for-heic.png"), bands(QSize(640, 480), Qt::red, Qt::blue), "png");
        heic(file("photo.heic"), png);
        const ExtractedVisualMetadata heif = AssetProbe::probe(file("photo.heic"), DesignAssetFormat::heic);
        EXPECT_EQ(heif.pixelWidth, 640);
        EXPECT_EQ(heif.pixelHeight, 480);
        ASSERT_TRUE(heif.preview.has_value());
        // Only the long side is checked; 640 by 480 would give 512 by 384.
        EXPECT_EQ(std::max(heif.preview->width(), heif.preview->height()), 512);
    }
}

TEST_F(AssetLibrary, PdfPagesAreMeasuredInPoints)
{
    pdf(file("page.pdf"), QSizeF(600, 800));
    const ExtractedVisualMetadata probe = AssetProbe::probe(file("page.pdf"), DesignAssetFormat::pdf);
    EXPECT_EQ(probe.pixelWidth, 600);
    EXPECT_EQ(probe.pixelHeight, 800);
    ASSERT_TRUE(probe.preview.has_value());
    // The long side of 800 points becomes 512 pixels, a factor of 0.64, so the width is 600 × 0.64
    // = 384.
    EXPECT_EQ(probe.preview->size(), QSize(384, 512));
    // Rendered on opaque white, with the blue square at the top left.
    EXPECT_EQ(probe.preview->pixelColor(380, 500), QColor(Qt::white));
}

TEST(AssetProbeSVG, ViewBoxWinsAndColoursComeFromTheText)
{
    const auto viewBox = AssetProbe::extractSVGMetadata(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48' width='24'><rect fill='#abc' width='48' "
        "height='48'/></svg>");
    // The viewBox gives 48 although the width attribute says 24.
    EXPECT_EQ(viewBox.pixelWidth, 48);
    EXPECT_EQ(viewBox.pixelHeight, 48);
    ASSERT_TRUE(viewBox.preview.has_value());
    // The preview is larger than the 48 by 48 drawing: a small vector picture is drawn at 64
    // instead of its own size.
    EXPECT_EQ(viewBox.preview->size(), QSize(64, 64));
    // The short form #abc is written out in full and in upper case.
    EXPECT_EQ(viewBox.textHexColors, QStringList{"#AABBCC"});

    const auto widthOnly = AssetProbe::extractSVGMetadata(
        "<svg xmlns='http://www.w3.org/2000/svg' width='100.6'><g fill='#FF0000' stroke='#00ff00'/>"
        "<g fill='#ff0000'/><g fill='#0000FF' stroke='#123456'/><g fill='#fff'/><g fill='#000'/><g "
        "fill='#ABCDEF'/></svg>");
    // 100.6 is rounded to 101. Without a viewBox or a height attribute the height stays 0; it is
    // not derived from the width.
    EXPECT_EQ(widthOnly.pixelWidth, 101);
    EXPECT_EQ(widthOnly.pixelHeight, 0);
    // Colours come in order of first appearance and without repeats: "#ff0000" equals the earlier
    // "#FF0000". The list ends at six, so the seventh colour, #ABCDEF, is left out.
    EXPECT_EQ(widthOnly.textHexColors, (QStringList{"#FF0000", "#00FF00", "#0000FF", "#123456", "#FFFFFF", "#000000"}));
}

TEST(AssetProbeSVG, ExternalResourcesAreNeverLoaded)
{
    // A reference to a local file that exists: rendering without a base location cannot reach it.
    QTemporaryDir dir;
    // Creates the file and gives its path; the red picture saved below replaces the empty content.
    const QString secret = write(QDir(dir.path()).filePath("secret.png"), QByteArray());
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(secret);
    const QByteArray svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' "
                                          "xmlns:xlink='http://www.w3.org/1999/xlink' width='64' height='64'>"
                                          "<image xlink:href='file://%1' width='64' height='64'/></svg>")
                               .arg(secret)
                               .toUtf8();
    const auto metadata = AssetProbe::extractSVGMetadata(svg);
    // The SVG still renders; only the reference is ignored.
    ASSERT_TRUE(metadata.preview.has_value());
    // The image element covers the whole 64 by 64 area, so had the file been loaded, the centre
    // would be opaque red.
    EXPECT_EQ(qAlpha(metadata.preview->pixel(32, 32)), 0) << "the referenced image was not drawn";
}

TEST_F(AssetLibrary, FolderWalkSkipsHiddenFilesCapsAndSurvivesLinkLoops)
{
    write(file("icons/a.svg"), "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'><rect fill='#f00'/></svg>");
    image(file("icons/.b.png"), bands(QSize(8, 8), Qt::red, Qt::blue), "png");
    image(file("icons/.hidden/c.png"), bands(QSize(8, 8), Qt::red, Qt::blue), "png");
    write(file("icons/notes.txt"), "not an image");
    // A link inside the folder that points back to it; a walk that followed it without a check
    // would go round in circles or import a.svg again.
    ASSERT_TRUE(QFile::link(file("icons"), file("icons/loop")));
    AssetLibraryEngine library = engine();
    const auto imported = library.importFolder(file("icons"));
    ASSERT_TRUE(imported.hasValue());
    // Only a.svg counts: one picture is hidden, one lies in a hidden folder, and the text file has
    // no supported extension.
    ASSERT_EQ(imported->size(), 1u);
    EXPECT_EQ((*imported)[0].name, QStringLiteral("a"));
    // Items from a folder get the folder's name as a tag, ahead of the format.
    EXPECT_EQ((*imported)[0].tags, (QStringList{"icons", "svg"}));

    for (int i = 0; i < 5; ++i) {
        image(file(QStringLiteral("many/%1.png").arg(i)), bands(QSize(8, 8), Qt::red, Qt::blue), "png");
    }
    // The last argument limits the import to three files. The checks below expect the first three
    // by name, 0 to 2, whatever order the file system lists them in.
    const auto capped = library.importFolder(file("many"), true, {}, false, 3);
    ASSERT_TRUE(capped.hasValue());
    ASSERT_EQ(capped->size(), 3u);
    EXPECT_EQ((*capped)[0].name, QStringLiteral("0"));
    EXPECT_EQ((*capped)[2].name, QStringLiteral("2"));
    EXPECT_EQ(library.allAssets().front().name, QStringLiteral("2")) << "each import goes to the front";
}

TEST_F(AssetLibrary, FilterByTextTagFormatAndColour)
{
    AssetLibraryEngine library = engine();
    image(file("crimson.png"), bands(QSize(20, 20), QColor(0xFF, 0x6B, 0x9D), QColor(0xFF, 0x6B, 0x9D)), "png");
    image(file("pinkish.png"), bands(QSize(20, 20), QColor(0xF4, 0x72, 0xB6), QColor(0xF4, 0x72, 0xB6)), "png");
    image(file("ocean.png"), bands(QSize(20, 20), QColor(0x0E, 0xA5, 0xE9), QColor(0x0E, 0xA5, 0xE9)), "png");
    // A drawing without shapes or colours, so it has nothing to compare with a target colour.
    write(file("blank.svg"), "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'/>");
    library.importFile(file("crimson.png"), {"BrandKit"});
    library.importFile(file("pinkish.png"), {"logo"});
    library.importFile(file("ocean.png"));
    library.importFile(file("blank.svg"));

    auto names = [](const std::vector<DesignAssetItem>& items) {
        QStringList result;
        for (const DesignAssetItem& item : items) {
            result.append(item.name);
        }
        return result;
    };
    // The text is trimmed and matches part of the tag "BrandKit", ignoring case.
    EXPECT_EQ(names(library.filter(QStringLiteral(" brand "))), QStringList{"crimson"});
    // The second argument is the tag filter, which needs the whole tag but ignores case.
    EXPECT_EQ(names(library.filter(QString(), QStringLiteral("LOGO"))), QStringList{"pinkish"});
    EXPECT_EQ(names(library.filter(QString(), std::nullopt, DesignAssetFormat::svg)), QStringList{"blank"});
    // Text is searched in the stored colours too, so the start of a colour code finds crimson.
    EXPECT_EQ(names(library.filter(QStringLiteral("#ff6b"))), QStringList{"crimson"});
    // Near crimson within 0.22: the pink first by distance, the blue and the colourless SVG left out.
    EXPECT_EQ(names(library.filter(QString(), std::nullopt, std::nullopt, QStringLiteral("#FF6B9D"), 0.22)),
              (QStringList{"crimson", "pinkish"}));
    // A colour that cannot be read switches the colour filter off, so the four items remain.
    EXPECT_EQ(names(library.filter(QString(), std::nullopt, std::nullopt, QStringLiteral("not a colour"), 0.22)).size(),
              4);
}

TEST_F(AssetLibrary, TagEditingRemovalAndEmptyTags)
{
    AssetLibraryEngine library = engine();
    image(file("a.png"), bands(QSize(8, 8), Qt::red, Qt::blue), "png");
    const QUuid id = library.importFile(file("a.png"))->id;
    // Taken before the edits, so that a needless save would show as a changed stamp.
    const auto written = ZorvFileStamp::of(catalog());
    // A blank tag and one the item already has: both succeed, but report no change.
    for (const QString& tag : {QStringLiteral("  "), QStringLiteral("png")}) {
        const auto edited = library.addTag(tag, id);
        ASSERT_TRUE(edited.hasValue());
        EXPECT_FALSE(edited->changed);
        EXPECT_EQ(ZorvFileStamp::of(catalog()), written) << "a tag that changes nothing saves nothing";
    }
    // The tag is stored trimmed, as "Hero". "HERO" below is then the same tag and adds nothing,
    // and "hero" removes it, since case is ignored in both.
    EXPECT_TRUE(library.addTag(QStringLiteral(" Hero "), id)->changed);
    library.addTag(QStringLiteral("HERO"), id);
    EXPECT_EQ(library.allAssets()[0].tags, (QStringList{"png", "Hero"}));
    library.removeTag(QStringLiteral("hero"), id);
    EXPECT_EQ(library.allAssets()[0].tags, QStringList{"png"});
    EXPECT_EQ(library.allTags(), QStringList{"png"});
    library.removeAsset(id);
    EXPECT_TRUE(library.allAssets().empty());
    EXPECT_TRUE(QFile::exists(file("a.png"))) << "the file on disk stays";
    // Removing an id that is no longer there is not an error; the call succeeds and reports no
    // change.
    EXPECT_FALSE(library.removeAsset(id)->changed) << "an unknown id";
}

TEST_F(AssetLibrary, ConcurrentImportsKeepEveryItemOnDisk)
{
    for (int i = 0; i < 16; ++i) {
        image(file(QStringLiteral("c%1.png").arg(i)),
              bands(QSize(16, 16), QColor::fromHsv(i * 20, 200, 200), Qt::white), "png");
    }
    AssetLibraryEngine library = engine();
    // Both threads use the same engine, one for the even files and one for the odd, so list
    // changes and saves can overlap.
    std::thread first([&] {
        for (int i = 0; i < 16; i += 2) {
            library.importFile(file(QStringLiteral("c%1.png").arg(i)), {}, false);
        }
    });
    std::thread second([&] {
        for (int i = 1; i < 16; i += 2) {
            library.importFile(file(QStringLiteral("c%1.png").arg(i)), {}, false);
        }
    });
    // Both threads must be done before the catalog is read, or items still being imported would be
    // missing.
    first.join();
    second.join();
    // Read through a new engine, because the list in memory could be complete while an older,
    // shorter list was written to disk last.
    EXPECT_EQ(engine().allAssets().size(), 16u) << "the last save holds the newest list";
}

TEST_F(AssetLibrary, AnUndecodableCatalogIsSetAsideNotLost)
{
    // Valid JSON, but the entry lacks what an item needs, so it is the decoding of items that
    // fails.
    write(catalog(), "[{\"id\": \"broken\"}]");
    AssetLibraryEngine library = engine();
    EXPECT_TRUE(library.allAssets().empty());
    image(file("a.png"), bands(QSize(8, 8), Qt::red, Qt::blue), "png");
    // This import saves a new catalog under the same name, which would wipe out the old content if
    // no copy had been set aside.
    ASSERT_TRUE(library.importFile(file("a.png")).hasValue());
    const QStringList copies =
        QDir(QFileInfo(catalog()).absolutePath()).entryList({QStringLiteral("asset-library.json.corrupt-*")});
    ASSERT_EQ(copies.size(), 1);
    QFile copy(QDir(QFileInfo(catalog()).absolutePath()).filePath(copies.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy must hold the old bytes unchanged, so that they can still be recovered by hand.
    EXPECT_EQ(copy.readAll(), QByteArray("[{\"id\": \"broken\"}]"));
    // The new catalog is readable and starts afresh with the one import.
    EXPECT_EQ(engine().allAssets().size(), 1u);
}

// A catalog save that runs out of disk or meets a read-only disk leaves the old catalog whole,
// never empty or cut off, and says so; the list in memory stays what the file holds.
TEST_F(AssetLibrary, AFailedSaveKeepsTheOldCatalogAndReportsIt)
{
    const QString first =
        write(file(QStringLiteral("a.svg")), R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    const QString second =
        write(file(QStringLiteral("b.svg")), R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"/>)");
    // Each case gets its own small disk, so the full one does not affect the read-only one.
    for (const bool readOnly : {false, true}) {
        TinyFilesystem disk;
        // Without the right to mount a file system the test is skipped, not failed.
        if (!disk.isMounted()) {
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
        }
        AssetLibraryEngine library(disk.path());
        // The first import must succeed while the disk still works, so that there is an old
        // catalog to keep.
        const auto kept = library.importFile(first);
        ASSERT_TRUE(kept.hasValue());
        if (readOnly) {
            ASSERT_TRUE(disk.makeReadOnly());
        } else {
            disk.fill();
        }
        // The SVG itself lies outside the small disk and stays readable, so what fails is the
        // saving of the catalog.
        const auto failed = library.importFile(second);
        ASSERT_FALSE(failed.hasValue()) << "read-only " << readOnly;
        EXPECT_EQ(failed.error().kind, AssetLibraryError::catalogNotSaved);
        // The path, then why.
        const QString description = failed.error().errorDescription();
        EXPECT_TRUE(description.startsWith(QStringLiteral("The asset catalog could not be saved: ") +
                                           library.catalogFileURL() + QStringLiteral(" (")))
            << description.toStdString();
        // The reason is the system's own error text, so it differs between the two cases.
        EXPECT_TRUE(description.contains(readOnly ? QStringLiteral("Read-only file system")
                                                  : QStringLiteral("No space left on device")))
            << description.toStdString();
        // Tag edits and removals save too, and must fail in the same way without changing the list
        // in memory.
        EXPECT_FALSE(library.addTag(QStringLiteral("Hero"), kept->id).hasValue());
        EXPECT_FALSE(library.removeAsset(kept->id).hasValue());
        EXPECT_EQ(library.allAssets(), std::vector<DesignAssetItem>{*kept}) << "nothing unsaved is shown";
        // A new engine reads the disk after the three failed saves and must still find the first
        // item, unchanged.
        EXPECT_EQ(AssetLibraryEngine(disk.path()).allAssets(), std::vector<DesignAssetItem>{*kept});
    }
}

// A Display P3 photo is read as sRGB: its palette and every bitmap made from it show the colour a
// designer sees, not its raw values.
TEST_F(AssetLibrary, ImagesWithAColourProfileAreReadAsSRGB)
{
    QImage p3(32, 24, QImage::Format_RGB32);
    p3.fill(QColor(200, 100, 50));
    // This only labels the pixels as Display P3; the stored values stay 200, 100, 50.
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QString path = image(file("p3.png"), p3, "png");

    const std::optional<QImage> decoded = ZorvImageDecoder::decodeImage(path);
    ASSERT_TRUE(decoded.has_value());
    const QColor pixel = decoded->pixelColor(5, 5);
    // The same colour in sRGB is about 215, 93, 31. If the profile were ignored, red would read
    // 200, well outside the tolerance.
    EXPECT_NEAR(pixel.red(), 215, 2);
    EXPECT_NEAR(pixel.green(), 93, 2);
    EXPECT_NEAR(pixel.blue(), 31, 2);

    const auto imported = engine().importFile(path);
    ASSERT_TRUE(imported.hasValue());
    const DesignRGBColor first = *DesignRGBColor::fromHex(imported->dominantHexColors.value(0));
    const QColor stored = first.qColor();
    // The palette colour may be off by one step more than the decoded pixel.
    EXPECT_NEAR(stored.red(), 215, 3) << imported->dominantHexColors.value(0).toStdString();
    EXPECT_NEAR(stored.green(), 93, 3);
    EXPECT_NEAR(stored.blue(), 31, 3);
}

// An SVG that is not valid UTF-8 has no text to read sizes or colours from: it imports at 0 × 0
// with the colours of its rendering, and gives no markup to copy.
TEST_F(AssetLibrary, AnSVGThatIsNotUtf8IsReadOnlyAsAPicture)
{
    // Latin-1, as its declaration says: valid XML that renders, but not UTF-8 text.
    const QString path =
        write(file("latin1.svg"), "<?xml version='1.0' encoding='ISO-8859-1'?>"
                                  "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                                  "<title>caf\xe9</title><rect width='40' height='30' fill='#3B82F6'/></svg>");
    const auto imported = engine().importFile(path);
    ASSERT_TRUE(imported.hasValue());
    // The size stays 0 although the markup says 40 by 30, because sizes are read from the text and
    // not from the rendering.
    EXPECT_EQ(imported->pixelWidth, 0);
    EXPECT_EQ(imported->pixelHeight, 0);
    ASSERT_FALSE(imported->dominantHexColors.isEmpty()); // from the bitmap
    // No value, rather than markup with damaged characters.
    EXPECT_FALSE(engine().readSVGMarkup(*imported).has_value());
}

// A PDF's size is its media box as declared: neither the crop box nor the page's rotation.
TEST_F(AssetLibrary, PdfSizesAreTheMediaBox)
{
    const struct
    {
        const char* name;
        // Extra entries for the page's dictionary. If they counted, the rotated page would measure
        // 800 by 600 and the cropped one 300 by 400.
        QByteArray pageEntries;
    } cases[] = {{"plain", ""}, {"rotated", "/Rotate 90"}, {"cropped", "/CropBox [0 0 300 400]"}};
    for (const auto& row : cases) {
        const QString path =
            write(file(QString::fromLatin1(row.name) + ".pdf"), HostileFiles::plainPDF(row.pageEntries));
        const auto imported = engine().importFile(path, {}, false);
        ASSERT_TRUE(imported.hasValue()) << row.name;
        EXPECT_EQ(imported->pixelWidth, 600) << row.name;
        EXPECT_EQ(imported->pixelHeight, 800) << row.name;
    }
}
