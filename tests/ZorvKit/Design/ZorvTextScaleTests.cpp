// The theme's type follows the screen's font DPI: the sizes it hands out, and a kit view built with them.

#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvSymbols.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct PinnedTextDpi
{
    explicit PinnedTextDpi(qreal dpi) { zorvSetTextDpiForTesting(dpi); }
    ~PinnedTextDpi() { zorvSetTextDpiForTesting(std::nullopt); }
};

} // namespace

TEST(ZorvTextScale, TheThemesSizesFollowTheFontDpi)
{
    struct Row
    {
        qreal dpi;
        int body;   // zorvUIFont(13)
        int mono;   // zorvMonoFont(11)
        int column; // a 340 px column of text
    };
    const Row rows[] = {{96, 13, 11, 340}, {120, 16, 14, 425}, {144, 20, 17, 510}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dpi);
        const PinnedTextDpi pin(row.dpi);
        EXPECT_DOUBLE_EQ(zorvTextScale(), row.dpi / 96);
        EXPECT_EQ(zorvUIFont(13, QFont::DemiBold).pixelSize(), row.body);
        EXPECT_EQ(zorvUIFont(13, QFont::DemiBold).weight(), QFont::DemiBold);
        EXPECT_EQ(zorvMonoFont(11).pixelSize(), row.mono);
        EXPECT_EQ(zorvTextPixels(340), row.column);
        // Symbols are icons: they keep their size, as the desktop's icons do.
        EXPECT_EQ(ZorvSymbols::font(16).pixelSize(), 16);
    }
    EXPECT_EQ(zorvTextPixels(0), 1) << "a text length never collapses";
}

// Unpinned, text follows the primary screen; the test platform's is at 96 DPI unless told.
TEST(ZorvTextScale, UnpinnedTextFollowsThePrimaryScreen)
{
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    EXPECT_DOUBLE_EQ(zorvTextScale(), dpi / 96);
    EXPECT_EQ(zorvUIFont(12).pixelSize(), std::lround(12 * dpi / 96));
}

TEST(ZorvTextScale, LabelsAndButtonsGrowWithTheFontDpi)
{
    int lastLabel = 0;
    int lastButton = 0;
    for (const qreal dpi : {96.0, 120.0, 144.0}) {
        SCOPED_TRACE(dpi);
        const PinnedTextDpi pin(dpi);
        QWidget page;
        zorvApplyGlassLook(&page);
        QLabel* label =
            zorvLabel(QStringLiteral("Contrast ratio"), zorvUIFont(13), ZorvGlassTokens::textPrimary(), &page);
        auto* button = new QPushButton(QStringLiteral("Copy CSS"), &page);
        zorvSetButtonLook(button, ZorvButtonLook::glass);
        EXPECT_GT(label->sizeHint().height(), lastLabel);
        EXPECT_GT(button->sizeHint().height(), lastButton);
        EXPECT_GE(button->sizeHint().width(), button->fontMetrics().horizontalAdvance(button->text()));
        lastLabel = label->sizeHint().height();
        lastButton = button->sizeHint().height();
    }
}
