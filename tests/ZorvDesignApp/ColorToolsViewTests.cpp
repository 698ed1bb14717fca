// The colour lab's copy-format, colour-vision and scale cards offscreen, driven through their
// widgets against a view model on fakes. ZORV_VIEW_SNAPSHOTS names a folder for pictures of them.

#include "ZorvDesignApp/ViewModels/ColorCopyFormatSetting.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/ColorVisionPreview.h"
#include "ZorvDesignApp/Views/ColorLab/ColorChipRow.h"
#include "ZorvDesignApp/Views/ColorLab/ColorCopyFormatPanel.h"
#include "ZorvDesignApp/Views/ColorLab/ColorScaleCard.h"
#include "ZorvDesignApp/Views/ColorLab/ColorVisionCard.h"
#include "ZorvDesignApp/Views/ColorLab/ScreenColorLabTabView.h"
#include "ZorvDesignApp/Views/Popover/DesignPopoverWindow.h"
#include "ZorvDesignApp/Views/Popover/MenuBarDesignPopoverView.h"
#include "ZorvDesignApp/Views/Settings/SettingsLogsTabView.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvToggleSwitch.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"
#include "support/DesignStudioFakes.h"
#include "support/ForgetPreferences.h"
#include "support/WidgetInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Does nothing unless the variable names a folder, so ordinary runs write no files. The picture's
// name is made of the given name, the language and the pixel ratio, ending in "1x" at ratio 1 and
// "1.5x" at ratio 1.5, so runs at different scales do not overwrite each other. The folder has to
// be there already, as saving does not create it.
void snapshot(QWidget& widget, const QString& name, ZorvLanguage language)
{
    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
        widget.grab().save(QDir(dir).filePath(
            QStringLiteral("%1-%2-%3x.png").arg(name, language.rawValue()).arg(widget.devicePixelRatioF())));
    }
}

// The chosen format and its template are stored as preferences and outlive a harness. Tests that
// expect the default HEX, or a hidden template field, have to remove both keys first.
void forgetCopyFormat()
{
    forgetPreferences({ColorCopyFormatSetting::formatKey, ColorCopyFormatSetting::templateKey});
}

// Clears the copy preferences on both sides of each test, so neither a stored choice from before
// nor one made here leaks through. The language goes back to English as well, which lets the tests
// end in Turkish without cleaning up themselves.
class ColorToolsViewTest : public ::testing::Test
{
protected:
    void SetUp() override { forgetCopyFormat(); }
    void TearDown() override
    {
        ZorvLanguage::setCurrent(ZorvLanguage::en);
        forgetCopyFormat();
    }
};

} // namespace

TEST_F(ColorToolsViewTest, TheFormatListAndTemplateFieldSetWhatIsCopied)
{
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        // Needed on the second pass: the first one ends with the custom template chosen, and the
        // template field would then be visible from the start.
        forgetCopyFormat();
        DesignStudioHarness harness;
        ZorvLanguage::setCurrent(language);
        DesignStudioViewModel& vm = harness.start();
        vm.colors().selectColor(DesignRGBColor::zorvCrimson, false, false);
        ColorCopyFormatPanel panel(vm.colors());
        zorvApplyGlassLook(&panel);
        panel.resize(520, 260);
        panel.show();
        QComboBox* picker = panel.formatPicker();
        // Looks the row up by the enum value stored as its data, so the test does not depend on
        // the order of the list.
        const int androidRow = picker->findData(static_cast<int>(ColorCopyFormat::androidHex));
        // Android puts the alpha byte first: opaque FF followed by FF6B9D.
        EXPECT_EQ(picker->itemText(androidRow), QStringLiteral("Android #AARRGGBB  ·  #FFFF6B9D"));
        EXPECT_FALSE(panel.templateField()->isVisibleTo(&panel));
        // Emits the signal that a combo box sends when the user picks a row. Setting the current
        // index from code would not emit it, and the choice would not reach the model.
        picker->activated(androidRow);
        EXPECT_EQ(vm.colors().copyFormat().format(), ColorCopyFormat::androidHex);
        const QString copies =
            language == ZorvLanguage::tr ? QStringLiteral("Kopyalanan: ") : QStringLiteral("Copies: ");
        EXPECT_EQ(panel.exampleLabel()->text(), copies + QStringLiteral("#FFFF6B9D"));

        picker->activated(picker->findData(static_cast<int>(ColorCopyFormat::customTemplate)));
        ASSERT_TRUE(panel.templateField()->isVisibleTo(&panel));
        // Emptied before typing, so that the typed text is the entire template and not an addition
        // to what the field held.
        panel.templateField()->clear();
        typeInto(panel.templateField(), QStringLiteral("{L:.2} {red}"));
        // Positions count from 1: "{L:.2}" takes characters 1 to 6, the space is 7, and the brace
        // of "{red}" is 8.
        EXPECT_EQ(panel.exampleLabel()->text(), language == ZorvLanguage::tr
                                                    ? QStringLiteral("8. karakterdeki {red} bir yer tutucu değil")
                                                    : QStringLiteral("{red} at character 8 is not a placeholder"));
        snapshot(panel, QStringLiteral("copy-format-error"), language);
        panel.templateField()->clear();
        // Doubled braces stand for literal ones, so "{{r}}" comes out as "{r}" and is not reported
        // as an unknown placeholder, while {L:.2} gives the lightness to two decimals.
        typeInto(panel.templateField(), QStringLiteral("{L:.2} {{r}}"));
        EXPECT_EQ(panel.exampleLabel()->text(), copies + QStringLiteral("0.72 {r}"));
        panel.templateField()->clear();
        // Mixes literal text with placeholders: two decimals for the lightness, three for the
        // chroma, and a hue without a precision, which comes out as 1.8. The braces of {name} are
        // replaced inside the CSS comment too, because the template knows nothing of CSS.
        typeInto(panel.templateField(), QStringLiteral("oklch({L:.2} {C:.3} {H}) /* {name} */"));
        EXPECT_EQ(panel.exampleLabel()->text(), copies + QStringLiteral("oklch(0.72 0.185 1.8) /* hotpink */"));
        snapshot(panel, QStringLiteral("copy-format-template"), language);
        harness.drain();
    }
}

// Settings shows the same choice, and a change in one place shows in the other.
TEST_F(ColorToolsViewTest, SettingsAndTheColourLabShowOneChoice)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    // Both views are built on one model before anything is changed, so the second one has to
    // follow a change it did not make.
    SettingsLogsTabView settings(vm);
    ScreenColorLabTabView lab(vm.overlays(), vm.colors());
    auto* inSettings = settings.findChild<ColorCopyFormatPanel*>();
    auto* inLab = lab.findChild<ColorCopyFormatPanel*>();
    ASSERT_TRUE(inSettings);
    ASSERT_TRUE(inLab);
    QComboBox* picker = inSettings->formatPicker();
    picker->activated(picker->findData(static_cast<int>(ColorCopyFormat::hslModern)));
    // The lab's picker was not touched; it can have moved only by hearing of the change through
    // the shared model.
    EXPECT_EQ(inLab->formatPicker()->currentData().toInt(), static_cast<int>(ColorCopyFormat::hslModern));
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        // A language change makes a new panel, so the panel and picker pointers found above are
        // not used from here on.
        vm.setLanguage(language);
        zorvApplyGlassLook(&settings);
        settings.resize(1240, 1200);
        settings.show();
        QApplication::processEvents(); // the panel made for the new language is shown by the event loop
        snapshot(settings, QStringLiteral("settings-copy-format"), language);
    }
    vm.setLanguage(ZorvLanguage::en);
    harness.drain();
}

// The switch shows the simulated colours and pair; each type, picked by its segment, changes them.
TEST_F(ColorToolsViewTest, TheColourVisionCardShowsTheLabAsEachTypeSeesIt)
{
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        DesignStudioHarness harness;
        ZorvLanguage::setCurrent(language);
        DesignStudioViewModel& vm = harness.start();
        // Red is picked because its simulated colours lie far apart for most types, which makes a
        // wrong type easy to tell from the text.
        vm.colors().selectColor(DesignRGBColor::fromHex(QStringLiteral("#FF0000")).value(), false, false);
        ColorVisionCard card(vm.colors());
        zorvApplyGlassLook(&card);
        card.show();
        EXPECT_FALSE(card.activeHexLabel()->isVisibleTo(&card));
        card.simulationSwitch()->click();
        // Resized after the switch is on, since the size hint then takes in the rows it has
        // revealed. expandedTo takes the larger of each dimension: at least 560 wide, and as high
        // as the hint asks.
        card.resize(QSize(560, 0).expandedTo(card.sizeHint()));
        ASSERT_TRUE(vm.colors().visionPreview().isEnabled());
        ASSERT_TRUE(card.activeHexLabel()->isVisibleTo(&card));
        const struct
        {
            ColorVisionDeficiency type;
            const char* name;
            const char* active;
            const char* contrast;
            const char* contrastTR; // the grade in the language
        } cases[] = {
            {ColorVisionDeficiency::protanopia, "protan", "#FF0000 → #6D5F00", "2.97:1 · Fail", "2.97:1 · Başarısız"},
            {ColorVisionDeficiency::deuteranopia, "deutan", "#FF0000 → #A39000", "5.86:1 · AA", "5.86:1 · AA"},
            {ColorVisionDeficiency::tritanopia, "tritan", "#FF0000 → #FF000F", "4.71:1 · AA", "4.71:1 · AA"},
            {ColorVisionDeficiency::achromatopsia, "achroma", "#FF0000 → #7F7F7F", "4.71:1 · AA", "4.71:1 · AA"},
        };
        int index = 0;
        for (const auto& c : cases) {
            card.typePicker()->segment(index++)->click();
            EXPECT_EQ(vm.colors().visionPreview().type(), c.type);
            EXPECT_EQ(card.activeHexLabel()->text(), QString::fromUtf8(c.active));
            // Compares the start of the label, because the text goes on after the grade; the
            // ending is checked once after the loop.
            EXPECT_TRUE(card.contrastLabel()->text().startsWith(
                QString::fromUtf8(language == ZorvLanguage::tr ? c.contrastTR : c.contrast)))
                << card.contrastLabel()->text().toStdString();
            // The card's row and the preview have to agree colour for colour, so the card cannot
            // be showing a list made for the type before.
            EXPECT_EQ(card.swatchRow()->colors(), vm.colors().visionPreview().swatches());
            ASSERT_EQ(card.paletteRows().size(), qsizetype(vm.colors().savedPalettes().size()));
            EXPECT_EQ(card.paletteRows().front()->colors(), vm.colors().visionPreview().palettes().front());
            snapshot(card, QStringLiteral("vision-") + QString::fromLatin1(c.name), language);
        }
        // The loop ends on achromatopsia, which keeps the luminance of red, so the simulated and
        // the unsimulated ratio are both 4.71:1. The label names the second one all the same.
        EXPECT_TRUE(card.contrastLabel()->text().endsWith(language == ZorvLanguage::tr
                                                              ? QStringLiteral("(simülasyonsuz 4.71:1)")
                                                              : QStringLiteral("(unsimulated 4.71:1)")));
        harness.drain();
    }
}

// Builds the whole tab with its cards in place and checks that the contrast lab goes on giving the
// true contrast, in words of the chosen language, while a simulation is switched on.
TEST_F(ColorToolsViewTest, TheColourLabTabHoldsTheNewCards)
{
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        DesignStudioHarness harness;
        ZorvLanguage::setCurrent(language);
        DesignStudioViewModel& vm = harness.start();
        ScreenColorLabTabView lab(vm.overlays(), vm.colors());
        zorvApplyGlassLook(&lab);
        lab.resize(1240, 1000);
        lab.show();
        ASSERT_TRUE(lab.findChild<ColorCopyFormatPanel*>());
        ASSERT_TRUE(lab.findChild<ColorVisionCard*>());
        vm.colors().visionPreview().setType(ColorVisionDeficiency::protanopia);
        vm.colors().visionPreview().setEnabled(true);
        // The contrast lab names the grades in the language; English keeps the exact line.
        const bool turkish = language == ZorvLanguage::tr;
        const auto* versus = lab.findChild<QLabel*>(QStringLiteral("versusLine"));
        ASSERT_TRUE(versus);
        // These are the plain ratios of #FF6B9D, whose luminance is about 0.342: 1.05 / 0.392 =
        // 2.68 against white and 0.392 / 0.05 = 7.84 against black. The protanopia enabled above
        // does not enter into them.
        EXPECT_EQ(versus->text(),
                  turkish ? QStringLiteral("Beyaz üstünde: 2.68:1 (Başarısız) · Siyah üstünde: 7.84:1 (AAA)")
                          : QStringLiteral("vs White: 2.68:1 (Fail) · vs Black: 7.84:1 (AAA)"));
        const auto* large = lab.findChild<QLabel*>(QStringLiteral("badge_1"));
        ASSERT_TRUE(large);
        EXPECT_EQ(large->text(), turkish ? QStringLiteral("AA Büyük") : QStringLiteral("AA Large"));
        if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
            // Pictures the tab's content widget rather than the tab, so the picture holds the
            // cards that would otherwise be scrolled out of view. The content is first grown to
            // its size hint for the same reason.
            QWidget* content = lab.widget();
            content->resize(content->sizeHint().expandedTo(QSize(1240, 1000)));
            snapshot(*content, QStringLiteral("colorlab-tab"), language);
        }
        harness.drain();
    }
}

// The scale from #FF6B9D: its steps, their contrast, a chip that copies in the chosen format and
// the save button.
TEST_F(ColorToolsViewTest, TheScaleCardShowsEachStepAndItsContrast)
{
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        // The chip further down sets the OKLCH format, which the next pass would otherwise start
        // with.
        forgetCopyFormat();
        DesignStudioHarness harness;
        ZorvLanguage::setCurrent(language);
        DesignStudioViewModel& vm = harness.start();
        vm.colors().selectColor(DesignRGBColor::zorvCrimson, false, false);
        ColorScaleCard card(vm.colors());
        zorvApplyGlassLook(&card);
        card.resize(QSize(560, 0).expandedTo(card.sizeHint()));
        card.show();
        EXPECT_EQ(card.stepName(0)->text(), QStringLiteral("50"));
        // The dot marks the step that is the active colour itself and not one computed from it, as
        // the unchanged hex on the next line shows.
        EXPECT_EQ(card.stepName(3)->text(), QStringLiteral("300 ●"));
        EXPECT_EQ(card.stepHex(3)->text(), QStringLiteral("#FF6B9D"));
        EXPECT_EQ(card.stepHex(10)->text(), QStringLiteral("#3D001A"));
        // The two ratios of one colour multiply to 21, the contrast of white with black: 4.65
        // times 4.52 is about 21. Step 500 is near the middle, where text of either kind still
        // reaches the 4.5 that AA asks for.
        EXPECT_EQ(card.stepOnWhite(5)->text(), QStringLiteral("4.65:1 AA"));
        EXPECT_EQ(card.stepOnBlack(5)->text(), QStringLiteral("4.52:1 AA"));
        // The grades in the language; English keeps the engine's words.
        const bool turkish = language == ZorvLanguage::tr;
        EXPECT_EQ(card.stepOnWhite(0)->text(),
                  turkish ? QStringLiteral("1.23:1 Başarısız") : QStringLiteral("1.23:1 Fail"));
        // 3.51 lies between 3, enough for large text, and 4.5, enough for ordinary text, so the
        // grade is the middle one.
        EXPECT_EQ(card.stepOnWhite(4)->text(),
                  turkish ? QStringLiteral("3.51:1 AA Büyük") : QStringLiteral("3.51:1 AA Large"));
        EXPECT_EQ(card.stepOnWhite(10)->text(), QStringLiteral("17.27:1 AAA"));
        EXPECT_EQ(card.saveButton()->text(), language == ZorvLanguage::tr ? QStringLiteral("Palet Olarak Kaydet")
                                                                          : QStringLiteral("Save as Palette"));
        snapshot(card, QStringLiteral("scale-FF6B9D"), language);

        // Set after the card was built: the chip has to ask for the format when it is clicked, not
        // keep the one from its making.
        vm.colors().copyFormat().setFormat(ColorCopyFormat::oklch);
        card.stepChip(5)->click();
        // Step 500 keeps the hue 1.8 of the base colour; lightness and chroma are what set it
        // apart.
        EXPECT_EQ(harness.clipboard->texts.back(), QStringLiteral("oklch(58.34% 0.1786 1.8)"));
        const std::size_t before = vm.colors().savedPalettes().size();
        card.saveButton()->click();
        harness.settle();
        EXPECT_EQ(vm.colors().savedPalettes().size(), before + 1);
        // A new active colour makes a new scale.
        vm.colors().selectColor(DesignRGBColor::fromHex(QStringLiteral("#3B82F6")).value(), false, false);
        // The same card follows the new colour. This blue belongs at step 500 where the pink sat
        // at 300, so the mark moves with the colour and is not tied to one row.
        EXPECT_EQ(card.stepName(5)->text(), QStringLiteral("500 ●"));
        EXPECT_EQ(card.stepHex(5)->text(), QStringLiteral("#3B82F6"));
        harness.drain();
    }
}

// The popover's copy button copies the chosen format and says which it is.
TEST_F(ColorToolsViewTest, ThePopoversCopyButtonUsesTheChosenFormat)
{
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        forgetCopyFormat();
        DesignStudioHarness harness;
        ZorvLanguage::setCurrent(language);
        DesignStudioViewModel& vm = harness.start();
        vm.colors().selectColor(DesignRGBColor::zorvCrimson, false, false);
        DesignPopoverWindow popover(vm, [] {});
        popover.present(std::nullopt);
        QApplication::processEvents();
        // Found by its object name, which stays "copyHex" whatever the format, while the label
        // changes with it.
        auto* copy = popover.view()->findChild<QPushButton*>(QStringLiteral("copyHex"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->text(),
                  language == ZorvLanguage::tr ? QStringLiteral("HEX Kopyala") : QStringLiteral("Copy HEX"));
        copy->click();
        EXPECT_EQ(harness.clipboard->texts.back(), QStringLiteral("#FF6B9D"));
        vm.colors().copyFormat().setFormat(ColorCopyFormat::hslModern);
        EXPECT_EQ(copy->text(),
                  language == ZorvLanguage::tr ? QStringLiteral("HSL Kopyala") : QStringLiteral("Copy HSL"));
        copy->click();
        // For FF6B9D the largest channel is 255 and the smallest 107. The hue is 60 × (107 − 157)
        // / 148, about −20, which wraps to 340; the lightness is (255 + 107) / 2 out of 255, or
        // 71%.
        EXPECT_EQ(harness.clipboard->texts.back(), QStringLiteral("hsl(340 100% 71%)"));
        vm.colors().copyFormat().setFormat(ColorCopyFormat::customTemplate);
        vm.colors().copyFormat().setTemplateText(QStringLiteral("{token}"));
        // With a custom template the button names the kind of format and not the template's text,
        // which could be of any length.
        EXPECT_EQ(copy->text(),
                  language == ZorvLanguage::tr ? QStringLiteral("Şablon Kopyala") : QStringLiteral("Copy Template"));
        copy->click();
        EXPECT_EQ(harness.clipboard->texts.back(), QStringLiteral("pink-400"));
        // The longer label widens the popover rather than being cut.
        QApplication::processEvents();
        EXPECT_GE(popover.view()->width(), popover.view()->layout()->minimumSize().width());
        EXPECT_GE(copy->width(), copy->sizeHint().width());
        snapshot(popover, QStringLiteral("popover-copy-template"), language);
        popover.dismiss();
        harness.drain();
    }
}
