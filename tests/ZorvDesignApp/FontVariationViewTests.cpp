// The font tab's axes and features card over a real variable face (Debian's fonts-inter-variable,
// which the dependency script installs; nothing else on the machine is read): sliders, presets
// and switches change what the specimen and waterfall are shaped with, off the UI thread, and
// what the CSS snippet asks for.

#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/Views/Fonts/FontManagerLocalState.h"
#include "ZorvDesignApp/Views/Fonts/FontManagerTabView.h"
#include "ZorvDesignApp/Views/Fonts/FontShapedSampleView.h"
#include "ZorvDesignApp/Views/Fonts/FontSpecimenRenderQueue.h"
#include "ZorvDesignApp/Views/Fonts/FontSpecimenStage.h"
#include "ZorvDesignApp/Views/Fonts/FontVariationPanel.h"
#include "ZorvDesignApp/Views/Fonts/FontVariationState.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "support/DesignStudioFakes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// Tests the variation settings at two levels: FontVariationState alone on a hand-made design
// space, and the whole font tab driven through its sliders, chips, switches and copy button. The
// fixture feeds the view model a fixed catalog of two families, one backed by the installed
// variable font and one by a file that is not a font. Because shaping finishes later, the view
// tests act, drain the harness, and then compare images, labels or the copied CSS with what they
// saved earlier. A missing font file skips the fixture's tests but not the plain state test.
const QString kInter = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter.var.ttf");

// Builds one catalog entry. It is marked variable whatever the path holds, so the unreadable file
// also claims to be variable and the view has to find out by reading it.
FontFaceInfo face(const QString& postScript, const QString& style, const QString& path, double weight = 0)
{
    FontFaceInfo info;
    info.postScriptName = postScript;
    info.styleName = style;
    info.weightValue = weight;
    info.filePath = path;
    info.isVariable = true;
    return info;
}

// Returns the whole catalog the view tests see. The path of the unreadable file is passed in
// because it lies in a folder made anew by the harness.
std::vector<FontFamilyRecord> families(const QString& unreadable)
{
    FontFamilyRecord inter;
    inter.familyName = QStringLiteral("Inter");
    inter.isVariable = true;
    inter.variationAxes = {QStringLiteral("Slant"), QStringLiteral("Weight")};
    // Both faces name the same file, so the path cannot tell them apart; the PostScript name does.
    inter.faces = {face(QStringLiteral("Inter-Regular"), QStringLiteral("Regular"), kInter),
                   face(QStringLiteral("Inter-Bold"), QStringLiteral("Bold"), kInter, 0.45)};
    inter.primaryPostScriptName = QStringLiteral("Inter-Regular");
    inter.primaryFilePath = kInter;
    FontFamilyRecord broken;
    broken.familyName = QStringLiteral("Broken Sans");
    broken.faces = {face(QStringLiteral("BrokenSans-Regular"), QStringLiteral("Regular"), unreadable)};
    broken.primaryPostScriptName = QStringLiteral("BrokenSans-Regular");
    return {inter, broken};
}

// A small design space for the state test. Coordinates follow the order of the axes, so {700, -10}
// means weight 700 and slant -10. The start is weight 700 while the axis default is 400, which
// lets the test tell "differs from the start" from "differs from the default".
FontDesignSpace twoAxes()
{
    FontDesignSpace space;
    space.axes = {{QStringLiteral("wght"), QStringLiteral("Weight"), 100, 400, 900, false},
                  {QStringLiteral("slnt"), QStringLiteral("Slant"), -10, 0, 0, false}};
    space.namedInstances = {{QStringLiteral("Bold"), {700, 0}}, {QStringLiteral("Bold Italic"), {700, -10}}};
    space.startCoordinates = {700, 0}; // opened as Bold
    // One feature starts on and one starts off, so a change can be tested in both directions.
    space.features = {{QStringLiteral("kern"), QString(), true}, {QStringLiteral("tnum"), QString(), false}};
    return space;
}

// Owns the harness and the fake catalog for each view test. When SetUp skips, the test body does
// not run, so the bodies can use vm without a null check.
class FontVariationView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests compare label texts in English, so the language is fixed before any view is
        // built.
        ZorvLanguage::setCurrent(ZorvLanguage::en);
        if (!QFile::exists(kInter)) {
            GTEST_SKIP() << qPrintable(kInter) << " is missing: scripts/install-deps.sh installs fonts-inter-variable";
        }
        const QString unreadable = QDir(harness.folder.path()).filePath(QStringLiteral("Broken.ttf"));
        QFile out(unreadable);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The file exists and can be opened, but its content is plain text, so the failure comes
        // from parsing it and not from a missing path.
        out.write("not a font\n");
        out.close();
        // The loader has to be in place before start(). It captures the path by value because it
        // can run after SetUp has returned and the local is gone.
        harness.fontCatalogLoader = [unreadable] { return families(unreadable); };
        vm = &harness.start();
    }

    // The tab shown on Inter, its face read and shaped.
    std::unique_ptr<FontManagerTabView> showInter()
    {
        auto tab = std::make_unique<FontManagerTabView>(vm->fonts());
        tab->resize(1100, 900);
        tab->show();
        // Settles what showing the tab started before a family is chosen; the second drain then
        // waits for the chosen face to be read and shaped.
        harness.drain();
        tab->chooseFamily(QStringLiteral("Inter"));
        harness.drain();
        return tab;
    }

    // Copies the current image of each row. QImage shares its data and detaches on writing, so the
    // copies still hold the old pixels after the views are given new ones and can serve as a
    // baseline.
    static std::vector<QImage> waterfall(const FontManagerTabView& tab)
    {
        std::vector<QImage> images;
        for (const FontShapedSampleView* view :
             tab.stage()->content()->findChildren<FontShapedSampleView*>(QStringLiteral("waterfallSample"))) {
            images.push_back(view->image());
        }
        return images;
    }

    // Presses the real copy button and reads the newest entry of the fake clipboard, so the CSS is
    // checked as a user would get it. Returns an empty string if nothing was ever copied.
    QString copiedCSS(FontManagerTabView& tab)
    {
        tab.stage()->content()->findChild<QPushButton*>(QStringLiteral("copyCSS"))->click();
        return harness.clipboard->texts.isEmpty() ? QString() : harness.clipboard->texts.back();
    }

    DesignStudioHarness harness;
    DesignStudioViewModel* vm = nullptr;
};

} // namespace

// What is set is only what differs from where the face starts, so the CSS names nothing else.
TEST(FontVariationStateTest, KeepsOnlyWhatDiffersFromTheFace)
{
    FontVariationState state;
    // The key comes before the design space because a change of key drops the space, as the end of
    // this test shows.
    state.setFaceKey(QStringLiteral("Inter-Bold"));
    state.setDesignSpace(twoAxes());
    const struct
    {
        const char* tag;
        double value;
        std::map<QString, double> expected;
    } moves[] = {
        {"wght", 650, {{QStringLiteral("wght"), 650}}},
        {"wght", 700, {}}, // back to the face's own weight
        {"wght", 1200, {{QStringLiteral("wght"), 900}}},
        {"slnt", -4.5, {{QStringLiteral("slnt"), -4.5}, {QStringLiteral("wght"), 900}}},
        {"GRAD", 50, {{QStringLiteral("slnt"), -4.5}, {QStringLiteral("wght"), 900}}}, // no such axis
    };
    // The rows run on one state and build on each other. Weight 1200 is clamped to the axis
    // maximum 900, and that 900 is still expected in the next row beside slant -4.5. The unknown
    // tag leaves the map as it was.
    for (const auto& move : moves) {
        state.setAxisValue(QString::fromLatin1(move.tag), move.value);
        EXPECT_EQ(state.settings().axisValues, move.expected) << move.tag << " " << move.value;
    }
    state.setFeature(QStringLiteral("tnum"), true);
    state.setFeature(QStringLiteral("kern"), true);  // on already
    state.setFeature(QStringLiteral("liga"), false); // not in the face
    EXPECT_EQ(state.settings().features, (std::map<QString, bool>{{QStringLiteral("tnum"), true}}));
    // Switching off a feature that starts on is a difference too, so it is stored as false;
    // features[0] is kern.
    state.setFeature(QStringLiteral("kern"), false);
    EXPECT_FALSE(state.isFeatureOn(state.designSpace()->features[0]));

    // The preset replaces the earlier weight 900 and slant -4.5. Its weight 700 equals the start,
    // so of {700, -10} just the slant is kept as a setting.
    state.applyInstance(state.designSpace()->namedInstances[1]);
    EXPECT_EQ(state.currentInstanceName(), QStringLiteral("Bold Italic"));
    EXPECT_EQ(state.settings().axisValues, (std::map<QString, double>{{QStringLiteral("slnt"), -10}}));
    // Bold is exactly the start {700, 0}, so no axis value is left, yet the instance is still
    // found by its coordinates.
    state.applyInstance(state.designSpace()->namedInstances[0]);
    EXPECT_EQ(state.currentInstanceName(), QStringLiteral("Bold"));
    EXPECT_TRUE(state.settings().axisValues.empty());

    // The same face keeps its settings; another starts afresh.
    state.setFaceKey(QStringLiteral("Inter-Bold"));
    // The axis values are empty by now; it is the two feature changes, tnum on and kern off, that
    // keep the settings from being empty.
    EXPECT_FALSE(state.settings().isEmpty());
    state.setFaceKey(QStringLiteral("Inter-Regular"));
    EXPECT_TRUE(state.settings().isEmpty());
    // The new face has no design space until one is set for it, so the axes of the old face cannot
    // be applied to it.
    EXPECT_FALSE(state.designSpace());
}

TEST_F(FontVariationView, ShowsTheFacesAxesPresetsAndFeatures)
{
    const auto tab = showInter();
    FontVariationPanel* panel = tab->stage()->variationPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    ZorvValueSlider* weight = panel->axisSlider(QStringLiteral("wght"));
    ZorvValueSlider* slant = panel->axisSlider(QStringLiteral("slnt"));
    ASSERT_TRUE(weight && slant);
    EXPECT_EQ(weight->minimum(), 100);
    EXPECT_EQ(weight->maximum(), 900);
    EXPECT_EQ(weight->value(), 400);
    EXPECT_EQ(slant->minimum(), -10);
    EXPECT_EQ(slant->maximum(), 0);
    const auto text = [&](const QString& name) { return panel->findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(text(QStringLiteral("axisName_wght")), QStringLiteral("Weight · wght"));
    EXPECT_EQ(text(QStringLiteral("axisRange_wght")), QStringLiteral("100 – 900 · default 400"));
    EXPECT_EQ(text(QStringLiteral("axisRange_slnt")), QStringLiteral("-10 – 0 · default 0"));
    EXPECT_EQ(text(QStringLiteral("axisValue_wght")), QStringLiteral("400"));
    ASSERT_NE(panel->instanceChip(QStringLiteral("Black Italic")), nullptr);
    // The face opens at weight 400 and slant 0, which is the Regular instance, so its chip is
    // selected before anything is touched.
    EXPECT_TRUE(panel->instanceChip(QStringLiteral("Regular"))->property("selected").toBool());
    for (const char* tag : {"tnum", "zero", "ss01", "cv11", "calt"}) {
        EXPECT_NE(panel->featureSwitch(QString::fromLatin1(tag)), nullptr) << tag;
    }
    EXPECT_EQ(panel->featureSwitch(QStringLiteral("ccmp")), nullptr);
    EXPECT_EQ(panel->featureSwitch(QStringLiteral("tnum"))->text(), QStringLiteral("Tabular Figures · tnum"));
    EXPECT_EQ(panel->featureSwitch(QStringLiteral("ss01"))->text(), QStringLiteral("Open digits · ss01"));
    EXPECT_TRUE(panel->featureSwitch(QStringLiteral("calt"))->isChecked()) << "on unless switched off";
    EXPECT_FALSE(panel->featureSwitch(QStringLiteral("tnum"))->isChecked());
    // The specimen line and every waterfall row were shaped, at the screen's pixel ratio.
    EXPECT_FALSE(panel->specimen()->image().isNull());
    EXPECT_EQ(panel->specimen()->image().devicePixelRatio(), panel->specimen()->devicePixelRatioF());
    // The image width counts device pixels and the widget width logical ones, so the ratio is
    // divided out: at ratio 2, an image 1800 pixels wide covers 900 units. Two units are allowed
    // for rounding.
    EXPECT_LE(panel->specimen()->image().width() / panel->specimen()->image().devicePixelRatio(),
              panel->specimen()->width() + 2)
        << "wrapped to the card";
    const std::vector<QImage> rows = waterfall(*tab);
    ASSERT_EQ(rows.size(), 8u);
    for (const QImage& row : rows) {
        EXPECT_FALSE(row.isNull());
    }

    vm->setLanguage(ZorvLanguage::tr);
    harness.drain();
    // The panel is looked up again because a language change may rebuild it, and the old pointer
    // must not be relied on.
    panel = tab->stage()->variationPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("axisName_wght"))->text(), QStringLiteral("Ağırlık · wght"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("axisRange_wght"))->text(),
              QStringLiteral("100 – 900 · varsayılan 400"));
    EXPECT_EQ(panel->featureSwitch(QStringLiteral("tnum"))->text(), QStringLiteral("Tablo Rakamları · tnum"));
}

TEST_F(FontVariationView, SlidersPresetsAndSwitchesReshapeTheSamplesAndTheCSS)
{
    const auto tab = showInter();
    FontVariationPanel* panel = tab->stage()->variationPanel();
    ASSERT_NE(panel, nullptr);
    const QImage specimen = panel->specimen()->image();
    const std::vector<QImage> rows = waterfall(*tab);
    // Taken before any change, this text and the images above are what Reset has to bring back
    // further down.
    const QString plainCSS = copiedCSS(*tab);
    EXPECT_FALSE(plainCSS.contains(QStringLiteral("font-variation-settings"))) << plainCSS.toStdString();
    EXPECT_FALSE(plainCSS.contains(QStringLiteral("font-feature-settings")));

    panel->axisSlider(QStringLiteral("wght"))->setValue(800);
    panel->axisSlider(QStringLiteral("slnt"))->setValue(-6);
    // Shaped in the background: nothing changes until the result is back.
    EXPECT_EQ(panel->specimen()->image(), specimen);
    harness.drain();
    EXPECT_NE(panel->specimen()->image(), specimen);
    const std::vector<QImage> heavier = waterfall(*tab);
    ASSERT_EQ(heavier.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_NE(heavier[i], rows[i]) << "row " << i;
    }
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("axisValue_wght"))->text(), QStringLiteral("800"));

    // The clicks toggle: tnum goes from off to on and calt from on to off, which gives the 1 and
    // the 0 expected in the CSS. Tags come out in alphabetical order, not in the order of the
    // clicks.
    panel->featureSwitch(QStringLiteral("tnum"))->click();
    panel->featureSwitch(QStringLiteral("calt"))->click();
    harness.drain();
    const QString css = copiedCSS(*tab);
    EXPECT_TRUE(css.endsWith(QStringLiteral("sans-serif;\nfont-variation-settings: \"slnt\" -6, \"wght\" 800;\n"
                                            "font-feature-settings: \"calt\" 0, \"tnum\" 1;")))
        << css.toStdString();

    // A preset moves every axis; the chip of the instance now shown is selected.
    panel->instanceChip(QStringLiteral("Bold"))->click();
    harness.drain();
    EXPECT_EQ(panel->axisSlider(QStringLiteral("wght"))->value(), 700);
    EXPECT_EQ(panel->axisSlider(QStringLiteral("slnt"))->value(), 0);
    EXPECT_TRUE(panel->instanceChip(QStringLiteral("Bold"))->property("selected").toBool());
    EXPECT_FALSE(panel->instanceChip(QStringLiteral("Regular"))->property("selected").toBool());
    // Slant is back at its start 0 and drops out of the CSS, while weight 700 still differs from
    // this face's 400.
    EXPECT_TRUE(copiedCSS(*tab).contains(QStringLiteral("font-variation-settings: \"wght\" 700;")));

    // Switching panes keeps the settings; Reset forgets them and draws the face as it starts.
    tab->localState().setDetailSubTab(DetailMode::unicode);
    tab->localState().setDetailSubTab(DetailMode::waterfall);
    harness.drain();
    panel = tab->stage()->variationPanel();
    EXPECT_EQ(panel->axisSlider(QStringLiteral("wght"))->value(), 700);
    EXPECT_TRUE(panel->featureSwitch(QStringLiteral("tnum"))->isChecked());
    tab->stage()->content()->findChild<QPushButton*>(QStringLiteral("resetVariations"))->click();
    harness.drain();
    EXPECT_EQ(panel->specimen()->image(), specimen);
    // Equal text shows that Reset cleared the feature switches as well as the axes.
    EXPECT_EQ(copiedCSS(*tab), plainCSS);

    // Another face of the family starts with nothing set.
    panel->axisSlider(QStringLiteral("wght"))->setValue(300);
    tab->localState().setSelectedFacePostScript(QStringLiteral("Inter-Bold"));
    harness.drain();
    panel = tab->stage()->variationPanel();
    EXPECT_EQ(panel->axisSlider(QStringLiteral("wght"))->value(), 700) << "Bold starts at its named instance";
    // The slider shows 700 although nothing is set, because 700 is where Bold itself starts.
    EXPECT_TRUE(tab->stage()->variations().settings().isEmpty());
}

TEST_F(FontVariationView, TypingReshapesAndAFileThatIsNoFontKeepsQtsRendering)
{
    const auto tab = showInter();
    FontShapedSampleView* specimen = tab->stage()->variationPanel()->specimen();
    const QImage before = specimen->image();
    vm->fonts().setFontSampleText(QStringLiteral("0123 Ağır"));
    harness.drain();
    EXPECT_EQ(specimen->text(), QStringLiteral("0123 Ağır"));
    EXPECT_NE(specimen->image(), before);
    // The new text is short, so its line must come out narrower; this shows that the image follows
    // the text and was not just redrawn.
    EXPECT_LT(specimen->image().width(), before.width());

    tab->chooseFamily(QStringLiteral("Broken Sans"));
    harness.drain();
    FontVariationPanel* panel = tab->stage()->variationPanel();
    ASSERT_NE(panel, nullptr);
    // The panel object still exists for an unreadable face and is merely hidden, so callers can
    // fetch it without a null result here.
    EXPECT_FALSE(panel->isVisible());
    const auto rows = tab->stage()->content()->findChildren<FontShapedSampleView*>(QStringLiteral("waterfallSample"));
    ASSERT_EQ(rows.size(), 8);
    for (const FontShapedSampleView* row : rows) {
        // A null image means no shaped result arrived, and the positive height shows that the row
        // still takes up space for its text.
        EXPECT_TRUE(row->image().isNull());
        EXPECT_GT(row->height(), 0);
    }
    EXPECT_FALSE(copiedCSS(*tab).contains(QStringLiteral("font-variation-settings")));
}

// Pictures for a person to look at: Inter with both axes moved and two features on, at the
// ratio the run has (QT_SCALE_FACTOR), in English and Turkish.
TEST_F(FontVariationView, Snapshots)
{
    const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS");
    if (dir.isEmpty()) {
        GTEST_SKIP() << "set ZORV_VIEW_SNAPSHOTS to a folder to write them";
    }
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        vm->setLanguage(language);
        vm->fonts().setSelectedFontFamilyName(QStringLiteral("Inter"));
        MainDesignStudioView studio(*vm);
        zorvApplyGlassLook(&studio);
        studio.resize(1240, 1100);
        vm->setSelectedTab(DesignStudioTab::fontManager);
        studio.show();
        harness.drain();
        auto* stage = studio.findChild<FontSpecimenStage*>();
        ASSERT_NE(stage, nullptr);
        FontVariationPanel* panel = stage->variationPanel();
        ASSERT_NE(panel, nullptr);
        panel->axisSlider(QStringLiteral("wght"))->setValue(780);
        panel->axisSlider(QStringLiteral("slnt"))->setValue(-8);
        panel->featureSwitch(QStringLiteral("tnum"))->click();
        panel->featureSwitch(QStringLiteral("ss01"))->click();
        harness.drain();
        // The language and pixel ratio are part of the name, so runs at different scales do not
        // overwrite each other: Turkish at ratio 2 gives fonts-variable-tr-2x.png.
        const QString name = QStringLiteral("fonts-variable-%1-%2x.png")
                                 .arg(language == ZorvLanguage::tr ? QStringLiteral("tr") : QStringLiteral("en"))
                                 .arg(studio.devicePixelRatioF());
        studio.grab().save(QDir(dir).filePath(name));
        // Clears the settings before the next language. The switches are clicked and not set, so a
        // feature left on would be turned off by the second pass. The drain lets the resulting
        // work finish while the window still exists.
        stage->variations().reset();
        harness.drain();
    }
}
