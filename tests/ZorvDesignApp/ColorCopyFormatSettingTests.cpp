// The eyedropper's copy format through the colour lab's model: what a pick and the popover's copy
// button put on the clipboard, and that the choice outlives the process.

#include "ZorvDesignApp/ViewModels/ColorCopyFormatSetting.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"
#include "support/DesignStudioFakes.h"
#include "support/ForgetPreferences.h"

#include <gtest/gtest.h>

namespace {

class CopyFormatSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZorvLanguage::setCurrent(ZorvLanguage::en);
        forget();
    }
    // The preferences outlive a test in the same process: the next one starts with HEX again.
    void TearDown() override { forget(); }
    static void forget()
    {
        forgetPreferences({ColorCopyFormatSetting::formatKey, ColorCopyFormatSetting::templateKey});
    }
};

} // namespace

TEST_F(CopyFormatSettingTest, APickAndTheCopyButtonCopyTheChosenFormat)
{
    const struct
    {
        ColorCopyFormat format;
        QString templateText;
        QString copied;
    } cases[] = {
        {ColorCopyFormat::hexUpper, {}, QStringLiteral("#123456")},
        {ColorCopyFormat::hexLowerBare, {}, QStringLiteral("123456")},
        {ColorCopyFormat::rgbLegacy, {}, QStringLiteral("rgb(18, 52, 86)")},
        {ColorCopyFormat::androidColor, {}, QStringLiteral("Color(0xFF123456)")},
        {ColorCopyFormat::customTemplate, QStringLiteral("{r}/{g}/{b} {HEX}"), QStringLiteral("18/52/86 123456")},
        // A template that does not parse copies the plain HEX rather than nothing.
        {ColorCopyFormat::customTemplate, QStringLiteral("{r"), QStringLiteral("#123456")},
    };
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    for (const auto& c : cases) {
        ColorCopyFormatSetting& setting = vm.colors().copyFormat();
        setting.setFormat(c.format);
        if (!c.templateText.isEmpty()) {
            setting.setTemplateText(c.templateText);
        }
        harness.clipboard->texts.clear();
        vm.colors().pickScreenColor();
        harness.sampler->finish(DesignRGBColor::fromRGB255(0x12, 0x34, 0x56));
        vm.colors().copyActiveColor();
        EXPECT_EQ(harness.clipboard->texts, (QStringList{c.copied, c.copied})) << c.copied.toStdString();
    }
    harness.drain();
}

TEST_F(CopyFormatSettingTest, TheTemplateIsCheckedAsItIsTyped)
{
    DesignStudioHarness harness;
    ColorCopyFormatSetting& setting = harness.start().colors().copyFormat();
    EXPECT_EQ(setting.templateError(), std::nullopt) << "the default template parses";
    setting.setTemplateText(QStringLiteral("{L:.2"));
    ASSERT_TRUE(setting.templateError());
    EXPECT_EQ(setting.templateError()->kind, ColorCopyTemplate::Error::Kind::unclosedBrace);
    setting.setTemplateText(QStringLiteral("{L:.2}"));
    EXPECT_EQ(setting.templateError(), std::nullopt);
    harness.drain();
}

TEST_F(CopyFormatSettingTest, TheChoiceIsKeptForTheNextRunAndTheLastChangeWins)
{
    {
        DesignStudioHarness harness;
        ColorCopyFormatSetting& setting = harness.start().colors().copyFormat();
        EXPECT_EQ(setting.format(), ColorCopyFormat::hexUpper);
        EXPECT_EQ(setting.templateText(), ColorCopyFormatSetting::defaultTemplate);
        // Typed a character at a time, each change queued on the pool.
        const QString typed = QStringLiteral("--brand: {hex};");
        for (int length = 1; length <= typed.size(); ++length) {
            setting.setTemplateText(typed.left(length));
        }
        setting.setFormat(ColorCopyFormat::oklch);
        setting.setFormat(ColorCopyFormat::customTemplate);
        harness.drain();
    }
    DesignStudioHarness next;
    ColorCopyFormatSetting& setting = next.start().colors().copyFormat();
    EXPECT_EQ(setting.format(), ColorCopyFormat::customTemplate);
    EXPECT_EQ(setting.templateText(), QStringLiteral("--brand: {hex};"));
    EXPECT_EQ(setting.copyText(DesignRGBColor::zorvCrimson), QStringLiteral("--brand: ff6b9d;"));

    // A stored name this version does not know is HEX.
    ZorvUserDefaults::open()->setValue(ColorCopyFormatSetting::formatKey, QStringLiteral("cmyk"));
    DesignStudioHarness later;
    EXPECT_EQ(later.start().colors().copyFormat().format(), ColorCopyFormat::hexUpper);
}
