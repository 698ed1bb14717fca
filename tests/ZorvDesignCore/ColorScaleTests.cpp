// Tint and shade scales: the steps' names, even lightness, kept hue, eased chroma, gamut, and the
// input on its nearest step, for colours across the range and at its ends.

#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvDesignCore/Engine/ColorScale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

using namespace ColorAndGeometryEngine;

namespace {

struct ScaleCase
{
    const char* hex;
    int inputStep;
};

[[maybe_unused]] void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.hex;
}

class ScaleFromOneColour : public ::testing::TestWithParam<ScaleCase>
{
};

double hueGap(double first, double second)
{
    const double gap = std::fmod(std::abs(first - second), 360.0);
    return std::min(gap, 360 - gap);
}

} // namespace

TEST_P(ScaleFromOneColour, KeepsEveryPromiseOfAScale)
{
    const ScaleCase& c = GetParam();
    const DesignRGBColor input = DesignRGBColor::fromHex(QString::fromLatin1(c.hex)).value();
    const OKLCHColor reading = toOKLCH(input);
    const ColorScale scale = ColorScales::scale(input);
    ASSERT_EQ(scale.steps.size(), 11u);
    for (std::size_t i = 0; i < scale.steps.size(); ++i) {
        EXPECT_EQ(scale.steps[i].name, ColorScales::stepNames[i]);
    }
    EXPECT_EQ(ColorScales::stepNames[0], 50);
    EXPECT_EQ(ColorScales::stepNames[10], 950);

    // The input is its step, unchanged, and the only one marked.
    const ColorScaleStep& own = scale.steps.at(scale.inputIndex);
    EXPECT_EQ(own.name, c.inputStep);
    EXPECT_EQ(own.color, input);
    EXPECT_EQ(std::count_if(scale.steps.begin(), scale.steps.end(), [](const auto& s) { return s.isInput; }), 1);
    // Its nearest step: within half a rung of the fixed ladder, unless it lies beyond an end.
    const double rung = (ColorScales::lightest - ColorScales::darkest) / 10;
    const double ladder = ColorScales::lightest - double(scale.inputIndex) * rung;
    if (reading.l <= ColorScales::lightest + rung / 2 && reading.l >= ColorScales::darkest - rung / 2) {
        EXPECT_LE(std::abs(reading.l - ladder), rung / 2 + 1e-9);
    } else {
        EXPECT_TRUE(scale.inputIndex == 0 || scale.inputIndex == 10);
    }

    const double step = scale.steps[0].oklch.l - scale.steps[1].oklch.l;
    EXPECT_GT(step, 0.02);
    for (std::size_t i = 0; i < scale.steps.size(); ++i) {
        const ColorScaleStep& s = scale.steps[i];
        SCOPED_TRACE(s.name);
        // Evenly spaced lightness, the hue kept, every step inside the gamut.
        if (i > 0) {
            EXPECT_NEAR(scale.steps[i - 1].oklch.l - s.oklch.l, step, 1e-9);
        }
        EXPECT_DOUBLE_EQ(s.oklch.h, reading.h);
        EXPECT_TRUE(ColorScales::isInSRGBGamut(s.oklch));
        EXPECT_LE(s.oklch.c, reading.c + 1e-12);
        // What the step's colour measures, once written as sRGB.
        const OKLCHColor measured = toOKLCH(s.color);
        EXPECT_NEAR(measured.l, s.oklch.l, 0.004);
        if (s.oklch.c > 0.03) {
            EXPECT_LT(hueGap(measured.h, reading.h), 2.0);
        }
        EXPECT_EQ(s.contrastOnWhite, wcagContrast(s.color, DesignRGBColor::white));
        EXPECT_EQ(s.contrastOnBlack, wcagContrast(s.color, DesignRGBColor::black));
    }
    // The chroma eases towards both ends.
    if (reading.c > 0.02) {
        if (scale.inputIndex > 0) {
            EXPECT_LT(scale.steps.front().oklch.c, reading.c * 0.5);
        }
        if (scale.inputIndex < 10) {
            EXPECT_LT(scale.steps.back().oklch.c, reading.c);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScaleFromOneColour,
                         ::testing::Values(ScaleCase{"#FF6B9D", 300}, ScaleCase{"#3B82F6", 500},
                                           ScaleCase{"#00FF00", 100}, ScaleCase{"#FFFF00", 50},
                                           ScaleCase{"#0000FF", 700}, ScaleCase{"#1A0D18", 950},
                                           ScaleCase{"#808080", 500}, ScaleCase{"#000000", 950},
                                           ScaleCase{"#FFFFFF", 50}, ScaleCase{"#FDF2F8", 50}));

// The product accent's scale, as the colour lab shows and saves it.
TEST(ColorScale, TheAccentsScale)
{
    const ColorScale scale = ColorScales::scale(DesignRGBColor::zorvCrimson);
    EXPECT_EQ(scale.hexColors(), (QStringList{"#FAE2E7", "#FFBDCE", "#FF97B5", "#FF6B9D", "#E55588", "#CB4073",
                                              "#AF2D60", "#931B4D", "#770A3B", "#5B002A", "#3D001A"}));
    EXPECT_EQ(scale.steps[5].contrastOnWhite.formattedRatio(), QStringLiteral("4.65:1"));
    EXPECT_EQ(scale.steps[5].contrastOnBlack.gradeLabel(), QStringLiteral("AA"));
}
