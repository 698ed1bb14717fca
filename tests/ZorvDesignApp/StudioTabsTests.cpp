// The colour lab and settings tabs offscreen, driven through their real widgets against a view
// model on fakes.

#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/DesignConfigSaver.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/Views/ColorLab/ColorStudioCard.h"
#include "ZorvDesignApp/Views/ColorLab/ContrastLabPanel.h"
#include "ZorvDesignApp/Views/ColorLab/GuideGridCard.h"
#include "ZorvDesignApp/Views/ColorLab/LaserRulerCard.h"
#include "ZorvDesignApp/Views/ColorLab/ScreenColorLabTabView.h"
#include "ZorvDesignApp/Views/ColorLab/SwatchPalettePanel.h"
#include "ZorvDesignApp/Views/Settings/SettingsLogsTabView.h"
#include "ZorvDesignApp/Views/Settings/ShortcutRoutePanel.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvDesignApp/Views/Studio/StudioHeaderBar.h"
#include "ZorvDesignCore/Engine/Measurement.h"
#include "ZorvDesignCore/Engine/PaletteFiles.h"
#include "ZorvDesignCore/Services/DesignSettingsStore.h"
#include "ZorvKit/Design/ZorvColorSwatch.h"
#include "ZorvKit/Design/ZorvElidedLabel.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvToggleSwitch.h"
#include "support/DesignStudioFakes.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

namespace {

// Exercises the ruler, grid, palette, contrast and settings widgets by clicking, typing and
// setting sliders, then checks widget texts, the view model's configuration and what the harness's
// fakes recorded. Stored settings are written to the harness's data directory before start(), so
// the view model comes up with them; fake routes, login failures and session details are also set
// before that call. Time passes by advancing the fake timers, and drain() or settle() comes before
// results of queued work are read. The current language and the text DPI are shared by the whole
// process, so tests that change them put them back at the end.
void writeSettings(DesignStudioHarness& harness, const DesignAppConfig& config)
{
    // Settings are written before the harness starts, so the folder may not exist yet. mkpath
    // creates missing parents too and also succeeds when the folder is already there.
    QDir().mkpath(harness.dataDirectory);
    // A fatal assertion needs a function returning void, and it leaves only this helper: the
    // calling test is marked failed but runs on.
    ASSERT_TRUE(DesignSettingsStore(harness.dataDirectory).save(config));
}

// Sends a press and a release straight to the widget, so neither focus nor an active window is
// needed. sendEvent delivers synchronously and takes no ownership: the handlers have run when this
// returns, and the events can live on the stack. postEvent would need them on the heap.
void pressReturn(QWidget* widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// GoogleTest builds a new fixture for each test, so settings, clipboard records and timers kept in
// the harness don't carry over from one test to the next.
class StudioTabsTest : public ::testing::Test
{
protected:
    // Runs before the test body, and so before harness.start() and before a card takes its texts.
    // The expected strings are mostly English, and an earlier test that stopped halfway on a fatal
    // assertion may have left Turkish behind.
    void SetUp() override { ZorvLanguage::setCurrent(ZorvLanguage::en); }
    // Being a member, it outlives the cards and views that a test body declares as locals, which
    // refer to the view model that start() returned.
    DesignStudioHarness harness;
};

} // namespace

// Without a measurement only the empty-state sentence shows; a measurement brings its block.
TEST_F(StudioTabsTest, RulerCardWithAndWithoutAMeasurement)
{
    DesignStudioViewModel& vm = harness.start();
    LaserRulerCard card(vm.overlays());
    // isVisible() is true only when the whole chain up to the window is shown, so without this the
    // visibility checks below would read false for the shown parts too.
    card.show();
    EXPECT_TRUE(card.emptyState()->isVisible());
    EXPECT_FALSE(card.copyCSSButton()->isVisible());
    EXPECT_EQ(card.toggleButton()->text(), QStringLiteral("Launch Laser Ruler"));

    // From (0, 0) to (320, 200) gives 320 × 200 px. Both sides are multiples of 8 (40 × 8 and 25 ×
    // 8), which is what earns the tick in the grid badge below.
    const PixelMeasurement measurement = ColorAndGeometryEngine::measure(QPointF(0, 0), QPointF(320, 200));
    // Calls the callback held by the fake ruler, as a finished drag on screen would. The card is
    // checked right after, with no event processing, so it has to update within this call.
    harness.ruler->onMeasurementChanged(measurement);
    EXPECT_FALSE(card.emptyState()->isVisible());
    EXPECT_TRUE(card.copyCSSButton()->isVisible());
    EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("metric_0"))->text(), QStringLiteral("320 × 200 px"));
    EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("gridBadge"))->text(), QStringLiteral("8pt Grid ✓"));
    card.copyCSSButton()->click();
    EXPECT_EQ(harness.clipboard->texts.back(), measurement.cssDimensionsSnippet());
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Copied CSS dimensions"));

    // click() flips the switch as a user would. The expected true also depends on snapping being
    // off in the settings the harness starts with.
    card.snapSwitch()->click();
    EXPECT_TRUE(vm.config().rulerSnapTo8pt);
    vm.overlays().toggleLaserRuler(true);
    EXPECT_EQ(card.toggleButton()->text(), QStringLiteral("Dismiss Ruler"));
}

// The ruler's button keeps one width while its label flips between launching and dismissing, so
// the snap switch beside it never moves, and each label shows whole.
TEST_F(StudioTabsTest, TheSnapSwitchStaysPutWhenTheRulerButtonRelabels)
{
    for (const ZorvLanguage language : {ZorvLanguage(ZorvLanguage::en), ZorvLanguage(ZorvLanguage::tr)}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        // Uses its own harness in place of the fixture's, so both languages start from a new view
        // model. The language is set before start() and before the card is built, which lets the
        // first layout already use that language's label lengths.
        DesignStudioHarness local;
        ZorvLanguage::setCurrent(language);
        DesignStudioViewModel& vm = local.start();
        LaserRulerCard card(vm.overlays());
        card.resize(520, card.sizeHint().height());
        card.show();
        // The layout has to settle before the reference geometry is taken, otherwise the
        // comparisons below would measure the first layout and not the relabelling.
        QApplication::processEvents();
        const QRect snap = card.snapSwitch()->geometry();
        const QRect toggle = card.toggleButton()->geometry();
        // Active first, then inactive: the label changes to the dismissing text and back, and both
        // states are compared with the geometry recorded before either change.
        for (const bool active : {true, false}) {
            vm.overlays().toggleLaserRuler(active);
            QApplication::processEvents();
            EXPECT_EQ(card.snapSwitch()->geometry(), snap) << active;
            EXPECT_EQ(card.toggleButton()->geometry(), toggle) << active;
            // Equal geometry alone would also hold for a button that cuts its longer text. A width
            // of at least the size hint shows that the current label fits.
            EXPECT_GE(card.toggleButton()->width(), card.toggleButton()->sizeHint().width()) << active;
        }
    }
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// Sliders store what the grid can hold and the labels read as the user expects.
TEST_F(StudioTabsTest, GridSlidersAndLabels)
{
    DesignStudioViewModel& vm = harness.start();
    GuideGridCard card(vm.overlays());
    // A slider value is fractional while the grid holds whole columns, so 12.4 has to be stored as
    // 12.
    card.columnsSlider()->setValue(12.4);
    EXPECT_EQ(vm.config().grid.columns, 12);
    // The percentage drops its fraction: 0.249 is 24.9%, and the label must still say 24%, where
    // rounding would say 25%.
    for (const double opacity : {0.24, 0.249}) {
        card.opacitySlider()->setValue(opacity);
        EXPECT_EQ(card.opacityLabel()->text(), QStringLiteral("Opacity: 24%"));
    }
    // A change made elsewhere shows at once.
    vm.overlays().updateGridConfig([](DesignGridConfig& grid) { grid.columns = 6; });
    EXPECT_EQ(card.columnsSlider()->value(), 6);
}

// The guide field submits on Return; rows follow the guides and remove one each.
TEST_F(StudioTabsTest, GuideEditorAddsOnReturnAndRemoves)
{
    DesignStudioViewModel& vm = harness.start();
    GuideGridCard card(vm.overlays());
    card.show();
    // The spaces and the fraction are deliberate. The view model keeps the raw text while it is
    // being typed, and only submitting it trims and converts: " 120.7 " becomes a guide at 120,
    // not at a rounded 121.
    typeInto(card.guideField(), QStringLiteral(" 120.7 "));
    EXPECT_EQ(vm.overlays().newGuidePositionText(), QStringLiteral(" 120.7 "));
    pressReturn(card.guideField());
    harness.settle();
    ASSERT_EQ(vm.config().grid.customGuides.size(), 1u);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Added guide at 120px"));
    // Widgets removed with deleteLater stay children of the list until a DeferredDelete event
    // reaches them, and findChildren would still count them. Flushing those events here makes the
    // count below one button for one guide.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QPushButton*> removes = card.guideList()->findChildren<QPushButton*>(QStringLiteral("removeGuide"));
    ASSERT_EQ(removes.size(), 1);
    removes.front()->click();
    EXPECT_TRUE(vm.config().grid.customGuides.empty());
    // Delivers the deletions posted by the removal now that the click has returned, while the card
    // and its list still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Return in the hex field applies it; a swatch click selects without reordering and copies.
TEST_F(StudioTabsTest, HexFieldAndRecentSwatches)
{
    DesignAppConfig config;
    config.recentSwatches = {QStringLiteral("#111111"), QStringLiteral("#222222"), QStringLiteral("#333333")};
    writeSettings(harness, config);
    DesignStudioViewModel& vm = harness.start();
    ColorStudioCard card(vm.colors());
    typeInto(card.hexField(), QStringLiteral("#0f172a"));
    // Applying normalises the colour: "#0f172a" comes back in upper case from the view model, and
    // the field is rewritten to match it.
    pressReturn(card.hexField());
    EXPECT_EQ(vm.colors().activeColor().hexString(), QStringLiteral("#0F172A"));
    EXPECT_EQ(card.hexField()->text(), QStringLiteral("#0F172A"));
    // The row at index 4 holds the OKLCH value. It is compared with the view model's own
    // inspection result, so this checks the wiring of the row and not the conversion.
    EXPECT_EQ(card.formatValue(4)->text(), vm.colors().colorInspection().oklch.cssString());

    auto* panel = card.findChild<SwatchPalettePanel*>();
    ASSERT_NE(panel, nullptr);
    // Copied after the hex colour was applied and before the swatch is clicked, so it is the exact
    // order the click must leave alone.
    const QStringList history = vm.config().recentSwatches;
    const QList<QPushButton*> swatches = panel->swatchButtons();
    ASSERT_EQ(swatches.size(), history.size());
    // The third swatch is chosen because a selection that moved its colour to the front would
    // change the order. Clicking the first one would hide such a move.
    swatches[2]->click();
    EXPECT_EQ(vm.colors().activeColor().hexString(), history[2]);
    EXPECT_EQ(vm.config().recentSwatches, history);
    EXPECT_EQ(harness.clipboard->texts.back(), history[2]);
}

// A palette copies as CSS custom properties; an empty one keeps its empty line.
TEST_F(StudioTabsTest, PaletteCSS)
{
    DesignPalette palette;
    palette.hexColors = {QStringLiteral("#FF6B9D"), QStringLiteral("#0F172A")};
    // Only the colours matter to this function, so the palette needs no id or name yet. Variables
    // are numbered from 1 in list order: two colours give --color-1 and --color-2.
    EXPECT_EQ(SwatchPalettePanel::cssVariables(palette),
              QStringLiteral(":root {\n  --color-1: #FF6B9D;\n  --color-2: #0F172A;\n}"));
    palette.hexColors.clear();
    // With no colours there is nothing between the two line breaks around the declarations, which
    // leaves one blank line inside the braces.
    EXPECT_EQ(SwatchPalettePanel::cssVariables(palette), QStringLiteral(":root {\n\n}"));

    // The static function above could do without these, but from here the palette goes through the
    // settings file and is shown as a row, so it gets an identity, a name and a date.
    palette.id = QUuid::createUuid();
    palette.name = QStringLiteral("Empty");
    palette.createdAt = QDateTime::currentDateTimeUtc();
    DesignAppConfig config;
    config.savedPalettes = {palette};
    writeSettings(harness, config);
    DesignStudioViewModel& vm = harness.start();
    SwatchPalettePanel panel(vm.colors());
    // The list holds just this one palette, so a search by object name can only find its button.
    // The clipboard text must equal what cssVariables gave for the same empty palette.
    panel.paletteList()->findChild<QPushButton*>(QStringLiteral("copyPaletteCSS"))->click();
    EXPECT_EQ(harness.clipboard->texts.back(), QStringLiteral(":root {\n\n}"));
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Copied CSS variables"));
}

// A removed palette's row keeps its place while its Undo is offered, so a second click lands on
// the row it was aimed at; Undo puts the row back there, and once the toast is gone the list
// closes up.
TEST_F(StudioTabsTest, ARemovedPaletteKeepsItsPlaceWhileItsUndoIsOffered)
{
    DesignAppConfig config;
    // A default configuration comes with saved palettes of its own. Clearing them makes the row
    // indexes below mean exactly Ink, Ocean and Sun.
    config.savedPalettes.clear();
    for (const char* name : {"Ink", "Ocean", "Sun"}) {
        config.savedPalettes.push_back(
            {QUuid::createUuid(), QLatin1String(name), {QStringLiteral("#FF6B9D")}, QDateTime::currentDateTimeUtc()});
    }
    writeSettings(harness, config);
    DesignStudioViewModel& vm = harness.start();
    SwatchPalettePanel panel(vm.colors());
    panel.resize(520, panel.sizeHint().height()); // rows at their own height, as in the studio's scroll
    panel.show();
    // A snapshot of one slot in the list. The name and the top are copied values, while the widget
    // is a live pointer, usable only as long as that row has not been deleted.
    struct Place
    {
        QString name; // "-": a removed palette's place
        int top;
        QWidget* widget;
    };
    // Walks the layout instead of calling findChildren, because the layout gives the order on
    // screen and includes the placeholders. Events are processed first so that y() reflects the
    // latest change. A slot without a label is taken for a removed palette's place and named "-".
    const auto places = [&panel] {
        QApplication::processEvents();
        std::vector<Place> found;
        QLayout* rows = panel.paletteList()->layout();
        for (int i = 0; i < rows->count(); ++i) {
            QWidget* widget = rows->itemAt(i)->widget();
            auto* label = widget->findChild<QLabel*>();
            found.push_back({label ? label->text() : QStringLiteral("-"), widget->y(), widget});
        }
        return found;
    };
    const auto names = [&places] {
        QStringList shown;
        for (const Place& place : places()) {
            shown << place.name;
        }
        return shown;
    };
    // Takes a fresh snapshot at each call, and the index counts placeholders too. After Ocean is
    // removed Sun is therefore still at index 2. On a placeholder there is no such button and the
    // result would be null.
    const auto trashAt = [&places](int index) {
        return places().at(std::size_t(index)).widget->findChild<QPushButton*>(QStringLiteral("deletePalette"));
    };
    // Recorded before the first click, as the positions that the later layout has to match.
    const std::vector<Place> before = places();
    ASSERT_EQ(before.size(), 3u);

    trashAt(1)->click();
    std::vector<Place> held = places();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ink"), QStringLiteral("-"), QStringLiteral("Sun")}));
    EXPECT_EQ(held.at(2).top, before.at(2).top) << "the next row stays under the pointer";
    // The placeholder must be as tall as the row it stands for, or the rows below would shift. The
    // old height is read through the stored pointer, so that widget must still exist here; no
    // deferred deletions are flushed in between.
    EXPECT_EQ(held.at(1).widget->height(), before.at(1).widget->height());

    vm.performToastAction(); // Undo
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ink"), QStringLiteral("Ocean"), QStringLiteral("Sun")}));

    // Two removals in a row with no time passing. The first leaves a placeholder at index 1, so
    // index 2 still reaches Sun; had the list closed up at once, at(2) would be out of range.
    trashAt(1)->click();
    trashAt(2)->click(); // where Sun's trash was, and still is
    ASSERT_EQ(vm.colors().savedPalettes().size(), 1u);
    EXPECT_EQ(vm.colors().savedPalettes().front().name, QStringLiteral("Ink"));
    // The second removal replaces the toast, yet the first palette's place is held as well. Both
    // gaps stay until the toast has gone.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ink"), QStringLiteral("-"), QStringLiteral("-")}));
    // The constant is in seconds and the fake timers count milliseconds. Advancing by the full
    // duration ends the toast without any real waiting.
    harness.timers->advance(DesignStudioViewModel::undoToastSeconds * 1000);
    EXPECT_FALSE(vm.toastMessage());
    EXPECT_EQ(names(), QStringList{QStringLiteral("Ink")}) << "the list closes up once the toast is gone";
}

// Palette names of any length leave the swatches in one column; a long name ends in an ellipsis.
TEST_F(StudioTabsTest, PaletteSwatchesLineUpWhateverTheNames)
{
    DesignAppConfig config;
    // Drops the default palettes, so that the three names below are the only rows and the longest
    // name is the last of them.
    config.savedPalettes.clear();
    for (const char* name : {"Ink", "Deep Crimson Glass", "A very long palette name made for the automated checks"}) {
        config.savedPalettes.push_back({QUuid::createUuid(),
                                        QString::fromUtf8(name),
                                        {QStringLiteral("#FF6B9D"), QStringLiteral("#111827")},
                                        QDateTime::currentDateTimeUtc()});
    }
    writeSettings(harness, config);
    DesignStudioViewModel& vm = harness.start();
    SwatchPalettePanel panel(vm.colors());
    // The fixed width leaves too little room for the longest name, which forces the ellipsis
    // checked at the end. At a much wider size that name could fit and those checks would fail.
    panel.resize(560, panel.sizeHint().height());
    panel.show();
    QApplication::processEvents();
    const QList<QWidget*> rows = panel.paletteList()->findChildren<QWidget*>(QStringLiteral("paletteRow"));
    ASSERT_EQ(rows.size(), 3);
    // Empty for the first row, where value_or(x) compares x with itself. From the second row on, x
    // is compared with the row before it, so three passing rows share one column.
    std::optional<int> column;
    for (QWidget* row : rows) {
        auto* dot = row->findChild<ZorvColorSwatch*>();
        ASSERT_NE(dot, nullptr);
        // Mapped into the panel's coordinates, since a position inside the row would miss an
        // offset of the row itself.
        const int x = dot->mapTo(&panel, QPoint(0, 0)).x();
        EXPECT_EQ(x, column.value_or(x)) << row->findChild<QLabel*>()->text().toStdString();
        column = x;
    }
    auto* longName = rows.back()->findChild<ZorvElidedLabel*>(QStringLiteral("paletteName"));
    ASSERT_NE(longName, nullptr);
    EXPECT_TRUE(longName->isElided());
    EXPECT_TRUE(longName->shownText().endsWith(QStringLiteral("…")));
}

// Export writes the chosen palette (or the recent swatches) in the chosen format where the panel
// says; import saves the file's palette first, and a file that is no palette changes nothing.
TEST_F(StudioTabsTest, PalettesGoOutAndComeInThroughFiles)
{
    // The folder and the files exported into it are removed when this object goes out of scope.
    QTemporaryDir files;
    DesignAppConfig config;
    // Only the recent swatches are replaced. The default saved palettes stay, and the first of
    // them, Deep Crimson Glass, is the one exported below.
    config.recentSwatches = {QStringLiteral("#111111"), QStringLiteral("#FF6B9D")};
    writeSettings(harness, config);
    DesignStudioViewModel& vm = harness.start();
    SwatchPalettePanel panel(vm.colors());
    panel.resize(520, 600);

    // Exports through the button's own menu and returns the bytes written. The fake dialog's
    // answer has to be set before the action is triggered, and the queue drained before the file
    // is read. If the file can't be opened the result is empty, so a missing export fails the
    // caller's check.
    const auto exportAs = [&](QPushButton* button, const char* format, const QString& path) {
        harness.dialogs->answer = {path};
        button->menu()->findChild<QAction*>(QStringLiteral("exportAs-") + QLatin1String(format))->trigger();
        harness.drain();
        QFile written(path);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    };
    auto* firstRow = panel.paletteList()->findChild<QPushButton*>(QStringLiteral("exportPalette"));
    ASSERT_TRUE(firstRow);
    const QString gpl = QDir(files.path()).filePath(QStringLiteral("crimson.gpl"));
    // A round trip: the exported bytes are parsed by the importer, and the colours must come back
    // equal and in the same order as the stored palette's.
    const auto exported = PaletteFiles::importPalette(exportAs(firstRow, "gpl", gpl), QString());
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->hexColors, vm.config().savedPalettes.front().hexColors);
    // The dialog is offered the palette's name with the format's extension, while the toast
    // further down names the file that was chosen, crimson.gpl.
    EXPECT_EQ(harness.dialogs->requests.constLast(), QStringLiteral("saveFile:Deep Crimson Glass.gpl"));
    EXPECT_EQ(harness.dialogs->lastNameFilters, QStringList{QStringLiteral("GIMP / Inkscape palette (*.gpl)")});
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Exported \"crimson.gpl\""));

    // The recent swatches have no palette name, so their title is used instead: "Recent Swatches"
    // stands in the comment and becomes recent-swatches in the variable names, numbered from 1.
    EXPECT_EQ(exportAs(panel.exportSwatchesButton(), "tailwind4", QDir(files.path()).filePath(QStringLiteral("t.css"))),
              "/* Recent Swatches */\n@theme {\n  --color-recent-swatches-1: #111111;\n"
              "  --color-recent-swatches-2: #FF6B9D;\n}\n");

    // A file that is no palette: an error toast, and the list stays as it was.
    const std::vector<DesignPalette> before = vm.config().savedPalettes;
    // Adding a suffix to the exported file's path gives one that this test never wrote, so reading
    // it has to fail.
    harness.dialogs->answer = {gpl + QStringLiteral(".missing")};
    panel.importButton()->click();
    harness.drain();
    EXPECT_TRUE(vm.toastIsError());
    EXPECT_EQ(vm.config().savedPalettes, before);

    harness.dialogs->answer = {QStringLiteral(ZORV_SOURCE_DIR "/tests/fixtures/palettes/Tango.gpl")};
    panel.importButton()->click();
    harness.drain();
    harness.settle();
    EXPECT_EQ(harness.dialogs->requests.constLast(), QStringLiteral("openFile"));
    ASSERT_EQ(vm.config().savedPalettes.size(), before.size() + 1);
    // Imports go to the front of the list. This is a reference into the configuration and holds
    // only while the list of palettes is left unchanged.
    const DesignPalette& imported = vm.config().savedPalettes.front();
    EXPECT_EQ(imported.name, QStringLiteral("Tango Icon Theme"));
    EXPECT_EQ(imported.hexColors.size(), 27);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Imported palette \"Tango Icon Theme\""));
    // Loads the settings again from disk, which shows that the import was saved and not just held
    // in memory. The settle() above lets that write finish first.
    EXPECT_EQ(DesignSettingsStore(harness.dataDirectory).load().savedPalettes.front().hexColors, imported.hexColors);
    // A long palette shows its first twelve colours and how many more it holds.
    auto* more = panel.paletteList()->findChild<QLabel*>(QStringLiteral("moreColors"));
    ASSERT_TRUE(more);
    // The imported palette has 27 colours and the row shows 12 of them, so 27 - 12 = 15 are
    // counted in the label.
    EXPECT_EQ(more->text(), QStringLiteral("+15"));

    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        vm.setLanguage(language);
        if (language == ZorvLanguage::tr) {
            EXPECT_EQ(panel.importButton()->text(), QStringLiteral("İçe Aktar…"));
            EXPECT_EQ(panel.exportSwatchesButton()->menu()->actions().constFirst()->text(),
                      QStringLiteral("GIMP / Inkscape paleti (.gpl)"));
            // Rows of the earlier language wait for deletion, hidden.
            for (QPushButton* row : panel.paletteList()->findChildren<QPushButton*>(QStringLiteral("exportPalette"))) {
                // The panel is not shown in this test, so isVisible() would be false for all its
                // children. isVisibleTo() asks whether the button would appear if the panel did,
                // which tells the current rows from the hidden ones.
                if (row->isVisibleTo(&panel)) {
                    EXPECT_EQ(row->text(), QStringLiteral("Dışa Aktar…"));
                }
            }
        }
        if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
            // Pictures need the whole studio, so a second view is built on the same view model.
            // Without the environment variable this block is skipped and the checks are
            // unaffected.
            MainDesignStudioView view(vm);
            zorvApplyGlassLook(&view);
            view.resize(1240, 1100);
            vm.setSelectedTab(DesignStudioTab::screenColorLab);
            view.show();
            QApplication::processEvents(); // laid out under the glass style, as a shown window is
            view.grab().save(QDir(dir).filePath(
                QStringLiteral("palettes-%1-%2x.png").arg(language.rawValue()).arg(view.devicePixelRatioF())));
        }
    }
    vm.setLanguage(ZorvLanguage::en);
}

// Stored values beyond the controls: the margin slider rests at its end, no baseline segment is
// chosen, and both labels tell the stored value.
TEST_F(StudioTabsTest, SettingsShowStoredValuesBeyondTheControls)
{
    // 300 lies past the margin slider's end and 10 matches none of the baseline segments.
    DesignAppConfig config;
    config.grid.marginPx = 300;
    config.grid.baselineStepPx = 10;
    writeSettings(harness, config);
    DesignStudioViewModel& vm = harness.start();
    SettingsLogsTabView tab(vm);
    EXPECT_EQ(tab.marginLabel()->text(), QStringLiteral("Outer Margin: 300px"));
    // Compared with the slider's own maximum, so the test doesn't depend on its number. Together
    // with the label above it shows that building the tab leaves the stored 300 as it is, and the
    // clamped position isn't written back.
    EXPECT_EQ(tab.marginSlider()->slider()->value(), tab.marginSlider()->slider()->maximum());
    EXPECT_EQ(tab.baselineLabel()->text(), QStringLiteral("Baseline Step: 10pt"));
    EXPECT_EQ(tab.baselinePicker()->selectedIndex(), -1);
    // Choosing a real segment replaces the odd stored step: segment 3 stands for 16, and the
    // picker goes from no selection (-1) to index 3.
    tab.baselinePicker()->segment(3)->click();
    EXPECT_EQ(vm.config().grid.baselineStepPx, 16);
    EXPECT_EQ(tab.baselinePicker()->selectedIndex(), 3);
}

// A refused login-item change shows the error and puts the switch back.
TEST_F(StudioTabsTest, FailedLaunchAtLoginPutsTheSwitchBack)
{
    // Set before start(), so that the first request the switch makes is already refused.
    harness.loginItem->failRequests = true;
    DesignStudioViewModel& vm = harness.start();
    SettingsLogsTabView tab(vm);
    // The click itself turns the switch on, so the unchecked state expected next has to come from
    // the refusal being handled.
    tab.launchAtLoginSwitch()->click();
    EXPECT_FALSE(tab.launchAtLoginSwitch()->isChecked());
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Could not update Login Item registration."));
    // The refusal must not affect its neighbour: this switch still reaches the configuration.
    tab.hideFromTaskbarSwitch()->click();
    EXPECT_TRUE(vm.config().hideDockIcon);
}

// A whole drag of the margin slider writes the settings file once, after it rests.
TEST_F(StudioTabsTest, SliderDragWritesOnce)
{
    DesignStudioViewModel& vm = harness.start();
    SettingsLogsTabView tab(vm);
    // Lets writes left over from starting up finish, so that the count taken next belongs to an
    // idle saver.
    harness.settle();
    const int before = vm.configSaver().writesStarted();
    // Goes through 31 positions from 0 to 240, advancing 16 ms after each, 496 ms in all. No write
    // may start on the way, which needs the 16 ms gap to be shorter than the saver's debounce
    // delay.
    for (int margin = 0; margin <= 240; margin += 8) {
        tab.marginSlider()->setValue(margin);
        harness.timers->advance(16);
    }
    EXPECT_EQ(vm.configSaver().writesStarted(), before);
    // The guides receive the last margin without waiting for the file: only the disk write is
    // delayed, not the picture on screen.
    EXPECT_EQ(harness.guides->lastConfig.marginPx, 240);
    // One full debounce delay with no further change starts the single write, and settle() lets it
    // finish before the count and the file are checked.
    harness.timers->advance(DesignConfigSaver::debounceMilliseconds);
    harness.settle();
    EXPECT_EQ(vm.configSaver().writesStarted(), before + 1);
    EXPECT_EQ(DesignSettingsStore(harness.dataDirectory).load().grid.marginPx, 240);
}

// Turkish texts arrive everywhere at once when the language changes.
TEST_F(StudioTabsTest, LanguageChangeRetitles)
{
    DesignStudioViewModel& vm = harness.start();
    // Both tabs are built while the language is English, so the Turkish texts below can only come
    // from widgets that retitle themselves, not from their construction.
    ScreenColorLabTabView lab(vm.overlays(), vm.colors());
    SettingsLogsTabView settings(vm);
    vm.setLanguage(ZorvLanguage::tr);
    EXPECT_EQ(lab.rulerCard()->toggleButton()->text(), QStringLiteral("Lazer Cetveli Başlat"));
    EXPECT_EQ(settings.hideFromTaskbarSwitch()->text(), QStringLiteral("Görev Çubuğunda Gizle (Yalnızca Tepsi)"));
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// The shortcut card says how the keys reach the application on this desktop. Where nothing binds
// them, it shows the compositor's own lines with a Copy button each; on GNOME, a button adds them
// to GNOME's shortcuts and the card then says they work. Set ZORV_VIEW_SNAPSHOTS to keep pictures.
TEST_F(StudioTabsTest, ShortcutCardSaysHowTheKeysAreBound)
{
    using Desktop = ZorvDesktopSession::Desktop;
    // One row per desktop: the session to fake, the route the hotkey backend reports, and the
    // English text and commands the card must show. Where a route is bound the command list is
    // empty. The two rows with no route list four commands: sway in its own configuration syntax,
    // GNOME as bare command lines.
    const struct
    {
        const char* what;
        bool wayland;
        Desktop desktop;
        const char* currentDesktop;
        ZorvHotkeyBackend::Route backend;
        bool gnomeKeybindings;
        QString route;
        QStringList commands;
    } cases[] = {
        {"x11",
         false,
         Desktop::other,
         "XFCE",
         ZorvHotkeyBackend::Route::x11Grab,
         false,
         QStringLiteral("Work in every window, through X11 key grabs."),
         {}},
        {"kde",
         true,
         Desktop::kde,
         "KDE",
         ZorvHotkeyBackend::Route::kglobalaccel,
         false,
         QStringLiteral(
             "Work in every window, through KDE's global shortcuts. Change them in System Settings → Shortcuts."),
         {}},
        {"hyprland",
         true,
         Desktop::wlroots,
         "Hyprland",
         ZorvHotkeyBackend::Route::portal,
         false,
         QStringLiteral("Work in every window, through the desktop's global shortcuts portal. Your desktop's settings "
                        "can give them other keys."),
         {}},
        {"sway",
         true,
         Desktop::wlroots,
         "sway",
         ZorvHotkeyBackend::Route::none,
         false,
         QStringLiteral("Not bound on this desktop. Bind these commands in your compositor's settings:"),
         {QStringLiteral("bindsym Ctrl+Alt+r exec zorvdesign-cli open zorvdesign://ruler/toggle"),
          QStringLiteral("bindsym Ctrl+Alt+g exec zorvdesign-cli open zorvdesign://guides/toggle"),
          QStringLiteral("bindsym Ctrl+Alt+c exec zorvdesign-cli open zorvdesign://color/pick"),
          QStringLiteral("bindsym Ctrl+Alt+d exec zorvdesign-cli open zorvdesign://studio")}},
        {"gnome",
         true,
         Desktop::gnome,
         "GNOME",
         ZorvHotkeyBackend::Route::none,
         true,
         QStringLiteral("Not bound yet. GNOME can run these commands for you:"),
         {QStringLiteral("zorvdesign-cli open zorvdesign://ruler/toggle"),
          QStringLiteral("zorvdesign-cli open zorvdesign://guides/toggle"),
          QStringLiteral("zorvdesign-cli open zorvdesign://color/pick"),
          QStringLiteral("zorvdesign-cli open zorvdesign://studio")}},
    };
    for (const auto& c : cases) {
        // The expected texts are English, so the detailed checks run in that pass alone. The
        // Turkish pass checks that the panel exists and otherwise serves the snapshots.
        for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
            DesignStudioHarness local;
            // The faked route and session are complete before start(), so the card is built from
            // them. A harness per pass keeps one desktop's values out of the next.
            local.hotkeys->fakeRoute = c.backend;
            local.environment().session.wayland = c.wayland;
            local.environment().session.desktop = c.desktop;
            local.environment().session.currentDesktop = QString::fromUtf8(c.currentDesktop);
            // The studio natively on Wayland; the ruler and grid on a layer shell where there is one,
            // on GNOME X11 windows of their own through Xwayland.
            local.environment().session.platform = c.wayland ? QStringLiteral("wayland") : QStringLiteral("xcb");
            local.ruler->layerShell = c.wayland && c.desktop != Desktop::gnome;
            local.ruler->xwayland = c.wayland && c.desktop == Desktop::gnome;
            local.guides->passesClicks = c.desktop != Desktop::gnome;
            // Stays null except for GNOME, and without it the card must not offer the button that
            // adds shortcuts. The test keeps its own pointer to read later what was written.
            std::shared_ptr<FakeDesktopKeybindings> keybindings;
            if (c.gnomeKeybindings) {
                keybindings = std::make_shared<FakeDesktopKeybindings>();
                local.environment().desktopKeybindings = keybindings;
            }
            ZorvLanguage::setCurrent(language);
            DesignStudioViewModel& vm = local.start();
            local.drain();
            MainDesignStudioView view(vm);
            zorvApplyGlassLook(&view);
            view.resize(1240, 900);
            vm.setSelectedTab(DesignStudioTab::settingsLogs);
            view.show();
            auto* panel = view.findChild<ShortcutRoutePanel*>();
            ASSERT_TRUE(panel) << c.what;
            if (language == ZorvLanguage::en) {
                EXPECT_EQ(panel->routeLabel()->text(), c.route) << c.what;
                const auto* note = panel->findChild<QLabel*>(QStringLiteral("displayNote"));
                ASSERT_TRUE(note) << c.what;
                // The note about the display is there under Wayland only, so the X11 row expects
                // it hidden and skips its text.
                EXPECT_EQ(note->isVisibleTo(panel), c.wayland) << c.what;
                if (c.wayland) {
                    EXPECT_TRUE(note->text().startsWith(
                        QStringLiteral("Runs natively under Wayland on %1").arg(QString::fromUtf8(c.currentDesktop))))
                        << c.what << ": " << note->text().toStdString();
                    // The two checks exclude each other: layer-shell surfaces are mentioned
                    // everywhere but on GNOME, and the ruler and eyedropper working as on X11 only
                    // there.
                    EXPECT_EQ(note->text().contains(QStringLiteral("layer-shell surfaces")),
                              c.desktop != Desktop::gnome)
                        << c.what << ": " << note->text().toStdString();
                    EXPECT_EQ(note->text().contains(QStringLiteral("the ruler and the eyedropper work as on X11")),
                              c.desktop == Desktop::gnome)
                        << c.what << ": " << note->text().toStdString();
                }
                EXPECT_EQ(panel->shownCommands(), c.commands) << c.what;
                EXPECT_EQ(panel->addToDesktopButton()->isVisibleTo(panel), c.gnomeKeybindings) << c.what;
            }
            if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
                QApplication::processEvents(); // laid out under the glass style, as a shown window is
                view.grab().save(QDir(dir).filePath(QStringLiteral("settings-shortcuts-%1-%2-%3x.png")
                                                        .arg(QString::fromUtf8(c.what), language.rawValue())
                                                        .arg(view.devicePixelRatioF())));
            }
            if (!c.commands.isEmpty() && language == ZorvLanguage::en) {
                // The buttons' names count from 0, so number 1 copies commands.at(1), the line
                // that toggles the guides. Using the second one shows that a button copies its own
                // line and not simply the first.
                auto* copy = panel->findChild<QPushButton*>(QStringLiteral("copyShortcutCommand1"));
                ASSERT_TRUE(copy);
                EXPECT_EQ(copy->accessibleName(), QStringLiteral("Copy Command"));
                copy->click();
                EXPECT_EQ(local.clipboard->texts.constLast(), c.commands.at(1)) << c.what;
            }
            if (c.backend == ZorvHotkeyBackend::Route::portal && language == ZorvLanguage::en) {
                // The portal turns the shortcuts down after all: the card offers the compositor's lines.
                local.hotkeys->fakeRoute = ZorvHotkeyBackend::Route::none;
                // The fake's route was changed to none just before this signal, so whatever
                // handles it already sees that nothing is bound. After draining, the same panel
                // must have changed its text and commands without being rebuilt by the test.
                Q_EMIT local.hotkeys->unavailable(QStringLiteral("the portal bound no shortcut (response 2)"));
                local.drain();
                EXPECT_EQ(
                    panel->routeLabel()->text(),
                    QStringLiteral("Not bound on this desktop. Bind these commands in your compositor's settings:"));
                EXPECT_EQ(
                    panel->shownCommands(),
                    (QStringList{
                        QStringLiteral("bind = CTRL ALT, R, exec, zorvdesign-cli open zorvdesign://ruler/toggle"),
                        QStringLiteral("bind = CTRL ALT, G, exec, zorvdesign-cli open zorvdesign://guides/toggle"),
                        QStringLiteral("bind = CTRL ALT, C, exec, zorvdesign-cli open zorvdesign://color/pick"),
                        QStringLiteral("bind = CTRL ALT, D, exec, zorvdesign-cli open zorvdesign://studio")}));
                const auto hotkeyLog = local.logEntries(QStringLiteral("hotkey"));
                // Fatal, because the next check indexes the last entry but one, which must exist.
                // The order matters too: first the portal's refusal with its reason, then the
                // notice that no route is left.
                ASSERT_GE(hotkeyLog.size(), 2u);
                EXPECT_EQ(
                    hotkeyLog[hotkeyLog.size() - 2].message,
                    QStringLiteral("Global shortcuts: the GlobalShortcuts portal turned them down: the portal bound no "
                                   "shortcut (response 2)"));
                EXPECT_TRUE(hotkeyLog.back().message.startsWith(QStringLiteral(
                    "Global shortcuts: none on Hyprland; bind in the desktop or compositor: Ctrl+Alt+R: ")));
            }
            if (c.gnomeKeybindings && language == ZorvLanguage::en) {
                panel->addToDesktopButton()->click();
                local.drain();
                // One entry per command: ruler, guides, colour picker and studio.
                EXPECT_EQ(keybindings->written.size(), 4);
                EXPECT_EQ(panel->routeLabel()->text(),
                          QStringLiteral("Work in every window: GNOME Keyboard Shortcuts run these commands."));
                // Once the shortcuts are added there is nothing left to offer, so the button goes,
                // while the commands stay listed as what GNOME now runs.
                EXPECT_FALSE(panel->addToDesktopButton()->isVisibleTo(panel));
                EXPECT_EQ(panel->shownCommands(), c.commands);
            }
        }
    }
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// In a tile narrower than the header's labels (sway, i3, Hyprland tile windows at any size) the
// tabs show their icons alone, named in their tooltips, and nothing in the header overlaps; wide
// again, the labels come back. In both languages.
TEST_F(StudioTabsTest, ANarrowTileGivesIconTabsInsteadOfOverlaps)
{
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        DesignStudioHarness local;
        ZorvLanguage::setCurrent(language);
        DesignStudioViewModel& vm = local.start();
        MainDesignStudioView view(vm);
        zorvApplyGlassLook(&view);
        // A tiling window manager sets the size whatever the window's minimum is.
        view.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        // Together with the lifted layout constraint this lets resize() go below the width the
        // labels need. Otherwise the window would stop at its minimum and the compact header might
        // not be reached.
        view.setMinimumSize(0, 0);
        view.show();
        auto* header = view.findChild<StudioHeaderBar*>();
        ASSERT_TRUE(header);
        // Wide, narrow and wide again: the last step checks that the labels return on the same
        // header, not just that they disappear.
        for (const int width : {1240, 800, 1240}) {
            view.resize(width, 600);
            QCoreApplication::processEvents();
            // The tested widths lie well to either side of 1000, so 800 must be compact and 1240
            // must not. The exact switching point isn't checked.
            EXPECT_EQ(header->isCompact(), width < 1000) << width;
            QPushButton* fonts = header->tabButton(DesignStudioTab::fontManager);
            const QString title = language == ZorvLanguage::tr ? QStringLiteral("Fontlar") : QStringLiteral("Fonts");
            // The accessible name is the title at both widths, so a screen reader can still name a
            // tab that shows only its icon.
            EXPECT_EQ(fonts->accessibleName(), title);
            EXPECT_EQ(fonts->text().isEmpty(), header->isCompact()) << width;
            EXPECT_EQ(fonts->toolTip(), header->isCompact() ? title : QString()) << width;
            // Collects the rectangles of the visible buttons already visited. Comparing each new
            // one with those before it covers every pair once. The rectangles are mapped into the
            // header because the buttons may have different parents, and ones that merely touch
            // don't count as intersecting.
            QList<QRect> taken;
            for (QWidget* child : header->findChildren<QAbstractButton*>()) {
                if (!child->isVisible()) {
                    continue;
                }
                const QRect at(child->mapTo(header, QPoint(0, 0)), child->size());
                for (const QRect& other : std::as_const(taken)) {
                    EXPECT_FALSE(at.intersects(other)) << width << " " << child->objectName().toStdString();
                }
                taken.append(at);
            }
            // Only the narrow width is pictured, cropped to the top 70 pixels where the header is.
            if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty() && width == 800) {
                view.grab(QRect(0, 0, 800, 70))
                    .save(QDir(dir).filePath(QStringLiteral("header-narrow-%1-%2x.png")
                                                 .arg(language.rawValue())
                                                 .arg(view.devicePixelRatioF())));
            }
        }
    }
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// The contrast lab shows APCA beside the WCAG ratio, for the active colour as text on the chosen
// background, and follows a swap (APCA, unlike the ratio, depends on which colour is the text).
TEST_F(StudioTabsTest, TheContrastLabShowsAPCABesideTheRatio)
{
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        DesignStudioHarness local;
        ZorvLanguage::setCurrent(language);
        DesignStudioViewModel& vm = local.start();
        ScreenColorLabTabView lab(vm.overlays(), vm.colors());
        zorvApplyGlassLook(&lab);
        lab.resize(1200, 900);
        lab.show();
        auto* panel = lab.findChild<ContrastLabPanel*>();
        ASSERT_TRUE(panel);
        // Setting the text only fills the input; the active colour changes when it is applied on
        // the next line.
        vm.colors().setHexInputText(QStringLiteral("#888888"));
        vm.colors().applyHexInput();
        vm.colors().updateCompareBackground(QStringLiteral("#FFFFFF"));
        // The channel 0x88 is about 0.246 in linear light, so the WCAG ratio is (1 + 0.05) /
        // (0.246 + 0.05), shown as 3.54.
        EXPECT_EQ(panel->ratioLabel()->text(), QStringLiteral("3.54:1"));
        EXPECT_EQ(panel->apcaLabel()->text(), QStringLiteral("APCA Lc 63.1"));
        // Lc 63.1 falls between the demands of the uses: too little for body text, enough for
        // large text and for non-text parts.
        EXPECT_EQ(panel->apcaUseLabel()->text(), language == ZorvLanguage::tr
                                                     ? QStringLiteral("Gövde ✗ · Büyük ✓ · Metin dışı ✓")
                                                     : QStringLiteral("Body ✗ · Large ✓ · Non-text ✓"));
        if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
            panel->grab().save(QDir(dir).filePath(
                QStringLiteral("contrast-apca-%1-%2x.png").arg(language.rawValue()).arg(panel->devicePixelRatioF())));
        }
        // White is now the text and grey the background. The WCAG ratio puts the lighter colour
        // over the darker one, so it stays at 3.54. APCA turns negative for light text on a darker
        // background, and its size changes as well, from 63.1 to 68.5.
        vm.colors().swapContrastColors();
        EXPECT_EQ(panel->ratioLabel()->text(), QStringLiteral("3.54:1"));
        EXPECT_EQ(panel->apcaLabel()->text(), QStringLiteral("APCA Lc -68.5"));
    }
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// A card of the studio built at a larger font DPI: its texts grow, and its fixed field with them.
TEST_F(StudioTabsTest, TheRulerCardsTextFollowsTheFontDpi)
{
    DesignStudioViewModel& vm = harness.start();
    // Measurements from one pass. Despite the struct's name, field holds the spin box's minimum
    // width; the other two are heights from size hints.
    struct Heights
    {
        int sentence;
        int button;
        int field;
    };
    std::optional<Heights> last;
    // The order must ascend, since each pass has to come out strictly larger than the one before.
    // Relative to 96 the steps are 1, 1.25 and 1.5.
    for (const qreal dpi : {96.0, 120.0, 144.0}) {
        SCOPED_TRACE(dpi);
        // Must come before the card is built, because the card is new in each pass and takes its
        // sizes under the DPI in force.
        zorvSetTextDpiForTesting(dpi);
        LaserRulerCard card(vm.overlays());
        zorvApplyGlassLook(&card);
        card.show();
        harness.drain();
        auto* remBase = card.findChild<QSpinBox*>(QStringLiteral("rulerRemBase"));
        ASSERT_NE(remBase, nullptr);
        const Heights now{card.emptyState()->sizeHint().height(), card.toggleButton()->sizeHint().height(),
                          remBase->minimumWidth()};
        // The first pass has nothing to compare with and only records its sizes.
        if (last) {
            EXPECT_GT(now.sentence, last->sentence);
            EXPECT_GT(now.button, last->button);
            EXPECT_GT(now.field, last->field);
        }
        // Every line of the button's text fits it.
        EXPECT_GE(card.toggleButton()->sizeHint().height(), card.toggleButton()->fontMetrics().height());
        last = now;
    }
    // Clears the override, which would otherwise stay in force for the tests that run after this
    // one in the same process.
    zorvSetTextDpiForTesting(std::nullopt);
}
