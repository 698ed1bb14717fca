// The studio view model on recording fakes: toasts, commands, hotkeys, the live tile, colours,
// guides, palettes, saving and shutdown. No X server, no session bus.

#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/DesignBackgroundWork.h"
#include "ZorvDesignApp/ViewModels/DesignConfigSaver.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvDesignCore/Services/DesignSettingsStore.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"
#include "support/DesignStudioFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Has to run before the harness starts, because the model reads its settings at start. The
// directory is created first, as a fresh harness need not have one. ASSERT_TRUE inside a helper
// returns from the helper alone: a failed save marks the test failed, yet the caller still goes
// on.
void writeSettings(const QString& directory, const DesignAppConfig& config)
{
    QDir().mkpath(directory);
    ASSERT_TRUE(DesignSettingsStore(directory).save(config));
}

// Reduces log entries to their texts in the order given, so a test can compare a whole category at
// once. A missing, repeated or unexpected line then fails the comparison, while level and time
// play no part in it.
QStringList messages(const std::vector<ZorvLogEntry>& entries)
{
    QStringList result;
    for (const ZorvLogEntry& entry : entries) {
        result.append(entry.message);
    }
    return result;
}

// GoogleTest builds a new fixture for each test, so no fake carries recorded calls into the next
// one. The harness exists before SetUp runs, but the view model comes into being with start();
// settings files and refusals on the fakes must therefore be in place before a test calls it.
class ViewModelTest : public ::testing::Test
{
protected:
    // The language is set statically, outside any one model, and some tests switch to Turkish.
    // Resetting it here keeps the English toast texts that most tests compare independent of test
    // order.
    void SetUp() override { ZorvLanguage::setCurrent(ZorvLanguage::en); }
    DesignStudioHarness harness;
};

} // namespace

// A new toast replaces the current one at once and only the newest one clears itself.
TEST_F(ViewModelTest, ToastsReplaceEachOtherAndOnlyTheNewestClears)
{
    DesignStudioViewModel& vm = harness.start();
    vm.showToast(QStringLiteral("first"));
    harness.timers->advance(2000);
    vm.showToast(QStringLiteral("second"));
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("second"));
    harness.timers->advance(1500); // 3.5 s after the first: its timer must not clear the second
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("second"));
    // This makes 1500 + 1499 = 2999 ms since the second toast. One more millisecond reaches 3000,
    // so the two checks pin the lifetime from both sides.
    harness.timers->advance(1499);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("second"));
    harness.timers->advance(1);
    EXPECT_EQ(vm.toastMessage(), std::nullopt);

    // An error toast lives for the same 3000 ms as an ordinary one.
    vm.showToast(QStringLiteral("broken"), true);
    harness.timers->advance(3000);
    EXPECT_EQ(vm.toastMessage(), std::nullopt);
    EXPECT_TRUE(vm.toastIsError()); // left as it was until the next toast
    vm.showToast(QStringLiteral("fine"));
    EXPECT_FALSE(vm.toastIsError());
}

// Each URL command acts on its overlay or tab; only the open commands bring up the studio.
TEST_F(ViewModelTest, URLCommandsFollowTheirTable)
{
    // The command to send and the full state expected afterwards, so that a command which also
    // touches a neighbouring overlay or tab fails its row.
    struct Row
    {
        DesignURLCommand command;
        bool rulerShown;
        bool gridShown;
        int picks;
        DesignStudioTab tab;
        int studioRequests;
    };
    // Every row starts on settingsLogs, so that value in the tab column means the command left the
    // tab alone. openStudio is such a case: it asks for the studio but keeps the tab the user was
    // on.
    const Row rows[] = {
        {DesignURLCommand::rulerToggle, true, false, 0, DesignStudioTab::settingsLogs, 0},
        {DesignURLCommand::rulerShow, true, false, 0, DesignStudioTab::settingsLogs, 0},
        {DesignURLCommand::rulerHide, false, false, 0, DesignStudioTab::settingsLogs, 0},
        {DesignURLCommand::guidesToggle, false, true, 0, DesignStudioTab::settingsLogs, 0},
        {DesignURLCommand::guidesShow, false, true, 0, DesignStudioTab::settingsLogs, 0},
        {DesignURLCommand::guidesHide, false, false, 0, DesignStudioTab::settingsLogs, 0},
        {DesignURLCommand::colorPick, false, false, 1, DesignStudioTab::settingsLogs, 0},
        {DesignURLCommand::openFonts, false, false, 0, DesignStudioTab::fontManager, 1},
        {DesignURLCommand::openAssets, false, false, 0, DesignStudioTab::assetLibrary, 1},
        {DesignURLCommand::openMockups, false, false, 0, DesignStudioTab::mockupStudio, 1},
        {DesignURLCommand::openStudio, false, false, 0, DesignStudioTab::settingsLogs, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command.rawValue().toStdString());
        // A harness per row, since an overlay left on by one command would turn the next toggle
        // into a hide.
        DesignStudioHarness local;
        DesignStudioViewModel& vm = local.start();
        vm.setSelectedTab(DesignStudioTab::settingsLogs);
        // The hide commands start with their overlay up. Without this the expected false would
        // already hold before the command ran, and the row would prove nothing.
        if (row.command == DesignURLCommand::rulerHide) {
            vm.overlays().toggleLaserRuler(true);
        }
        if (row.command == DesignURLCommand::guidesHide) {
            vm.overlays().toggleGuideGrid(true);
        }
        int studioRequests = 0;
        // The model asks for the window through this callback and does not open one itself, so
        // counting the calls is enough to tell the open commands from the rest.
        vm.onOpenStudioRequested = [&studioRequests] { ++studioRequests; };
        vm.handleURLCommand(row.command);
        EXPECT_EQ(vm.overlays().isRulerActive(), row.rulerShown);
        EXPECT_EQ(local.ruler->isShown, row.rulerShown);
        EXPECT_EQ(vm.overlays().isGuideGridActive(), row.gridShown);
        EXPECT_EQ(local.sampler->picksStarted, row.picks);
        EXPECT_EQ(vm.selectedTab(), row.tab);
        EXPECT_EQ(studioRequests, row.studioRequests);
        // Comparing the complete list also proves that one command writes exactly one line in this
        // category.
        EXPECT_EQ(messages(local.logEntries(QStringLiteral("automation"))),
                  QStringList{QStringLiteral("Received URL command: ") + row.command.rawValue()});
    }
}

// openFonts starts the catalog once, however often it is asked, and picks the first families.
TEST_F(ViewModelTest, FontsLoadOnceAndSelectTheFirstFamilies)
{
    // Atomic because the loader runs as background work while the test body goes on in the main
    // thread.
    std::atomic<int> loads = 0;
    // The loader has to be replaced before start(), so that the model takes this one over and two
    // known families come back.
    harness.fontCatalogLoader = [&loads] {
        ++loads;
        FontFamilyRecord a;
        a.familyName = QStringLiteral("Alpha");
        FontFamilyRecord b;
        b.familyName = QStringLiteral("Beta");
        return std::vector<FontFamilyRecord>{a, b};
    };
    DesignStudioViewModel& vm = harness.start();
    vm.handleURLCommand(DesignURLCommand::openFonts);
    // This second request arrives while the first load is still pending; the loading flag stays
    // set and the counter below must still read 1.
    vm.fonts().ensureFontsLoaded();
    EXPECT_TRUE(vm.fonts().isLoadingFonts());
    // Both steps are needed, in this order. The wait lets the loader finish on its thread, and
    // processEvents then delivers the result to the model in the main thread. Without the second
    // step the model would still report that it is loading.
    vm.waitForBackgroundWork();
    QCoreApplication::processEvents();
    EXPECT_EQ(loads.load(), 1);
    EXPECT_FALSE(vm.fonts().isLoadingFonts());
    EXPECT_EQ(vm.fonts().allFontFamilies().size(), 2u);
    // The first family becomes the selection and the second the one to compare with, so the
    // comparison does not open with the same font on both sides.
    EXPECT_EQ(vm.fonts().selectedFontFamilyName(), QStringLiteral("Alpha"));
    EXPECT_EQ(vm.fonts().compareFontFamilyName(), QStringLiteral("Beta"));
    EXPECT_EQ(messages(harness.logEntries(QStringLiteral("fonts"))),
              QStringList{QStringLiteral("Indexed 2 system font families")});
}

// Only designToggleRuler acts; every other kind leaves a log line and nothing else.
TEST_F(ViewModelTest, SuiteCommandsOfOtherKindsOnlyLog)
{
    DesignStudioViewModel& vm = harness.start();
    ZorvSuiteCommandEnvelope envelope;
    envelope.sourceApp = ZorvSuiteApp::zorvDesign;
    envelope.kind = ZorvSuiteCommandKind::syncOpenWindow;
    // Taken after start(), which already publishes a tile of its own; what counts is that the
    // command adds none.
    const size_t tilesBefore = harness.tiles->tiles.size();
    vm.handleSuiteCommand(envelope);
    EXPECT_FALSE(vm.overlays().isRulerActive());
    EXPECT_EQ(harness.tiles->tiles.size(), tilesBefore);
    EXPECT_EQ(messages(harness.logEntries(QStringLiteral("ipc"))),
              QStringList{QStringLiteral("Received suite command syncOpenWindow from ZorvDesign")});

    // The same envelope is sent again with nothing but its kind changed, so the different outcome
    // can come from the kind alone.
    envelope.kind = ZorvSuiteCommandKind::designToggleRuler;
    vm.handleSuiteCommand(envelope);
    EXPECT_TRUE(vm.overlays().isRulerActive());
}

// A hotkey the desktop refuses is skipped silently; the others are registered and logged.
TEST_F(ViewModelTest, RefusedHotkeyLeavesTheOthersRegistered)
{
    // Set before start(), because the keys are grabbed while the model starts. Key code 5 is the
    // one for Ctrl+Alt+G.
    harness.hotkeys->refused = {5};
    DesignStudioViewModel& vm = harness.start();
    // The codes left are 15 for R, 8 for C and 2 for D. The log below has no line for G, which is
    // how the refusal stays silent.
    EXPECT_EQ(harness.hotkeys->grabbedKeyCodes, (QSet<std::uint32_t>{15, 8, 2}));
    EXPECT_EQ(messages(harness.logEntries(QStringLiteral("hotkey"))),
              (QStringList{QStringLiteral("Registered global hotkey Ctrl+Alt+R (Laser Ruler)"),
                           QStringLiteral("Registered global hotkey Ctrl+Alt+C (Screen Eyedropper)"),
                           QStringLiteral("Registered global hotkey Ctrl+Alt+D (Open ZorvDesign Studio)"),
                           QStringLiteral("Global shortcuts: X11 key grabs")}));
    // One refused key does not change the route: as long as the backend grabs keys, the model
    // reports X11 grabs.
    EXPECT_EQ(vm.overlays().shortcutRoute(), OverlaysViewModel::ShortcutRoute::x11Grab);
    // A press runs its action on the main thread.
    const std::uint32_t rulerID = harness.hotkeys->keyCodeByID.key(15);
    // Feeds the press in as the backend would, by signature and registered id. A true result means
    // the id was recognised; the action itself is merely queued at this point.
    ASSERT_TRUE(vm.overlays().hotkeyManager().handleHotkeyEvent(ZorvHotkeyBackend::signature, rulerID));
    QCoreApplication::processEvents();
    EXPECT_TRUE(vm.overlays().isRulerActive());
}

// Each global hotkey runs its action on the main thread; Ctrl+Alt+D brings back a studio that
// Ctrl+H hid, from any application.
TEST(ViewModelShortcuts, EachGlobalHotkeyRunsItsAction)
{
    // Pairs each key code with its readable name, which serves as the trace text when a row fails.
    const struct
    {
        std::uint32_t keyCode;
        const char* keys;
    } rows[] = {{15, "Ctrl+Alt+R"}, {5, "Ctrl+Alt+G"}, {8, "Ctrl+Alt+C"}, {2, "Ctrl+Alt+D"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys);
        // Each key gets a new model, so an overlay switched on by the previous row cannot satisfy
        // this one.
        DesignStudioHarness harness;
        DesignStudioViewModel& vm = harness.start();
        int studioOpenings = 0;
        vm.onOpenStudioRequested = [&studioOpenings] { ++studioOpenings; };
        const int picksBefore = harness.sampler->picksStarted;
        // Checked first because a reverse lookup with key() returns a default value, here 0, when
        // the code is absent. The event would then carry an id that belongs to no registration,
        // and the failure would be harder to read.
        ASSERT_TRUE(harness.hotkeys->keyCodeByID.values().contains(row.keyCode));
        // Ids are handed out at registration, so the test finds the id by its key code instead of
        // assuming a number.
        const std::uint32_t id = harness.hotkeys->keyCodeByID.key(row.keyCode);
        ASSERT_TRUE(vm.overlays().hotkeyManager().handleHotkeyEvent(ZorvHotkeyBackend::signature, id));
        EXPECT_EQ(studioOpenings, 0) << "the action waits for the main thread";
        QCoreApplication::processEvents();
        // All four effects are checked for every key. For code 8, one pick must start while ruler,
        // grid and studio stay untouched, so two swapped actions cannot pass.
        EXPECT_EQ(vm.overlays().isRulerActive(), row.keyCode == 15);
        EXPECT_EQ(vm.overlays().isGuideGridActive(), row.keyCode == 5);
        EXPECT_EQ(harness.sampler->picksStarted - picksBefore, row.keyCode == 8 ? 1 : 0);
        EXPECT_EQ(studioOpenings, row.keyCode == 2 ? 1 : 0);
    }
}

// Where the compositor gives a plain client no keys (sway, GNOME on Wayland), the route says so and
// names the commands to bind; on GNOME the button adds the missing ones to its shortcut list, and a
// key another shortcut holds is left to it and named.
TEST(ViewModelShortcuts, DesktopsWithoutKeyGrabsGetTheirCommandsBound)
{
    using Route = OverlaysViewModel::ShortcutRoute;
    // Builds a Wayland session of the given kind. currentDesktop is the name that reaches the
    // user: the log line further down says "none on sway" because of it.
    const auto wayland = [](ZorvDesktopSession::Desktop desktop) {
        ZorvDesktopSession session;
        session.wayland = true;
        session.desktop = desktop;
        session.currentDesktop =
            desktop == ZorvDesktopSession::Desktop::gnome ? QStringLiteral("GNOME") : QStringLiteral("sway");
        return session;
    };
    {
        DesignStudioHarness harness;
        // The route and the session must be set before start(), when the model decides how
        // shortcuts reach it.
        harness.hotkeys->fakeRoute = ZorvHotkeyBackend::Route::none;
        harness.environment().session = wayland(ZorvDesktopSession::Desktop::wlroots);
        DesignStudioViewModel& vm = harness.start();
        EXPECT_EQ(vm.overlays().shortcutRoute(), Route::none);
        // The button is tied to GNOME's shortcut list. On a wlroots compositor there is no such
        // list to write to, so the user gets the commands in the log instead.
        EXPECT_FALSE(vm.overlays().canAddDesktopKeybindings());
        EXPECT_EQ(messages(harness.logEntries(QStringLiteral("hotkey"))).constLast(),
                  QStringLiteral("Global shortcuts: none on sway; bind in the desktop or compositor: "
                                 "Ctrl+Alt+R: zorvdesign-cli open zorvdesign://ruler/toggle; "
                                 "Ctrl+Alt+G: zorvdesign-cli open zorvdesign://guides/toggle; "
                                 "Ctrl+Alt+C: zorvdesign-cli open zorvdesign://color/pick; "
                                 "Ctrl+Alt+D: zorvdesign-cli open zorvdesign://studio"));
    }
    // Each case describes the desktop's list before the button is pressed: ids already present,
    // ids whose key another shortcut holds, and whether writing fails. routeAfter and toast are
    // what the user should see afterwards.
    const struct
    {
        const char* what;
        QSet<QString> present;
        QSet<QString> taken;
        bool fails;
        Route routeAfter;
        QString toast;
    } cases[] = {
        {"none there yet",
         {},
         {},
         false,
         Route::desktopKeybindings,
         QStringLiteral("Added to GNOME Keyboard Shortcuts")},
        {"one there from before",
         {QStringLiteral("zorvdesign-grid")},
         {},
         false,
         Route::desktopKeybindings,
         QStringLiteral("Added to GNOME Keyboard Shortcuts")},
        {"Ctrl+Alt+G held by another shortcut",
         {},
         {QStringLiteral("zorvdesign-grid")},
         false,
         Route::none,
         QStringLiteral("Ctrl+Alt+G already belongs to another GNOME shortcut and was left as it is")},
        {"settings not writable",
         {},
         {},
         true,
         Route::none,
         QStringLiteral("Could not add the shortcuts to GNOME's settings")},
    };
    for (const auto& c : cases) {
        DesignStudioHarness harness;
        harness.hotkeys->fakeRoute = ZorvHotkeyBackend::Route::none;
        harness.environment().session = wayland(ZorvDesktopSession::Desktop::gnome);
        // The fake is shared with the environment, so the test can still read what was written
        // after the model has used it.
        auto keybindings = std::make_shared<FakeDesktopKeybindings>();
        keybindings->present = c.present;
        keybindings->takenIds = c.taken;
        keybindings->fails = c.fails;
        harness.environment().desktopKeybindings = keybindings;
        DesignStudioViewModel& vm = harness.start();
        // Lets the work begun by start() deliver its results before the state is read; the same is
        // done after the button is pressed.
        harness.drain();
        // The case with one binding present is still "none" here: a partly filled list does not
        // count as a working route.
        EXPECT_EQ(vm.overlays().shortcutRoute(), Route::none) << c.what;
        EXPECT_TRUE(vm.overlays().canAddDesktopKeybindings()) << c.what;
        vm.overlays().addDesktopKeybindings();
        harness.drain();
        EXPECT_EQ(vm.overlays().shortcutRoute(), c.routeAfter) << c.what;
        // The button stays available until the route is complete. After a held key or a failed
        // write the user can therefore try again, and it disappears once the bindings are in
        // place.
        EXPECT_EQ(vm.overlays().canAddDesktopKeybindings(), c.routeAfter != Route::desktopKeybindings) << c.what;
        EXPECT_EQ(vm.toastMessage(), c.toast) << c.what;
        // Bindings that were there from before must not be written again, as that would overwrite
        // what the user may have changed in them. With zorvdesign-grid present, it may not show up
        // among the written ones.
        for (const auto& binding : std::as_const(keybindings->written)) {
            EXPECT_FALSE(c.present.contains(binding.id)) << c.what << ": " << binding.id.toStdString() << " rewritten";
        }
    }
    {
        DesignStudioHarness harness;
        harness.hotkeys->fakeRoute = ZorvHotkeyBackend::Route::none;
        harness.environment().session = wayland(ZorvDesktopSession::Desktop::gnome);
        auto keybindings = std::make_shared<FakeDesktopKeybindings>();
        // With all four ids in the list from an earlier run, the model recognises the route at
        // start, without a press of the button.
        keybindings->present = {QStringLiteral("zorvdesign-ruler"), QStringLiteral("zorvdesign-grid"),
                                QStringLiteral("zorvdesign-color"), QStringLiteral("zorvdesign-studio")};
        harness.environment().desktopKeybindings = keybindings;
        DesignStudioViewModel& vm = harness.start();
        harness.drain();
        EXPECT_EQ(vm.overlays().shortcutRoute(), Route::desktopKeybindings);
        EXPECT_FALSE(vm.overlays().canAddDesktopKeybindings());
        EXPECT_EQ(messages(harness.logEntries(QStringLiteral("hotkey"))).constLast(),
                  QStringLiteral("Global shortcuts: GNOME Keyboard Shortcuts run zorvdesign-cli"));
    }
}

// An X11 grid on a Wayland session cannot pass clicks to Wayland windows: the first show in a run
// says so. A grid that passes clicks everywhere (X11, or a layer shell) says nothing of it.
TEST(ViewModelShortcuts, TheGridSaysOnceThatWaylandWindowsGetNoClicksThroughIt)
{
    DesignStudioHarness harness;
    harness.environment().session.wayland = true;
    // This flag, not the session type alone, is what brings up the note. The second harness below
    // is on Wayland too but leaves the fake at its default, and its toast stays plain.
    harness.guides->passesClicks = false;
    DesignStudioViewModel& vm = harness.start();
    vm.overlays().toggleGuideGrid(true);
    // The note is appended to the usual toast, hence the check of the ending.
    EXPECT_TRUE(vm.toastMessage()->endsWith(
        QStringLiteral("On Wayland, clicks on the grid do not reach the Wayland windows below it.")));
    vm.overlays().toggleGuideGrid(false);
    // The second show in the same run has to give exactly the plain text, which proves the note is
    // gone and not merely shortened.
    vm.overlays().toggleGuideGrid(true);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Screen Guides & Grid ON (Ctrl+Alt+G)"));

    DesignStudioHarness layerShell;
    layerShell.environment().session.wayland = true;
    DesignStudioViewModel& plain = layerShell.start();
    plain.overlays().toggleGuideGrid(true);
    EXPECT_EQ(plain.toastMessage(), QStringLiteral("Screen Guides & Grid ON (Ctrl+Alt+G)"));
}

// The tile follows the first matching state: ruler, grid, otherwise the colour lab.
TEST_F(ViewModelTest, LiveTileFollowsState)
{
    DesignAppConfig config;
    // A fractional step shows how the tile prints it: 8.9 becomes "8pt" below, cut off and not
    // rounded to 9.
    config.grid.baselineStepPx = 8.9;
    config.recentSwatches = {QStringLiteral("#FF6B9D")};
    writeSettings(harness.dataDirectory, config);
    DesignStudioViewModel& vm = harness.start();

    // start() has published already, so a tile is there before anything is toggled. It is copied,
    // as later toggles add newer tiles behind it.
    ZorvLiveActivityTile tile = harness.tiles->tiles.back();
    EXPECT_EQ(tile.titleEN, QStringLiteral("Color & Design Lab"));
    EXPECT_EQ(tile.primaryMetric, QStringLiteral("#FF6B9D"));
    // The asset count comes from the library in the harness's new data directory, which is empty.
    EXPECT_EQ(tile.secondaryMetric, QStringLiteral("0 assets"));
    EXPECT_EQ(tile.priority, 38);
    EXPECT_EQ(tile.symbolName, QStringLiteral("ruler.fill"));

    vm.overlays().toggleGuideGrid(true);
    tile = harness.tiles->tiles.back();
    EXPECT_EQ(tile.titleEN, QStringLiteral("Screen Grid Active"));
    EXPECT_EQ(tile.primaryMetric, QStringLiteral("12 COL"));
    EXPECT_EQ(tile.secondaryMetric, QStringLiteral("8pt · #FF6B9D"));
    EXPECT_EQ(tile.tone, ZorvLiveActivityTile::Tone::success);

    // The grid is still on at this point, so this also shows the ruler taking precedence over it.
    vm.overlays().toggleLaserRuler(true);
    tile = harness.tiles->tiles.back();
    EXPECT_EQ(tile.titleTR, QStringLiteral("Lazer Cetvel Aktif"));
    EXPECT_EQ(tile.primaryMetric, QStringLiteral("CALIPER"));
    EXPECT_EQ(tile.priority, 76);

    // The ruler closing itself clears the flag and republishes.
    harness.ruler->hide(true);
    EXPECT_FALSE(vm.overlays().isRulerActive());
    // With the ruler gone the tile falls back to the grid, which was on all along, and not to the
    // colour lab.
    EXPECT_EQ(harness.tiles->tiles.back().titleEN, QStringLiteral("Screen Grid Active"));
}

// The history keeps one entry per colour (ignoring case), newest first, at most 24.
TEST_F(ViewModelTest, ColorHistoryMovesDuplicatesAndKeepsItsCap)
{
    DesignAppConfig config;
    // Crimson is stored last and in lower case, so moving it to the front needs a match that
    // ignores case.
    config.recentSwatches = {QStringLiteral("#111111"), QStringLiteral("#222222"), QStringLiteral("#ff6b9d")};
    writeSettings(harness.dataDirectory, config);
    DesignStudioViewModel& vm = harness.start();
    // The first flag puts the colour into the history, the second copies it to the clipboard. The
    // old entry is removed before the new one goes to the front in canonical upper case, so the
    // list stays at three instead of growing to four.
    vm.colors().selectColor(DesignRGBColor::zorvCrimson, true, true);
    EXPECT_EQ(vm.config().recentSwatches,
              (QStringList{QStringLiteral("#FF6B9D"), QStringLiteral("#111111"), QStringLiteral("#222222")}));
    EXPECT_EQ(harness.clipboard->texts.back(), QStringLiteral("#FF6B9D"));
    EXPECT_TRUE(vm.toastMessage()->startsWith(QStringLiteral("#FF6B9D · oklch(")));

    // Thirty new reds on top of three old entries would make 33. The cap keeps the newest 24, the
    // reds from 29 down to 6; crimson and the two greys drop off the end.
    for (int i = 0; i < 30; ++i) {
        vm.colors().selectColor(DesignRGBColor::fromRGB255(i, 0, 0), true, false);
    }
    EXPECT_EQ(vm.config().recentSwatches.size(), 24);
    EXPECT_EQ(vm.config().recentSwatches.front(), DesignRGBColor::fromRGB255(29, 0, 0).hexString());
    // Saving happens away from the caller, so the file may be read back after the harness has
    // settled and not before.
    harness.settle();
    EXPECT_EQ(DesignSettingsStore(harness.dataDirectory).load().recentSwatches, vm.config().recentSwatches);
}

// The hex field accepts any case and writes back the canonical form; bad text changes nothing.
TEST_F(ViewModelTest, HexInputSelectsOrRejects)
{
    DesignStudioViewModel& vm = harness.start();
    vm.colors().setHexInputText(QStringLiteral("#ff6b9d"));
    vm.colors().applyHexInput();
    EXPECT_EQ(vm.colors().hexInputText(), QStringLiteral("#FF6B9D"));
    EXPECT_EQ(vm.config().recentSwatches.front(), QStringLiteral("#FF6B9D"));
    // Typing a colour selects it and records it, but does not touch the clipboard.
    EXPECT_TRUE(harness.clipboard->texts.isEmpty());

    // A copy taken before the bad input, so that any reordering of the history would show as well
    // as an added entry.
    const QStringList before = vm.config().recentSwatches;
    vm.colors().setHexInputText(QStringLiteral("#GG0000"));
    vm.colors().applyHexInput();
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Invalid HEX color (use #RRGGBB)"));
    EXPECT_TRUE(vm.toastIsError());
    // Rejected text stays in the field as typed, neither cleared nor replaced by the active
    // colour.
    EXPECT_EQ(vm.colors().hexInputText(), QStringLiteral("#GG0000"));
    EXPECT_EQ(vm.config().recentSwatches, before);
}

// Guide positions: a number not below 0 that the settings file can hold; anything else is the
// invalid-coordinate error and changes nothing.
TEST_F(ViewModelTest, GuidePositionTextTable)
{
    // An empty value in added marks text that must be refused; it also decides below whether the
    // toast has to be an error.
    struct Row
    {
        const char* text;
        std::optional<double> added;
        const char* toast;
    };
    // The first row shows two things: surrounding spaces are ignored, and the toast cuts 120.7 to
    // 120px while the stored position keeps its fraction. Zero is the lowest position accepted.
    // "nan" needs its own row because NaN < 0 is false, so a check for negative numbers alone
    // would let it through; 1e300 is finite but still refused.
    const Row rows[] = {
        {" 120.7 ", 120.7, "Added guide at 120px"},
        {"0", 0.0, "Added guide at 0px"},
        {"-1", std::nullopt, "Enter a valid pixel coordinate (e.g. 240)"},
        {"abc", std::nullopt, "Enter a valid pixel coordinate (e.g. 240)"},
        {"nan", std::nullopt, "Enter a valid pixel coordinate (e.g. 240)"},
        {"inf", std::nullopt, "Enter a valid pixel coordinate (e.g. 240)"},
        {"1e300", std::nullopt, "Enter a valid pixel coordinate (e.g. 240)"},
        {"", std::nullopt, "Enter a valid pixel coordinate (e.g. 240)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        DesignStudioHarness local;
        DesignStudioViewModel& vm = local.start();
        vm.overlays().setNewGuidePositionText(QString::fromUtf8(row.text));
        vm.overlays().addCustomGuide();
        // Lets the save finish, since the file is read back below for the accepted rows.
        local.settle();
        EXPECT_EQ(vm.toastMessage(), QString::fromUtf8(row.toast));
        EXPECT_EQ(vm.toastIsError(), !row.added);
        if (row.added) {
            // The count is asserted before indexing, so a missing guide ends the test instead of
            // reading past an empty vector.
            ASSERT_EQ(vm.config().grid.customGuides.size(), 1u);
            EXPECT_DOUBLE_EQ(vm.config().grid.customGuides[0].positionPx, *row.added);
            EXPECT_EQ(vm.config().grid.customGuides[0].axis, DesignGuideAxis::horizontal);
            EXPECT_TRUE(vm.overlays().isGuideGridActive()); // adding while hidden shows the grid
            EXPECT_EQ(DesignSettingsStore(local.dataDirectory).load().grid.customGuides.size(), 1u);
        } else {
            // A refused position must not switch the grid on either, although an accepted one
            // does.
            EXPECT_TRUE(vm.config().grid.customGuides.empty());
            EXPECT_FALSE(vm.overlays().isGuideGridActive());
        }
    }
}

// The same position twice keeps both guides; remove and clear commit to the overlay.
TEST_F(ViewModelTest, GuidesAreKeptRemovedAndCleared)
{
    DesignStudioViewModel& vm = harness.start();
    // No text is set, so both calls rely on the position the field starts with, and the first add
    // must leave a usable position behind for the second.
    vm.overlays().addCustomGuide();
    vm.overlays().addCustomGuide();
    ASSERT_EQ(vm.config().grid.customGuides.size(), 2u);
    // Removal goes by id. With two guides at the same position, the position could not tell them
    // apart.
    vm.overlays().removeCustomGuide(vm.config().grid.customGuides[0].id);
    // lastConfig is what the overlay was last told, so this checks that the change reached the
    // screen side and not just the model.
    EXPECT_EQ(harness.guides->lastConfig.customGuides.size(), 1u);
    vm.overlays().clearCustomGuides();
    EXPECT_TRUE(harness.guides->lastConfig.customGuides.empty());
}

// Palette names count the saved palettes; colours are the six newest swatches.
TEST_F(ViewModelTest, PalettesTakeTheirNameAndSixColours)
{
    DesignAppConfig config;
    // Two palettes exist, so the next automatic name carries the number 2 + 1 = 3.
    config.savedPalettes.resize(2);
    config.recentSwatches.clear();
    // Ten different greys, more than a palette takes. The saved one must hold the first six,
    // #000000 to #050505, in the same order.
    for (int i = 0; i < 10; ++i) {
        config.recentSwatches.append(DesignRGBColor::fromRGB255(i, i, i).hexString());
    }
    writeSettings(harness.dataDirectory, config);
    DesignStudioViewModel& vm = harness.start();
    // A name of nothing but spaces counts as no name and gets the numbered one.
    vm.colors().setNewPaletteName(QStringLiteral("   "));
    vm.colors().saveRecentSwatchesAsPalette();
    harness.settle();
    ASSERT_EQ(vm.config().savedPalettes.size(), 3u);
    // New palettes go to the front of the list, which is why index 0 is read here and after the
    // second save.
    EXPECT_EQ(vm.config().savedPalettes[0].name, QStringLiteral("Palette 3"));
    EXPECT_EQ(vm.config().savedPalettes[0].hexColors, config.recentSwatches.mid(0, 6));
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Saved palette \"Palette 3\""));

    // Switching the language on the running model must change the wording of the next toast. The
    // typed name is trimmed before it appears in it.
    vm.setLanguage(ZorvLanguage::tr);
    vm.colors().setNewPaletteName(QStringLiteral(" Marka "));
    vm.colors().saveRecentSwatchesAsPalette();
    harness.settle();
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("\"Marka\" paleti kaydedildi"));
    // A successful save empties the name field, so the next palette does not take the same name by
    // accident.
    EXPECT_TRUE(vm.colors().newPaletteName().isEmpty());

    // Index 0 is "Marka" by now; removing it brings "Palette 3" back to the front.
    vm.colors().deletePalette(vm.config().savedPalettes[0].id);
    EXPECT_EQ(vm.config().savedPalettes[0].name, QStringLiteral("Palette 3"));
}

// No recent swatches: nothing saved, no toast, the typed name stays.
TEST_F(ViewModelTest, PaletteWithoutSwatchesDoesNothing)
{
    DesignAppConfig config;
    // Cleared explicitly, because the default configuration brings swatches of its own.
    config.recentSwatches.clear();
    writeSettings(harness.dataDirectory, config);
    DesignStudioViewModel& vm = harness.start();
    const size_t before = vm.config().savedPalettes.size();
    vm.colors().setNewPaletteName(QStringLiteral("Kept"));
    vm.colors().saveRecentSwatchesAsPalette();
    // Settling first gives a save or toast that was wrongly started the time to appear before the
    // checks.
    harness.settle();
    EXPECT_EQ(vm.config().savedPalettes.size(), before);
    EXPECT_EQ(vm.toastMessage(), std::nullopt);
    EXPECT_EQ(vm.colors().newPaletteName(), QStringLiteral("Kept"));
}

// Swapping exchanges the pair without changing the ratio; an unparsable background blocks it.
TEST_F(ViewModelTest, ContrastSwapKeepsTheRatio)
{
    DesignStudioViewModel& vm = harness.start();
    // Neither recorded nor copied; this merely sets a known foreground. The background is the
    // default one, #1A0D18, as the swap below reveals.
    vm.colors().selectColor(DesignRGBColor::zorvCrimson, false, false);
    const double ratio = vm.colors().customContrastReport().ratio;
    vm.colors().swapContrastColors();
    EXPECT_EQ(vm.colors().activeColor().hexString(), QStringLiteral("#1A0D18"));
    EXPECT_EQ(vm.colors().compareBackgroundHex(), QStringLiteral("#FF6B9D"));
    EXPECT_EQ(vm.colors().hexInputText(), QStringLiteral("#1A0D18"));
    // The contrast ratio divides the lighter luminance by the darker one, whichever is text or
    // background, so exchanging the two must not move it.
    EXPECT_DOUBLE_EQ(vm.colors().customContrastReport().ratio, ratio);

    // The text is kept as typed even though it is no colour. The report then takes black, whose
    // luminance is 0, so the expected ratio is (L + 0.05) / (0 + 0.05) with L the luminance of the
    // active colour.
    vm.colors().updateCompareBackground(QStringLiteral("not a colour"));
    EXPECT_EQ(vm.colors().compareBackgroundHex(), QStringLiteral("not a colour"));
    // Against black when the text does not parse.
    EXPECT_NEAR(vm.colors().customContrastReport().ratio,
                WCAGContrastReport::forRatio(
                    (ColorAndGeometryEngine::relativeLuminance(vm.colors().activeColor()) + 0.05) / 0.05)
                    .ratio,
                1e-12);
    // There is no parsed background to become the active colour, so the swap must leave the pair
    // as it is.
    vm.colors().swapContrastColors();
    EXPECT_EQ(vm.colors().activeColor().hexString(), QStringLiteral("#1A0D18"));
}

// A save that cannot be written keeps the change in memory and says so instead of the success.
TEST(ViewModelSaving, FailingStoreGivesTheErrorToast)
{
    QTemporaryDir folder;
    // An ordinary file takes the place of the folder the harness would need. No directory can be
    // created below it, so the failure does not depend on file permissions, which would not stop a
    // test run as root.
    const QString blocker = QDir(folder.path()).filePath(QStringLiteral("file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // settings.json would have to live inside a regular file: every write fails.
    DesignStudioHarness harness(QDir(blocker).filePath(QStringLiteral("data")));
    DesignStudioViewModel& vm = harness.start();
    // The asset catalog cannot be read there either: its toast comes first, not in a race with the save's.
    harness.drain();
    vm.colors().saveRecentSwatchesAsPalette();
    harness.settle();
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Could not save settings"));
    EXPECT_TRUE(vm.toastIsError());
    // The palette is still in memory, one more than the defaults, although nothing reached the
    // disk.
    EXPECT_EQ(vm.config().savedPalettes.size(), DesignAppConfig::defaultSavedPalettes().size() + 1);
    const std::vector<ZorvLogEntry> warnings = harness.logger.recentEntries(10, ZorvLogLevel::warn);
    ASSERT_FALSE(warnings.empty());
    EXPECT_TRUE(warnings.front().message.startsWith(QStringLiteral("Could not save settings to ")));
}

// A slider drag updates the model and the overlay every tick but writes the file once.
TEST_F(ViewModelTest, SliderBurstWritesOnceAfterItsQuietPeriod)
{
    DesignStudioViewModel& vm = harness.start();
    // Counts are taken after start(), so writes and tiles from starting up do not blur the result.
    const int writesBefore = vm.configSaver().writesStarted();
    const size_t tilesBefore = harness.tiles->tiles.size();
    // A hundred edits 16 ms apart, about 1.6 s of dragging. None of the gaps is long enough for
    // the debounce to run out, so no write may begin until the loop is over.
    for (int i = 0; i < 100; ++i) {
        vm.overlays().updateGridConfig([i](DesignGridConfig& grid) { grid.marginPx = i; },
                                       DesignConfigCommit::debounced);
        harness.timers->advance(16);
    }
    // The model and the overlay already hold the last value, 99, while the file is still waiting.
    EXPECT_EQ(vm.config().grid.marginPx, 99);
    EXPECT_EQ(harness.guides->lastConfig.marginPx, 99);
    EXPECT_EQ(vm.configSaver().writesStarted(), writesBefore);
    // Now the quiet period passes without another edit. One write starts, and settle() waits for
    // it before the count and the file are checked.
    harness.timers->advance(DesignConfigSaver::debounceMilliseconds);
    harness.settle();
    EXPECT_EQ(vm.configSaver().writesStarted(), writesBefore + 1);
    // The tile is published once for the whole drag as well, not once per tick.
    EXPECT_EQ(harness.tiles->tiles.size(), tilesBefore + 1);
    EXPECT_EQ(DesignSettingsStore(harness.dataDirectory).load().grid.marginPx, 99);
}

// Quitting in the middle of a drag still writes its last value.
TEST_F(ViewModelTest, TerminationFlushesAndTearsDownInOrder)
{
    DesignStudioViewModel& vm = harness.start();
    // Sets up something for each part of the shutdown: a visible overlay, a toast with its timer
    // running and an edit whose write is still being held back.
    vm.overlays().toggleLaserRuler(true);
    vm.showToast(QStringLiteral("bye"));
    vm.overlays().updateGridConfig([](DesignGridConfig& grid) { grid.columns = 7; }, DesignConfigCommit::debounced);
    // Drops the events recorded so far, so the list below holds the shutdown sequence and nothing
    // else.
    harness.log.events.clear();
    vm.prepareForTermination();
    // An exact list, so the order is checked too: both overlays go before the tile is cleared.
    EXPECT_EQ(harness.log.events, (QStringList{QStringLiteral("ruler.tearDown"), QStringLiteral("guides.tearDown"),
                                               QStringLiteral("tile.clear")}));
    EXPECT_TRUE(harness.hotkeys->grabbedKeyCodes.isEmpty());
    // Neither the toast's timer nor the debounce may remain, as either could fire later into a
    // model that has shut down.
    EXPECT_EQ(harness.timers->pendingCount(), 0);
    // Read without settling first: the write must be complete when prepareForTermination()
    // returns, since the process may end right after it.
    EXPECT_EQ(DesignSettingsStore(harness.dataDirectory).load().grid.columns, 7);
    EXPECT_EQ(messages(harness.logEntries(QStringLiteral("lifecycle"))).back(),
              QStringLiteral("ZorvDesign terminated cleanly and released overlays/hotkeys"));
}

// One sampler, one pick at a time; a cancelled pick changes nothing.
TEST_F(ViewModelTest, SecondPickWhileOneRunsIsIgnored)
{
    DesignStudioViewModel& vm = harness.start();
    vm.colors().pickScreenColor();
    vm.colors().pickScreenColor();
    EXPECT_EQ(harness.sampler->picksStarted, 1);
    // An empty result is a cancelled pick. It copies nothing, but it does end the pick, so the
    // next call may start the sampler again.
    harness.sampler->finish(std::nullopt);
    EXPECT_TRUE(harness.clipboard->texts.isEmpty());
    vm.colors().pickScreenColor();
    harness.sampler->finish(DesignRGBColor::fromRGB255(0x12, 0x34, 0x56));
    EXPECT_EQ(harness.sampler->picksStarted, 2);
    EXPECT_EQ(vm.colors().activeColor().hexString(), QStringLiteral("#123456"));
    // One entry in all: a finished pick copies its colour, and the cancelled one left no trace.
    EXPECT_EQ(harness.clipboard->texts, QStringList{QStringLiteral("#123456")});
    EXPECT_EQ(vm.config().recentSwatches.front(), QStringLiteral("#123456"));
}

// A desktop that cannot pick says so, in the interface's language, and the next pick can start.
TEST_F(ViewModelTest, APickThatCannotBeMadeSaysWhy)
{
    using Failure = ScreenColorSampler::Failure;
    // Each failure has its own text. The second row repeats the first in Turkish to show that the
    // wording follows the language in force when the pick fails.
    const struct
    {
        Failure failure;
        ZorvLanguage language;
        QString toast;
    } cases[] = {
        {Failure::unavailable, ZorvLanguage::en, QStringLiteral("No screen color picker is available on this desktop")},
        {Failure::unavailable, ZorvLanguage::tr, QStringLiteral("Bu masaüstünde ekrandan renk seçici yok")},
        {Failure::failed, ZorvLanguage::en, QStringLiteral("The desktop's color picker failed")},
    };
    // One model serves all the cases, so each round also proves that the failure before it
    // released the sampler.
    DesignStudioViewModel& vm = harness.start();
    const QString before = vm.colors().activeColor().hexString();
    for (const auto& c : cases) {
        vm.setLanguage(c.language);
        vm.colors().pickScreenColor();
        harness.sampler->fail(c.failure);
        EXPECT_EQ(vm.toastMessage(), c.toast);
        EXPECT_TRUE(vm.toastIsError());
        EXPECT_EQ(vm.colors().activeColor().hexString(), before);
    }
    vm.colors().pickScreenColor();
    // Three failed picks and this one make four starts.
    EXPECT_EQ(harness.sampler->picksStarted, 4);
}

// The averaging square the user last chose is the one the next pick starts with, across runs.
TEST_F(ViewModelTest, TheSamplersSquareIsRemembered)
{
    // The remembered square lives in the user defaults, outside the harness's data directory, and
    // would survive from an earlier test. It has to go before start() for the default of 1 to
    // show.
    ZorvUserDefaults::open()->remove(ColorLabViewModel::samplerAreaKey);
    DesignStudioViewModel& vm = harness.start();
    vm.colors().pickScreenColor();
    EXPECT_EQ(harness.sampler->area(), 1);
    harness.sampler->setArea(5); // changed with ] while the loupe showed
    harness.sampler->finish(DesignRGBColor::zorvCrimson);
    // The new square is written in the background, so it can be read back after draining.
    harness.drain();
    EXPECT_EQ(ZorvUserDefaults::open()->value(ColorLabViewModel::samplerAreaKey).toInt(), 5);
    // Puts the sampler back to 1, so that the 5 seen after the next pick must come from the
    // model's memory and not from the sampler itself.
    harness.sampler->setArea(1);
    vm.colors().pickScreenColor();
    EXPECT_EQ(harness.sampler->area(), 5);
    // Ends the open pick, so none is left waiting when the fixture is destroyed.
    harness.sampler->finish(std::nullopt);
}

// A square chosen in the last pick before quitting is kept, though the pool had no time for its write.
TEST(ColorLabViewModel, TheSquareChosenJustBeforeQuittingIsKept)
{
    ZorvUserDefaults::open()->remove(ColorLabViewModel::samplerAreaKey);
    QTemporaryDir folder;
    ZorvAppLogger logger(QStringLiteral("ZorvDesign"), folder.filePath(QStringLiteral("logs")));
    FakeEventLog log;
    FakeColorSampler sampler(log);
    FakeFileDialogs dialogs;
    // Declared outside the inner block because the model is given a function that returns a
    // reference to it.
    const DesignAppConfig config;
    {
        // Declared before the model and therefore destroyed after it, so the background work
        // outlives its user.
        DesignBackgroundWork background;
        // Occupies the pool with tasks that loop until they are told to stop, one per core and at
        // least two. A write queued behind them gets no thread during the pick, which is the
        // situation of quitting right away.
        for (int i = 0; i < std::max(2, QThread::idealThreadCount()); ++i) {
            background.run([](const std::atomic<bool>& stopping) {
                while (!stopping) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        }
        // The services are filled by position, so the order of these callables matters. They
        // supply English texts, the language and the fixed configuration; the others ignore what
        // they are told, as this test looks at nothing but the stored square.
        ColorLabViewModel colors(ColorLabViewModel::Services{
            background, logger, dialogs, sampler, [](const QString& en, const QString&) { return en; },
            [] { return ZorvLanguage::en; }, [](const QString&, const std::optional<QString>&) {},
            [](const QString&, bool) {}, [](const QString&, std::function<void()>, std::function<void()>) {},
            [&config]() -> const DesignAppConfig& { return config; },
            [](const DesignAppConfig&, std::function<void()>) {}, [] {}});
        colors.pickScreenColor();
        sampler.setArea(7);
        // The pick is cancelled, yet the square changed during it must still be remembered.
        sampler.finish(std::nullopt);
        // Raises the stopping flag, which ends the looping tasks, and waits up to the given limit
        // for the pool to empty. The model still exists here and is destroyed at the end of the
        // block.
        ASSERT_TRUE(background.stopAndWait(10000));
    }
    // Read after both the model and the background work are gone: by then the value must have been
    // stored, whether or not its task ever got a thread.
    EXPECT_EQ(ZorvUserDefaults::open()->value(ColorLabViewModel::samplerAreaKey).toInt(), 7);
}

// A pick that answers after the model is gone must not touch it.
TEST(ViewModelLifetime, LatePickResultAfterDestructionIsDropped)
{
    DesignStudioHarness harness;
    harness.start().colors().pickScreenColor();
    // Takes the callback out of the fake, so the test can keep it beyond the model's life and
    // answer when it chooses.
    ScreenColorSampler::Handler handler = harness.sampler->takeHandler();
    ASSERT_TRUE(handler);
    // Destroys the model while its pick is still unanswered. The handler called next must notice
    // this by itself, as nothing else stands between it and the deleted object.
    harness.viewModel.reset();
    handler(ScreenColorSampler::Outcome::picked(
        DesignRGBColor::zorvCrimson)); // the model is gone: nothing happens, nothing crashes
    SUCCEED();
}

// First launch with an empty or broken history falls back to the product accent; a broken chip
// selects the colour it is drawn in.
TEST_F(ViewModelTest, UnparsableSwatchesFallBackToCrimson)
{
    // The second list has a valid colour behind the broken one. Crimson is still expected, not
    // #000000, so it is the newest entry alone that decides.
    for (const QStringList& swatches : {QStringList{}, QStringList{QStringLiteral("zzz"), QStringLiteral("#000000")}}) {
        DesignStudioHarness local;
        DesignAppConfig config;
        config.recentSwatches = swatches;
        writeSettings(local.dataDirectory, config);
        DesignStudioViewModel& vm = local.start();
        EXPECT_EQ(vm.colors().activeColor(), DesignRGBColor::zorvCrimson);
        EXPECT_EQ(vm.colors().hexInputText(), QStringLiteral("#FF6B9D"));
    }
    DesignStudioViewModel& vm = harness.start();
    // The chip's colour is copied but not recorded. What reaches the clipboard is the colour it
    // stands for, #FF6B9D, and not the broken text.
    vm.colors().selectSwatch(QStringLiteral("zzz"), false, true);
    EXPECT_EQ(vm.colors().activeColor(), DesignRGBColor::zorvCrimson);
    EXPECT_EQ(harness.clipboard->texts.back(), QStringLiteral("#FF6B9D"));
}

// A refused login-item change shows the error and the real state.
TEST_F(ViewModelTest, FailedLoginItemChangeShowsTheRealState)
{
    harness.loginItem->failRequests = true;
    DesignStudioViewModel& vm = harness.start();
    vm.setLaunchAtLogin(true);
    // The switch was asked for true but reports false: it shows the state the system really has,
    // not the wish.
    EXPECT_FALSE(vm.launchAtLogin());
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Could not update Login Item registration."));
    EXPECT_TRUE(vm.toastIsError());
    // The same model tries again, so a refusal must leave nothing behind that blocks a later
    // success.
    harness.loginItem->failRequests = false;
    vm.setLaunchAtLogin(true);
    EXPECT_TRUE(vm.launchAtLogin());
}

// The grid toggle logs and toasts even when it changes nothing.
TEST_F(ViewModelTest, GridToggleLogsAndToastsEveryTime)
{
    DesignStudioViewModel& vm = harness.start();
    // The grid is already off after start(), so this call changes nothing and still has to answer.
    vm.overlays().toggleGuideGrid(false);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Screen Guides & Grid OFF"));
    // Without a value the call flips the current state, here from off to on.
    vm.overlays().toggleGuideGrid(std::nullopt);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Screen Guides & Grid ON (Ctrl+Alt+G)"));
    EXPECT_EQ(messages(harness.logEntries(QStringLiteral("overlay"))),
              (QStringList{QStringLiteral("Screen Guide Grid hidden"),
                           QStringLiteral("Screen Guide Grid activated (12 cols, baseline=true)")}));
}

// The Dock-icon switch saves and tells the delegate; the overlays have nothing to hear.
TEST_F(ViewModelTest, HideDockIconSavesAndCallsBack)
{
    DesignStudioViewModel& vm = harness.start();
    // Empty until the callback runs, which keeps "not called" apart from "called with false".
    std::optional<bool> told;
    vm.onHideDockIconChanged = [&told](bool hidden) { told = hidden; };
    // Both overlays may have been told things during start(), so the counts are compared with
    // these starting values.
    const int rulerBefore = harness.ruler->preferenceUpdates;
    const int guidesBefore = harness.guides->updates;
    vm.setHideDockIcon(true);
    harness.settle();
    EXPECT_EQ(told, true);
    EXPECT_EQ(harness.ruler->preferenceUpdates, rulerBefore);
    EXPECT_EQ(harness.guides->updates, guidesBefore);
    EXPECT_TRUE(DesignSettingsStore(harness.dataDirectory).load().hideDockIcon);
}

// A configuration edit tells the observers of the parts it changed, and only the overlay whose
// settings it touched hears of it.
TEST_F(ViewModelTest, AnEditReachesOnlyTheObserversOfItsPart)
{
    DesignStudioViewModel& vm = harness.start();
    QStringList heard;
    // One entry per part of the configuration. Listening to all of them at once shows not just
    // that the right signal came but that the others stayed quiet.
    const std::pair<const char*, void (DesignStudioViewModel::*)()> signals[] = {
        {"grid", &DesignStudioViewModel::gridConfigChanged},
        {"ruler", &DesignStudioViewModel::rulerConfigChanged},
        {"swatches", &DesignStudioViewModel::recentSwatchesChanged},
        {"palettes", &DesignStudioViewModel::savedPalettesChanged},
        {"favourites", &DesignStudioViewModel::favoriteFontsChanged},
        {"collections", &DesignStudioViewModel::fontCollectionsChanged},
        {"preferences", &DesignStudioViewModel::preferencesChanged},
    };
    for (const auto& [name, signal] : signals) {
        // The name is copied into a QString for each connection, so every handler owns its own and
        // does not refer to the loop variable.
        QObject::connect(&vm, signal, &vm, [&heard, name = QString::fromLatin1(name)] { heard.append(name); });
    }
    const int rulerBefore = harness.ruler->preferenceUpdates;
    const int guidesBefore = harness.guides->updates;

    // Observers and the overlay hear of a debounced edit at once; what waits is the write to the
    // file.
    vm.overlays().updateGridConfig([](DesignGridConfig& grid) { grid.marginPx = 40; }, DesignConfigCommit::debounced);
    EXPECT_EQ(heard, QStringList{QStringLiteral("grid")});
    EXPECT_EQ(harness.guides->updates, guidesBefore + 1);

    heard.clear();
    // Inverting the flag guarantees a real change whatever its default is.
    vm.updateConfig([](DesignAppConfig& config) { config.rulerSnapTo8pt = !config.rulerSnapTo8pt; });
    EXPECT_EQ(heard, QStringList{QStringLiteral("ruler")});
    EXPECT_EQ(harness.ruler->preferenceUpdates, rulerBefore + 1);
    // Still one more than at the start, from the grid edit above: the ruler edit did not reach the
    // guides.
    EXPECT_EQ(harness.guides->updates, guidesBefore + 1);

    heard.clear();
    vm.colors().selectSwatch(QStringLiteral("#123456"), true, false);
    // An edit function that alters nothing. The single "swatches" below comes from the line before
    // it.
    vm.updateConfig([](DesignAppConfig&) {});
    EXPECT_EQ(heard, QStringList{QStringLiteral("swatches")}) << "an edit that changes nothing tells no one";
    EXPECT_EQ(harness.ruler->preferenceUpdates, rulerBefore + 1);
    // Lets the debounced write from the grid edit come due and finish before the fixture goes
    // away.
    harness.timers->advance(DesignConfigSaver::debounceMilliseconds);
    harness.settle();
}

// A command-line import while the app runs shows in the app: the catalog file is watched and
// reloaded off the UI thread, and a selection whose asset went away moves to the first one.
TEST_F(ViewModelTest, TheAssetListFollowsChangesOtherProcessesSave)
{
    // Writes a small SVG next to the data directory, not inside it, so creating the source file
    // cannot itself look like a change to the library. The file closes when the lambda returns, so
    // its content is on disk before the import reads it.
    auto svg = [&](const QString& name) {
        const QString path = QDir::cleanPath(harness.dataDirectory + QStringLiteral("/../files/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'/>");
        return path;
    };
    DesignStudioViewModel& vm = harness.start();
    EXPECT_TRUE(vm.assets().allAssets().empty());

    // A second engine on the same directory, unknown to the model, plays the command-line process.
    // The catalog file is the one thing the two share.
    AssetLibraryEngine otherProcess(harness.dataDirectory);
    const auto first = otherProcess.importFile(svg(QStringLiteral("a.svg")), {}, false);
    ASSERT_TRUE(first.hasValue()) << first.error().errorDescription().toStdString();
    // File notifications arrive when the system sends them, so this polls instead of waiting a
    // fixed time. Each round finishes a running reload and then handles events, which deliver its
    // result or the notice that starts the next one. A hundred rounds with a 20 ms sleep give it
    // at least 2 s before it gives up and returns false.
    auto waitFor = [&](std::size_t count) {
        for (int i = 0; i < 100 && vm.assets().allAssets().size() != count; ++i) {
            vm.waitForBackgroundWork();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
        return vm.assets().allAssets().size() == count;
    };
    ASSERT_TRUE(waitFor(1u));
    // The library was empty and had no selection, so the first asset to arrive becomes selected.
    EXPECT_EQ(vm.assets().selectedAssetID(), first->id);

    const auto second = otherProcess.importFile(svg(QStringLiteral("b.svg")), {}, false);
    ASSERT_TRUE(waitFor(2u));
    EXPECT_EQ(vm.assets().selectedAssetID(), first->id) << "a selection that still exists stays";
    // Removes the selected asset from outside; the one that remains must take over the selection.
    ASSERT_TRUE(otherProcess.removeAsset(first->id)->changed);
    ASSERT_TRUE(waitFor(1u));
    EXPECT_EQ(vm.assets().selectedAssetID(), second->id);
}

// A settings file that no longer decodes holds the user's palettes and collections: it is set
// aside, and the user is told where, as a damaged catalog is reported.
TEST_F(ViewModelTest, ADamagedSettingsFileIsSetAsideAndTheUserToldWhere)
{
    QDir().mkpath(harness.dataDirectory);
    const QString settings = QDir(harness.dataDirectory).filePath(QStringLiteral("settings.json"));
    QFile damaged(settings);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // JSON broken off in the middle of a key, as a half-written file would be.
    damaged.write("{\"grid\": {\"columns\": 12, \"gutter");
    damaged.close();

    DesignStudioViewModel& vm = harness.start();
    ASSERT_TRUE(vm.toastMessage().has_value());
    EXPECT_TRUE(vm.toastIsError());
    const QString toast = *vm.toastMessage();
    // The toast names the file the settings were moved to. The part after the fixed prefix is not
    // known in advance, so the test looks for the prefix and cuts the name out of the text.
    const qsizetype at = toast.indexOf(QStringLiteral("settings.json.corrupt-"));
    ASSERT_GE(at, 0) << toast.toStdString();
    // Takes everything from the prefix up to the next space as the file name and looks for it in
    // the data directory.
    const QString aside = QDir(harness.dataDirectory).filePath(toast.mid(at).section(QLatin1Char(' '), 0, 0));
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << aside.toStdString();
    // Byte for byte the damaged text: the file is moved aside, not repaired or rewritten.
    EXPECT_EQ(kept.readAll(), QByteArray("{\"grid\": {\"columns\": 12, \"gutter"));
    EXPECT_FALSE(QFile::exists(settings)) << "defaults are written only by the next change";
    EXPECT_EQ(vm.config().grid, DesignAppConfig::defaults().grid);
    EXPECT_EQ(vm.config().recentSwatches, DesignAppConfig::defaults().recentSwatches);
}

// Deleting a palette and clearing the guides stay instant; the toast's Undo puts back exactly
// what went, the palette in its place, and the settings file follows.
TEST_F(ViewModelTest, UndoPutsBackADeletedPaletteAndClearedGuides)
{
    DesignAppConfig config = DesignAppConfig::defaults();
    // A fixed time in UTC with whole seconds, so palettes read back from the file can equal those
    // in memory.
    const QDateTime created = QDateTime(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC);
    config.savedPalettes = {
        {QUuid::createUuid(), QStringLiteral("Brand"), {QStringLiteral("#FF6B9D")}, created},
        {QUuid::createUuid(), QStringLiteral("Ocean"), {QStringLiteral("#0EA5E9"), QStringLiteral("#0F172A")}, created},
        {QUuid::createUuid(), QStringLiteral("Forest"), {QStringLiteral("#16A34A")}, created}};
    config.grid.customGuides = {{QUuid::createUuid(), DesignGuideAxis::vertical, 120, QStringLiteral("#FF6B9D")},
                                {QUuid::createUuid(), DesignGuideAxis::horizontal, 64, QStringLiteral("#0EA5E9")}};
    writeSettings(harness.dataDirectory, config);
    DesignStudioViewModel& vm = harness.start();
    // Copies of what the model loaded. They stay valid while the model's own lists shrink and
    // grow, and they are the measure for "exactly what went".
    const std::vector<DesignPalette> palettes = vm.config().savedPalettes;
    const std::vector<DesignGuideLine> guides = vm.config().grid.customGuides;
    ASSERT_EQ(palettes.size(), 3u);

    // The middle palette is deleted on purpose: putting it back at the front or the end would give
    // a different order and fail the comparison.
    vm.colors().deletePalette(palettes[1].id);
    EXPECT_EQ(vm.config().savedPalettes.size(), 2u) << "deleted at once";
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Deleted palette \"Ocean\""));
    EXPECT_EQ(vm.toastActionTitle(), QStringLiteral("Undo"));
    vm.performToastAction();
    EXPECT_EQ(vm.config().savedPalettes, palettes);
    // Running the action uses it up, and its title goes with it.
    EXPECT_FALSE(vm.toastActionTitle().has_value());

    vm.overlays().clearCustomGuides();
    EXPECT_TRUE(vm.config().grid.customGuides.empty());
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Cleared 2 guide(s)"));
    // The toast now belongs to the cleared guides, so the same call undoes a different edit than
    // before.
    vm.performToastAction();
    EXPECT_EQ(vm.config().grid.customGuides, guides);

    // Must not replay the last undo, which would insert the guides or the palette twice.
    vm.performToastAction(); // nothing left to undo
    EXPECT_EQ(vm.config().savedPalettes, palettes);
    // Several saves may have been started by now; the file is compared after they are done, and
    // must hold the restored state.
    harness.settle();
    const DesignAppConfig stored = DesignSettingsStore(harness.dataDirectory).load();
    EXPECT_EQ(stored.savedPalettes, palettes);
    EXPECT_EQ(stored.grid.customGuides, guides);
}
