// The font, asset and mockup tabs offscreen, driven through their widgets against a view model
// on fakes.

#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/MockupStudioViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetCardDelegate.h"
#include "ZorvDesignApp/Views/Assets/AssetDuplicatesView.h"
#include "ZorvDesignApp/Views/Assets/AssetGridModel.h"
#include "ZorvDesignApp/Views/Assets/AssetGridView.h"
#include "ZorvDesignApp/Views/Assets/AssetInspectorPanel.h"
#include "ZorvDesignApp/Views/Assets/AssetLibraryTabView.h"
#include "ZorvDesignApp/Views/Assets/AssetLibraryToolbar.h"
#include "ZorvDesignApp/Views/Fonts/FontFaceFonts.h"
#include "ZorvDesignApp/Views/Fonts/FontFamilyListView.h"
#include "ZorvDesignApp/Views/Fonts/FontListModel.h"
#include "ZorvDesignApp/Views/Fonts/FontManagerLocalState.h"
#include "ZorvDesignApp/Views/Fonts/FontManagerTabView.h"
#include "ZorvDesignApp/Views/Fonts/FontSpecimenStage.h"
#include "ZorvDesignApp/Views/Mockups/MockupBackdropControls.h"
#include "ZorvDesignApp/Views/Mockups/MockupControlsPanel.h"
#include "ZorvDesignApp/Views/Mockups/MockupPreviewView.h"
#include "ZorvDesignApp/Views/Mockups/MockupStudioTabView.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvDesignApp/Views/Studio/StudioControls.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvDesignCore/Services/FontCatalogService.h"
#include "ZorvDesignCore/Services/FontScriptCoverage.h"
#include "ZorvKit/Design/ZorvElidedLabel.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvToggleSwitch.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "support/DesignStudioFakes.h"
#include "support/WidgetInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMutex>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds a face record from the three fields these tests look at and leaves the rest of
// FontFaceInfo at its defaults. The weight runs around 0 in the sample data: Light is -0.4,
// Regular takes the default 0 and Bold is 0.4.
FontFaceInfo face(const QString& postScript, const QString& style, double weight = 0)
{
    FontFaceInfo info;
    info.postScriptName = postScript;
    info.styleName = style;
    info.weightValue = weight;
    return info;
}

// Gives three families in a fixed order that the tests rely on: row 0 is Atlas Sans, row 1 Brook
// Serif, row 2 Cell Mono. They differ on purpose in class, number of faces and known facts, so a
// filter or a facts line that picks the wrong record shows up. Changing a count, name or order
// here changes the texts expected further down.
std::vector<FontFamilyRecord> sampleFamilies()
{
    FontFamilyRecord sans;
    sans.familyName = QStringLiteral("Atlas Sans");
    sans.faces = {face(QStringLiteral("AtlasSans-Light"), QStringLiteral("Light"), -0.4),
                  face(QStringLiteral("AtlasSans-Regular"), QStringLiteral("Regular")),
                  face(QStringLiteral("AtlasSans-Bold"), QStringLiteral("Bold"), 0.4)};
    // The primary face is Regular although Light is the first in the list. That lets a test tell a
    // view that opens on the primary face from one that takes the front of the face list: the
    // first label has to read "12pt · Regular", not "12pt · Light".
    sans.primaryPostScriptName = QStringLiteral("AtlasSans-Regular");
    sans.primaryFilePath = QStringLiteral("/fonts/AtlasSans-Regular.otf");
    sans.glyphCount = 812;
    FontFamilyRecord serif;
    serif.familyName = QStringLiteral("Brook Serif");
    serif.classification = FontClassification::serif;
    serif.isSerif = true;
    serif.faces = {face(QStringLiteral("BrookSerif-Book"), QStringLiteral("Book")),
                   face(QStringLiteral("BrookSerif-Italic"), QStringLiteral("Italic"))};
    // Brook Serif is left without a file path and without a glyph count. The facts line for it is
    // therefore expected to shrink to "2 styles", and the button that reveals the font file must
    // be absent.
    serif.primaryPostScriptName = QStringLiteral("BrookSerif-Book");
    FontFamilyRecord mono;
    mono.familyName = QStringLiteral("Cell Mono");
    mono.classification = FontClassification::mono;
    mono.isMonospace = true;
    mono.faces = {face(QStringLiteral("CellMono-Regular"), QStringLiteral("Regular"))};
    mono.primaryPostScriptName = QStringLiteral("CellMono-Regular");
    return {sans, serif, mono};
}

// Collects the texts of all labels below the root that carry the object name, at any depth, in the
// order findChildren returns them. Callers read the front as the smallest sample size and the back
// as the largest. A name that no label has gives an empty list.
QStringList texts(const QWidget* root, const QString& objectName)
{
    QStringList found;
    for (const QLabel* label : root->findChildren<QLabel*>(objectName)) {
        found << label->text();
    }
    return found;
}

// Clicks the middle of a row through the mouse path instead of setting the selection. visualRect
// answers in viewport coordinates, so the event goes to the viewport and not to the list widget.
// The list must be laid out and the row scrolled into view, or the rectangle holds no usable
// point.
void clickRow(QListView* list, int row)
{
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Sends a drag over `target` and then drops it; answers whether the drag was taken.
bool dragAndDrop(QWidget* target, QMimeData* mime)
{
    // Both events use the target's centre and are sent straight to the widget, so no real drag by
    // the window system is needed. The mime data stays with the caller, who must keep it alive
    // through the call and delete it afterwards.
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    // A refused enter ends the drag here. Qt delivers a drop to the widget that accepted the
    // enter, so sending the drop anyway would not be what a user's drag does.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Returns newly allocated mime data with no owner, so the caller has to take it; the tests here
// put it into a unique_ptr. The links may be local files or remote addresses, since both kinds are
// needed to check what a drop accepts.
QMimeData* urlDrop(const QList<QUrl>& urls)
{
    auto* mime = new QMimeData();
    mime->setUrls(urls);
    return mime;
}

// Each test gets a new fixture and with it a new harness and folder, so nothing imported or
// configured in one test reaches the next. The order inside a test matters: loaders and files of
// an existing library are put in place first, then start() makes the view model, then drain() lets
// background work land before results are checked.
class LibraryTabsTest : public ::testing::Test
{
protected:
    // The language is one setting for the whole process and several tests switch it to Turkish.
    // Putting English back before each test keeps the expected English texts independent of which
    // test ran earlier or where it stopped.
    void SetUp() override { ZorvLanguage::setCurrent(ZorvLanguage::en); }

    // Starts the studio on the three sample families. The loader has to be replaced before
    // start(), because the view model made there takes its catalog from it.
    DesignStudioViewModel& startWithFonts()
    {
        harness.fontCatalogLoader = [] { return sampleFamilies(); };
        DesignStudioViewModel& vm = harness.start();
        // Fixes the two parts of the configuration that the font tests count on: no favourites,
        // and one collection named Brand holding Brook Serif. The Favorites filter is thus
        // expected to show 0 families, and the chip to read "Brand (1)".
        vm.updateConfig([](DesignAppConfig& config) {
            config.favoriteFonts.clear();
            config.fontCollections = {{QUuid::createUuid(), QStringLiteral("Brand"), {QStringLiteral("Brook Serif")}}};
        });
        return vm;
    }

    // Writes a plain one-colour picture under the harness's folder and returns its path. QImage
    // picks the file format from the suffix of the name, so the name should end in a suffix Qt can
    // write. Imported assets carry the name without its suffix: "anchor.png" is later found as
    // "anchor".
    QString png(const QString& name, QColor color, QSize size = QSize(24, 16)) const
    {
        const QString path = QDir(harness.folder.path()).filePath(QStringLiteral("files/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        image.save(path);
        return path;
    }

    // Writes a file whose content is plain text whatever its name says. With a name such as
    // "notes.png" it looks like a picture from outside, so the failure comes from decoding it and
    // not from its suffix.
    QString textFile(const QString& name) const
    {
        const QString path = QDir(harness.folder.path()).filePath(QStringLiteral("files/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write("not an image\n");
        return path;
    }

    // As a member of the fixture the harness outlives the views, which are locals of the test
    // bodies and hold references into its view model. Moving a view into the fixture would make
    // the order of destruction matter.
    DesignStudioHarness harness;
};

} // namespace

// ---- Font manager ----

TEST_F(LibraryTabsTest, FontTabShowsTheLoadingStateUntilTheCatalogArrives)
{
    // The semaphore starts with no permits, so the loader stops at acquire() until the test
    // releases it. That holds the loading state still for as long as the checks need, without
    // sleeping. It also shows that the load runs off this thread: show() could not return
    // otherwise.
    QSemaphore release;
    harness.fontCatalogLoader = [&release] {
        release.acquire();
        return sampleFamilies();
    };
    DesignStudioViewModel& vm = harness.start();
    FontManagerTabView tab(vm.fonts());
    tab.resize(1000, 700);
    tab.show(); // showing the tab starts the one catalog load
    EXPECT_TRUE(vm.fonts().isLoadingFonts());
    EXPECT_TRUE(tab.loadingLabel()->isVisible());
    EXPECT_EQ(tab.loadingLabel()->text(), QStringLiteral("Scanning system font catalog..."));
    EXPECT_FALSE(tab.familyList()->isVisible());

    // The permit has to be given before drain(), since the catalog cannot arrive while the loader
    // is still waiting. After it the list replaces the loading line, and both the count line and
    // the search placeholder take the number from the three loaded families.
    release.release();
    harness.drain();
    EXPECT_FALSE(tab.loadingLabel()->isVisible());
    EXPECT_TRUE(tab.familyList()->isVisible());
    EXPECT_EQ(tab.countLine()->text(), QStringLiteral("3 families"));
    EXPECT_EQ(tab.searchField()->placeholderText(), QStringLiteral("Search 3 fonts..."));
}

// A sample line longer than its field shows its beginning, also once the window narrows.
TEST_F(LibraryTabsTest, TheSampleFieldShowsTheStartOfALongLine)
{
    DesignStudioViewModel& vm = harness.start();
    FontManagerTabView tab(vm.fonts());
    tab.resize(1000, 700);
    tab.show();
    harness.drain();
    vm.fonts().setSelectedFontFamilyName(QStringLiteral("Atlas Sans"));
    harness.drain();
    auto* field = tab.findChild<QLineEdit*>(QStringLiteral("sampleTextField"));
    ASSERT_TRUE(field);
    // The line is 25 characters long and repeated six times, 150 characters in all. The window is
    // narrowed only after the text is set, because the position has to hold when the field
    // shrinks, not just when the text arrives.
    vm.fonts().setFontSampleText(QStringLiteral("Hızlı kahverengi tilki · ").repeated(6));
    tab.resize(700, 700);
    QApplication::processEvents();
    // Makes sure the text really is wider than the field. If it fitted, its first letter would be
    // in view in any case and the next check would prove nothing.
    ASSERT_GT(field->fontMetrics().horizontalAdvance(field->text()), field->width());
    // The input method's cursor rectangle is in the field's own coordinates. A left edge under 12
    // means the cursor stands at the start of the text and the field is scrolled there; a line
    // edit normally leaves the cursor at the end after setText, which would scroll the beginning
    // out of view.
    EXPECT_LT(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 12) << "the first letters are in view";
}

// A symbol family's name is set in the desktop font: in its own face it reads as pictures (URW's
// dingbats even claim the ASCII letters). Other families show their name in their own face.
TEST_F(LibraryTabsTest, ASymbolFamilysNameIsSetInTheDesktopFont)
{
    // A face of the font packages the dependency script installs, loaded by file.
    const int loaded =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
    // addApplicationFont answers -1 when the file cannot be loaded. Stopping here gives the name
    // of the package to install instead of a confusing mismatch of family names below.
    ASSERT_GE(loaded, 0) << "fonts-dejavu (scripts/install-deps.sh)";
    FontFamilyRecord record;
    record.familyName = QFontDatabase::applicationFontFamilies(loaded).value(0);
    // The loaded family must differ from the desktop font. Were they the same, both expectations
    // below would hold no matter which font familyNameFont chose.
    ASSERT_NE(record.familyName, zorvUIFont(14).family());
    record.classification = FontClassification::serif;
    EXPECT_EQ(familyNameFont(record, 14).family(), record.familyName);
    // The same record is asked again with nothing but its classification changed, so the switch to
    // the desktop font can be due to the class alone and not to the name or another field.
    record.classification = FontClassification::symbol;
    EXPECT_EQ(familyNameFont(record, 14).family(), zorvUIFont(14).family());
}

// Each waterfall label sits on its sample's first baseline, at every size.
TEST_F(LibraryTabsTest, WaterfallLabelsSitOnTheirSamplesBaseline)
{
    DesignStudioViewModel& vm = startWithFonts();
    FontManagerTabView tab(vm.fonts());
    tab.resize(1000, 700);
    tab.show();
    harness.drain();
    clickRow(tab.familyList(), 0);
    QApplication::processEvents();
    QWidget* content = tab.stage()->content();
    const QList<QLabel*> labels = content->findChildren<QLabel*>(QStringLiteral("waterfallLabel"));
    const QList<QLabel*> samples = content->findChildren<QLabel*>(QStringLiteral("waterfallSample"));
    // One label and one sample for each of the eight sizes, matched by position in the loop below.
    // The sizes are checked first because a missing label would shift the pairs or read past the
    // end of the shorter list.
    ASSERT_EQ(labels.size(), 8);
    ASSERT_EQ(samples.size(), labels.size());
    // Finds where the first line of text stands: the top of the label's contents, moved into the
    // coordinates of the common parent, plus the ascent of the label's font. With contents
    // starting at y 40 and an ascent of 12 the baseline is at 52. It relies on the text being
    // aligned to the top of the label.
    const auto baseline = [content](const QLabel* label) {
        return label->mapTo(content, label->contentsRect().topLeft()).y() + QFontMetrics(label->font()).ascent();
    };
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // One pixel of difference is allowed, because QFontMetrics rounds the ascent to whole
        // pixels and the small label font and the large sample font can round in different
        // directions.
        EXPECT_NEAR(baseline(labels[i]), baseline(samples[i]), 1) << labels[i]->text().toStdString();
    }
}

// The chosen face belongs to the family it was chosen in: it carries over from the weights pane to
// the waterfall, and picking another family replaces it with that family's primary face. Keeping
// it would label Brook Serif with a face it does not have.
TEST_F(LibraryTabsTest, ChoosingAFaceRelabelsTheWaterfallAndAnotherFamilyResetsIt)
{
    DesignStudioViewModel& vm = startWithFonts();
    FontManagerTabView tab(vm.fonts());
    tab.resize(1000, 700);
    tab.show();
    harness.drain();
    FontFamilyListView* list = tab.familyList();
    ASSERT_EQ(list->model()->rowCount(), 3);

    clickRow(list, 0);
    EXPECT_EQ(vm.fonts().selectedFontFamilyName(), QStringLiteral("Atlas Sans"));
    const QStringList regular = texts(tab.stage()->content(), QStringLiteral("waterfallLabel"));
    ASSERT_EQ(regular.size(), 8);
    EXPECT_EQ(regular.front(), QStringLiteral("12pt · Regular"));
    EXPECT_EQ(regular.back(), QStringLiteral("64pt · Regular"));

    tab.localState().setDetailSubTab(DetailMode::weights);
    // Each face button carries the PostScript name in its object name, so the test finds Bold by
    // identity and not by its place among the buttons. The weights mode has to be set first, as
    // the buttons belong to that pane.
    auto* bold = tab.stage()->content()->findChild<QAbstractButton*>(QStringLiteral("face_AtlasSans-Bold"));
    ASSERT_NE(bold, nullptr);
    bold->click();
    // Goes back to the waterfall through the segmented control instead of the local state, so the
    // check after it covers the other direction too: a click on segment 0 must write the waterfall
    // mode into the state.
    tab.findChild<ZorvSegmentedControl*>(QStringLiteral("detailModes"))->segment(0)->click();
    EXPECT_EQ(tab.localState().detailSubTab(), DetailMode::waterfall);
    for (const QString& label : texts(tab.stage()->content(), QStringLiteral("waterfallLabel"))) {
        EXPECT_TRUE(label.endsWith(QStringLiteral("pt · Bold"))) << label.toStdString();
    }

    clickRow(list, 1);
    EXPECT_EQ(tab.localState().selectedFacePostScript(), QStringLiteral("BrookSerif-Book"));
    EXPECT_EQ(texts(tab.stage()->content(), QStringLiteral("waterfallLabel")).front(), QStringLiteral("12pt · Book"));
}

// The script picker keeps the families covering the script's language (asked on the pool; a
// slower, older answer never wins) and shows a line in that script unless the user wrote one.
TEST_F(LibraryTabsTest, ScriptFilterKeepsCoveringFamiliesAndShowsASampleInTheScript)
{
    // The coverage loader runs on pool threads, so the list of asked languages is shared with them
    // and is written under the lock. It is read at the end, after the last drain, when no query is
    // running any more.
    QStringList asked;
    QMutex askedLock;
    QSemaphore thaiGate; // holds the first Thai answer back until the Cyrillic one is shown
    bool firstThai = true;
    harness.fontCoverageLoader = [&](const QString& language) -> std::optional<QSet<QString>> {
        bool hold = false;
        {
            const QMutexLocker lock(&askedLock);
            asked.append(language);
            // The exchange is reached only when the language is Thai, so the first Thai query is
            // held and clears the flag, while the second one later in the test answers at once.
            // Doing this under the lock keeps two threads from both seeing the flag set.
            hold = language == u"th" && std::exchange(firstThai, false);
        }
        // The wait happens after the lock is given up. Waiting inside it would keep the Cyrillic
        // query from recording itself, and the newer answer could not overtake the older one. The
        // five-second limit lets a failing test end instead of hanging.
        if (hold) {
            thaiGate.tryAcquire(1, 5000);
        }
        if (language == u"ar") {
            return QSet<QString>{QStringLiteral("Atlas Sans")};
        }
        if (language == u"ru") {
            return QSet<QString>{QStringLiteral("Atlas Sans"), QStringLiteral("Cell Mono")};
        }
        // The remaining languages, here Thai, are covered by no family. This is an answer in its
        // own right, an empty set, and the list is expected to become empty for it rather than
        // stay unfiltered.
        return QSet<QString>{};
    };
    DesignStudioViewModel& vm = startWithFonts();
    FontManagerTabView tab(vm.fonts());
    tab.resize(1000, 700);
    tab.show();
    harness.drain();
    QComboBox* picker = tab.scriptPicker();
    // setCurrentIndex alone does not emit activated, which a combo box sends for a choice made by
    // the user, so the signal is sent by hand to run the same path as a real pick. The assertion
    // leaves this lambda only, not the test around it.
    const auto choose = [&](const QString& language) {
        const int index = picker->findData(language);
        ASSERT_GE(index, 0) << language.toStdString();
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    };
    const auto rows = [&] {
        QStringList names;
        for (int i = 0; i < tab.familyList()->model()->rowCount(); ++i) {
            names.append(tab.familyList()->fontModel()->item(i).family.familyName);
        }
        return names;
    };
    EXPECT_EQ(picker->currentText(), QStringLiteral("All Scripts"));
    EXPECT_EQ(picker->count(), static_cast<int>(FontScriptCoverage::scripts().size()) + 1);

    choose(QStringLiteral("ar"));
    // The sample line changes at once with the pick, before anything is drained, while the list of
    // families follows when the coverage answer is in. The field in the stage must show the same
    // text as the view model.
    EXPECT_EQ(vm.fonts().fontSampleText(), FontScriptCoverage::scriptForLanguage(QStringLiteral("ar"))->sample);
    EXPECT_EQ(tab.stage()->sampleField()->text(), vm.fonts().fontSampleText());
    harness.drain();
    EXPECT_EQ(rows(), (QStringList{"Atlas Sans"}));
    EXPECT_EQ(tab.countLine()->text(), QStringLiteral("1 family"));

    // Two picks without a pause between them: the Thai query is held at its gate while the
    // Cyrillic one is free to answer. The expected rows are those of the second pick, whatever
    // order the answers arrive in.
    choose(QStringLiteral("th"));
    choose(QStringLiteral("ru"));
    QElapsedTimer waited;
    waited.start();
    // The events are pumped by hand until the Cyrillic rows show, because the Thai query is still
    // held and must not be waited for here. If the rows do not come within five seconds the loop
    // ends and the checks below report it.
    while (rows() != QStringList{"Atlas Sans", "Cell Mono"} && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    thaiGate.release(); // the older Thai answer lands last, and is dropped
    harness.drain();
    EXPECT_EQ(rows(), (QStringList{"Atlas Sans", "Cell Mono"}));
    EXPECT_EQ(vm.fonts().fontSampleText(), FontScriptCoverage::scriptForLanguage(QStringLiteral("ru"))->sample);

    // From here the sample is the user's own. The next pick of a script must leave it alone, in
    // contrast to the pick of Cyrillic above, which replaced the Arabic sample that the picker
    // itself had put in.
    typeInto(tab.stage()->sampleField(), QStringLiteral("Привет"));
    choose(QStringLiteral("th"));
    harness.drain();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(vm.fonts().fontSampleText(), QStringLiteral("Привет")) << "the user's own sample stays";

    // Index 0 is the entry for all scripts. It takes the language away altogether instead of
    // asking for another one, so the three families return without a drain in between.
    picker->setCurrentIndex(0);
    Q_EMIT picker->activated(0);
    EXPECT_FALSE(vm.fonts().fontLanguage().has_value());
    EXPECT_EQ(rows().size(), 3);
    vm.setLanguage(ZorvLanguage::tr);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Tüm Yazı Sistemleri"));
    EXPECT_EQ(picker->itemText(picker->findData(QStringLiteral("ar"))), QStringLiteral("Arap"));
    vm.setLanguage(ZorvLanguage::en);
    // Four queries are expected for four picks of a script: Arabic, Thai, Cyrillic and Thai again.
    // Going back to all scripts and switching the interface language must add none. Sorting makes
    // the comparison independent of which pool thread recorded first.
    asked.sort(); // the pool may take two at once
    EXPECT_EQ(asked, (QStringList{"ar", "ru", "th", "th"}));
}

// Pictures of the script filter over the machine's own fonts, only when asked for.
TEST_F(LibraryTabsTest, ScriptFilterSnapshots)
{
    const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS");
    if (dir.isEmpty()) {
        GTEST_SKIP() << "set ZORV_VIEW_SNAPSHOTS to a folder";
    }
    // Replaces the fakes with the real catalog and coverage functions, so the pictures show the
    // fonts installed on this machine. The rest of the test therefore cannot assume any family by
    // name.
    harness.fontCatalogLoader = &FontCatalogService::loadSystemFontCatalog;
    harness.fontCoverageLoader = &FontScriptCoverage::familiesCoveringLanguage;
    DesignStudioViewModel& vm = harness.start();
    MainDesignStudioView studio(vm);
    zorvApplyGlassLook(&studio);
    studio.resize(1240, 790);
    vm.setSelectedTab(DesignStudioTab::fontManager);
    studio.show();
    harness.drain();
    auto* tab = studio.findChild<FontManagerTabView*>();
    ASSERT_NE(tab, nullptr);
    // The pixel ratio becomes part of each file name, so a run at 1x and one at 2x write their
    // pictures side by side instead of over each other.
    const QString ratio = QString::number(studio.devicePixelRatioF());
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        vm.setLanguage(language);
        for (const char* code : {"ar", "ja", "ru"}) {
            QComboBox* picker = tab->scriptPicker();
            const int index = picker->findData(QString::fromLatin1(code));
            picker->setCurrentIndex(index);
            Q_EMIT picker->activated(index);
            harness.drain();
            // A machine may have no font for the script. Row 0 is read only when the list has one,
            // and otherwise the picture shows the empty list.
            if (tab->familyList()->model()->rowCount() > 0) {
                tab->chooseFamily(tab->familyList()->fontModel()->item(0).family.familyName);
            }
            QApplication::processEvents();
            studio.grab().save(QDir(dir).filePath(
                QStringLiteral("font-script-%1-%2-%3x.png").arg(QLatin1String(code), language.shortCode(), ratio)));
        }
    }
    vm.setLanguage(ZorvLanguage::en);
}

// An empty sample falls back to a text that depends on the pane, with the digits added in the
// waterfall, but the comparison stays empty. The stored sample itself must remain empty, which
// shows that the fallback belongs to the display and is not written back.
TEST_F(LibraryTabsTest, SampleTextFallsBackPerPaneButNotInTheComparison)
{
    const struct
    {
        QString typed;
        QString waterfall;
        QString weights;
        QString comparison;
    } cases[] = {
        {QStringLiteral("Kerning"), QStringLiteral("Kerning"), QStringLiteral("Kerning"), QStringLiteral("Kerning")},
        {QString(), QStringLiteral("ZorvDesign Typography 0123456789"), QStringLiteral("ZorvDesign Typography"),
         QString()},
    };
    DesignStudioViewModel& vm = startWithFonts();
    FontManagerTabView tab(vm.fonts());
    tab.resize(1000, 700);
    tab.show();
    harness.drain();
    tab.chooseFamily(QStringLiteral("Atlas Sans"));
    vm.fonts().setCompareFontFamilyName(QStringLiteral("Cell Mono"));
    for (const auto& row : cases) {
        typeInto(tab.stage()->sampleField(), row.typed);
        EXPECT_EQ(vm.fonts().fontSampleText(), row.typed);
        tab.localState().setDetailSubTab(DetailMode::waterfall);
        for (const QString& sample : texts(tab.stage()->content(), QStringLiteral("waterfallSample"))) {
            EXPECT_EQ(sample, row.waterfall);
        }
        tab.localState().setDetailSubTab(DetailMode::weights);
        const auto faces =
            tab.stage()->content()->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^face_")));
        ASSERT_EQ(faces.size(), 3);
        // The last label inside a face button is the one that shows the sample; the button holds
        // other labels before it. Adding a label after the sample in that button would break this
        // lookup.
        EXPECT_EQ(faces.front()->findChildren<QLabel*>().back()->text(), row.weights);
        tab.stage()->compareSwitch()->click();
        ASSERT_TRUE(vm.fonts().isFontCompareMode());
        const QStringList compared = texts(tab.stage()->content(), QStringLiteral("compareSample"));
        ASSERT_EQ(compared.size(), 8); // four sizes in each column
        EXPECT_EQ(compared.front(), row.comparison);
        // The switch toggles, so it is clicked a second time to leave comparison mode. Without
        // that the next row of the table would start with the comparison on, and its waterfall and
        // weights checks would look at the wrong pane.
        tab.stage()->compareSwitch()->click();
    }
}

// Comparison mode can be on while no second family is chosen. The second column then keeps its
// heading with an empty name, "B · ", and a placeholder label stands where the samples would be.
TEST_F(LibraryTabsTest, ComparisonWithoutASecondFamilyShowsADash)
{
    DesignStudioViewModel& vm = startWithFonts();
    FontManagerTabView tab(vm.fonts());
    tab.show();
    harness.drain();
    tab.chooseFamily(QStringLiteral("Atlas Sans"));
    vm.fonts().setCompareFontFamilyName(std::nullopt);
    vm.fonts().setIsFontCompareMode(true);
    EXPECT_EQ(texts(tab.stage()->content(), QStringLiteral("columnTitle")),
              (QStringList{QStringLiteral("A · Atlas Sans"), QStringLiteral("B · ")}));
    EXPECT_NE(tab.stage()->content()->findChild<QLabel*>(QStringLiteral("noComparison")), nullptr);
}

// Families go in and out of a collection after it was made: through the row's context menu and by
// a row dropped on the collection's chip. "+ New" without a name makes nothing and says why.
TEST_F(LibraryTabsTest, CollectionsTakeFamiliesThroughTheRowMenuAndDrops)
{
    DesignStudioViewModel& vm = startWithFonts();
    FontManagerTabView tab(vm.fonts());
    tab.resize(1100, 700);
    tab.show();
    harness.drain();
    // Reads the configuration again on each call instead of keeping a copy, so every check sees
    // what the last menu action or drop wrote.
    const auto members = [&vm] { return vm.config().fontCollections.front().familyNames; };
    // Builds a new menu for each question, so the check mark reflects the membership at that
    // moment and not an earlier one. A missing entry gives a null pointer, which the callers
    // assert before they use it.
    const auto brandEntry = [&tab](const QString& family) {
        QMenu* menu = tab.familyList()->collectionMenu(family, &tab);
        QAction* found = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Brand")) {
                found = action;
            }
        }
        return found;
    };
    QAction* add = brandEntry(QStringLiteral("Atlas Sans"));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isCheckable());
    EXPECT_FALSE(add->isChecked());
    add->trigger();
    // The new family goes to the end, behind the one that was there. The same menu entry removes a
    // member when it is checked, which leaves Atlas Sans alone after the next step.
    EXPECT_EQ(members(), (QStringList{QStringLiteral("Brook Serif"), QStringLiteral("Atlas Sans")}));
    QAction* remove = brandEntry(QStringLiteral("Brook Serif"));
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(remove->isChecked());
    remove->trigger();
    EXPECT_EQ(members(), QStringList{QStringLiteral("Atlas Sans")});

    // The same family is dropped twice. The second drop is still accepted, but the membership and
    // the count on the chip must not grow: Atlas Sans and Cell Mono make "Brand (2)". Chip 0
    // stands for all families, so Brand is chip 1.
    for (int drop = 0; drop < 2; ++drop) {
        auto* mime = new QMimeData();
        mime->setData(QString::fromLatin1(FontFamilyListView::familyMimeType), QByteArrayLiteral("Cell Mono"));
        EXPECT_TRUE(dragAndDrop(tab.collectionChips()[1], mime));
        delete mime;
    }
    EXPECT_EQ(members(), (QStringList{QStringLiteral("Atlas Sans"), QStringLiteral("Cell Mono")})) << "once only";
    EXPECT_EQ(tab.collectionChips()[1]->text(), QStringLiteral("Brand (2)"));
    auto* text = new QMimeData();
    // The text is the very name that was accepted a moment ago, now offered as plain text. Its
    // refusal shows that the mime type decides and not the content, so text dragged from another
    // program cannot enter a collection.
    text->setText(QStringLiteral("Cell Mono"));
    EXPECT_FALSE(dragAndDrop(tab.collectionChips()[1], text)) << "only family rows are taken";
    delete text;

    // Spaces count as no name. The number of collections stays at one, and the message tells the
    // user what is needed.
    typeInto(tab.collectionNameField(), QStringLiteral("   "));
    tab.newCollectionButton()->click();
    EXPECT_EQ(vm.config().fontCollections.size(), 1u);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Type a name for the collection first"));
}

// Category and collection are two filters on the same list, each with one chip marked as selected.
// The count line has to follow the filtered rows, including the forms for zero and for one: "0
// families" and "1 family".
TEST_F(LibraryTabsTest, CategoryChipsAndCollectionsFilterTheList)
{
    DesignStudioViewModel& vm = startWithFonts();
    FontManagerTabView tab(vm.fonts());
    tab.show();
    harness.drain();

    tab.categoryChip(5)->click(); // Favorites, and there are none
    EXPECT_EQ(vm.fonts().fontCategory(), FontFilterCategory::favorites);
    EXPECT_EQ(tab.familyList()->model()->rowCount(), 0);
    EXPECT_EQ(tab.countLine()->text(), QStringLiteral("0 families"));
    // The selected state is a dynamic property on the chip, so it is read by name; a renamed
    // property would read as false. The chip left behind is checked as well, because two chips
    // marked at once would mislead the user.
    EXPECT_TRUE(tab.categoryChip(5)->property("selected").toBool());
    EXPECT_FALSE(tab.categoryChip(0)->property("selected").toBool());

    tab.categoryChip(3)->click(); // Mono
    EXPECT_EQ(tab.familyList()->fontModel()->item(0).family.familyName, QStringLiteral("Cell Mono"));
    EXPECT_EQ(tab.countLine()->text(), QStringLiteral("1 family"));
    tab.categoryChip(0)->click();

    ASSERT_EQ(tab.collectionChips().size(), 2u);
    EXPECT_EQ(tab.collectionChips()[1]->text(), QStringLiteral("Brand (1)"));
    tab.collectionChips()[1]->click();
    EXPECT_EQ(tab.familyList()->model()->rowCount(), 1);
    EXPECT_TRUE(tab.collectionChips()[1]->property("selected").toBool());
    // Chip 0 takes the collection filter off, and all three families are back. The category was
    // set back to all before this part, since otherwise the two filters would act together and the
    // counts would not tell which one worked.
    tab.collectionChips()[0]->click();
    EXPECT_EQ(tab.familyList()->model()->rowCount(), 3);

    typeInto(tab.collectionNameField(), QStringLiteral("Display"));
    tab.newCollectionButton()->click();
    ASSERT_EQ(tab.collectionChips().size(), 3u);
    EXPECT_EQ(tab.collectionChips()[2]->text(), QStringLiteral("Display (1)")); // with the selected family
    EXPECT_TRUE(tab.collectionChips()[2]->property("selected").toBool());
}

// The star lies inside the row, so a click on it could also be taken as choosing the row. The test
// starts with nothing selected and requires that this is still so after the click.
TEST_F(LibraryTabsTest, TheStarTogglesAFavouriteWithoutChoosingTheRow)
{
    DesignStudioViewModel& vm = startWithFonts();
    vm.fonts().setSelectedFontFamilyName(std::nullopt);
    FontManagerTabView tab(vm.fonts());
    tab.resize(1000, 700);
    tab.show();
    harness.drain();
    // Cleared a second time, after the catalog is in, because a selection made while loading would
    // otherwise be mistaken for one made by the click on the star.
    vm.fonts().setSelectedFontFamilyName(std::nullopt);
    FontFamilyListView* list = tab.familyList();
    const QRect row = list->visualRect(list->model()->index(2, 0));
    // The point comes from the view's own geometry: the visual rectangle of row 2, turned into the
    // painted row and then into the star's rectangle. This checks the click handling, while the
    // next test checks that the geometry matches what is painted.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, FontFamilyListView::starRect(list->rowRect(row)).center());
    EXPECT_TRUE(vm.fonts().isFavoriteFont(QStringLiteral("Cell Mono")));
    EXPECT_FALSE(vm.fonts().selectedFontFamilyName().has_value());
    tab.categoryChip(5)->click();
    EXPECT_EQ(tab.countLine()->text(), QStringLiteral("1 family"));
}

// The star takes the clicks it is drawn under, from the first layout on: found in the pixels
// the list paints, then clicked through the real mouse path. (The shell_tests_2x entry runs this
// at a device pixel ratio of 2.)
TEST_F(LibraryTabsTest, TheStarTakesClicksWhereItIsDrawn)
{
    // Enough families that the list needs a scrollbar once they are in: the rows' first size
    // was taken before it appeared.
    harness.fontCatalogLoader = [] {
        // Forty families are added to the three samples, 43 in all, with names such as "Zeta Sans
        // 07"; the number is padded to two digits. They are copies of Atlas Sans with another
        // name, as only their number matters here.
        std::vector<FontFamilyRecord> families = sampleFamilies();
        for (int i = 0; i < 40; ++i) {
            FontFamilyRecord more = families.front();
            more.familyName = QStringLiteral("Zeta Sans %1").arg(i, 2, 10, QLatin1Char('0'));
            families.push_back(more);
        }
        return families;
    };
    DesignStudioViewModel& vm = harness.start();
    FontManagerTabView tab(vm.fonts());
    tab.resize(1000, 700);
    tab.show();
    harness.drain();
    vm.fonts().setSelectedFontFamilyName(std::nullopt);
    FontFamilyListView* list = tab.familyList();
    const QModelIndex index = list->model()->index(2, 0);
    // The family is read from the model instead of being assumed, and it must not be a favourite
    // yet. Otherwise the first click would take the mark away and the expectation after it would
    // fail for the wrong reason.
    const QString family = list->fontModel()->item(2).family.familyName;
    ASSERT_FALSE(vm.fonts().isFavoriteFont(family));

    // Drawn over the dark glass it normally sits on, where the muted star reads.
    const qreal dpr = list->viewport()->devicePixelRatioF();
    // The image has as many pixels as the screen would use, and with its ratio set the view paints
    // in logical coordinates as usual. A viewport 300 wide at a ratio of 2 gives an image 600
    // wide. Positions found in it must later be divided by the ratio.
    QImage shot(list->viewport()->size() * dpr, QImage::Format_ARGB32);
    shot.setDevicePixelRatio(dpr);
    shot.fill(QColor(0x1E, 0x10, 0x18));
    // Only the children flag is passed, so the window background is not painted and the dark fill
    // remains behind the rows. That gives the search below a plain ground to tell the star from.
    list->viewport()->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
        zorvApplyGlassLook(&tab); // the chips and buttons as the studio draws them
        tab.categoryChip(1)->click();
        QApplication::processEvents();
        QImage whole(tab.size() * dpr, QImage::Format_ARGB32);
        whole.setDevicePixelRatio(dpr);
        whole.fill(QColor(0x1E, 0x10, 0x18));
        tab.render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
        whole.save(QDir(dir).filePath(QStringLiteral("font-tab-%1x.png").arg(dpr)));
        tab.categoryChip(0)->click();
    }
    const qreal ratio = shot.devicePixelRatio();
    const QRect row = list->visualRect(index);
    // The row is known in logical pixels and the image in device pixels, so the edges are
    // multiplied and rounded: a top of 60 becomes 120 at a ratio of 2.
    const int top = int(std::lround(row.top() * ratio));
    const int bottom = int(std::lround(row.bottom() * ratio));
    // Takes the ground colour from the row itself, at its right edge and half its height, rather
    // than from the fill. The comparison thus still works when the row paints a tint of its own.
    // Nothing else may be drawn at that spot.
    const QColor background = shot.pixelColor(shot.width() - 1, (top + bottom) / 2);
    // A pixel counts as drawn when its three channel differences add up to more than 60. Against a
    // ground of (30, 16, 24) a pixel of (60, 46, 54) differs by 90 and counts, while (40, 26, 34)
    // differs by 30 and passes as ground. Faint smoothing at the edges is left out this way.
    const auto differs = [&](int x, int y) {
        const QColor c = shot.pixelColor(x, y);
        return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                   std::abs(c.blue() - background.blue()) >
               60;
    };
    // The rightmost drawn shape of the row is the star.
    QRect star;
    bool inShape = false;
    // Walks the columns from the right edge inwards over at most 80 logical pixels and widens the
    // box with every drawn pixel. The full height of the row is looked at in each column before
    // the decision whether the shape has ended.
    for (int x = shot.width() - 1; x >= shot.width() - int(80 * ratio); --x) {
        bool column = false;
        for (int y = top; y <= bottom; ++y) {
            if (differs(x, y)) {
                column = true;
                star |= QRect(x, y, 1, 1);
            }
        }
        // The first empty column after some ink ends the search, so the box holds the rightmost
        // shape alone. Without this stop the family's name or other marks further left would pull
        // the centre away from the star.
        if (inShape && !column) {
            break;
        }
        inShape = inShape || column;
    }
    ASSERT_TRUE(star.isValid()) << "no star drawn in the row";
    // Turns the centre from device pixels back to the logical ones that mouse events use: (380,
    // 130) in the image is (190, 65) at a ratio of 2. Without the division the click would miss
    // the star on a 2x screen.
    const QPoint centre = (QPointF(star.center()) / ratio).toPoint();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(vm.fonts().isFavoriteFont(family)) << "clicked at " << centre.x() << "," << centre.y();
    EXPECT_FALSE(vm.fonts().selectedFontFamilyName().has_value()) << "the star does not choose the row";
    // A second click at the same point must undo the first. The list shows all families here and
    // not the favourites, so the row does not vanish between the clicks.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(vm.fonts().isFavoriteFont(family));
}

// The facts line joins what is known about a family, and parts without a value are left out
// together with their separator: "3 styles · 812 glyphs · AtlasSans-Regular.otf" against "2
// styles". Of the path it shows the file name alone.
TEST_F(LibraryTabsTest, RevealAndFileNameOnlyForAFamilyWithAFile)
{
    DesignStudioViewModel& vm = startWithFonts();
    FontManagerTabView tab(vm.fonts());
    tab.show();
    harness.drain();

    tab.chooseFamily(QStringLiteral("Atlas Sans"));
    const auto* facts = tab.stage()->content()->findChild<QLabel*>(QStringLiteral("factsLine"));
    EXPECT_EQ(facts->text(), QStringLiteral("3 styles · 812 glyphs · AtlasSans-Regular.otf"));
    // Bold is made the active face before the click, because a family knows one file path, that of
    // its primary face. The click must reveal that path even when another face is chosen.
    tab.localState().setSelectedFacePostScript(QStringLiteral("AtlasSans-Bold"));
    auto* reveal = tab.stage()->content()->findChild<QPushButton*>(QStringLiteral("revealFontFile"));
    ASSERT_NE(reveal, nullptr);
    reveal->click();
    EXPECT_EQ(harness.revealed, QStringList{QStringLiteral("/fonts/AtlasSans-Regular.otf")}); // the primary file

    tab.chooseFamily(QStringLiteral("Brook Serif"));
    // The label is looked up again after the change of family, as the content may have been built
    // anew and the earlier pointer must not be relied on.
    facts = tab.stage()->content()->findChild<QLabel*>(QStringLiteral("factsLine"));
    EXPECT_EQ(facts->text(), QStringLiteral("2 styles"));
    EXPECT_EQ(tab.stage()->content()->findChild<QPushButton*>(QStringLiteral("revealFontFile")), nullptr);
}

// The copied CSS has to name the face the user has chosen and not the family's primary one, so
// Bold is made active first. The clipboard is a fake that keeps every copied text, and the last
// entry is the one this click made.
TEST_F(LibraryTabsTest, SnippetsUseTheActiveFace)
{
    DesignStudioViewModel& vm = startWithFonts();
    FontManagerTabView tab(vm.fonts());
    tab.show();
    harness.drain();
    tab.chooseFamily(QStringLiteral("Atlas Sans"));
    tab.localState().setSelectedFacePostScript(QStringLiteral("AtlasSans-Bold"));
    tab.stage()->content()->findChild<QPushButton*>(QStringLiteral("copyCSS"))->click();
    ASSERT_FALSE(harness.clipboard->texts.isEmpty());
    EXPECT_TRUE(harness.clipboard->texts.back().contains(QStringLiteral("AtlasSans-Bold")));
}

// ---- Asset library ----

// While the catalog is read (seconds at 100,000 items) the tab says so, with the count so far,
// instead of the empty-library page that would tell the user the library is gone.
TEST_F(LibraryTabsTest, TheAssetTabShowsLoadingUntilTheCatalogIsIn)
{
    {
        // The library on disk is written by an engine of its own before the studio starts. The
        // inner scope destroys that engine first, so the two do not work on the same data folder
        // at the same time.
        AssetLibraryEngine library(harness.dataDirectory);
        ASSERT_TRUE(
            library
                .importFiles({png(QStringLiteral("a.png"), Qt::red), png(QStringLiteral("b.png"), Qt::blue)}, {}, false)
                .hasValue());
    }
    DesignStudioViewModel& vm = harness.start();
    AssetLibraryTabView tab(vm.assets());
    tab.resize(1100, 700);
    tab.show();
    EXPECT_TRUE(vm.assets().isLoadingAssetCatalog());
    EXPECT_EQ(tab.gridAreaState(), QStringLiteral("loading"));
    harness.drain();
    EXPECT_FALSE(vm.assets().isLoadingAssetCatalog());
    EXPECT_EQ(tab.gridAreaState(), QStringLiteral("grid"));

    // A search that matches nothing says so; it does not offer to import a library.
    vm.assets().setAssetSearchQuery(QStringLiteral("nothing-is-called-this"));
    harness.drain(); // the filter runs off the UI thread
    EXPECT_EQ(tab.gridAreaState(), QStringLiteral("noMatch"));
    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
        zorvApplyGlassLook(&tab); // on the glass it sits on in the studio
        QApplication::processEvents();
        tab.grab().save(QDir(dir).filePath(QStringLiteral("assets-no-match-%1x.png").arg(tab.devicePixelRatioF())));
    }
    // isVisibleTo asks whether the button would show if the tab did, which separates the state of
    // the page from that of the window. The import offer belongs to the empty library and must
    // stay away when a search merely matches nothing.
    EXPECT_FALSE(tab.findChild<QPushButton*>(QStringLiteral("emptyImportFiles"))->isVisibleTo(&tab));
    vm.assets().setAssetSearchQuery(QString());
    harness.drain();
    EXPECT_EQ(tab.gridAreaState(), QStringLiteral("grid"));

    // With no catalog at all, loading ends on the empty page.
    DesignStudioHarness fresh;
    DesignStudioViewModel& empty = fresh.start();
    AssetLibraryTabView emptyTab(empty.assets());
    EXPECT_EQ(emptyTab.gridAreaState(), QStringLiteral("loading"));
    fresh.drain();
    EXPECT_FALSE(empty.assets().isLoadingAssetCatalog());
    EXPECT_EQ(emptyTab.gridAreaState(), QStringLiteral("empty"));
}

// A drop is judged as a whole: three files start one import with one message, not three. Drops of
// plain text or a remote address must be refused at the enter event, leaving neither an import nor
// a highlighted drop area behind.
TEST_F(LibraryTabsTest, ADropOfThreeFilesIsOneImportAndTextOrRemoteDropsAreRefused)
{
    DesignStudioViewModel& vm = harness.start();
    AssetLibraryTabView tab(vm.assets());
    tab.resize(1100, 700);
    tab.show();
    harness.drain();
    EXPECT_EQ(tab.gridAreaState(), QStringLiteral("empty"));

    // The signal comes when an import starts and again when it ends. Adding the flag counts only
    // the changes to true, so one import adds 1 and then 0. Counting the signals themselves would
    // give two.
    int importsStarted = 0;
    QObject::connect(&vm.assets(), &AssetLibraryViewModel::isImportingAssetsChanged, &vm,
                     [&] { importsStarted += vm.assets().isImportingAssets(); });
    const QList<QUrl> files{QUrl::fromLocalFile(png(QStringLiteral("a.png"), Qt::red)),
                            QUrl::fromLocalFile(png(QStringLiteral("b.png"), Qt::green)),
                            QUrl::fromLocalFile(png(QStringLiteral("c.png"), Qt::blue))};
    std::unique_ptr<QMimeData> mime(urlDrop(files));
    EXPECT_TRUE(dragAndDrop(&tab, mime.get()));
    // Checked before anything is drained: the page must switch to importing as soon as the drop is
    // taken, not when the first file has been read.
    EXPECT_EQ(tab.gridAreaState(), QStringLiteral("importing"));
    harness.drain();
    EXPECT_EQ(importsStarted, 1);
    EXPECT_EQ(vm.assets().allAssets().size(), 3u);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Imported 3 visual assets"));
    EXPECT_EQ(tab.gridAreaState(), QStringLiteral("grid"));
    EXPECT_EQ(tab.grid()->gridModel()->rowCount(), 3);
    EXPECT_FALSE(tab.dropState().isDropTargeted());

    std::unique_ptr<QMimeData> text(new QMimeData());
    text->setText(QStringLiteral("/etc/passwd"));
    // A remote address is a link like the local ones above, so it is told apart by not being a
    // file on this machine, although its name ends like a picture. The text looks like a path but
    // is no link at all.
    std::unique_ptr<QMimeData> remote(urlDrop({QUrl(QStringLiteral("https://example.com/photo.png"))}));
    for (QMimeData* refused : {text.get(), remote.get()}) {
        EXPECT_FALSE(dragAndDrop(&tab, refused));
        EXPECT_FALSE(tab.dropState().isDropTargeted());
    }
    harness.drain();
    EXPECT_EQ(importsStarted, 1);
    EXPECT_EQ(vm.assets().allAssets().size(), 3u);
}

// The dots work like a choice that can be taken back: another dot moves the filter to its colour,
// and the chosen dot clicked again clears it. The clear button is a second way out and is shown
// only while a filter is set.
TEST_F(LibraryTabsTest, ColourDotsSetSwitchAndClearTheFilter)
{
    DesignStudioViewModel& vm = harness.start();
    AssetLibraryTabView tab(vm.assets());
    tab.show();
    AssetLibraryToolbar* toolbar = tab.toolbar();
    EXPECT_EQ(toolbar->colorDot(0)->toolTip(), QStringLiteral("Filter near #FF6B9D"));
    // isHidden tells whether the button itself was hidden, independent of whether its parents are
    // on screen. That is the state the toolbar controls.
    EXPECT_TRUE(toolbar->clearColorButton()->isHidden());

    toolbar->colorDot(2)->click();
    EXPECT_EQ(vm.assets().colorFilterHex(), QStringLiteral("#10B981"));
    EXPECT_TRUE(toolbar->colorDot(2)->isChecked());
    EXPECT_FALSE(toolbar->clearColorButton()->isHidden());
    toolbar->colorDot(4)->click();
    EXPECT_EQ(vm.assets().colorFilterHex(), QStringLiteral("#8B5CF6"));
    EXPECT_FALSE(toolbar->colorDot(2)->isChecked());
    EXPECT_TRUE(toolbar->colorDot(4)->isChecked());
    toolbar->colorDot(4)->click();
    EXPECT_FALSE(vm.assets().colorFilterHex().has_value());
    EXPECT_FALSE(toolbar->colorDot(4)->isChecked());

    toolbar->colorDot(5)->click();
    toolbar->clearColorButton()->click();
    EXPECT_FALSE(vm.assets().colorFilterHex().has_value());
    EXPECT_TRUE(toolbar->clearColorButton()->isHidden());
}

TEST_F(LibraryTabsTest, SimilarityResultsCarryTheirBadgesUntilTheViewIsLeft)
{
    EXPECT_EQ(AssetCardDelegate::similarityBadge(87.4, true), QStringLiteral("87% AI"));
    EXPECT_EQ(AssetCardDelegate::similarityBadge(63.5, false), QStringLiteral("64% CLR"));
    EXPECT_EQ(AssetCardDelegate::similarityBadge(100, true), QStringLiteral("100% AI"));

    DesignStudioViewModel& vm = harness.start();
    vm.assets().importAssetURLs({png(QStringLiteral("anchor.png"), Qt::red),
                                 png(QStringLiteral("near.png"), QColor(250, 10, 10)),
                                 png(QStringLiteral("far.png"), Qt::blue)});
    harness.drain();
    AssetLibraryTabView tab(vm.assets());
    tab.resize(1100, 700);
    tab.show();
    EXPECT_TRUE(tab.similarityBanner()->isHidden());

    const std::vector<DesignAssetItem> assets = vm.assets().allAssets();
    // The anchor is searched by name, since the order of the imported assets is not assumed. The
    // reference points into the local copy of the list, which therefore has to live until the end
    // of the test.
    const DesignAssetItem& anchor = *std::find_if(
        assets.begin(), assets.end(), [](const DesignAssetItem& a) { return a.name == QStringLiteral("anchor"); });
    // The matches are put in by hand, so the test depends on no real comparison of pictures. One
    // is marked as made by the vision model and the other is not, and the grid must carry that
    // difference row by row.
    vm.assets().setSimilarMatches({{assets[1], 0.2f, true}, {assets[2], 0.3f, false}});
    vm.assets().setSimilarityAnchorID(anchor.id);
    EXPECT_FALSE(tab.similarityBanner()->isHidden());
    EXPECT_EQ(tab.similarityText()->text(),
              QStringLiteral("Vision AI Visual Similarity — Ranked against \"anchor\" (2 matches)"));
    const AssetGridModel* model = tab.grid()->gridModel();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_TRUE(model->item(0).usedVisionAI);
    EXPECT_FALSE(model->item(1).usedVisionAI);
    EXPECT_TRUE(model->item(1).similarityPercent().has_value());

    vm.setLanguage(ZorvLanguage::tr);
    EXPECT_EQ(tab.similarityText()->text(),
              QStringLiteral("Vision AI Görsel Benzerlik — \"anchor\" referansına göre sıralandı (2 eşleşme)"));
    vm.setLanguage(ZorvLanguage::en);

    // Leaving the view has to clear the anchor and the matches both. The grid then returns from
    // the two matches to all three assets, and the rows carry no percentage any more.
    tab.exitSimilarityButton()->click();
    EXPECT_FALSE(vm.assets().similarityAnchorID().has_value());
    EXPECT_TRUE(vm.assets().similarMatches().empty());
    EXPECT_TRUE(tab.similarityBanner()->isHidden());
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_FALSE(model->item(0).similarityPercent().has_value());
}

// Copies found once the library has been quiet a moment show as a banner; the review shows each
// pair side by side. Removing one side clears its pair at once (Undo brings it back), and a pair
// kept as it is is not offered again.
TEST_F(LibraryTabsTest, DuplicatesBannerOpensThePairsSideBySide)
{
    // Bands and a disc: a picture a resize barely moves.
    const auto picture = [this](const QString& name, QSize size, QColor disc) {
        const QString path = QDir(harness.folder.path()).filePath(QStringLiteral("files/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, size.width() * 2 / 5, size.height()), QColor(255, 107, 157));
        painter.fillRect(QRect(size.width() * 2 / 5, 0, size.width(), size.height()), QColor(14, 165, 233));
        painter.setBrush(disc);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(
            QRectF(size.width() * 0.47, size.height() * 0.25, size.width() * 0.34, size.height() * 0.46));
        // The painter has to finish before the image is saved, since it is still attached to the
        // image until then.
        painter.end();
        image.save(path);
        return path;
    };
    DesignStudioViewModel& vm = harness.start();
    const QString poster = picture(QStringLiteral("poster.png"), QSize(320, 240), QColor(245, 197, 24));
    const QString copy = QDir(harness.folder.path()).filePath(QStringLiteral("files/poster copy.png"));
    // Copies the file as it is instead of drawing it again, so both files have the same bytes.
    // This is the pair the review is to call an exact copy; the small version can be no more than
    // a near copy.
    ASSERT_TRUE(QFile::copy(poster, copy));
    vm.assets().importAssetURLs({poster, copy,
                                 picture(QStringLiteral("poster small.png"), QSize(160, 120), QColor(245, 197, 24)),
                                 png(QStringLiteral("plain.png"), QColor(20, 20, 20))});
    harness.drain();
    AssetLibraryTabView tab(vm.assets());
    tab.resize(1180, 720);
    tab.show();
    EXPECT_TRUE(tab.duplicatesBanner()->isHidden());
    // The clock is a fake, so the quiet time is tested to the millisecond: one short of the delay
    // nothing may be found, and the one missing millisecond starts the search.
    harness.timers->advance(AssetLibraryViewModel::duplicateScanDelayMilliseconds - 1);
    harness.drain();
    EXPECT_TRUE(vm.assets().duplicateMatches().empty()) << "searched only once the library is quiet";
    harness.timers->advance(1);
    harness.drain();
    // Three pictures look alike and could make three pairs, yet two are expected: the exact copy,
    // and the small version once. Offering the small one against both identical files would ask
    // the user the same question twice.
    ASSERT_EQ(vm.assets().duplicateMatches().size(), 2u);
    EXPECT_FALSE(tab.duplicatesBanner()->isHidden());
    EXPECT_EQ(tab.duplicatesText()->text(), QStringLiteral("2 possible duplicates"));
    EXPECT_EQ(tab.reviewDuplicatesButton()->text(), QStringLiteral("Review"));

    tab.reviewDuplicatesButton()->click();
    EXPECT_EQ(tab.gridAreaState(), QStringLiteral("duplicates"));
    EXPECT_EQ(tab.reviewDuplicatesButton()->text(), QStringLiteral("Done"));
    AssetDuplicatesView* review = tab.duplicatesView();
    EXPECT_EQ(review->kindLabel()->text(), QStringLiteral("Exact copy"));
    EXPECT_EQ(review->positionLabel()->text(), QStringLiteral("Pair 1 of 2"));
    // Compared as sets, because which of the two identical files stands on the left is not part of
    // what is promised here.
    EXPECT_EQ((QSet<QString>{review->nameLabel(0)->text(), review->nameLabel(1)->text()}),
              (QSet<QString>{QStringLiteral("poster"), QStringLiteral("poster copy")}));
    review->nextButton()->click();
    EXPECT_TRUE(review->kindLabel()->text().startsWith(QStringLiteral("Near copy · ")))
        << review->kindLabel()->text().toStdString();
    EXPECT_TRUE(review->kindLabel()->text().endsWith(QStringLiteral("% alike")));
    EXPECT_EQ(review->positionLabel()->text(), QStringLiteral("Pair 2 of 2"));
    EXPECT_FALSE(review->nextButton()->isEnabled());

    // The language changes while the review is open, so banner, button, position and kind must all
    // be written anew. The Turkish text puts the percent sign before the number, which is why the
    // prefix is checked there with the sign in it.
    vm.setLanguage(ZorvLanguage::tr);
    EXPECT_EQ(tab.duplicatesText()->text(), QStringLiteral("2 olası kopya"));
    EXPECT_EQ(tab.reviewDuplicatesButton()->text(), QStringLiteral("Bitti"));
    EXPECT_EQ(review->positionLabel()->text(), QStringLiteral("Çift 2 / 2"));
    EXPECT_TRUE(review->kindLabel()->text().startsWith(QStringLiteral("Yakın kopya · %")));
    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
        for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
            vm.setLanguage(language);
            MainDesignStudioView studio(vm);
            zorvApplyGlassLook(&studio);
            studio.resize(1240, 790);
            vm.setSelectedTab(DesignStudioTab::assetLibrary);
            auto* shown = studio.findChild<AssetLibraryTabView*>();
            ASSERT_NE(shown, nullptr);
            shown->reviewDuplicatesButton()->click();
            shown->duplicatesView()->showPair(1);
            studio.show();
            harness.drain();
            QTest::qWait(300); // the previews decode on the loader's threads
            harness.drain();
            studio.grab().save(QDir(dir).filePath(
                QStringLiteral("duplicates-%1-%2x.png").arg(language.rawValue()).arg(studio.devicePixelRatioF())));
        }
    }
    vm.setLanguage(ZorvLanguage::en);

    // Removing the copy: its pairs go at once; once quiet, the small copy meets the original again.
    // Undo brings the copy back and, once quiet, its pair.
    review->showPair(0);
    // The side of the copy is looked up, as it is not fixed. Removing the wrong side would still
    // leave three assets, but the names checked below would then be the wrong ones.
    const int copySide = review->nameLabel(0)->text() == QStringLiteral("poster copy") ? 0 : 1;
    review->removeButton(copySide)->click();
    harness.drain();
    EXPECT_EQ(vm.assets().allAssets().size(), 3u);
    // Checked before the clock is moved: pairs that contain the removed asset must go with it at
    // once and not wait for the next search, since a review would otherwise show a picture that is
    // no longer in the library.
    for (const AssetDuplicateMatch& match : vm.assets().duplicateMatches()) {
        EXPECT_NE(match.first.name, QStringLiteral("poster copy"));
        EXPECT_NE(match.second.name, QStringLiteral("poster copy"));
    }
    harness.timers->advance(AssetLibraryViewModel::duplicateScanDelayMilliseconds);
    harness.drain();
    ASSERT_EQ(vm.assets().duplicateMatches().size(), 1u);
    EXPECT_FALSE(vm.assets().duplicateMatches()[0].exact);
    EXPECT_EQ(tab.duplicatesText()->text(), QStringLiteral("1 possible duplicate"));
    EXPECT_EQ(review->positionLabel()->text(), QStringLiteral("Pair 1 of 1"));
    ASSERT_EQ(vm.toastActionTitle(), std::optional(QStringLiteral("Undo")));
    // Undo brings the asset back to the library, but its pair needs a new search. That is why the
    // quiet time has to pass again before two pairs are expected.
    vm.performToastAction();
    harness.drain();
    harness.timers->advance(AssetLibraryViewModel::duplicateScanDelayMilliseconds);
    harness.drain();
    EXPECT_EQ(vm.assets().duplicateMatches().size(), 2u);

    // Keeping both: the pair is gone and a later search does not bring it back.
    review->showPair(0);
    review->keepBothButton()->click();
    EXPECT_EQ(vm.assets().duplicateMatches().size(), 1u);
    // The second click answers the pair that moved up into first place after the first one was
    // kept. With no pair left the button is gone, while the banner remains so that the user can
    // still leave the review.
    review->keepBothButton()->click();
    EXPECT_TRUE(vm.assets().duplicateMatches().empty());
    EXPECT_FALSE(review->keepBothButton()->isVisible());
    EXPECT_FALSE(tab.duplicatesBanner()->isHidden()) << "the review stays open until Done";
    // An unrelated picture is imported to set off another search. The two kept pairs are still
    // alike on disk, so an empty result shows that the decision to keep them was remembered.
    vm.assets().importAssetURLs({png(QStringLiteral("another.png"), QColor(90, 200, 90))});
    harness.drain();
    harness.timers->advance(AssetLibraryViewModel::duplicateScanDelayMilliseconds);
    harness.drain();
    EXPECT_TRUE(vm.assets().duplicateMatches().empty());
    tab.reviewDuplicatesButton()->click();
    EXPECT_EQ(tab.gridAreaState(), QStringLiteral("grid"));
    EXPECT_TRUE(tab.duplicatesBanner()->isHidden());
}

// The inspector shows whatever the view model has selected, whether the change came from a click
// or from a removal. With no asset selected it shows none, and after the last removal the grid
// area goes to its empty page as well.
TEST_F(LibraryTabsTest, InspectorFollowsTheSelectionAndEmptiesWhenItsAssetIsDeleted)
{
    DesignStudioViewModel& vm = harness.start();
    vm.assets().importAssetURLs({png(QStringLiteral("poster.png"), QColor(255, 107, 157), QSize(64, 40)),
                                 png(QStringLiteral("icon.png"), Qt::black)});
    harness.drain();
    AssetLibraryTabView tab(vm.assets());
    tab.resize(1100, 700);
    tab.show();
    AssetInspectorPanel* inspector = tab.inspector();
    // Clears whatever the import may have selected, so the test starts from an empty inspector and
    // the clicks that follow are what fills it.
    vm.assets().setSelectedAssetID(std::nullopt);
    EXPECT_FALSE(inspector->isShowingAsset());

    AssetGridView* grid = tab.grid();
    // The order of the two cards is not assumed. With two rows the other one is 1 minus this one,
    // which the second click uses.
    const int posterRow = grid->gridModel()->item(0).asset().name == QStringLiteral("poster") ? 0 : 1;
    clickRow(grid, posterRow);
    ASSERT_TRUE(inspector->isShowingAsset());
    EXPECT_EQ(inspector->nameLabel()->text(), QStringLiteral("poster"));
    // Keeps the first two fields of the details line, format and pixel size, and ignores what
    // follows them. The line can then gain or change later fields without breaking this check.
    EXPECT_EQ(inspector->detailsLabel()->text().section(QStringLiteral(" · "), 0, 1), QStringLiteral("PNG · 64 × 40"));
    EXPECT_FALSE(inspector->copySVGButton()->isVisibleTo(inspector));
    EXPECT_FALSE(inspector->noSwatchesLabel()->isVisibleTo(inspector));

    clickRow(grid, 1 - posterRow);
    EXPECT_EQ(inspector->nameLabel()->text(), QStringLiteral("icon"));

    // Deleting the selected asset selects the first one left; deleting the last leaves nothing.
    tab.findChild<QPushButton*>(QStringLiteral("removeAsset"))->click();
    harness.drain();
    ASSERT_EQ(vm.assets().allAssets().size(), 1u);
    EXPECT_EQ(inspector->nameLabel()->text(), QStringLiteral("poster"));
    tab.findChild<QPushButton*>(QStringLiteral("removeAsset"))->click();
    harness.drain();
    EXPECT_TRUE(vm.assets().allAssets().empty());
    EXPECT_FALSE(inspector->isShowingAsset());
    EXPECT_EQ(tab.gridAreaState(), QStringLiteral("empty"));
}

// The tag's × is a cross one can aim at (its lines span 8 of a 20-pixel target) and keeps its
// proportion at 2x: twice the span, about four times the ink.
TEST_F(LibraryTabsTest, TheTagRemoveCrossIsLargeEnoughAndScalesInProportion)
{
    DesignStudioViewModel& vm = harness.start();
    vm.assets().importAssetURLs({png(QStringLiteral("hero.png"), Qt::red)});
    harness.drain();
    vm.assets().setSelectedAssetID(vm.assets().allAssets().front().id);
    vm.assets().setNewAssetTagText(QStringLiteral("brand"));
    vm.assets().addTagToSelectedAsset();
    harness.drain();
    AssetLibraryTabView tab(vm.assets());
    tab.show();
    auto* remove = tab.inspector()->findChild<QToolButton*>(QStringLiteral("removeTag"));
    ASSERT_NE(remove, nullptr);
    EXPECT_GE(remove->width(), 20);
    EXPECT_GE(remove->height(), 20);
    // Two measures of the same drawing: the box gives its span, and the coverage adds up the
    // opacity of all pixels, so two pixels at half opacity count as one. Span alone would not
    // notice lines that are too thick or too thin at 2x.
    struct Ink
    {
        QRect box;
        double coverage = 0; // pixels' worth of ink
    };
    // Draws the button onto a transparent image without its window background, so the alpha of a
    // pixel is the ink of the cross. The image holds the device pixels for the given ratio, which
    // is what makes the drawings at 1 and 2 comparable.
    const auto inkAt = [remove](qreal ratio) {
        QImage image(remove->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        remove->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        Ink ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                ink.coverage += alpha / 255.0;
                // Pixels with an alpha of 96 or less count towards the coverage but not towards
                // the box. Soft edges would otherwise widen the span by a pixel on each side.
                if (alpha > 96) {
                    ink.box |= QRect(x, y, 1, 1);
                }
            }
        }
        return ink;
    };
    const Ink one = inkAt(1);
    const Ink two = inkAt(2);
    EXPECT_GE(one.box.width(), 7) << "a cross one can see and aim at";
    EXPECT_NEAR(two.box.width(), 2 * one.box.width(), 2);
    // Twice the span in both directions means four times the area. The limits leave 15 percent
    // either way for smoothing: a coverage of 20 at 1x must give between 68 and 92 at 2x. Lines
    // that kept their thickness in device pixels would only about double.
    EXPECT_GE(two.coverage, 3.4 * one.coverage);
    EXPECT_LE(two.coverage, 4.6 * one.coverage) << "no heavier at 2x than its proportion";
}

// One Turkish term for the library: the toast after a removal says what the button said.
TEST_F(LibraryTabsTest, TheRemovalToastNamesTheLibraryAsTheButtonDoes)
{
    // The language is set before the studio starts, so the button is built in Turkish from the
    // beginning. The button and the later message must use the same word for the library, with the
    // case ending each sentence needs.
    ZorvLanguage::setCurrent(ZorvLanguage::tr);
    DesignStudioViewModel& vm = harness.start();
    vm.assets().importAssetURLs({png(QStringLiteral("logo.png"), Qt::red)});
    harness.drain();
    AssetLibraryTabView tab(vm.assets());
    tab.show();
    vm.assets().setSelectedAssetID(vm.assets().allAssets().front().id);
    QPushButton* remove = tab.findChild<QPushButton*>(QStringLiteral("removeAsset"));
    EXPECT_EQ(remove->text(), QStringLiteral("Kütüphaneden Kaldır"));
    remove->click();
    harness.drain();
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("logo kütüphaneden kaldırıldı"));
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// A tag goes the whole way round: from the field to the asset, to a chip in the inspector and to
// an entry in the toolbar's tag filter. Removing it by the chip has to undo all of these, and
// adding it empties the field for the next one.
TEST_F(LibraryTabsTest, TagsAddAndRemoveThroughTheInspector)
{
    DesignStudioViewModel& vm = harness.start();
    vm.assets().importAssetURLs({png(QStringLiteral("hero.png"), Qt::red)});
    harness.drain();
    AssetLibraryTabView tab(vm.assets());
    tab.show();
    vm.assets().setSelectedAssetID(vm.assets().allAssets().front().id);
    typeInto(tab.inspector()->tagField(), QStringLiteral("Brand"));
    tab.findChild<QPushButton*>(QStringLiteral("addTag"))->click();
    harness.drain();
    ASSERT_TRUE(vm.assets().allAssets().front().tags.contains(QStringLiteral("Brand")));
    EXPECT_TRUE(vm.assets().newAssetTagText().isEmpty());
    EXPECT_TRUE(tab.inspector()->tagField()->text().isEmpty());
    QWidget* chip = tab.inspector()->findChild<QWidget*>(QStringLiteral("tag_Brand"));
    ASSERT_NE(chip, nullptr);
    // findData gives -1 for a missing entry, and index 0 is not a tag, so a result above 0 means
    // the new tag stands among the real entries. After the removal -1 is expected.
    EXPECT_GT(tab.toolbar()->tagPicker()->findData(QStringLiteral("Brand")), 0);

    chip->findChild<QToolButton*>(QStringLiteral("removeTag"))->click();
    harness.drain();
    EXPECT_FALSE(vm.assets().allAssets().front().tags.contains(QStringLiteral("Brand")));
    // The chip may be on its way out through deleteLater, which needs the event loop to get round
    // to it. Sending the deferred deletions by hand makes sure that findChild no longer meets a
    // widget that is already given up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tab.inspector()->findChild<QWidget*>(QStringLiteral("tag_Brand")), nullptr);
    EXPECT_EQ(tab.toolbar()->tagPicker()->findData(QStringLiteral("Brand")), -1);
}

// A tag far wider than the panel elides inside it: the panel keeps its width, every button its
// whole label, and the tag's × stays on the panel where it can be clicked.
TEST_F(LibraryTabsTest, ALongTagElidesInsideTheInspectorAndKeepsItsRemoveButton)
{
    DesignStudioViewModel& vm = harness.start();
    vm.assets().importAssetURLs({png(QStringLiteral("hero.png"), Qt::red)});
    harness.drain();
    const QString tag = QStringLiteral("a-very-long-tag-for-the-brand-refresh-campaign-of-2027-q1xy");
    // Guards the length the test was built on. A shorter tag might fit into the panel, and then
    // nothing would have to be elided.
    ASSERT_EQ(tag.size(), 59);
    AssetLibraryTabView tab(vm.assets());
    tab.resize(1100, 700);
    tab.show();
    const QUuid id = vm.assets().allAssets().front().id;
    vm.assets().setSelectedAssetID(id);
    typeInto(tab.inspector()->tagField(), tag);
    tab.findChild<QPushButton*>(QStringLiteral("addTag"))->click();
    harness.drain();
    // Away and back: the fault survived a reselection.
    vm.assets().setSelectedAssetID(std::nullopt);
    vm.assets().setSelectedAssetID(id);
    QApplication::processEvents();

    AssetInspectorPanel* inspector = tab.inspector();
    EXPECT_EQ(inspector->width(), AssetInspectorPanel::panelWidth);
    auto* scroll = inspector->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The content of the scroll area must not be wider than what is visible of it. A long tag with
    // its full width as a minimum would push the content out, and with it the buttons checked
    // below.
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << "the details never outgrow the panel";
    const QRect visible = scroll->viewport()->rect();
    for (const char* name : {"findSimilar", "revealAsset", "removeAsset", "toMockup"}) {
        // Each button is checked in two ways: it is at least as wide as its label needs, and its
        // whole rectangle lies in the visible part of the panel. Either can fail alone, since a
        // wide button may reach beyond the edge and a visible one may cut its label.
        auto* button = inspector->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_GE(button->width(), button->sizeHint().width()) << name << " shows its whole label";
        EXPECT_TRUE(visible.contains(QRect(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size()))) << name;
    }
    QWidget* chip = inspector->findChild<QWidget*>(QStringLiteral("tag_") + tag);
    ASSERT_NE(chip, nullptr);
    auto* label = chip->findChild<ZorvElidedLabel*>(QStringLiteral("tagName"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isElided());
    EXPECT_TRUE(label->shownText().endsWith(QStringLiteral("…")));
    auto* remove = chip->findChild<QToolButton*>(QStringLiteral("removeTag"));
    const QRect removeRect(remove->mapTo(scroll->viewport(), QPoint(0, 0)), remove->size());
    // The position is checked before the click because the click below is sent straight to the
    // button. It would arrive even if the button lay outside the visible part, where no user could
    // reach it.
    ASSERT_TRUE(visible.contains(removeRect)) << "the × is inside the panel";
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
    harness.drain();
    EXPECT_FALSE(vm.assets().allAssets().front().tags.contains(tag));
}

// The format picker is as wide as its longest entry in the language shown, whether the tab was
// built in it or the language changed after the tab was first shown.
TEST_F(LibraryTabsTest, TheFormatPickerFitsItsLongestEntryAfterALanguageChange)
{
    DesignStudioViewModel& vm = harness.start();
    // This tab is laid out in English and then has to follow the change of language. The second
    // one is built when Turkish is already set and serves as the measure: both pickers must end up
    // equally wide.
    AssetLibraryTabView switched(vm.assets());
    switched.resize(1100, 700);
    switched.show();
    QApplication::processEvents();
    vm.setLanguage(ZorvLanguage::tr);
    QApplication::processEvents();
    AssetLibraryTabView built(vm.assets());
    built.resize(1100, 700);
    built.show();
    QApplication::processEvents();
    const auto* picker = switched.findChild<QComboBox*>(QStringLiteral("formatPicker"));
    const auto* fresh = built.findChild<QComboBox*>(QStringLiteral("formatPicker"));
    ASSERT_EQ(picker->currentText(), QStringLiteral("Tüm Formatlar"));
    EXPECT_EQ(picker->width(), fresh->width());
    EXPECT_GE(picker->width(), picker->sizeHint().width());
    // The wanted width must exceed the bare text, since a combo box needs room for its frame and
    // arrow too. A picker sized to the text alone would cut its longest entry.
    EXPECT_GT(picker->sizeHint().width(), picker->fontMetrics().horizontalAdvance(picker->currentText()));
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// The lists of formats the tab shows come from the format table; the empty state's sentence is a
// fixed text in every language, so it is checked to name every format the picker offers, in order.
TEST_F(LibraryTabsTest, ThePickerTheDialogsAndTheEmptyStateCoverEveryOfferedFormat)
{
    DesignStudioViewModel& vm = harness.start();
    AssetLibraryTabView tab(vm.assets());
    const QString shots = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS");
    if (!shots.isEmpty()) {
        zorvApplyGlassLook(&tab);
    }
    tab.resize(1100, 700);
    tab.show();
    QApplication::processEvents();
    auto* picker = tab.findChild<QComboBox*>(QStringLiteral("formatPicker"));
    const auto* title = tab.findChild<QLabel*>(QStringLiteral("assetEmptyTitle"));
    ASSERT_TRUE(picker && title);
    // For looking at: the empty tab, and the picker open, in each language.
    const auto snapshot = [&](const QString& language) {
        if (shots.isEmpty()) {
            return;
        }
        const QString scale = QString::number(tab.devicePixelRatioF());
        tab.grab().save(QDir(shots).filePath(QStringLiteral("asset-formats-empty-%1-%2x.png").arg(language, scale)));
        picker->showPopup();
        QApplication::processEvents();
        picker->view()->window()->grab().save(
            QDir(shots).filePath(QStringLiteral("asset-formats-picker-%1-%2x.png").arg(language, scale)));
        picker->hidePopup();
    };

    // Gathers the badges of the offered formats in the order of the table. Entry 0 of the picker
    // stands for all formats, so the first format is expected at row 1, which is the size of the
    // list just after its badge was added. The "other" format must not be offered.
    QStringList badges;
    for (const DesignAssetFormat format : DesignAssetFormatCases::allCases) {
        const int row = picker->findData(DesignAssetFormatCases::rawValue(format));
        if (format == DesignAssetFormat::other) {
            EXPECT_EQ(row, -1);
            continue;
        }
        badges.append(DesignAssetFormatCases::displayBadge(format));
        EXPECT_EQ(row, badges.size()) << badges.constLast().toStdString();
        EXPECT_EQ(picker->itemText(row), badges.constLast());
    }
    EXPECT_EQ(picker->count(), badges.size() + 1);

    // Looks for each badge behind the place where the previous one ended, so a sentence with the
    // right names in another order fails as well. In "Drop PNG, JPG" the first is found at 5, the
    // search goes on from 8 and finds JPG at 10. Case is ignored. The first miss is reported and
    // ends the check.
    const auto namesInOrder = [&badges](const QString& text) {
        qsizetype from = 0;
        for (const QString& badge : badges) {
            const qsizetype at = text.indexOf(badge, from, Qt::CaseInsensitive);
            if (at < 0) {
                ADD_FAILURE() << text.toStdString() << " does not name " << badge.toStdString() << " in its place";
                return;
            }
            from = at + badge.size();
        }
    };
    const QString english = QStringLiteral("Drop PNG, JPG, WebP, SVG, PDF, or HEIC assets here");
    EXPECT_EQ(title->text(), english);
    namesInOrder(title->text());
    snapshot(QStringLiteral("en"));
    vm.setLanguage(ZorvLanguage::tr);
    QApplication::processEvents();
    EXPECT_EQ(title->text(), QStringLiteral("PNG, JPG, WebP, SVG, PDF veya HEIC varlıklarını buraya sürükleyin"));
    namesInOrder(title->text());
    snapshot(QStringLiteral("tr"));
    ZorvLanguage::setCurrent(ZorvLanguage::en);
    const QDir packs(QStringLiteral(ZORV_SOURCE_DIR "/resources/Localizations"));
    int checked = 0;
    for (const QString& name : packs.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile pack(packs.filePath(name));
        ASSERT_TRUE(pack.open(QIODevice::ReadOnly));
        // A language pack keeps its translations under the English sentence as the key. A pack
        // without this entry gives a value that is no string and is passed over, so the failure
        // message names only packs that have a wrong sentence.
        const QJsonValue translated =
            QJsonDocument::fromJson(pack.readAll()).object().value(QStringLiteral("strings")).toObject().value(english);
        if (translated.isString()) {
            SCOPED_TRACE(name.toStdString());
            namesInOrder(translated.toString());
            ++checked;
        }
    }
    // Demands a minimum of checked packs. With a wrong folder or a changed English sentence the
    // loop would find nothing to check, and the test would pass without having looked at a single
    // translation.
    EXPECT_GE(checked, 35);

    // The dialogs are fakes that remember the name filters they were given. Import and screenshot
    // have separate filters, and both must come from the format table and not from a list written
    // by hand.
    vm.assets().promptImportAssetFiles();
    EXPECT_EQ(harness.dialogs->lastNameFilters, QStringList{DesignAssetFormatCases::importFileFilter()});
    vm.mockups().promptLoadScreenshot();
    EXPECT_EQ(harness.dialogs->lastNameFilters, QStringList{DesignAssetFormatCases::screenshotFileFilter()});
}

// An asset can have no colours at all. The inspector then says so in words, and the card must be
// able to draw without them. The asset is put straight into the view model because an import would
// read a real file.
TEST_F(LibraryTabsTest, AnAssetWithoutColoursShowsNoSwatchesAndNoDots)
{
    DesignStudioViewModel& vm = harness.start();
    DesignAssetItem bare;
    bare.id = QUuid::createUuid();
    bare.name = QStringLiteral("bare");
    bare.filePath = QStringLiteral("/nonexistent/bare.png");
    bare.format = DesignAssetFormat::png;
    vm.assets().setAllAssets(std::vector<DesignAssetItem>{bare});
    vm.assets().setSelectedAssetID(bare.id);
    AssetLibraryTabView tab(vm.assets());
    tab.show();
    EXPECT_TRUE(tab.inspector()->noSwatchesLabel()->isVisibleTo(tab.inspector()));
    EXPECT_EQ(tab.inspector()->noSwatchesLabel()->text(), QStringLiteral("No swatches extracted"));
    // The card draws (a placeholder for a missing file, no dots) without failing.
    EXPECT_FALSE(tab.grid()->grab().isNull());
}

// A card whose file is gone and one whose file cannot be decoded each say so, differently,
// once the loader has tried them (once). Set ZORV_VIEW_SNAPSHOTS to a folder to keep the picture.
TEST_F(LibraryTabsTest, MissingAndUnreadableFilesShowTheirOwnPlaceholders)
{
    for (const ZorvLanguage language : {ZorvLanguage(ZorvLanguage::en), ZorvLanguage(ZorvLanguage::tr)}) {
        // Each language gets its own harness, since the files are damaged in the course of the
        // test and the loader has to try them afresh. The fixture's harness is not started here.
        DesignStudioHarness local;
        ZorvLanguage::setCurrent(language);
        const QString folder = QDir(local.folder.path()).filePath(QStringLiteral("files"));
        QDir().mkpath(folder);
        QImage fine(QSize(320, 200), QImage::Format_RGB32);
        fine.fill(QColor(0x0E, 0xA5, 0xE9));
        fine.save(QDir(folder).filePath(QStringLiteral("fine.png")));
        fine.save(QDir(folder).filePath(QStringLiteral("moved.png")));
        fine.save(QDir(folder).filePath(QStringLiteral("damaged.png")));
        {
            AssetLibraryEngine library(local.dataDirectory);
            // The three pictures are imported while all of them are still good, so the library
            // knows them as ordinary assets. Only then is one removed and one overwritten, before
            // the studio opens the catalog.
            ASSERT_TRUE(library.importFolder(folder, true, {}, false).hasValue());
        }
        QFile::remove(QDir(folder).filePath(QStringLiteral("moved.png")));
        QFile damaged(QDir(folder).filePath(QStringLiteral("damaged.png")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // The bytes are all the same and begin like no picture format, so the file exists and can
        // be read but cannot be decoded. Opening it for writing has emptied it first, so nothing
        // of the old picture is left.
        damaged.write(QByteArray(2048, '\x33'));
        damaged.close();

        DesignStudioViewModel& vm = local.start();
        AssetLibraryTabView tab(vm.assets());
        if (!qEnvironmentVariableIsEmpty("ZORV_VIEW_SNAPSHOTS")) {
            zorvApplyGlassLook(&tab); // the picture on the glass it sits on in the studio
        }
        tab.resize(1100, 700);
        tab.show();
        local.drain();
        ASSERT_EQ(tab.grid()->gridModel()->rowCount(), 3);
        // Until every card has its thumbnail or its placeholder (however loaded the machine).
        QImage shot = tab.grab().toImage();
        QElapsedTimer waited;
        waited.start();
        // Takes a new picture after each round of events and stops when no card waits any longer,
        // so the last one shows the final state. The 15 seconds are a limit for a stuck loader and
        // not a time that is normally spent.
        while (tab.grid()->waitingCards() > 0 && waited.elapsed() < 15000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            shot = tab.grab().toImage();
        }
        ASSERT_EQ(tab.grid()->waitingCards(), 0);
        if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
            shot.save(QDir(dir).filePath(
                QStringLiteral("asset-placeholders-%1-%2x.png").arg(language.rawValue()).arg(tab.devicePixelRatioF())));
        }
        // The picture area of each card is cut out and kept under the asset's name, so the
        // comparison below does not depend on the order of the rows.
        QHash<QString, QImage> wells;
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = tab.grid()->gridModel()->index(row);
            const QRect card = tab.grid()->visualRect(index);
            const QRectF well = AssetCardDelegate::wellRect(
                QRectF(card.topLeft(), QSizeF(card.width(), AssetCardDelegate::cardHeight())));
            // The card's rectangle is in the coordinates of the grid's viewport, while the picture
            // was taken of the whole tab. The corner is therefore moved into the tab first and
            // then multiplied by the pixel ratio, as copy() counts in device pixels.
            const QPoint at = tab.grid()->viewport()->mapTo(&tab, well.topLeft().toPoint());
            const qreal ratio = shot.devicePixelRatio();
            wells.insert(tab.grid()->gridModel()->item(row).asset().name,
                         shot.copy(QRectF(QPointF(at) * ratio, well.size() * ratio).toRect()));
        }
        ASSERT_EQ(wells.size(), 3);
        EXPECT_NE(wells.value(QStringLiteral("moved")), wells.value(QStringLiteral("damaged")));
        EXPECT_NE(wells.value(QStringLiteral("fine")), wells.value(QStringLiteral("damaged")));
        // The thumbnail itself fills the fine card's well with its colour.
        const QImage fineWell = wells.value(QStringLiteral("fine"));
        // The middle of the good card must have exactly the colour the file was filled with. This
        // shows that a real thumbnail was drawn, since a placeholder would also differ from the
        // damaged card.
        EXPECT_EQ(QColor(fineWell.pixel(fineWell.width() / 2, fineWell.height() / 2)), QColor(0x0E, 0xA5, 0xE9));
    }
}

// Checks the layout at its edges. At 336 two cards fit, 2 × (156 + 12) = 336, and at 323 there is
// one, which stops at 220 instead of filling the row. At 700 four columns of 175 leave 163 for
// each card after the gap of 12.
TEST_F(LibraryTabsTest, GridColumnsStayBetweenTheirLimits)
{
    const struct
    {
        int width;
        int cardWidth;
        int columns;
    } cases[] = {{156, 144, 1}, {323, 220, 1}, {336, 156, 2}, {700, 163, 4}, {1160, 181, 6}, {2000, 169, 11}};
    for (const auto& row : cases) {
        const auto [cardWidth, columns] = AssetGridView::cardLayout(row.width);
        EXPECT_EQ(columns, row.columns) << row.width;
        EXPECT_EQ(cardWidth, row.cardWidth) << row.width;
        // Each card counts with a gap of 12 behind it, but the gap after the last one need not
        // fit, hence the 12 added on the right. At 1160 it is 6 × 193 = 1158, well within 1172.
        EXPECT_LE(columns * (cardWidth + 12), row.width + 12) << row.width;
    }
}

// The scroll bar appears when the library outgrows the grid: the cards keep their columns, and
// what is left beside the last column is less than one card.
TEST_F(LibraryTabsTest, TheScrollBarComingNeverChangesTheColumnCount)
{
    DesignStudioViewModel& vm = harness.start();
    harness.drain();
    AssetLibraryTabView tab(vm.assets());
    tab.resize(1100, 700);
    tab.show();
    // Makes assets that differ in id, name and path and point to files that do not exist. The
    // layout depends on their number alone, so no pictures have to be written for 120 cards.
    const auto assets = [](int count) {
        std::vector<DesignAssetItem> items;
        for (int i = 0; i < count; ++i) {
            DesignAssetItem item;
            item.id = QUuid::createUuid();
            item.name = QStringLiteral("asset %1").arg(i);
            item.filePath = QStringLiteral("/nonexistent/asset-%1.png").arg(i);
            item.format = DesignAssetFormat::png;
            items.push_back(item);
        }
        return items;
    };
    AssetGridView* grid = tab.grid();
    // Counts the cards that have the same top as the first one, which is the number of columns as
    // laid out and not as calculated. Pending events are handled first so that the positions are
    // up to date.
    const auto columns = [grid] {
        QCoreApplication::processEvents();
        const int top = grid->visualRect(grid->model()->index(0, 0)).top();
        int count = 0;
        while (count < grid->model()->rowCount() && grid->visualRect(grid->model()->index(count, 0)).top() == top) {
            ++count;
        }
        return count;
    };
    vm.assets().setAllAssets(assets(3));
    harness.drain(); // the filter runs off the UI thread
    ASSERT_FALSE(grid->verticalScrollBar()->isVisible());
    QCoreApplication::processEvents();
    const int cell = grid->gridSize().width();
    // The number of whole cells that fit while no scroll bar is there. The same number is expected
    // once 120 assets bring the bar in, although it takes some of the width away.
    const int fitting = grid->viewport()->width() / cell;
    vm.assets().setAllAssets(assets(120));
    harness.drain();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(); // the batched layout
    }
    ASSERT_TRUE(grid->verticalScrollBar()->isVisible()) << tab.gridAreaState().toStdString();
    EXPECT_EQ(columns(), fitting);
    // What is left at the right must be narrower than a cell. Otherwise the columns would have
    // been kept by leaving room in which another card could stand.
    EXPECT_LT(grid->viewport()->width() - columns() * grid->gridSize().width(), grid->gridSize().width());
    vm.assets().setAllAssets(assets(3));
    harness.drain();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->gridSize().width(), cell) << "the same cards with or without the bar";
}

// ---- Mockup studio ----

TEST_F(LibraryTabsTest, MockupStatusLineFollowsTheScreenshotAndResetIsOfferedOnlyWithOne)
{
    DesignStudioViewModel& vm = harness.start();
    EXPECT_FALSE(vm.mockups().isRendering());
    MockupStudioTabView tab(vm.mockups());
    tab.show();
    EXPECT_TRUE(vm.mockups().isRendering()) << "the tab asks for its first preview";
    EXPECT_EQ(tab.statusLine()->text(), QStringLiteral("MacBook Pro · 1920 × 1080 px · Built-in Demo Screen"));
    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
        MainDesignStudioView studio(vm);
        zorvApplyGlassLook(&studio);
        studio.resize(1240, 790);
        vm.setSelectedTab(DesignStudioTab::mockupStudio);
        studio.show();
        const QString ratio = QString::number(studio.devicePixelRatioF());
        QApplication::processEvents(); // laid out under the glass style, as a shown window is
        studio.grab().save(QDir(dir).filePath(QStringLiteral("mockup-first-open-%1x.png").arg(ratio)));
        harness.timers->advance(45);
        harness.drain();
        studio.grab().save(QDir(dir).filePath(QStringLiteral("mockup-first-preview-%1x.png").arg(ratio)));
    }
    EXPECT_TRUE(tab.resetButton()->isHidden());

    vm.mockups().loadImage(png(QStringLiteral("screen.png"), Qt::darkCyan, QSize(160, 100)));
    harness.drain();
    // The line is made of the frame, the canvas size and the source. For a loaded picture the
    // source is its file name without the folder; without one it is the name of the built-in demo
    // screen.
    EXPECT_EQ(tab.statusLine()->text(), QStringLiteral("MacBook Pro · 1920 × 1080 px · screen.png"));
    EXPECT_FALSE(tab.resetButton()->isHidden());

    vm.mockups().updateConfig([](MockupRenderConfig& config) {
        config.deviceFrame = MockupDeviceFrame::iPhonePro;
        config.canvasPreset = MockupCanvasPreset::square1x1;
    });
    vm.setLanguage(ZorvLanguage::tr);
    EXPECT_TRUE(tab.statusLine()->text().startsWith(QStringLiteral("iPhone Pro · 1600 × 1600 px")));
    // The reset happens while the interface is Turkish, so the name of the demo screen must come
    // back in that language. The button hides itself again, since there is nothing left to reset.
    tab.resetButton()->click();
    EXPECT_TRUE(tab.statusLine()->text().endsWith(QStringLiteral(" · Dahili Örnek Ekran")));
    EXPECT_TRUE(tab.resetButton()->isHidden());
    harness.drain();
}

// A preset holds the whole configuration: saved, changed, loaded back, it is what was saved; a
// file that is no complete preset leaves the configuration as it is.
// The controls column scrolls up and down only: it is as wide as its panel and the scroll bar.
TEST_F(LibraryTabsTest, MockupControlsScrollOnlyVertically)
{
    DesignStudioViewModel& vm = harness.start();
    MockupStudioTabView tab(vm.mockups());
    zorvApplyGlassLook(&tab);
    for (const QSize size : {QSize(1240, 790), QSize(960, 680)}) {
        tab.resize(size);
        tab.show();
        QApplication::processEvents();
        auto* controls = tab.findChild<QWidget*>(QStringLiteral("mockupControls"));
        ASSERT_TRUE(controls);
        // A scroll area keeps its widget inside a viewport, so the area is the grandparent of the
        // controls. The cast gives null if the controls are ever placed in another way, and the
        // assertion stops there.
        auto* scroll = qobject_cast<QScrollArea*>(controls->parentWidget()->parentWidget());
        ASSERT_TRUE(scroll);
        // The vertical bar must be visible for the next check to mean anything. It takes width
        // from the viewport, and content that is not narrowed for it would then need a horizontal
        // bar.
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << size.height();
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << size.height();
    }
    harness.drain();
}

// The configuration goes out to a file and back through the real buttons, with a fake dialog
// giving the path. A single equality over the whole configuration covers every field it compares,
// so a field left out of the file shows up once it differs from its default.
TEST_F(LibraryTabsTest, MockupPresetsSaveAndLoadTheWholeConfiguration)
{
    QTemporaryDir files;
    DesignStudioViewModel& vm = harness.start();
    MockupStudioTabView tab(vm.mockups());
    tab.show();
    vm.mockups().updateConfig([](MockupRenderConfig& config) {
        config.deviceFrame = MockupDeviceFrame::iPadPro;
        config.canvasPreset = MockupCanvasPreset::portrait4x5;
        // The values are picked to be hard on the file format: curly quotes and a check mark
        // outside ASCII, and below them a negative angle with a fraction. A loss in encoding or
        // rounding would break the comparison with the saved copy.
        config.headline = QStringLiteral("Launch “day” ✓");
        config.tiltDegrees = -12.5;
    });
    const MockupRenderConfig saved = vm.mockups().config();
    const QString preset = QDir(files.path()).filePath(QStringLiteral("store.json"));
    harness.dialogs->answer = {preset};
    tab.controls()->savePresetButton()->click();
    harness.drain();
    EXPECT_EQ(harness.dialogs->requests.constLast(), QStringLiteral("saveFile:mockup-preset.json"));
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Saved preset \"store.json\""));

    // Puts everything back to the defaults, so the later equality can only come from what the file
    // holds. Loading over an unchanged configuration would prove nothing.
    vm.mockups().updateConfig([](MockupRenderConfig& config) { config = MockupRenderConfig{}; });
    harness.dialogs->answer = {preset};
    tab.controls()->loadPresetButton()->click();
    harness.drain();
    EXPECT_EQ(vm.mockups().config(), saved);
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Loaded preset \"store.json\""));
    EXPECT_TRUE(tab.statusLine()->text().startsWith(QStringLiteral("iPad Pro · 1440 × 1800 px")));

    QFile partial(QDir(files.path()).filePath(QStringLiteral("partial.json")));
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    // This is valid JSON with a valid field, but the other fields are missing. It must be refused
    // as a whole and not merged, so the configuration stays equal to the saved one and the frame
    // does not turn into the phone.
    partial.write(R"({"deviceFrame": "iPhonePro"})");
    partial.close();
    vm.mockups().loadPreset(partial.fileName());
    harness.drain();
    EXPECT_TRUE(vm.toastIsError());
    EXPECT_EQ(vm.toastMessage(),
              QStringLiteral("Could not load the preset: partial.json is not a complete mockup preset"));
    EXPECT_EQ(vm.mockups().config(), saved);

    vm.setLanguage(ZorvLanguage::tr);
    EXPECT_EQ(tab.controls()->savePresetButton()->text(), QStringLiteral("Ön Ayarı Kaydet…"));
    EXPECT_EQ(tab.controls()->loadPresetButton()->text(), QStringLiteral("Ön Ayarı Yükle…")); // one term for both
    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
        for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
            vm.setLanguage(language);
            MainDesignStudioView studio(vm);
            zorvApplyGlassLook(&studio);
            studio.resize(1240, 790);
            vm.setSelectedTab(DesignStudioTab::mockupStudio);
            studio.show();
            harness.drain();
            studio.grab().save(QDir(dir).filePath(
                QStringLiteral("mockup-presets-%1-%2x.png").arg(language.rawValue()).arg(studio.devicePixelRatioF())));
        }
    }
    vm.setLanguage(ZorvLanguage::en);
    harness.drain();
}

// Two paths end at a name here. A file that cannot be decoded is named in the error message, and
// an export proposes a name made of the frame and the canvas,
// "zorvdesign-glassBrowser-widescreen16x9.png".
TEST_F(LibraryTabsTest, DroppingANonImageReportsItAndExportProposesTheFileName)
{
    DesignStudioViewModel& vm = harness.start();
    MockupStudioTabView tab(vm.mockups());
    tab.resize(1100, 700);
    tab.show();
    // The file has the name of a picture but holds text. The drop itself is therefore taken, and
    // the failure comes afterwards when the content is decoded; the configuration keeps having no
    // source file.
    std::unique_ptr<QMimeData> notImage(urlDrop({QUrl::fromLocalFile(textFile(QStringLiteral("notes.png")))}));
    EXPECT_TRUE(dragAndDrop(tab.preview(), notImage.get()));
    harness.drain();
    EXPECT_TRUE(vm.toastIsError());
    EXPECT_EQ(vm.toastMessage(), QStringLiteral("Could not decode image file \"notes.png\"")) << "names the file";
    EXPECT_FALSE(vm.mockups().sourceFileName().has_value());

    std::unique_ptr<QMimeData> text(new QMimeData());
    text->setText(QStringLiteral("hello"));
    EXPECT_FALSE(dragAndDrop(tab.preview(), text.get()));

    vm.mockups().updateConfig([](MockupRenderConfig& config) { config.deviceFrame = MockupDeviceFrame::glassBrowser; });
    harness.drain(); // the export needs a preview to be ready
    tab.exportButton()->click();
    harness.drain();
    EXPECT_TRUE(
        harness.dialogs->requests.contains(QStringLiteral("saveFile:zorvdesign-glassBrowser-widescreen16x9.png")))
        << harness.dialogs->requests.join(QLatin1Char(',')).toStdString();
}

// Each control writes its own field of the configuration at once. The window title has its field
// only while the browser frame is chosen, but the typed title is kept when the frame changes, so
// it is there again on return.
TEST_F(LibraryTabsTest, MockupControlsWriteTheConfigurationAndTheBrowserTitleFollowsTheFrame)
{
    DesignStudioViewModel& vm = harness.start();
    MockupStudioTabView tab(vm.mockups());
    tab.show();
    MockupControlsPanel* controls = tab.controls();
    EXPECT_TRUE(controls->windowTitleField()->isHidden());

    controls->frameButton(3)->click(); // the browser frame
    EXPECT_EQ(vm.mockups().config().deviceFrame, MockupDeviceFrame::glassBrowser);
    EXPECT_FALSE(controls->windowTitleField()->isHidden());
    typeInto(controls->windowTitleField(), QStringLiteral("example.com/pricing"));
    controls->frameButton(0)->click();
    EXPECT_TRUE(controls->windowTitleField()->isHidden());
    EXPECT_EQ(vm.mockups().config().windowTitle, QStringLiteral("example.com/pricing"));

    controls->backdropButton(6)->click();
    EXPECT_EQ(vm.mockups().config().backgroundPreset, MockupBackgroundPreset::arcticGlass);
    controls->backdropButton(6)->click(); // the chosen swatch stays chosen
    EXPECT_TRUE(controls->backdropButton(6)->isChecked());
    // An emptied headline must be stored as empty. Falling back to a default text would make it
    // impossible to have a mockup without a headline.
    typeInto(controls->headlineField(), QString());
    EXPECT_TRUE(vm.mockups().config().headline.isEmpty());

    controls->slider(3)->setValue(-12);
    EXPECT_DOUBLE_EQ(vm.mockups().config().tiltDegrees, -12);
    EXPECT_EQ(controls->sliderValue(3)->text(), QStringLiteral("-12.0°"));
    EXPECT_TRUE(vm.mockups().isRendering());
    harness.drain();

    // The labels cut percentages and pixels off instead of rounding: 0.229 gives "22%", 0.655
    // gives "65%" and 18.9 gives "18px". Degrees are rounded to one decimal and keep their sign,
    // so -0.04 reads "-0.0°".
    const struct
    {
        int slider;
        double value;
        QString shown;
    } labels[] = {{0, 0.1, QStringLiteral("10%")},   {0, 0.229, QStringLiteral("22%")},
                  {1, 18.9, QStringLiteral("18px")}, {2, 0.655, QStringLiteral("65%")},
                  {3, 4.5, QStringLiteral("4.5°")},  {3, -0.04, QStringLiteral("-0.0°")}};
    for (const auto& row : labels) {
        EXPECT_EQ(MockupControlsPanel::sliderValueText(row.slider, row.value), row.shown)
            << row.slider << " " << row.value;
    }
}

// The backdrop beyond the presets: the kind shows its own controls (the swatches only for a
// preset), typed stops become the gradient only when two or three are colours, the picture comes
// from the file panel, and an offset slider moves one axis from the offset the depth gave.
TEST_F(LibraryTabsTest, MockupBackdropKindGradientPictureAndShadowOffset)
{
    DesignStudioViewModel& vm = harness.start();
    MockupStudioTabView tab(vm.mockups());
    tab.show();
    MockupControlsPanel* controls = tab.controls();
    MockupBackdropControls* backdrop = controls->backdropControls();
    EXPECT_TRUE(controls->backdropButton(0)->isVisible());
    EXPECT_FALSE(backdrop->stopField(0)->isVisible());

    // Setting the index does not count as a choice by the user, so activated is sent by hand for
    // the panel to take the new kind.
    backdrop->kindPicker()->setCurrentIndex(1);
    Q_EMIT backdrop->kindPicker()->activated(1);
    EXPECT_EQ(vm.mockups().config().backdrop.kind, MockupBackdropKind::gradient);
    EXPECT_FALSE(controls->backdropButton(0)->isVisible());
    EXPECT_TRUE(backdrop->stopField(0)->isVisible());
    EXPECT_FALSE(backdrop->pictureButton()->isVisible());

    // Types a stop and then sends editingFinished, as pressing Enter or leaving the field would.
    // That signal stands for the moment when the typed text is judged as a colour.
    const auto typeStop = [&](int index, const QString& text) {
        typeInto(backdrop->stopField(index), text);
        Q_EMIT backdrop->stopField(index)->editingFinished();
    };
    typeStop(2, QString()); // two stops
    EXPECT_EQ(vm.mockups().config().backdrop.gradientColors, (QStringList{"#FF6B9D", "#7C3AED"}));
    // A colour typed in small letters is stored in capitals, so the list stays in one form. The
    // text in the next step is no colour: the stored stops must not change, and the field shows
    // the old value again.
    typeStop(0, QStringLiteral("#00ff88"));
    EXPECT_EQ(vm.mockups().config().backdrop.gradientColors, (QStringList{"#00FF88", "#7C3AED"}));
    typeStop(1, QStringLiteral("sea green"));
    EXPECT_EQ(vm.mockups().config().backdrop.gradientColors, (QStringList{"#00FF88", "#7C3AED"}));
    EXPECT_EQ(backdrop->stopField(1)->text(), QStringLiteral("#7C3AED")) << "a bad stop is put back";
    backdrop->angleSlider()->setValue(45);
    EXPECT_DOUBLE_EQ(vm.mockups().config().backdrop.gradientAngle, 45);

    harness.dialogs->answer = {QStringLiteral("/tmp/beach.jpg")};
    backdrop->kindPicker()->setCurrentIndex(2);
    Q_EMIT backdrop->kindPicker()->activated(2);
    backdrop->pictureButton()->click();
    EXPECT_EQ(vm.mockups().config().backdrop.picturePath, QStringLiteral("/tmp/beach.jpg"));
    backdrop->blurSlider()->setValue(30);
    EXPECT_DOUBLE_EQ(vm.mockups().config().backdrop.pictureBlur, 30);

    vm.mockups().updateConfig([](MockupRenderConfig& c) { c.shadowDepth = 0.5; });
    // No value means that the offset still follows the depth of the shadow. Moving one slider
    // turns it into a fixed offset: x becomes the -20 of the slider, and y keeps the 13 that the
    // depth of 0.5 gave.
    EXPECT_FALSE(vm.mockups().config().shadowOffset.has_value());
    controls->shadowOffsetSlider(0)->setValue(-20);
    ASSERT_TRUE(vm.mockups().config().shadowOffset.has_value());
    EXPECT_EQ(*vm.mockups().config().shadowOffset, QPointF(-20, 13));
    harness.drain();

    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
        // A photo-like picture: a hue sweep with bands, so the blur shows.
        QImage photo(640, 400, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            for (int x = 0; x < photo.width(); ++x) {
                // The hue runs across the picture while the brightness changes between 150 and 230
                // in squares of 40 pixels: at (0, 0) the sum is even and gives 150, at (40, 0) it
                // is odd and gives 230. Those edges are what a blur visibly softens.
                photo.setPixelColor(x, y,
                                    QColor::fromHsv((x / 2 + y / 3) % 360, 160, (x / 40 + y / 40) % 2 ? 230 : 150));
            }
        }
        const QString picture = QDir(harness.folder.path()).filePath(QStringLiteral("photo.png"));
        photo.save(picture);
        MainDesignStudioView studio(vm);
        zorvApplyGlassLook(&studio);
        studio.resize(1240, 1000);
        vm.setSelectedTab(DesignStudioTab::mockupStudio);
        studio.show();
        const QString ratio = QString::number(studio.devicePixelRatioF());
        // The looks are applied one after the other to the same configuration, so each must set
        // whatever it needs and undo what it does not want. The gradient look clears the shadow
        // offset for this reason, as the picture look sets it and comes round again for the second
        // language.
        const struct
        {
            const char* name;
            std::function<void(MockupRenderConfig&)> edit;
        } looks[] = {
            {"gradient",
             [](MockupRenderConfig& c) {
                 c.deviceFrame = MockupDeviceFrame::lightBrowser;
                 c.backdrop.kind = MockupBackdropKind::gradient;
                 c.backdrop.gradientColors = {"#FF6B9D", "#7C3AED", "#0F172A"};
                 c.backdrop.gradientAngle = 120;
                 c.shadowOffset.reset();
             }},
            {"picture",
             [picture](MockupRenderConfig& c) {
                 c.deviceFrame = MockupDeviceFrame::darkBrowser;
                 c.backdrop.kind = MockupBackdropKind::picture;
                 c.backdrop.picturePath = picture;
                 c.backdrop.pictureBlur = 40;
                 c.shadowDepth = 0.8;
                 c.shadowOffset = QPointF(24, 48);
             }},
            {"transparent",
             [](MockupRenderConfig& c) {
                 c.deviceFrame = MockupDeviceFrame::terminal;
                 c.backdrop.kind = MockupBackdropKind::transparent;
                 c.windowTitle = QStringLiteral("zsh — 120×40");
             }},
        };
        for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
            vm.setLanguage(language);
            const QString code = language.shortCode();
            for (const auto& look : looks) {
                vm.mockups().updateConfig(look.edit);
                // The preview is redrawn behind a timer of the fake clock, so the clock has to
                // move and the work has to finish before the picture is taken. Otherwise the file
                // would still show the look before this one.
                harness.timers->advance(45);
                harness.drain();
                QApplication::processEvents();
                studio.grab().save(QDir(dir).filePath(
                    QStringLiteral("mockup-backdrop-%1-%2-%3x.png").arg(QLatin1String(look.name), code, ratio)));
            }
        }
        vm.setLanguage(ZorvLanguage::en);
    }
}

// Keeps the order of the dragged links and drops those that are not files on this machine, a
// network share among them. The results are plain paths, so the space in "d e.svg" comes out as a
// space. Mime data that is null gives an empty list.
TEST_F(LibraryTabsTest, LocalFilesOfADragKeepOnlyFilesOnThisMachine)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")), QUrl(QStringLiteral("https://example.com/b.png")),
                  QUrl(QStringLiteral("smb://server/c.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/d e.svg"))});
    EXPECT_EQ(studioLocalFiles(&mime), (QStringList{QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/d e.svg")}));
    EXPECT_TRUE(studioLocalFiles(nullptr).isEmpty());
}

// Pictures of the asset tab as a search is typed (the rows of the last result stay until the
// next one is in), in English and Turkish, only when asked for.
TEST_F(LibraryTabsTest, AssetSearchSnapshots)
{
    const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS");
    if (dir.isEmpty()) {
        GTEST_SKIP() << "set ZORV_VIEW_SNAPSHOTS to a folder";
    }
    DesignStudioViewModel& vm = harness.start();
    harness.drain();
    QStringList files;
    const char* fills[] = {"#FF6B9D", "#0EA5E9", "#12AB34", "#F59E0B", "#8B5CF6", "#111827"};
    // Twelve small drawings: every third one, numbers 0, 3, 6 and 9, is called hero and the others
    // icon. Typing "her" therefore leaves four of them, and the six colours repeat after the sixth
    // file.
    for (int i = 0; i < 12; ++i) {
        const QString path =
            QDir(harness.folder.path()).filePath(QStringLiteral("files/%1-%2.svg").arg(i % 3 ? "icon" : "hero").arg(i));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'><circle cx='4' cy='4' r='3' fill='") +
            fills[i % 6] + "'/></svg>");
        files.append(path);
    }
    vm.assets().importAssetURLs(files);
    harness.drain();
    MainDesignStudioView studio(vm);
    zorvApplyGlassLook(&studio);
    studio.resize(1240, 790);
    vm.setSelectedTab(DesignStudioTab::assetLibrary);
    studio.show();
    harness.drain();
    auto* search = studio.findChild<QLineEdit*>(QStringLiteral("assetSearch"));
    ASSERT_NE(search, nullptr);
    const QString ratio = QString::number(studio.devicePixelRatioF());
    const auto shot = [&](const QString& name, ZorvLanguage language) {
        QApplication::processEvents();
        studio.grab().save(
            QDir(dir).filePath(QStringLiteral("asset-search-%1-%2-%3x.png").arg(name, language.shortCode(), ratio)));
    };
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        vm.setLanguage(language);
        // Starts each language from an empty search with all rows in. The round before ended on a
        // search without a match, and the first picture would otherwise show that page instead of
        // the earlier rows.
        search->setFocus();
        search->clear();
        vm.assets().setAssetSearchQuery(QString());
        harness.drain();
        for (const QChar key : QStringLiteral("her")) {
            // Inserting text by code does not emit textEdited, which a line edit sends for typing
            // by the user. The signal is therefore sent after each letter, so the search starts
            // anew for every key as it does in use.
            search->insert(key);
            Q_EMIT search->textEdited(search->text());
        }
        // Taken before the results are drained, so this picture shows the moment of typing; the
        // next one shows the same query once its result is in.
        shot(QStringLiteral("typing"), language);
        harness.drain();
        shot(QStringLiteral("her"), language);
        // Completes the text to "hero-99". The highest number among the files is 11, so nothing
        // matches and the page for an unsuccessful search appears.
        search->insert(QStringLiteral("o-99"));
        Q_EMIT search->textEdited(search->text());
        harness.drain();
        shot(QStringLiteral("no-match"), language);
    }
    vm.setLanguage(ZorvLanguage::en);
}
