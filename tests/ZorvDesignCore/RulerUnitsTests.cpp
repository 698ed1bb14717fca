// The units the ruler shows lengths in, and the CSS a copy gives in each.

#include "ZorvDesignCore/Engine/Measurement.h"
#include "ZorvDesignCore/Engine/RulerUnits.h"

#include <gtest/gtest.h>

namespace {

// An output of 96 logical pixels to the physical inch, and one that reports no physical size.
const RulerUnitScale physical{16, 96.0};
// Shares the base of 16 with the other scale, so where results differ between the two, the missing
// size is the cause.
const RulerUnitScale noPhysicalSize{16, std::nullopt};

} // namespace

TEST(RulerUnits, FormatsEachUnit)
{
    struct Case
    {
        double pixels;
        RulerUnit unit;
        RulerUnitScale scale;
        const char* expected;
    };
    const Case cases[] = {
        {100, RulerUnit::px, physical, "100 px"},
        {29.5, RulerUnit::px, physical, "29.5 px"},
        {1.0 / 3, RulerUnit::px, physical, "0.33 px"},
        {100, RulerUnit::pt, physical, "75 pt"},
        {1, RulerUnit::pt, physical, "0.75 pt"},
        {100, RulerUnit::rem, physical, "6.25 rem"},
        {7, RulerUnit::rem, physical, "0.438 rem"},
        {16, RulerUnit::rem, physical, "1 rem"},
        {100, RulerUnit::rem, RulerUnitScale{10, std::nullopt}, "10 rem"},
        {100, RulerUnit::rem, RulerUnitScale{0, std::nullopt}, "6.25 rem"}, // a broken base falls back to 16
        {96, RulerUnit::mm, physical, "25.4 mm"},
        {48, RulerUnit::in, physical, "0.5 in"},
        {1920, RulerUnit::mm, RulerUnitScale{16, 81.7}, "596.9 mm"},
        // Without a physical size there are no mm or in: px instead.
        {96, RulerUnit::mm, noPhysicalSize, "96 px"},
        {96, RulerUnit::in, RulerUnitScale{16, 0.0}, "96 px"},
        {0, RulerUnit::rem, physical, "0 rem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " " << rulerUnitSymbol(c.unit).toStdString());
        EXPECT_EQ(c.scale.format(c.pixels, c.unit).toStdString(), c.expected);
    }
}

// The order of available() is the order of the cycle, and the last unit leads back to px.
TEST(RulerUnits, CyclesThroughTheUnitsTheOutputOffers)
{
    EXPECT_EQ(physical.available(),
              (std::vector{RulerUnit::px, RulerUnit::pt, RulerUnit::rem, RulerUnit::mm, RulerUnit::in}));
    EXPECT_EQ(noPhysicalSize.available(), (std::vector{RulerUnit::px, RulerUnit::pt, RulerUnit::rem}));
    EXPECT_EQ(physical.next(RulerUnit::rem), RulerUnit::mm);
    EXPECT_EQ(physical.next(RulerUnit::in), RulerUnit::px);
    EXPECT_EQ(noPhysicalSize.next(RulerUnit::rem), RulerUnit::px);
    // A unit another output offered starts the cycle again here.
    EXPECT_EQ(noPhysicalSize.next(RulerUnit::mm), RulerUnit::px);
    // A unit the output lacks becomes px here, as it does in format().
    EXPECT_EQ(noPhysicalSize.effective(RulerUnit::in), RulerUnit::px);
    for (RulerUnit unit : physical.available()) {
        EXPECT_EQ(rulerUnitFromSymbol(rulerUnitSymbol(unit)), unit);
    }
    // An unknown symbol gives nothing, so the caller picks the default.
    EXPECT_EQ(rulerUnitFromSymbol(QStringLiteral("cm")), std::nullopt);
}

TEST(RulerUnits, CSSIsInPxUnlessTheMeasurementCarriesARemBase)
{
    // The distance is the diagonal: the root of 320² + 200² = 142400 is 377.36, shown as 377.4.
    // Both sides are multiples of 8.
    PixelMeasurement m = ColorAndGeometryEngine::measure(QPointF(0, 0), QPointF(320, 200));
    EXPECT_EQ(m.cssDimensionsSnippet(),
              QStringLiteral("width: 320px;\nheight: 200px;\n/* 16:10 · 8pt aligned · dist 377.4px */"));
    // With a base the sides are divided by it, 200 / 16 = 12.5, and the comment holds the pixel
    // size and the base in place of the distance.
    m.cssRemBase = 16;
    EXPECT_EQ(
        m.cssDimensionsSnippet(),
        QStringLiteral("width: 20rem;\nheight: 12.5rem;\n/* 320 × 200 px · 16:10 · 8pt aligned · 1rem = 16px */"));
    // A new measurement, so the base is set again. 30 / 14 = 2.1428 rounds to 2.143, and the
    // nearest multiples of 8 to 7 and 30 are 8 and 32.
    m = ColorAndGeometryEngine::measure(QPointF(0, 0), QPointF(7, 30));
    m.cssRemBase = 14;
    EXPECT_EQ(m.cssDimensionsSnippet(),
              QStringLiteral("width: 0.5rem;\nheight: 2.143rem;\n/* 7 × 30 px · 7:30 · snap 8×32px · 1rem = 14px */"));
}
