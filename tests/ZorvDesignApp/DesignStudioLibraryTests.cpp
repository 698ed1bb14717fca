// The view model's font, asset and mockup operations on the recording fakes: fonts, collections,
// imports, similarity, catalog edits, previews and exports, and the races between them.

#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/MockupStudioViewModel.h"
#include "ZorvDesignCore/Services/AssetCatalogReader.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "support/DesignStudioFakes.h"
#include "support/EventPump.h"
#include "support/StalePrints.h"
#include "support/TinyFilesystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Counts the emissions of one signal.
struct SignalCount
{
    // The slot holds this object's address and is connected with the model as its context, so a
    // counter has to stay where it was made for as long as the model can emit. Tests therefore
    // keep it as a local and read or clear its count in place.
    template <typename Model, typename Signal> SignalCount(Model& vm, Signal signal)
    {
        QObject::connect(&vm, signal, &vm, [this] { ++count; });
    }
    void clear() { count = 0; }
    int count = 0;
};

// A record with nothing but a name; the other fields keep their defaults, so a test that needs a
// symbol font has to set the classification itself.
FontFamilyRecord family(const char* name)
{
    FontFamilyRecord record;
    record.familyName = QString::fromUtf8(name);
    return record;
}

// Gives each test a harness with a folder of its own and helpers that write small files below it.
// English is set before each test because the expected toasts are English, which also undoes a
// language that an earlier test left behind.
class LibraryTest : public ::testing::Test
{
protected:
    void SetUp() override { ZorvLanguage::setCurrent(ZorvLanguage::en); }

    // Puts together a path and creates nothing, so it can also name files that are meant to be
    // missing.
    QString file(const QString& relative) const
    {
        return QDir(harness.folder.path()).filePath(QStringLiteral("files/") + relative);
    }
    // Writes a one-rectangle drawing, makes its folders as needed and returns the path, so the
    // call can stand directly in a list of files to import. A different fill gives a file with
    // different content.
    QString svg(const QString& relative, const char* fill = "#FF6B9D") const
    {
        const QString path = file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'><rect width='8' height='8' fill='") +
            fill + "'/></svg>");
        return path;
    }
    // A picture of one flat colour. The file format follows from the extension of the name.
    QString png(const QString& relative, QSize size, QColor color) const
    {
        const QString path = file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        image.save(path);
        return path;
    }
    // Imports through the view model and waits for the result.
    void import(DesignStudioViewModel& vm, const QStringList& paths)
    {
        // Returns before the import is done, as the files are read in the background. Tests about
        // overlapping work call it directly and leave out the wait that follows.
        vm.assets().importAssetURLs(paths);
        harness.drain();
    }

    DesignStudioHarness harness;
};

} // namespace

// Files a file manager hands over are imported as one drop, with the studio open at the library.
TEST_F(LibraryTest, FilesFromAFileManagerAreImportedAsADrop)
{
    DesignStudioViewModel& vm = harness.start();
    // Starts on another tab, so that ending at the library shows a switch and not the tab it began
    // with.
    vm.setSelectedTab(DesignStudioTab::settingsLogs);
    int studioRequests = 0;
    vm.onOpenStudioRequested = [&studioRequests] { ++studioRequests; };
    SignalCount toasts(vm, &DesignStudioViewModel::toastMessageChanged);
    // The names hold a semicolon, square brackets, a space and letters outside ASCII, which would
    // break a hand-over that joined paths with a separator or took them for patterns.
    vm.addFilesToLibrary(
        {svg(QStringLiteral("logo;v2.svg")), png(QStringLiteral("[board] çiçek.png"), QSize(40, 30), Qt::red)});
    harness.drain();
    EXPECT_EQ(vm.selectedTab(), DesignStudioTab::assetLibrary);
    EXPECT_EQ(studioRequests, 1);
    ASSERT_EQ(vm.assets().allAssets().size(), 2u);
    EXPECT_EQ(toasts.count, 1) << "one message for the whole batch";
}

// Side A prefers "Helvetica Neue" and side B "Menlo"; without them they take the first and the
// second family. The preferred name wins even if it makes both sides equal, as with Menlo and
// Beta. One family leaves side B empty, and none leaves both empty.
TEST_F(LibraryTest, FirstFontLoadPicksTheFallbackFamilies)
{
    const struct
    {
        std::vector<const char*> names;
        std::optional<QString> selected;
        std::optional<QString> compared;
    } cases[] = {
        {{"Alpha", "Helvetica Neue", "Menlo"}, "Helvetica Neue", "Menlo"},
        {{"Alpha", "Beta", "Gamma"}, "Alpha", "Beta"},
        {{"Menlo", "Beta"}, "Menlo", "Menlo"},
        {{"Alpha"}, "Alpha", std::nullopt},
        {{}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        DesignStudioHarness local;
        // Set before start(). It refers to the table row, which outlives this harness.
        local.fontCatalogLoader = [&c] {
            std::vector<FontFamilyRecord> families;
            for (const char* name : c.names) {
                families.push_back(family(name));
            }
            return families;
        };
        DesignStudioViewModel& vm = local.start();
        vm.fonts().ensureFontsLoaded();
        // Asking twice before the first load is done must not upset the choice.
        vm.fonts().ensureFontsLoaded();
        local.drain();
        EXPECT_EQ(vm.fonts().selectedFontFamilyName(), c.selected) << c.names.size();
        EXPECT_EQ(vm.fonts().compareFontFamilyName(), c.compared) << c.names.size();
    }
}

// A symbol font is never chosen by default, for side A or side B.
TEST_F(LibraryTest, NoSymbolFontIsChosenByDefault)
{
    harness.fontCatalogLoader = [] {
        FontFamilyRecord dingbats = family("D050000L");
        // The symbol fonts stand first and third. A plain choice of the first family would take
        // the dingbats for side A, and the next one after DejaVu Sans would put the icons on side
        // B.
        dingbats.classification = FontClassification::symbol;
        FontFamilyRecord icons = family("Material Design Icons");
        icons.classification = FontClassification::symbol;
        return std::vector<FontFamilyRecord>{dingbats, family("DejaVu Sans"), icons, family("DejaVu Serif")};
    };
    DesignStudioViewModel& vm = harness.start();
    vm.fonts().ensureFontsLoaded();
    harness.drain();
    EXPECT_EQ(vm.fonts().selectedFontFamilyName(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(vm.fonts().compareFontFamilyName(), QStringLiteral("DejaVu Serif"));
}

// Walks through favourites, then a new collection from naming to filtering, in one session; the
// later steps rely on the collection made in the middle and on no font being selected.
TEST_F(LibraryTest, FavouritesMoveToTheFrontAndCollectionsFilterTheList)
{
    harness.fontCatalogLoader = [] { return std::vector<FontFamilyRecord>{family("Alpha"), family("Beta")}; };
    DesignStudioViewModel& vm = harness.start();
    vm.fonts().ensureFontsLoaded();
    harness.drain();

    // The starting list may already hold favourites, so the expectations are built from it.
    const QStringList before = vm.config().favoriteFonts;
    vm.fonts().toggleFavoriteFont(QStringLiteral("Beta"));
    EXPECT_EQ(vm.config().favoriteFonts, QStringList{"Beta"} + before);
    EXPECT_TRUE(vm.fonts().isFavoriteFont(QStringLiteral("Beta")));
    vm.fonts().toggleFavoriteFont(QStringLiteral("Beta"));
    EXPECT_EQ(vm.config().favoriteFonts, before);
    // last() needs a list with something in it. With A and B as favourites, toggling B off leaves
    // A, and toggling it on again gives B, A.
    if (!before.isEmpty()) {
        vm.fonts().toggleFavoriteFont(before.last());
        vm.fonts().toggleFavoriteFont(before.last());
        EXPECT_EQ(vm.config().favoriteFonts.first(), before.last()) << "toggled off and on, it moves to the front";
    }

    // With no font selected, selectedFontFamily has to fall back on the first family listed, which
    // is checked once the collection has a member.
    vm.fonts().setSelectedFontFamilyName(std::nullopt);
    vm.fonts().setNewFontCollectionName(QStringLiteral("  "));
    vm.fonts().createFontCollection();
    const std::size_t collections = vm.config().fontCollections.size();
    // Spaces and the line break around the name are trimmed, and the field is emptied afterwards,
    // ready for the next name.
    vm.fonts().setNewFontCollectionName(QStringLiteral("  Headlines \n"));
    vm.fonts().createFontCollection();
    ASSERT_EQ(vm.config().fontCollections.size(), collections + 1);
    const FontCollection created = vm.config().fontCollections.back();
    EXPECT_EQ(created.name, QStringLiteral("Headlines"));
    EXPECT_TRUE(created.familyNames.isEmpty());
    EXPECT_EQ(vm.fonts().selectedFontCollectionID(), created.id);
    EXPECT_TRUE(vm.fonts().filteredFonts().empty()) << "the list shows the new, empty collection";
    EXPECT_TRUE(vm.fonts().newFontCollectionName().isEmpty());
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Created font collection \"Headlines\""));

    // Toggling adds the family, and the same call further down takes it out again. The filtered
    // list follows at once, with no wait.
    vm.fonts().toggleFont(QStringLiteral("Beta"), created.id);
    ASSERT_EQ(vm.fonts().filteredFonts().size(), 1u);
    EXPECT_EQ(vm.fonts().filteredFonts().front().familyName, QStringLiteral("Beta"));
    EXPECT_EQ(vm.fonts().selectedFontFamily()->familyName, QStringLiteral("Beta")) << "no selection: the first listed";
    vm.fonts().toggleFont(QStringLiteral("Beta"), created.id);
    EXPECT_TRUE(vm.config().fontCollections.back().familyNames.isEmpty());
    // The entire configuration is compared, so an id that belongs to no collection may change
    // nothing anywhere.
    const DesignAppConfig unchanged = vm.config();
    vm.fonts().toggleFont(QStringLiteral("Beta"), QUuid::createUuid());
    EXPECT_EQ(vm.config(), unchanged);

    vm.fonts().copyCSSFontFace(family("Alpha"), std::nullopt);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("CSS @font-face copied"));
    vm.fonts().copySwiftUIFont(family("Alpha"), std::nullopt);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("SwiftUI .font() copied"));
    EXPECT_TRUE(harness.clipboard->texts.last().contains(QStringLiteral("18")));
}

// One session goes through a folder above the cap, a drop of several files, a drop with nothing
// usable and the two file dialogs, checking how many items arrive and what is said about them.
TEST_F(LibraryTest, ImportsCountCapAndReportOnce)
{
    for (int i = 0; i < 300; ++i) {
        // Padded to three digits, so that sorting by name and by number agree and "000" is the
        // first file.
        svg(QStringLiteral("many/%1.svg").arg(i, 3, 10, QLatin1Char('0')));
    }
    DesignStudioViewModel& vm = harness.start();
    SignalCount toasts(vm, &DesignStudioViewModel::toastMessageChanged);
    import(vm, {file("many")});
    // An import stops at 250 files. The limit is for one import and not for the library, since the
    // three files dropped next are still taken in.
    EXPECT_EQ(vm.assets().allAssets().size(), 250u);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Imported 250 visual assets"));
    EXPECT_FALSE(vm.assets().isImportingAssets());
    ASSERT_TRUE(vm.assets().selectedAsset().has_value());
    EXPECT_EQ(vm.assets().selectedAsset()->name, QStringLiteral("000")) << "the first file of the folder";

    // A drop of several files is one import with one toast.
    toasts.clear();
    import(vm, {svg("a.svg"), svg("b.svg"), svg("c.svg")});
    EXPECT_EQ(toasts.count, 1);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Imported 3 visual assets"));

    QFile text(file("notes.txt"));
    text.open(QIODevice::WriteOnly);
    text.write("no image");
    text.close();
    import(vm, {file("notes.txt"), file("missing.png")});
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("No supported visual assets found"));
    EXPECT_TRUE(vm.toastIsError());
    EXPECT_EQ(harness.logEntries(QStringLiteral("assets")).back().message,
              QStringLiteral("Imported 0 visual assets into library"));

    // This file is in the library already, yet the import counts it. The dialog's answer is taken
    // when the prompt is called, so it can be replaced below before the import has run.
    harness.dialogs->answer = {file("many/000.svg")};
    vm.assets().promptImportAssetFiles();
    harness.dialogs->answer = {};
    vm.assets().promptImportAssetFolder(); // cancelled: nothing happens
    harness.drain();
    EXPECT_EQ(harness.dialogs->requests, (QStringList{"openFiles", "openFolder"}));
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Imported 1 visual asset"));
}

// A file that is not what its name says fails alone: the rest import and the skip is logged.
TEST_F(LibraryTest, AFolderImportLogsWhatItSkips)
{
    svg(QStringLiteral("drop/a.svg"));
    // Opening a pipe that nobody writes to blocks the reader, so the importer has to see what it
    // is before it opens it. It sits between two good files by name, which shows that the import
    // goes on past it.
    ASSERT_EQ(mkfifo(QFile::encodeName(file("drop/b.png")).constData(), 0600), 0);
    svg(QStringLiteral("drop/c.svg"));
    DesignStudioViewModel& vm = harness.start();
    import(vm, {file("drop")});
    EXPECT_EQ(vm.assets().allAssets().size(), 2u);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Imported 2 visual assets"));
    const std::vector<ZorvLogEntry> entries = harness.logEntries(QStringLiteral("assets"));
    // Looks through all entries of the category, because the warning need not be the last one: the
    // summary of the import is logged there too.
    const bool logged = std::any_of(entries.begin(), entries.end(), [](const ZorvLogEntry& entry) {
        return entry.level == ZorvLogLevel::warn &&
               entry.message.contains(QStringLiteral("b.png is a pipe, not a regular file"));
    });
    EXPECT_TRUE(logged);
}

// Two imports at once: the flag stays up until both are done, and each reports its own count.
TEST_F(LibraryTest, TheImportFlagCountsImportsInFlight)
{
    for (int i = 0; i < 40; ++i) {
        svg(QStringLiteral("batch/%1.svg").arg(i));
    }
    DesignStudioViewModel& vm = harness.start();
    SignalCount flag(vm.assets(), &AssetLibraryViewModel::isImportingAssetsChanged);
    vm.assets().importAssetURLs({file("batch")});
    // Asked for with no wait in between, so the two imports overlap. The number in flight goes 0,
    // 1, 2, 1, 0, and the flag changes just at the steps away from 0 and back to it.
    vm.assets().importAssetURLs({svg("single.svg")});
    EXPECT_TRUE(vm.assets().isImportingAssets());
    harness.drain();
    EXPECT_FALSE(vm.assets().isImportingAssets());
    EXPECT_EQ(flag.count, 2) << "raised once, lowered once";
    EXPECT_EQ(vm.assets().allAssets().size(), 41u);
}

// A delete made while an import runs is not undone when the import finishes.
TEST_F(LibraryTest, ADeleteDuringAnImportStaysDeleted)
{
    for (int i = 0; i < 60; ++i) {
        svg(QStringLiteral("batch/%1.svg").arg(i));
    }
    DesignStudioViewModel& vm = harness.start();
    import(vm, {svg("doomed.svg")});
    ASSERT_EQ(vm.assets().allAssets().size(), 1u);
    // A copy, because the list it comes from is about to change and the id is needed at the end.
    const DesignAssetItem doomed = vm.assets().allAssets().front();
    vm.assets().importAssetURLs({file("batch")});
    // Comes after the import has started and before its result is applied. An import that wrote
    // back the list it began with would bring the deleted item back.
    vm.assets().deleteAsset(doomed);
    harness.drain();
    EXPECT_EQ(vm.assets().allAssets().size(), 60u);
    EXPECT_TRUE(std::none_of(vm.assets().allAssets().begin(), vm.assets().allAssets().end(),
                             [&](const DesignAssetItem& item) { return item.id == doomed.id; }));
    // A new engine reads the catalog from disk, so the delete has to hold there as well as in the
    // list shown.
    EXPECT_EQ(AssetLibraryEngine(harness.dataDirectory).allAssets().size(), 60u);
}

// Covers what can make a ranking out of date: a newer search, clearing, deleting the anchor, and a
// library too small to rank.
TEST_F(LibraryTest, SimilarityShowsOnlyTheNewestSearchForItsAnchor)
{
    DesignStudioViewModel& vm = harness.start();
    import(vm, {png("red.png", QSize(64, 64), Qt::red), png("pink.png", QSize(64, 64), QColor(0xFF, 0x6B, 0x9D)),
                png("blue.png", QSize(64, 64), Qt::blue)});
    ASSERT_EQ(vm.assets().allAssets().size(), 3u);
    const DesignAssetItem first = vm.assets().allAssets()[0];
    const DesignAssetItem second = vm.assets().allAssets()[1];

    vm.assets().findVisuallySimilarAssets(first);
    // Follows at once, while the first search may still be running. Of the three assets the newest
    // search ranks the two that are not its anchor; a result left over from the first would
    // contain the second asset.
    vm.assets().findVisuallySimilarAssets(second);
    EXPECT_TRUE(vm.assets().isComputingSimilarity());
    harness.drain();
    EXPECT_FALSE(vm.assets().isComputingSimilarity());
    EXPECT_EQ(vm.assets().similarityAnchorID(), second.id);
    ASSERT_EQ(vm.assets().similarMatches().size(), 2u);
    for (const AssetSimilarityMatch& match : vm.assets().similarMatches()) {
        EXPECT_NE(match.id(), second.id) << "an older search's ranking is never shown";
    }

    vm.assets().findVisuallySimilarAssets(first);
    // Cleared before the result can arrive, so the late result has to be dropped on arrival.
    vm.assets().clearSimilaritySearch();
    harness.drain();
    EXPECT_TRUE(vm.assets().similarMatches().empty()) << "a cleared search is not refilled";
    EXPECT_EQ(vm.assets().similarityAnchorID(), std::nullopt);

    // Deleting the anchor clears the matches; deleting the selection selects the first left.
    vm.assets().findVisuallySimilarAssets(first);
    harness.drain();
    // Makes one asset both the anchor and the selection, so a single delete checks the two rules.
    vm.assets().setSelectedAssetID(first.id);
    vm.assets().deleteAsset(first);
    harness.drain();
    EXPECT_TRUE(vm.assets().similarMatches().empty());
    EXPECT_EQ(vm.assets().selectedAssetID(), vm.assets().allAssets().front().id);

    // With one asset left there is nothing to rank.
    vm.assets().deleteAsset(vm.assets().allAssets().front());
    harness.drain();
    vm.assets().findVisuallySimilarAssets(vm.assets().allAssets().front());
    harness.drain();
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Import at least 2 visual assets to rank similarity"));
}

// A new list's search texts are built off the UI thread; a search before they arrive reads the
// items themselves and finds the same, and a list replaced meanwhile never gets the old texts.
TEST_F(LibraryTest, SearchesFindTheSameBeforeAndAfterTheirIndexArrives)
{
    DesignStudioViewModel& vm = harness.start();
    harness.drain();
    // Builds records in memory with paths that need not exist, since the search reads the items'
    // fields and not their files.
    const auto items = [](std::initializer_list<const char*> names) {
        std::vector<DesignAssetItem> list;
        for (const char* name : names) {
            DesignAssetItem item;
            item.id = QUuid::createUuid();
            item.name = QString::fromLatin1(name);
            item.filePath = QStringLiteral("/work/") + item.name + QStringLiteral(".png");
            item.tags = {QStringLiteral("png")};
            item.dominantHexColors = {QStringLiteral("#FF6B9D")};
            list.push_back(item);
        }
        return list;
    };
    // Waits, then lists the names in the order shown, so each check covers the order along with
    // the matches.
    const auto names = [&] {
        harness.drain(); // the filter runs off the UI thread
        QStringList found;
        for (const DesignAssetItem& item : vm.assets().filteredAssets()) {
            found.append(item.name);
        }
        return found;
    };
    // The query is set before the list, so the first search is asked for the moment the list
    // arrives, when its index cannot be ready. Upper case also shows that case does not matter.
    vm.assets().setAssetSearchQuery(QStringLiteral("HERO"));
    vm.assets().setAllAssets(items({"hero-shot", "logo", "Hero banner"}));
    EXPECT_EQ(names(), (QStringList{"hero-shot", "Hero banner"})) << "before the index";
    vm.assets().setAllAssets(items({"icon", "hero-icon"})); // replaced while the first index is built
    harness.drain();
    EXPECT_EQ(names(), (QStringList{"hero-icon"})) << "with the index of this list";
    // Lower case and without the hash sign, it still finds both items through their dominant
    // colour.
    vm.assets().setAssetSearchQuery(QStringLiteral("ff6b9d"));
    EXPECT_EQ(names().size(), 2) << "colours are searched too";
}

// Follows one SVG through the actions of the detail view: tagging, filtering by the tag, copying
// the markup and showing it in a file manager, with the failure of the last two.
TEST_F(LibraryTest, TagsSvgMarkupAndReveal)
{
    DesignStudioViewModel& vm = harness.start();
    import(vm, {svg("logo.svg")});
    // A copy taken before tagging. It keeps the id and the path, which is what the later steps
    // use.
    const DesignAssetItem logo = vm.assets().allAssets().front();
    vm.assets().setSelectedAssetID(logo.id);
    vm.assets().setNewAssetTagText(QStringLiteral("  Brand "));
    vm.assets().addTagToSelectedAsset();
    EXPECT_TRUE(vm.assets().newAssetTagText().isEmpty());
    harness.drain();
    // The import gave the file its type as the first tag; the typed one is trimmed and appended.
    // The list of available tags is sorted instead, so there "Brand" comes first.
    EXPECT_EQ(vm.assets().allAssets().front().tags, (QStringList{"svg", "Brand"}));
    EXPECT_EQ(vm.assets().availableAssetTags(), (QStringList{"Brand", "svg"}));
    // Tags match without regard to case, both here in the filter and in the removal below. The
    // filter stays set, so the list empties once the tag is gone.
    vm.assets().setSelectedAssetTag(QStringLiteral("brand"));
    harness.drain();
    EXPECT_EQ(vm.assets().filteredAssets().size(), 1u);
    vm.assets().removeTag(QStringLiteral("BRAND"), logo.id);
    harness.drain();
    EXPECT_TRUE(vm.assets().filteredAssets().empty());

    vm.assets().copySVGMarkup(logo);
    harness.drain();
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Copied SVG markup (logo)"));
    EXPECT_TRUE(harness.clipboard->texts.last().startsWith(QStringLiteral("<svg")));
    // The item stays in the library while its file is gone, so the markup is seen to be read from
    // the file at the time of copying.
    QFile::remove(logo.filePath);
    vm.assets().copySVGMarkup(logo);
    harness.drain();
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Could not read SVG markup"));

    vm.assets().revealAssetInFinder(logo);
    EXPECT_EQ(harness.revealed, QStringList{logo.filePath});
    // A desktop with nothing to show a folder says so instead of failing silently.
    harness.revealFails = true;
    vm.assets().revealAssetInFinder(logo);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Could not open a file manager for ") + logo.filePath);
    EXPECT_TRUE(vm.toastIsError());
}

// Edits within the 45 ms wait render once, with the last configuration; a render overtaken by
// an edit is not shown, and the flag stays up until the newest one arrives.
TEST_F(LibraryTest, PreviewRendersAreDebouncedAndOnlyTheNewestIsShown)
{
    DesignStudioViewModel& vm = harness.start();
    // The timers are moved by hand, so the 45 ms pass without waiting and the test does not depend
    // on the speed of the machine.
    harness.timers->advance(45);
    harness.drain();
    EXPECT_FALSE(vm.mockups().previewImage().has_value()) << "nothing is rendered before the mockup studio asks";
    EXPECT_FALSE(vm.mockups().isRendering());
    vm.mockups().requestPreview();
    // Up from the request on, before the wait is over and the render begins, so the view can show
    // that a picture is on its way.
    EXPECT_TRUE(vm.mockups().isRendering());
    harness.timers->advance(45);
    harness.drain();
    ASSERT_TRUE(vm.mockups().previewImage().has_value());
    EXPECT_FALSE(vm.mockups().isRendering());
    vm.mockups().requestPreview();
    EXPECT_FALSE(vm.mockups().isRendering()) << "a preview that is there is not made again";
    // The longer side of a preview is 1200, so 16:9 gives 1200 × 675; further down a square gives
    // 1200 × 1200 and 4:5 gives 960 × 1200. The sizes tell which edit a preview was made from.
    EXPECT_EQ(vm.mockups().previewImage()->size(), QSize(1200, 675));

    SignalCount previews(vm.mockups(), &MockupStudioViewModel::previewImageChanged);
    // The edits come at 0, 20 and 40 ms, and each starts the wait again. 44 ms after the last one,
    // at 84, nothing may have been shown; at 85 the single render starts.
    vm.mockups().updateConfig([](MockupRenderConfig& c) { c.canvasPreset = MockupCanvasPreset::portrait4x5; });
    harness.timers->advance(20);
    vm.mockups().updateConfig([](MockupRenderConfig& c) { c.tiltDegrees = 0; });
    harness.timers->advance(20);
    vm.mockups().updateConfig([](MockupRenderConfig& c) { c.canvasPreset = MockupCanvasPreset::square1x1; });
    EXPECT_TRUE(vm.mockups().isRendering());
    harness.timers->advance(44);
    harness.drain();
    EXPECT_EQ(previews.count, 0) << "not before 45 ms of quiet";
    harness.timers->advance(1);
    harness.drain();
    EXPECT_EQ(previews.count, 1);
    EXPECT_EQ(vm.mockups().previewImage()->size(), QSize(1200, 1200));
    EXPECT_FALSE(vm.mockups().isRendering());

    // Render 1 is under way when an edit comes: its image is dropped, the re-run's is shown.
    previews.clear();
    vm.mockups().updateConfig([](MockupRenderConfig& c) { c.canvasPreset = MockupCanvasPreset::twitterCard; });
    harness.timers->advance(45); // starts the render on the pool, result not yet applied
    vm.mockups().updateConfig([](MockupRenderConfig& c) { c.canvasPreset = MockupCanvasPreset::portrait4x5; });
    harness.timers->advance(45); // one in flight: queued
    EXPECT_TRUE(vm.mockups().isRendering());
    // Takes in the end of the first render and the queued one after it. The count of 1 shows that
    // the overtaken image was not published on the way.
    harness.drain();
    EXPECT_EQ(previews.count, 1);
    EXPECT_EQ(vm.mockups().previewImage()->size(), QSize(960, 1200));
    EXPECT_FALSE(vm.mockups().isRendering());
}

// A screenshot is decoded in the background and takes the place of the current one only if that
// works and nothing newer was asked for.
TEST_F(LibraryTest, ScreenshotsLoadOffTheUIThreadAndBadOnesChangeNothing)
{
    DesignStudioViewModel& vm = harness.start();
    vm.mockups().loadImage(png("shot.png", QSize(300, 200), Qt::darkCyan));
    harness.drain();
    EXPECT_EQ(vm.mockups().sourceFileName(), QStringLiteral("shot.png"));
    EXPECT_EQ(vm.mockups().sourceImage()->size(), QSize(300, 200));
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Loaded shot.png"));
    EXPECT_EQ(harness.logEntries(QStringLiteral("mockup")).back().message,
              QStringLiteral("Loaded screenshot into Mockup Studio: shot.png (300×200)"));

    QFile broken(file("broken.png"));
    broken.open(QIODevice::WriteOnly);
    // Begins like a PNG and goes on with text, so it can pass for an image by its name and first
    // bytes and fails when it is decoded.
    broken.write("\x89PNG not really");
    broken.close();
    DesignAssetItem asset;
    // The path is the one field the mockup studio needs from the asset here; the item does not
    // have to be in the library.
    asset.filePath = file("broken.png");
    vm.assets().useAssetInMockupStudio(asset);
    EXPECT_EQ(vm.selectedTab(), DesignStudioTab::mockupStudio) << "the tab switches even when decoding fails";
    harness.drain();
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Could not decode image file \"broken.png\""));
    // The earlier screenshot is still in place after the failure.
    EXPECT_EQ(vm.mockups().sourceFileName(), QStringLiteral("shot.png"));

    // Two loads in a row: only the newest applies, whatever finishes first.
    vm.mockups().loadImage(png("first.png", QSize(800, 600), Qt::red));
    vm.mockups().loadImage(png("second.png", QSize(40, 30), Qt::blue));
    harness.drain();
    EXPECT_EQ(vm.mockups().sourceFileName(), QStringLiteral("second.png"));

    vm.mockups().clearSourceImage();
    EXPECT_FALSE(vm.mockups().sourceImage().has_value());
    EXPECT_EQ(vm.mockups().sourceFileName(), std::nullopt);
}

// The proposed name is "zorvdesign", the frame and the canvas preset joined by hyphens. The second
// half follows an export through the save dialog to the file and then a copy to the clipboard.
TEST_F(LibraryTest, ExportNamesTheFileAfterTheFrameAndReportsThePresetSize)
{
    const struct
    {
        MockupDeviceFrame frame;
        MockupCanvasPreset canvas;
        const char* name;
    } names[] = {
        {MockupDeviceFrame::macBookPro, MockupCanvasPreset::widescreen16x9, "zorvdesign-macBookPro-widescreen16x9.png"},
        {MockupDeviceFrame::floatingCard, MockupCanvasPreset::twitterCard, "zorvdesign-floatingCard-twitterCard.png"},
        {MockupDeviceFrame::iPhonePro, MockupCanvasPreset::portrait4x5, "zorvdesign-iPhonePro-portrait4x5.png"},
    };
    for (const auto& n : names) {
        MockupRenderConfig config;
        config.deviceFrame = n.frame;
        config.canvasPreset = n.canvas;
        EXPECT_EQ(MockupStudioViewModel::proposedFileName(config), QString::fromLatin1(n.name));
    }

    DesignStudioViewModel& vm = harness.start();
    // The frame is left as it starts, which the expected name shows to be macBookPro.
    vm.mockups().updateConfig([](MockupRenderConfig& c) { c.canvasPreset = MockupCanvasPreset::appStoreDesktop; });
    const QString target = file("out/mockup.png");
    QDir().mkpath(QFileInfo(target).absolutePath());
    harness.dialogs->answer = {target};
    vm.mockups().exportPNG();
    harness.drain();
    EXPECT_EQ(harness.dialogs->requests.last(), QStringLiteral("saveFile:zorvdesign-macBookPro-appStoreDesktop.png"));
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Exported HiDPI PNG (2880×1800)"));
    // Reads the written file back, so the size in the toast is held against the picture itself and
    // not just against the preset.
    EXPECT_EQ(QImage(target).size(), QSize(2880, 1800));

    vm.mockups().copyToClipboard();
    harness.drain();
    ASSERT_EQ(harness.clipboard->pngs.size(), 1u);
    // The clipboard gets encoded PNG data, known by its signature, and not raw pixels.
    EXPECT_TRUE(harness.clipboard->pngs.front().startsWith("\x89PNG"));
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Copied HiDPI mockup PNG to clipboard"));
}

// An export that cannot be written says so and leaves the file that was there.
TEST_F(LibraryTest, AFailedExportKeepsTheOldFile)
{
    TinyFilesystem disk;
    // Mounting needs rights that an ordinary run may lack, so the test is then skipped and not
    // failed.
    if (!disk.isMounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    }
    const QString target = QDir(disk.path()).filePath(QStringLiteral("mockup.png"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old export");
    old.close();
    // The old export is written while there is room; from here on the disk is full and new data
    // cannot be stored.
    disk.fill();
    DesignStudioViewModel& vm = harness.start();
    harness.dialogs->answer = {target};
    vm.mockups().exportPNG();
    harness.drain();
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Could not write mockup.png"));
    EXPECT_TRUE(vm.toastIsError());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // An export that opened the target for writing and then ran out of space would leave it empty
    // or cut short. The old content shows that the target is not touched until the new file is
    // complete.
    EXPECT_EQ(old.readAll(), QByteArray("old export"));
}

// What went wrong is said in the chosen language: an export that cannot be written, a file that is
// no preset, and a library change that cannot be saved.
TEST_F(LibraryTest, FailuresAreSaidInTheChosenLanguage)
{
    ZorvLanguage::setCurrent(ZorvLanguage::tr);
    TinyFilesystem disk;
    // The data folder goes on the small disk if there is one. Otherwise the harness uses its usual
    // folder, and the first two failures, which need no full disk, are still checked before the
    // test is skipped.
    DesignStudioHarness local(disk.isMounted() ? std::optional(QDir(disk.path()).filePath(QStringLiteral("data")))
                                               : std::nullopt);
    DesignStudioViewModel& vm = local.start();
    const QString folder = local.folder.path();

    // The folder in this path does not exist, so the write fails without a full disk.
    local.dialogs->answer = {QDir(folder).filePath(QStringLiteral("no such folder/mockup.png"))};
    vm.mockups().exportPNG();
    local.drain();
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("mockup.png yazılamadı"));

    QFile partial(QDir(folder).filePath(QStringLiteral("partial.json")));
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    // Valid JSON with a valid frame, but the rest of the preset is absent. It has to be turned
    // down as incomplete and not filled up with defaults.
    partial.write(R"({"deviceFrame": "iPhonePro"})");
    partial.close();
    vm.mockups().loadPreset(partial.fileName());
    local.drain();
    EXPECT_EQ(vm.toastMessage(),
              QStringLiteral("Ön ayar yüklenemedi: partial.json eksiksiz bir mockup ön ayarı değil"));

    if (!disk.isMounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    }
    // Lies in the harness's own folder and not on the small disk, so the picture can still be read
    // and the failure comes from saving the catalog.
    const QString picture = QDir(folder).filePath(QStringLiteral("poster.png"));
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    // Lets pending writes end while there is still room, so the import is what meets the full
    // disk.
    local.drain();
    disk.fill();
    vm.assets().importAssetURLs({picture});
    local.drain();
    EXPECT_TRUE(vm.toastIsError());
    // Checks the start alone, because what follows the colon is not fixed by this test.
    EXPECT_TRUE(vm.toastMessage()->startsWith(QStringLiteral("Varlık kataloğu kaydedilemedi: ")))
        << vm.toastMessage()->toStdString();
}

// Prepares a library whose three prints are in the older form, takes one picture away and opens
// the studio. Two prints can be made again; the third has no file to be made from and has to stay
// as it was.
TEST_F(LibraryTest, OpeningALibraryOfOlderPrintsMakesThemAgainInTheBackground)
{
    {
        // In a scope of its own, so this engine is gone before the studio opens the same folder.
        AssetLibraryEngine library(harness.dataDirectory);
        ASSERT_TRUE(library
                        .importFiles({png(QStringLiteral("a.png"), QSize(40, 30), Qt::red),
                                      png(QStringLiteral("b.png"), QSize(40, 30), Qt::blue),
                                      png(QStringLiteral("c.png"), QSize(40, 30), Qt::green)})
                        .hasValue());
        ASSERT_EQ(rewritePrintsAsFirstVersion(library.catalogFileURL()), 3);
    }
    // Removed from disk but not from the catalog: the item must stay listed with its older print,
    // and the log has to mention it.
    QFile::remove(file(QStringLiteral("c.png")));
    DesignStudioViewModel& vm = harness.start();
    harness.drain(); // the catalog, then the prints
    harness.drain();
    ASSERT_EQ(vm.assets().allAssets().size(), 3u);
    int stale = 0;
    for (const DesignAssetItem& item : vm.assets().allAssets()) {
        stale += item.hasStalePrint() ? 1 : 0;
        EXPECT_EQ(item.hasStalePrint(), item.filePath.endsWith(QStringLiteral("c.png"))) << item.name.toStdString();
    }
    EXPECT_EQ(stale, 1) << "the shown list holds the new prints";
    // Read by a new engine, so the two new prints must have been saved and are not made again at
    // the next start.
    EXPECT_EQ(AssetLibraryEngine(harness.dataDirectory).stalePrintCount(), 1) << "and so does the catalog";
    const std::vector<ZorvLogEntry> entries = harness.logEntries(QStringLiteral("assets"));
    const auto logged = [&](ZorvLogLevel level, const QString& text) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const ZorvLogEntry& e) { return e.level == level && e.message == text; });
    };
    EXPECT_TRUE(logged(ZorvLogLevel::info, QStringLiteral("Made 2 feature print(s) again")));
    EXPECT_TRUE(logged(ZorvLogLevel::warn,
                       QStringLiteral("1 asset file(s) could not be read and keep an older feature print")));
}

// Qt splits smooth scaling onto its global pool and waits for it. Imports and reprints that sat
// on that pool, waiting for probes that scale, froze every thread once the pool was full. With
// the global pool at two threads (a two-core machine), two folder imports and a reprint of
// images large enough to be split must all finish.
TEST_F(LibraryTest, ImportsAndAReprintTogetherNeverStarveQtsGlobalPool)
{
    QThreadPool* global = QThreadPool::globalInstance();
    const int globalThreads = global->maxThreadCount();
    global->setMaxThreadCount(2);
    // Restores the thread count however the test ends, including a failed ASSERT, since the pool
    // is shared with the rest of the process.
    const auto restore = qScopeGuard([&] { global->setMaxThreadCount(globalThreads); });
    QStringList stale;
    for (int i = 0; i < 3; ++i) {
        // The hues differ from picture to picture, so the files are not copies of one another.
        stale.append(png(QStringLiteral("stale/%1.png").arg(i), QSize(900, 700), QColor::fromHsv(i * 40, 200, 200)));
    }
    for (int i = 0; i < 6; ++i) {
        png(QStringLiteral("first/%1.png").arg(i), QSize(900, 700), QColor::fromHsv(i * 50, 120, 220));
        png(QStringLiteral("second/%1.png").arg(i), QSize(700, 900), QColor::fromHsv(i * 50, 220, 120));
    }
    {
        AssetLibraryEngine library(harness.dataDirectory);
        ASSERT_TRUE(library.importFiles(stale).hasValue());
        ASSERT_EQ(rewritePrintsAsFirstVersion(library.catalogFileURL()), 3);
    }
    DesignStudioViewModel& vm = harness.start();
    // Opening the studio sets off the reprint of the three older items, and both imports are asked
    // for right after it with no wait, so that the three jobs compete for threads.
    vm.assets().importAssetURLs({file("first")});
    vm.assets().importAssetURLs({file("second")});
    QElapsedTimer timer;
    timer.start();
    // The library ends with 3 older items and 6 from each folder, 15 in all. The catalog is read
    // last, so the disk is visited just in those rounds where the imports are already done.
    const auto finished = [&] {
        return !vm.assets().isImportingAssets() && vm.assets().allAssets().size() == 15u &&
               AssetLibraryEngine(harness.dataDirectory).stalePrintCount() == 0;
    };
    // Has a time limit, unlike a plain wait for the background work, which would hang here for
    // good if the threads were stuck.
    pumpUntil(finished, 60000);
    if (!finished()) {
        // Deadlocked threads cannot be joined; end here rather than hang the suite.
        std::fprintf(stderr, "imports and reprint still running after %lld ms: the pools are deadlocked\n",
                     static_cast<long long>(timer.elapsed()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    harness.drain();
    EXPECT_EQ(AssetLibraryEngine(harness.dataDirectory).allAssets().size(), 15u);
}

// "Remove from Library" is instant; Undo brings the item back as it was, with its id, tags and
// feature print, in its place, in the list and in the catalog.
TEST_F(LibraryTest, UndoBringsARemovedAssetBackWhole)
{
    DesignStudioViewModel& vm = harness.start();
    import(vm,
           {png(QStringLiteral("a.png"), QSize(40, 30), Qt::red), png(QStringLiteral("b.png"), QSize(40, 30), Qt::blue),
            png(QStringLiteral("c.png"), QSize(40, 30), Qt::green)});
    ASSERT_EQ(vm.assets().allAssets().size(), 3u);
    vm.assets().setNewAssetTagText(QStringLiteral("Hero"));
    // The middle item is the one to be removed. If Undo put it at the front or at the end, the
    // comparison of the lists would fail.
    vm.assets().setSelectedAssetID(vm.assets().allAssets()[1].id);
    vm.assets().addTagToSelectedAsset();
    harness.drain();
    // A copy of the whole list, taken once the tag is in place, to be held against what Undo
    // restores.
    const std::vector<DesignAssetItem> before = vm.assets().allAssets();
    ASSERT_TRUE(before[1].featurePrintData.has_value());
    ASSERT_TRUE(before[1].tags.contains(QStringLiteral("Hero")));

    vm.assets().deleteAsset(before[1]);
    harness.drain();
    ASSERT_EQ(vm.assets().allAssets().size(), 2u);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Removed ") + before[1].name + QStringLiteral(" from the library"));
    ASSERT_EQ(vm.toastActionTitle(), QStringLiteral("Undo"));
    vm.performToastAction();
    harness.drain();
    // Comparing entire items in order covers the place, the id, the tags and the print at once;
    // the next line asks the same of the catalog on disk.
    EXPECT_EQ(vm.assets().allAssets(), before);
    EXPECT_EQ(AssetLibraryEngine(harness.dataDirectory).allAssets(), before);
    EXPECT_EQ(vm.assets().selectedAssetID(), before[1].id);
}

// "To Mockup" with a small SVG draws it as large as any frame shows it: its edges stay one pixel
// sharp instead of being scaled up from its nominal 240 × 160. A raster keeps its own size.
TEST_F(LibraryTest, AVectorSourceIsDrawnLargeEnoughForAnyFrame)
{
    const QString path = file(QStringLiteral("logo.svg"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile svg(path);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='240' height='160'>"
              "<rect width='240' height='160' fill='#FFFFFF'/><rect width='120' height='160' fill='#0F172A'/></svg>");
    svg.close();
    DesignStudioViewModel& vm = harness.start();
    DesignAssetItem asset;
    asset.filePath = path;
    vm.assets().useAssetInMockupStudio(asset);
    harness.drain();
    ASSERT_TRUE(vm.mockups().sourceImage().has_value());
    const QImage& source = *vm.mockups().sourceImage();
    // Twelve times the nominal size in both directions, so the 3:2 shape is kept.
    EXPECT_EQ(source.size(), QSize(2880, 1920));
    // The edge between the halves, across one row: dark, then white, with at most one pixel between.
    const int y = source.height() / 2;
    int blend = 0;
    // Looks at 40 pixels around the middle column, 1420 to 1459. The dark half has a lightness of
    // about 28 and the white one 255, so a value between 40 and 230 belongs to neither. A picture
    // scaled up twelve times would show several such pixels in a row.
    for (int x = source.width() / 2 - 20; x < source.width() / 2 + 20; ++x) {
        const int lightness = QColor(source.pixel(x, y)).lightness();
        blend += lightness > 40 && lightness < 230 ? 1 : 0;
    }
    EXPECT_LE(blend, 1);
}

// Changes append to the catalog's journal; the catalog file itself takes them in once the library
// has been quiet for a while, and at quit, so tools that read only the catalog see them.
TEST_F(LibraryTest, TheCatalogTakesInItsJournalWhenQuietAndAtQuit)
{
    DesignStudioViewModel& vm = harness.start();
    harness.drain();
    import(vm, {svg(QStringLiteral("a.svg"))});
    import(vm, {svg(QStringLiteral("b.svg"), "#0EA5E9")});
    // The journal exists while there are changes that the catalog has not taken in, so its
    // presence is what the checks below go by.
    const QString journal = QDir(harness.dataDirectory).filePath(QStringLiteral("asset-library.journal"));
    const auto catalogNames = [&] {
        QStringList names;
        QFile file(QDir(harness.dataDirectory).filePath(QStringLiteral("asset-library.json")));
        file.open(QIODevice::ReadOnly);
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b")}) {
            // peek leaves the reading position alone, so both names are looked for from the start
            // of the file. It sees up to 1 MiB, far more than two items take.
            if (file.peek(1 << 20).contains(QStringLiteral("\"name\": \"%1\"").arg(name).toUtf8())) {
                names.append(name);
            }
        }
        return names;
    };
    ASSERT_TRUE(QFile::exists(journal));
    // The first import is in the catalog file itself; the second is so far in the journal alone.
    EXPECT_EQ(catalogNames(), QStringList{"a"});

    // One millisecond short of the idle time after the last change. The single step that follows
    // completes it, which pins the limit exactly.
    harness.timers->advance(AssetLibraryViewModel::journalFoldIdleMilliseconds - 1);
    harness.drain();
    EXPECT_TRUE(QFile::exists(journal)) << "not quiet long enough";
    harness.timers->advance(1);
    harness.drain();
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(catalogNames(), (QStringList{"a", "b"}));

    vm.assets().setNewAssetTagText(QStringLiteral("Hero"));
    vm.assets().setSelectedAssetID(vm.assets().allAssets()[0].id);
    vm.assets().addTagToSelectedAsset();
    // A new change brings the journal back, so that quitting has something to take in.
    harness.drain();
    ASSERT_TRUE(QFile::exists(journal));
    // The timers are not advanced and nothing is waited for afterwards, so the journal has to be
    // taken in before this call returns.
    vm.prepareForTermination();
    EXPECT_FALSE(QFile::exists(journal));
    // Decodes the catalog file alone, as a tool that knows nothing of the journal would, and
    // expects the tag to be in it.
    EXPECT_EQ(AssetCatalogReader::decode([&] {
                  QFile file(QDir(harness.dataDirectory).filePath(QStringLiteral("asset-library.json")));
                  file.open(QIODevice::ReadOnly);
                  return file.readAll();
              }())
                  .items,
              vm.assets().allAssets());
}

// A search index made again after a change reuses the texts of items the change did not touch,
// and never those of an item it did.
TEST_F(LibraryTest, ASearchIndexMadeAgainSeesTheChangedItems)
{
    DesignStudioViewModel& vm = harness.start();
    harness.drain();
    std::vector<DesignAssetItem> list;
    for (const char* name : {"logo", "banner", "icon"}) {
        DesignAssetItem item;
        item.id = QUuid::createUuid();
        item.name = QString::fromLatin1(name);
        item.filePath = QStringLiteral("/work/") + item.name;
        item.tags = {QStringLiteral("png")};
        list.push_back(item);
    }
    vm.assets().setAllAssets(list);
    harness.drain();
    // Of the three items the second gains a tag, the third swaps its only tag and the first stays
    // as it was, so the list mixes texts that may be reused with some that may not.
    list[1].tags.append(QStringLiteral("Hero"));
    list[2].tags = {QStringLiteral("svg")};
    DesignAssetItem added = list[0];
    added.id = QUuid::createUuid();
    added.name = QStringLiteral("hero-shot");
    // Put in front, it moves the others down by one place. Texts matched by position instead of by
    // item would now belong to the wrong ones.
    list.insert(list.begin(), added);
    vm.assets().setAllAssets(list);
    harness.drain();
    const auto names = [&](const QString& query) {
        vm.assets().setAssetSearchQuery(query);
        harness.drain();
        QStringList found;
        for (const DesignAssetItem& item : vm.assets().filteredAssets()) {
            found.append(item.name);
        }
        return found;
    };
    // One match comes from the new item's name and the other from the tag added to "banner", which
    // its earlier text did not have.
    EXPECT_EQ(names(QStringLiteral("hero")), (QStringList{"hero-shot", "banner"}));
    // "icon" is absent: its old text held "png", so finding it here would mean that text had been
    // reused.
    EXPECT_EQ(names(QStringLiteral("png")), (QStringList{"hero-shot", "logo", "banner"}));
    EXPECT_EQ(names(QStringLiteral("svg")), QStringList{"icon"});
}

namespace {

// Makes items named asset-00000, asset-00001 and so on. The fixed five digits let a test work out
// the number of matches: among 300 items "asset-0002" fits 00020 to 00029, which is ten.
std::vector<DesignAssetItem> namedAssets(int count)
{
    std::vector<DesignAssetItem> list(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        DesignAssetItem& item = list[static_cast<std::size_t>(i)];
        item.id = QUuid::createUuid();
        item.name = QStringLiteral("asset-%1").arg(i, 5, 10, QLatin1Char('0'));
        item.filePath = QStringLiteral("/work/") + item.name + QStringLiteral(".png");
    }
    return list;
}

} // namespace

// Typing asks for a filter per key: a result that arrives after a newer search was asked for is
// never shown, not even for a moment.
TEST_F(LibraryTest, AnOlderFilterResultArrivingAfterANewerSearchIsIgnored)
{
    DesignStudioViewModel& vm = harness.start();
    harness.drain(); // the catalog read
    vm.assets().setAllAssets(namedAssets(300));
    harness.drain();
    QStringList shown;
    // Notes the query behind each list that is shown, so an older result would leave a trace even
    // if the newer one replaced it at once.
    QObject::connect(&vm.assets(), &AssetLibraryViewModel::filteredAssetsChanged, &vm,
                     [&] { shown.append(vm.assets().filterResult()->filter.query); });
    vm.assets().setAssetSearchQuery(QStringLiteral("asset-001"));
    // Its task is done and its result on the way, but not yet delivered.
    vm.waitForBackgroundWork();
    // The task has ended, but its result is still to be delivered on the UI thread, and until then
    // the filter counts as running.
    EXPECT_TRUE(vm.assets().isFilteringAssets());
    vm.assets().setAssetSearchQuery(QStringLiteral("asset-0002"));
    harness.drain(); // the older result arrives first
    EXPECT_EQ(shown, QStringList{"asset-0002"}) << "the older result is dropped";
    EXPECT_FALSE(vm.assets().isFilteringAssets());
    ASSERT_TRUE(vm.assets().filterResult());
    EXPECT_EQ(vm.assets().filterResult()->filter.query, QStringLiteral("asset-0002"));
    EXPECT_EQ(vm.assets().filteredAssets().size(), 10u);

    // Emptied: at once, no task.
    vm.assets().setAllAssets(std::vector<DesignAssetItem>());
    // Checked without draining: an empty list has nothing to filter, so the result has to be there
    // when the call returns.
    EXPECT_TRUE(vm.assets().filteredAssets().empty());
    EXPECT_FALSE(vm.assets().isFilteringAssets());
}

// Quitting mid-search: the task under way stops and its result goes nowhere.
TEST_F(LibraryTest, TheViewModelCanGoWhileAFilterIsUnderWay)
{
    DesignStudioViewModel& vm = harness.start();
    harness.drain();
    // Large enough for the filter to be still at work when the model goes away. The colour filter
    // added below gives it a second condition to check.
    vm.assets().setAllAssets(namedAssets(60000));
    vm.assets().setAssetSearchQuery(QStringLiteral("asset-5"));
    vm.assets().setColorFilterHex(QStringLiteral("#FF6B9D"));
    EXPECT_TRUE(vm.assets().isFilteringAssets());
    // Destroys the model, so the reference above must not be used after this line.
    harness.viewModel.reset();
    harness.drain();
    // Delivers whatever was still queued for the model that is gone. There is no expectation after
    // it: the test passes by getting to its end without a crash or a hang.
    QCoreApplication::processEvents();
}
