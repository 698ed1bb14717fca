// The colour lab's colour-vision switch and tint scale through its model: every colour the lab
// shows as the chosen deficiency sees it, the contrast of the simulated pair, and the scale saved
// as a palette.

#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/ColorVisionPreview.h"
#include "ZorvDesignCore/Engine/ColorScale.h"
#include "ZorvDesignCore/Engine/PaletteFiles.h"
#include "ZorvDesignCore/Services/DesignSettingsStore.h"
#include "support/DesignStudioFakes.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Writes a config to disk first and starts the studio second, so the model under test picks its
// colours up the way it would after an earlier session. The tests then find red active without
// selecting anything. The returned model belongs to the harness, so the reference is good for as
// long as the harness lives.
DesignStudioViewModel& startWithRedHistory(DesignStudioHarness& harness)
{
    DesignAppConfig config;
    config.recentSwatches = {QStringLiteral("#FF0000"), QStringLiteral("#00FF00"), QStringLiteral("zzz")};
    config.savedPalettes = {DesignPalette{QUuid::createUuid(),
                                          QStringLiteral("Brand"),
                                          {QStringLiteral("#FF6B9D"), QStringLiteral("#336699")},
                                          QDateTime::currentDateTimeUtc()}};
    // Nothing has been started yet, so the data folder may not exist when the store writes into
    // it.
    QDir().mkpath(harness.dataDirectory);
    // ASSERT_TRUE cannot be used here, because it returns without a value and this function
    // returns a reference.
    EXPECT_TRUE(DesignSettingsStore(harness.dataDirectory).save(config));
    return harness.start();
}

} // namespace

// Runs one deficiency through each thing the preview offers (active colour, history chips,
// palette, contrast pair), then changes the type and the ground to show that the results are
// worked out again.
TEST(ColorVisionPreviewTest, ShowsEveryColourOfTheLabAsTheTypeSeesIt)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = startWithRedHistory(harness);
    ColorVisionPreview& preview = vm.colors().visionPreview();
    EXPECT_FALSE(preview.isEnabled());
    preview.setEnabled(true);
    preview.setType(ColorVisionDeficiency::protanopia);
    EXPECT_EQ(preview.activeColor().hexString(), QStringLiteral("#6D5F00"));
    // The chip that does not parse is drawn in crimson, and seen as crimson is.
    EXPECT_EQ(preview.swatches(),
              (QStringList{QStringLiteral("#6D5F00"), QStringLiteral("#FFE500"), QStringLiteral("#868C9E")}));
    // An ASSERT, since front() on an empty list would be undefined.
    ASSERT_EQ(preview.palettes().size(), 1u);
    EXPECT_EQ(preview.palettes().front(), (QStringList{QStringLiteral("#868C9E"), QStringLiteral("#50699B")}));
    // Red on the lab's dark ground passes AA at 4.71:1, but a protanope sees 2.97:1.
    EXPECT_EQ(vm.colors().customContrastReport().formattedRatio(), QStringLiteral("4.71:1"));
    EXPECT_EQ(preview.contrast().formattedRatio(), QStringLiteral("2.97:1"));
    preview.setType(ColorVisionDeficiency::tritanopia);
    EXPECT_EQ(preview.contrast().formattedRatio(), QStringLiteral("4.71:1"));
    // Swaps the ground while tritanopia stays chosen. Plain red on white would be 1.05 / 0.2626,
    // about 4.00:1; red as a tritanope sees it is a touch lighter, 1.05 / 0.2629, so 3.99:1 shows
    // that the simulated colour is the one measured.
    vm.colors().updateCompareBackground(QStringLiteral("#FFFFFF"));
    EXPECT_EQ(preview.contrast().formattedRatio(), QStringLiteral("3.99:1"));
    EXPECT_EQ(preview.contrastBackground().hexString(), QStringLiteral("#FFFFFF"));
}

TEST(ColorVisionPreviewTest, TellsItsViewsOfEveryChange)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = startWithRedHistory(harness);
    ColorVisionPreview& preview = vm.colors().visionPreview();
    QSignalSpy changed(&preview, &ColorVisionPreview::changed);
    preview.setEnabled(true);
    // Repeating a value must stay silent. Of the four calls here two change something, the first
    // enabling and the switch to achromatopsia, hence the count of 2 below.
    preview.setEnabled(true);
    preview.setType(ColorVisionDeficiency::deuteranopia); // already the default
    preview.setType(ColorVisionDeficiency::achromatopsia);
    EXPECT_EQ(changed.count(), 2);
    vm.colors().selectSwatch(QStringLiteral("#00FF00"), true, false);
    // A lower bound, because one selection may be announced more than once; the next step
    // therefore compares with a count taken afresh.
    EXPECT_GE(changed.count(), 3);
    const int before = int(changed.count());
    vm.colors().updateCompareBackground(QStringLiteral("#FFFFFF"));
    EXPECT_GT(changed.count(), before);
    // Green has a relative luminance of 0.7152, which encodes to the sRGB grey 220, or DC in hex.
    EXPECT_EQ(preview.activeColor().hexString(), QStringLiteral("#DCDCDC"));
    harness.drain();
}

// The scale of the active colour is saved first among the palettes, in step order, and the
// palette exports write it like any other.
TEST(ColorScalePaletteTest, TheScaleIsSavedAsAPaletteTheExportsWrite)
{
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        DesignStudioHarness harness;
        ZorvLanguage::setCurrent(language);
        DesignStudioViewModel& vm = harness.start();
        vm.colors().selectColor(DesignRGBColor::zorvCrimson, false, false);
        // The count is compared with the one before saving, so palettes that a fresh studio may
        // already hold do not matter.
        const std::size_t before = vm.colors().savedPalettes().size();
        vm.colors().saveScaleAsPalette();
        harness.settle();
        ASSERT_EQ(vm.colors().savedPalettes().size(), before + 1);
        const DesignPalette& saved = vm.colors().savedPalettes().front();
        EXPECT_EQ(saved.name,
                  language == ZorvLanguage::tr ? QStringLiteral("#FF6B9D Ölçeği") : QStringLiteral("Scale #FF6B9D"));
        EXPECT_EQ(saved.hexColors, ColorScales::scale(DesignRGBColor::zorvCrimson).hexColors());
        // Index 0 is step 50 and index 3 is step 300, the place where this colour itself sits in
        // its scale.
        EXPECT_EQ(saved.hexColors.at(3), QStringLiteral("#FF6B9D"));
        // A second store reads the folder again, which proves the palette reached the disk and not
        // just the model's list.
        EXPECT_EQ(DesignSettingsStore(harness.dataDirectory).load().savedPalettes.front().hexColors, saved.hexColors);
        const QByteArray css = PaletteFiles::exportPalette(saved.name, saved.hexColors, PaletteFileFormat::css);
        // Upper-cased first, so the check does not depend on how the exporter writes its hex
        // digits.
        EXPECT_TRUE(css.toUpper().contains("#3D001A")) << css.toStdString();
        EXPECT_EQ(vm.toastMessage(), language == ZorvLanguage::tr
                                         ? QStringLiteral("\"#FF6B9D Ölçeği\" paleti kaydedildi")
                                         : QStringLiteral("Saved palette \"Scale #FF6B9D\""));
    }
    // The language is shared by the whole process, so the tests that follow get English back.
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}
