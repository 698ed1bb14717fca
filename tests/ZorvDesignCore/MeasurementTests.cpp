/*
 * Checks the measuring arithmetic: distances and angles between points, aspect ratios, snapping to
 * a grid, and the CSS text built from them. Three tables drive parameterised tests in which each
 * row holds the input and the exact text or number expected. Plain tests cover single fields,
 * rectangles and the integer helpers. Expected texts are compared as UTF-8, so signs such as × and
 * · must match byte for byte.
 */
#include "ZorvDesignCore/Engine/Measurement.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <ostream>

using namespace ColorAndGeometryEngine;

namespace {

struct MeasureCase
{
    // Order matters: the angle runs from the first point to the second, so a leftward line reads
    // 180.
    double x1, y1, x2, y2;
    const char* summary;
    const char* ratio;
    // False for an empty measurement, although 0 is a multiple of 8.
    bool aligned;
    std::int64_t snappedWidth, snappedHeight;
    double angle;
    const char* comment; // last line of the CSS snippet
};

// GoogleTest finds this by argument-dependent lookup to show a row's input, so it must stay in the
// namespace of its type.
[[maybe_unused]] void PrintTo(const MeasureCase& c, std::ostream* os)
{
    *os << "(" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")";
}

class Measuring : public ::testing::TestWithParam<MeasureCase>
{
};

} // namespace

TEST_P(Measuring, TwoPointsGiveTheWholeReading)
{
    const MeasureCase& c = GetParam();
    const PixelMeasurement m = measure(QPointF(c.x1, c.y1), QPointF(c.x2, c.y2));
    EXPECT_EQ(m.pixelSummary().toStdString(), c.summary);
    EXPECT_EQ(m.aspectRatio.formatted().toStdString(), c.ratio);
    EXPECT_EQ(m.isAlignedTo8ptGrid, c.aligned);
    EXPECT_EQ(m.snapped8ptWidth, c.snappedWidth);
    EXPECT_EQ(m.snapped8ptHeight, c.snappedHeight);
    // The angle is floating point, so it gets a tolerance where the snapped sides must be exact.
    EXPECT_NEAR(m.angleDegrees, c.angle, 1e-9);
    EXPECT_EQ(m.cssDimensionsSnippet().split(QLatin1Char('\n')).last().toStdString(), c.comment);
}

// Angles grow clockwise on screen, as y points down: (100, -100) gives -45, reported as 315. A
// side of 100 is 12.5 steps of 8 and snaps to 13 steps, 104. A zero side counts as 1 in the ratio,
// hence 1:50 for 0 × 50.
INSTANTIATE_TEST_SUITE_P(
    Table, Measuring,
    ::testing::Values(
        MeasureCase{10, 10, 10, 10, "0 × 0 px", "1:1", false, 0, 0, 0, "/* 1:1 · snap 0×0px · dist 0.0px */"},
        MeasureCase{0, 0, 320, 200, "320 × 200 px", "8:5 (16:10)", true, 320, 200, 32.005383208083494,
                    "/* 16:10 · 8pt aligned · dist 377.4px */"},
        MeasureCase{0, 0, 100, -100, "100 × 100 px", "1:1", false, 104, 104, 315,
                    "/* 1:1 · snap 104×104px · dist 141.4px */"},
        MeasureCase{0, 0, 0, 50, "0 × 50 px", "1:50", false, 0, 48, 90, "/* 1:50 · snap 0×48px · dist 50.0px */"},
        MeasureCase{100, 0, 0, 0, "100 × 0 px", "100:1", false, 104, 0, 180,
                    "/* 100:1 · snap 104×0px · dist 100.0px */"},
        // Unrounded sides snap: 4 goes up (halves away from zero), 3.9 down; 11.9 to 8, 12 to 16.
        MeasureCase{0, 0, 4, 3.9, "4 × 4 px", "1:1", false, 8, 0, 44.274775700940751,
                    "/* 1:1 · snap 8×0px · dist 5.6px */"},
        MeasureCase{0, 0, 11.9, 12, "12 × 12 px", "1:1", false, 8, 16, 45.239729896080853,
                    "/* 1:1 · snap 8×16px · dist 16.9px */"},
        MeasureCase{5, 5, 1925, 1085, "1920 × 1080 px", "16:9", true, 1920, 1080, 29.357753542791276,
                    "/* 16:9 · 8pt aligned · dist 2202.9px */"}));

TEST(Measurement, FieldsOfOneMeasurement)
{
    // An upward line keeps its sign in dy, while height is the magnitude.
    const PixelMeasurement m = measure(QPointF(0, 0), QPointF(100, -100));
    EXPECT_EQ(m.dx, 100);
    EXPECT_EQ(m.dy, -100);
    EXPECT_EQ(m.height, 100);
    EXPECT_DOUBLE_EQ(m.goldenRatioWidth, 100 * goldenRatio);
    EXPECT_DOUBLE_EQ(m.goldenRatioHeight, 100 / goldenRatio);
    EXPECT_EQ(m.cssDimensionsSnippet(),
              QStringLiteral("width: 100px;\nheight: 100px;\n/* 1:1 · snap 104×104px · dist 141.4px */"));
}

TEST(Measurement, RectanglesAreNormalisedFirst)
{
    // Negative sizes put the corners at (60, 20) and (100, 50). Measuring from top left to bottom
    // right keeps the angle between 0 and 90.
    const PixelMeasurement m = measure(QRectF(100, 50, -40, -30));
    EXPECT_EQ(m.dx, 40);
    EXPECT_EQ(m.dy, 30);
    EXPECT_GE(m.angleDegrees, 0);
    EXPECT_LE(m.angleDegrees, 90);
    EXPECT_EQ(m, measure(QPointF(60, 20), QPointF(100, 50)));
}

namespace {

struct RatioCase
{
    std::int64_t width, height;
    // The reduced ratio, with a common name in brackets when the two differ.
    const char* formatted;
    // The name alone, or the reduced ratio when no name is close enough.
    const char* compact;
};

[[maybe_unused]] void PrintTo(const RatioCase& c, std::ostream* os)
{
    *os << c.width << " x " << c.height;
}

class AspectRatios : public ::testing::TestWithParam<RatioCase>
{
};

} // namespace

TEST_P(AspectRatios, ReduceAndNameWithinOnePointTwoPercent)
{
    const RatioCase& c = GetParam();
    const AspectRatioSummary summary = simplifyAspectRatio(c.width, c.height);
    EXPECT_EQ(summary.formatted().toStdString(), c.formatted);
    EXPECT_EQ(summary.compact().toStdString(), c.compact);
}

// 1000:618 is 1.618, nearly golden, yet reads 16:10: that lies 1.13% away, and the nearest name
// doesn't win. 1000:614 is 1.8% from 16:10 and so becomes golden. 2560:1080 is 1.6% from 21:9 and
// stays unnamed. Negative sides count by magnitude.
INSTANTIATE_TEST_SUITE_P(
    Table, AspectRatios,
    ::testing::Values(RatioCase{1920, 1080, "16:9", "16:9"}, RatioCase{1366, 768, "683:384 (16:9)", "16:9"},
                      RatioCase{1920, 1081, "1920:1081 (16:9)", "16:9"},
                      RatioCase{1000, 614, "500:307 (φ Golden)", "φ Golden"},
                      RatioCase{1000, 618, "500:309 (16:10)", "16:10"}, RatioCase{1600, 1000, "8:5 (16:10)", "16:10"},
                      RatioCase{1024, 768, "4:3", "4:3"}, RatioCase{1080, 1350, "4:5", "4:5"},
                      RatioCase{1080, 1920, "9:16", "9:16"}, RatioCase{2520, 1080, "7:3 (21:9)", "21:9"},
                      RatioCase{2560, 1080, "64:27", "64:27"}, RatioCase{3000, 2000, "3:2", "3:2"},
                      RatioCase{101, 100, "101:100 (1:1)", "1:1"}, RatioCase{102, 100, "51:50", "51:50"},
                      RatioCase{0, 0, "1:1", "1:1"}, RatioCase{-640, -480, "4:3", "4:3"}));

TEST(Measurement, GcdAndGridSnapping)
{
    // Two zeros give 1, so the result can be used as a divisor.
    EXPECT_EQ(gcd(0, 0), 1);
    EXPECT_EQ(gcd(0, 5), 5);
    EXPECT_EQ(gcd(5, 0), 5);
    EXPECT_EQ(gcd(-12, 18), 6);
    EXPECT_EQ(gcd(1920, 1080), 120);
    EXPECT_EQ(snapToGrid(13, 8), 16);
    EXPECT_EQ(snapToGrid(12, 8), 16);
    EXPECT_EQ(snapToGrid(11.9, 8), 8);
    // A grid of zero or less means plain rounding to a whole number; a step of 4 would have turned
    // 2.4 into 4.
    EXPECT_EQ(snapToGrid(2.5, 0), 3);
    EXPECT_EQ(snapToGrid(2.4, -4), 2);
    // -1.5 steps round away from zero to -2.
    EXPECT_EQ(snapToGrid(-12, 8), -16);
}

namespace {

struct SpacingCase
{
    double value;
    const char* property;
    const char* expected;
};

[[maybe_unused]] void PrintTo(const SpacingCase& c, std::ostream* os)
{
    *os << c.value << " " << c.property;
}

class SpacingTokens : public ::testing::TestWithParam<SpacingCase>
{
};

} // namespace

TEST_P(SpacingTokens, FormatRemAndTheEightPointNote)
{
    const SpacingCase& c = GetParam();
    EXPECT_EQ(cssSpacingToken(c.value, QString::fromUtf8(c.property)).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpacingTokens,
    ::testing::Values(SpacingCase{24, "gap", "gap: 24px; /* 1.5rem · 3×8pt */"},
                      SpacingCase{10, "gap", "gap: 10px; /* 0.625rem · 1.25×8pt (snap 8px) */"},
                      SpacingCase{-5, "gap", "gap: 0px; /* 0rem · 0×8pt */"},
                      SpacingCase{12, "padding", "padding: 12px; /* 0.75rem · 1.50×8pt (snap 16px) */"},
                      SpacingCase{23.5, "margin", "margin: 24px; /* 1.5rem · 3×8pt */"},
                      SpacingCase{1000, "gap", "gap: 1000px; /* 62.5rem · 125×8pt */"},
                      SpacingCase{1003, "gap", "gap: 1003px; /* 62.7rem · 125.38×8pt (snap 1000px) */"},
                      SpacingCase{8, "%2", "%2: 8px; /* 0.5rem · 1×8pt */"}));
