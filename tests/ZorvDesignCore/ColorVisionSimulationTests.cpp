// Colour-vision simulation against Machado, Oliveira and Fernandes (2009): their severity 1.0
// matrices, and colours worked through them by hand (linearise, multiply, clip, encode).

#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvDesignCore/Engine/ColorVisionSimulation.h"

#include <gtest/gtest.h>
#include <ostream>

using Type = ColorVisionDeficiency;

// The matrices are compared exactly, so the engine's constants must carry the same six decimals as
// this table; a rounded or more precise constant fails.
TEST(ColorVisionMatrices, AreThePapersAtFullSeverity)
{
    const struct
    {
        Type type;
        ColorVisionSimulation::Matrix expected;
    } cases[] = {
        {Type::protanopia,
         {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
        {Type::deuteranopia,
         {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
        {Type::tritanopia,
         {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
        {Type::achromatopsia, {{{0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}, {0.2126, 0.7152, 0.0722}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorVisionSimulation::matrix(c.type), c.expected)
            << ColorVisionSimulation::name(c.type).toStdString();
        // Every row sums to one (to the table's six places): white stays white.
        for (const auto& row : c.expected) {
            // The tolerance is needed because the published figures are rounded: protanopia's
            // first row gives 0.152286 + 1.052583 - 0.204868 = 1.000001, and deuteranopia's second
            // row gives 0.999999.
            EXPECT_NEAR(row[0] + row[1] + row[2], 1.0, 2e-6);
        }
    }
}

namespace {

struct WorkedCase
{
    const char* hex;
    Type type;
    const char* expected;
};

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the same
// namespace as WorkedCase. It names the failing row by its colour and simulated type.
[[maybe_unused]] void PrintTo(const WorkedCase& c, std::ostream* os)
{
    *os << c.hex << " " << ColorVisionSimulation::name(c.type).toStdString();
}

class ColorVisionWorked : public ::testing::TestWithParam<WorkedCase>
{
};

} // namespace

TEST_P(ColorVisionWorked, GivesTheHandWorkedColour)
{
    const WorkedCase& c = GetParam();
    // value() unwraps the parse result, so each input in the table has to be a hex string that
    // fromHex accepts.
    const DesignRGBColor input = DesignRGBColor::fromHex(QString::fromLatin1(c.hex)).value();
    // Comparing hex text checks the result after rounding to 8 bits. Red under protanopia has
    // linear red 0.152286, which encodes to about 0.4266, or 108.8 of 255, and so reads 6D.
    EXPECT_EQ(ColorVisionSimulation::simulate(input, c.type).hexString(), QString::fromLatin1(c.expected));
}

// A pure primary picks out one column of the matrix, which makes these rows easy to rework. Red
// under tritanopia is (1.255528, -0.078411, 0.004733) in linear light: the first clips to FF, the
// second to 00, and the third encodes to 0F.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorVisionWorked,
    ::testing::Values(
        // Red: protan (0.152286, 0.114503, -0.003882) linear; the negative blue is clipped.
        WorkedCase{"#FF0000", Type::protanopia, "#6D5F00"}, WorkedCase{"#FF0000", Type::deuteranopia, "#A39000"},
        WorkedCase{"#FF0000", Type::tritanopia, "#FF000F"}, WorkedCase{"#FF0000", Type::achromatopsia, "#7F7F7F"},
        // Green: protan red 1.052583 is clipped to 1.
        WorkedCase{"#00FF00", Type::protanopia, "#FFE500"}, WorkedCase{"#00FF00", Type::deuteranopia, "#EFD63A"},
        WorkedCase{"#00FF00", Type::tritanopia, "#00F7D9"}, WorkedCase{"#00FF00", Type::achromatopsia, "#DCDCDC"},
        WorkedCase{"#0000FF", Type::protanopia, "#0059FF"}, WorkedCase{"#0000FF", Type::tritanopia, "#006B96"},
        WorkedCase{"#FF6B9D", Type::protanopia, "#868C9E"}, WorkedCase{"#FF6B9D", Type::deuteranopia, "#ADA99A"},
        WorkedCase{"#FF6B9D", Type::tritanopia, "#FF5C7E"}, WorkedCase{"#FF6B9D", Type::achromatopsia, "#9E9E9E"},
        WorkedCase{"#336699", Type::deuteranopia, "#425F98"}, WorkedCase{"#336699", Type::tritanopia, "#007278"},
        // Greys are unchanged by every model.
        WorkedCase{"#000000", Type::protanopia, "#000000"}, WorkedCase{"#808080", Type::deuteranopia, "#808080"},
        WorkedCase{"#808080", Type::tritanopia, "#808080"}, WorkedCase{"#FFFFFF", Type::tritanopia, "#FFFFFF"},
        WorkedCase{"#FFFFFF", Type::achromatopsia, "#FFFFFF"}));

// Achromatopsia keeps luminance, so a pair keeps its WCAG ratio; the dichromacies may not.
TEST(ColorVisionSimulation, AchromatopsiaKeepsTheContrastOfAPair)
{
    using ColorAndGeometryEngine::wcagContrast;
    const DesignRGBColor pink = DesignRGBColor::zorvCrimson;
    const DesignRGBColor ink = DesignRGBColor::fromHex(QStringLiteral("#1A0D18")).value();
    // The three equal rows turn a colour into a grey whose linear channels all equal its
    // luminance. The weights add up to one, so that grey has the same luminance as the colour it
    // came from.
    const double seen = wcagContrast(ColorVisionSimulation::simulate(pink, Type::achromatopsia),
                                     ColorVisionSimulation::simulate(ink, Type::achromatopsia))
                            .ratio;
    // So tight a tolerance holds only if simulate returns channels that are not rounded to 8 bits;
    // rounding the greys would shift the ratio by far more than 1e-9.
    EXPECT_NEAR(seen, wcagContrast(pink, ink).ratio, 1e-9);
    // Red on green: 2.91:1 to a trichromat; a protanope sees the red darken to luminance 0.114269
    // (0.2126 × 0.152286 + 0.7152 × 0.114503) and the green at 0.774948, so (0.824948 / 0.164269).
    const DesignRGBColor red = DesignRGBColor::fromHex(QStringLiteral("#FF0000")).value();
    const DesignRGBColor green = DesignRGBColor::fromHex(QStringLiteral("#00FF00")).value();
    // Before simulation the luminances are the bare weights: (0.7152 + 0.05) / (0.2126 + 0.05) =
    // 2.914.
    EXPECT_EQ(wcagContrast(red, green).formattedRatio(), QStringLiteral("2.91:1"));
    // The green's luminance depends on clipping: its red 1.052583 becomes 1 and its blue -0.048116
    // becomes 0, which leaves 0.2126 + 0.7152 × 0.786281 = 0.774948.
    EXPECT_EQ(wcagContrast(ColorVisionSimulation::simulate(red, Type::protanopia),
                           ColorVisionSimulation::simulate(green, Type::protanopia))
                  .formattedRatio(),
              QStringLiteral("5.02:1"));
}

TEST(ColorVisionSimulation, EveryTypeHasOneNameThatReadsBack)
{
    // The round trip also proves the names distinct: if two types shared one, fromName could give
    // back only one of them and the other would fail.
    for (Type type : ColorVisionSimulation::allCases()) {
        EXPECT_EQ(ColorVisionSimulation::fromName(ColorVisionSimulation::name(type)), type);
    }
    // The short form is read in capitals too, while the enumerator's own spelling is not a name
    // and gives nullopt instead of some default type.
    EXPECT_EQ(ColorVisionSimulation::fromName(QStringLiteral("TRITAN")), Type::tritanopia);
    EXPECT_EQ(ColorVisionSimulation::fromName(QStringLiteral("protanopia")), std::nullopt);
}
