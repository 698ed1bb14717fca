/*
 * Checks the colour value type and the conversions built on it: parsing and formatting hex, HSL,
 * HSB, OKLCH and WCAG contrast. Tables cover the parser, the combined reading that inspect returns
 * and the contrast grades, while separate tests cover clamping, JSON, round trips and thresholds.
 * A colour typically enters through fromHex, is converted, and is compared as formatted text, so
 * rounding is tested along with the arithmetic. Exact comparison is used where a result must be
 * exact, and a tolerance where floating-point error is expected.
 */
#include "ZorvDesignCore/Engine/ColorConversions.h"

#include <QJsonObject>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

using namespace ColorAndGeometryEngine;

namespace {

struct HexCase
{
    const char* text;
    const char* expected; // hexString, or nullptr for no colour
};

[[maybe_unused]] void PrintTo(const HexCase& c, std::ostream* os)
{
    *os << "\"" << c.text << "\"";
}

class HexParsing : public ::testing::TestWithParam<HexCase>
{
};

} // namespace

TEST_P(HexParsing, AcceptsExactlyTheDocumentedForms)
{
    const HexCase& c = GetParam();
    // Decoded as UTF-8 because one row holds full-width digits, which must reach the parser as
    // such in order to be rejected.
    const auto color = DesignRGBColor::fromHex(QString::fromUtf8(c.text));
    if (c.expected == nullptr) {
        // The dereference in the message runs only if the check fails, which is exactly when a
        // colour is present.
        EXPECT_FALSE(color.has_value()) << '"' << c.text << "\" gave " << color->hexString().toStdString();
    } else {
        // ASSERT rather than EXPECT, since the next check dereferences the optional.
        ASSERT_TRUE(color.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(color->hexString().toStdString(), c.expected) << '"' << c.text << '"';
    }
}

// Three digits are doubled, so abc becomes AABBCC, and the last two of eight digits are dropped as
// alpha. One prefix is allowed, and whitespace only around the text. A sign counts as one of the
// six characters: +FFFFF reads as 0x0FFFFF, and -00000 passes because it is zero, whereas -00001
// is negative and is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, HexParsing,
    ::testing::Values(HexCase{"#ff6b9d", "#FF6B9D"}, HexCase{"FF6B9D", "#FF6B9D"}, HexCase{"0xff6b9d", "#FF6B9D"},
                      HexCase{"0XFF6B9D", "#FF6B9D"}, HexCase{"  #FF6B9D \n", "#FF6B9D"},
                      HexCase{"\t#FF6B9D\r\n", "#FF6B9D"}, HexCase{"#FF6B9DCC", "#FF6B9D"},
                      HexCase{"0xFF6B9D00", "#FF6B9D"}, HexCase{"#abc", "#AABBCC"}, HexCase{"0xabc", "#AABBCC"},
                      HexCase{"ABC", "#AABBCC"}, HexCase{"+FFFFF", "#0FFFFF"}, HexCase{"#+FFFFF", "#0FFFFF"},
                      HexCase{"-00000", "#000000"}, HexCase{"#000000", "#000000"},
                      // rejected
                      HexCase{"", nullptr}, HexCase{"#", nullptr}, HexCase{"   ", nullptr}, HexCase{"#FFFF", nullptr},
                      HexCase{"#FFFFF", nullptr}, HexCase{"#GGGGGG", nullptr}, HexCase{"##FFFFFF", nullptr},
                      HexCase{"#FFFFFFF", nullptr}, HexCase{"#FFFFFFFFF", nullptr}, HexCase{"-00001", nullptr},
                      HexCase{"++FFFF", nullptr}, HexCase{"+-0000", nullptr}, HexCase{"0x#FFFFFF", nullptr},
                      HexCase{"#0xFFFFFF", nullptr}, HexCase{"FF 6B 9D", nullptr}, HexCase{"#FF6B9", nullptr},
                      HexCase{"#１２３４５６", nullptr}));

namespace {

// Readings of one colour as the colour lab shows them.
struct ReadingCase
{
    // Must be written as hexString writes it, with # and upper-case digits, because it serves as
    // both the input and the expected hex.
    const char* hex;
    const char* rgbCSS;
    const char* hslCSS;
    const char* hsbFormatted;
    const char* oklchCSS;
    // Contrast ratio of the colour against a white background; onBlack is the same against black.
    const char* onWhite;
    const char* onBlack;
    const char* token;
};

[[maybe_unused]] void PrintTo(const ReadingCase& c, std::ostream* os)
{
    *os << c.hex;
}

class ColorReadings : public ::testing::TestWithParam<ReadingCase>
{
};

} // namespace

TEST_P(ColorReadings, MatchTheFormatsTheLabShows)
{
    const ReadingCase& c = GetParam();
    // The text overload returns an optional, empty when the text does not parse. The overload
    // taking a colour, used further down, returns its result directly.
    const auto result = inspect(QString::fromLatin1(c.hex));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->hex.toStdString(), c.hex);
    EXPECT_EQ(result->rgbCSS.toStdString(), c.rgbCSS);
    EXPECT_EQ(result->hsl.cssString().toStdString(), c.hslCSS);
    EXPECT_EQ(result->hsb.formatted().toStdString(), c.hsbFormatted);
    EXPECT_EQ(result->oklch.cssString().toStdString(), c.oklchCSS);
    EXPECT_EQ(result->contrastOnWhite.formattedRatio().toStdString(), c.onWhite);
    EXPECT_EQ(result->contrastOnBlack.formattedRatio().toStdString(), c.onBlack);
    EXPECT_EQ(result->tailwindMatch.token.toStdString(), c.token);
    // mid(1) drops the #, giving Color(hex: 0xFF6B9D) for #FF6B9D.
    EXPECT_EQ(result->swiftUICode, QStringLiteral("Color(hex: 0x") + result->hex.mid(1) + QLatin1Char(')'));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColorReadings,
    ::testing::Values(ReadingCase{"#FF6B9D", "rgb(255, 107, 157)", "hsl(340, 100%, 71%)", "hsb(340°, 58%, 100%)",
                                  "oklch(72.34% 0.1854 1.8)", "2.68:1", "7.84:1", "pink-400"},
                      ReadingCase{"#FFFFFF", "rgb(255, 255, 255)", "hsl(0, 0%, 100%)", "hsb(0°, 0%, 100%)",
                                  "oklch(100.00% 0.0000 0.0)", "1.00:1", "21.00:1", "white"},
                      ReadingCase{"#000000", "rgb(0, 0, 0)", "hsl(0, 0%, 0%)", "hsb(0°, 0%, 0%)",
                                  "oklch(0.00% 0.0000 0.0)", "21.00:1", "1.00:1", "black"},
                      ReadingCase{"#FF0000", "rgb(255, 0, 0)", "hsl(0, 100%, 50%)", "hsb(0°, 100%, 100%)",
                                  "oklch(62.80% 0.2577 29.2)", "4.00:1", "5.25:1", "red-500"},
                      ReadingCase{"#0000FF", "rgb(0, 0, 255)", "hsl(240, 100%, 50%)", "hsb(240°, 100%, 100%)",
                                  "oklch(45.20% 0.3132 264.1)", "8.59:1", "2.44:1", "indigo-600"},
                      ReadingCase{"#00FF00", "rgb(0, 255, 0)", "hsl(120, 100%, 50%)", "hsb(120°, 100%, 100%)",
                                  "oklch(86.64% 0.2948 142.5)", "1.37:1", "15.30:1", "lime-400"},
                      // Magenta ties red and blue at the top: red wins, and the hue wraps to 300.
                      ReadingCase{"#FF00FF", "rgb(255, 0, 255)", "hsl(300, 100%, 50%)", "hsb(300°, 100%, 100%)",
                                  "oklch(70.17% 0.3225 328.4)", "3.14:1", "6.70:1", "fuchsia-500"},
                      ReadingCase{"#808080", "rgb(128, 128, 128)", "hsl(0, 0%, 50%)", "hsb(0°, 0%, 50%)",
                                  "oklch(59.99% 0.0000 0.0)", "3.95:1", "5.32:1", "zinc-500"}));

TEST(DesignRGBColor, ConstructorsClampEveryChannel)
{
    // NaN needs a case of its own because it compares false with both limits, so a plain range
    // check could let it through. It becomes 0.
    const DesignRGBColor channels(1.5, -0.2, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(channels, DesignRGBColor(1, 0, 0));
    EXPECT_EQ(channels.red, 1);
    EXPECT_EQ(channels.blue, 0);

    // Bytes are limited to 0..255 before they become fractions, so 300 gives 1 and -5 gives 0.
    const DesignRGBColor bytes = DesignRGBColor::fromRGB255(300, -5, 128);
    EXPECT_EQ(bytes.red, 1);
    EXPECT_EQ(bytes.green, 0);
    EXPECT_EQ(bytes.blue, 128.0 / 255.0);
}

TEST(DesignRGBColor, DerivedValuesRoundHalvesAwayFromZero)
{
    // 0.5 * 255 is 127.5, a tie that must go up to 128, or hex 80. Truncation would give 7F.
    const DesignRGBColor gray(0.5, 0.5, 0.5);
    EXPECT_EQ(gray.r255(), 128);
    EXPECT_EQ(gray.hexString(), QStringLiteral("#808080"));
    // Red sits in the highest of the three bytes, so the number reads like the hex text.
    EXPECT_EQ(DesignRGBColor::zorvCrimson.hexUInt32(), 0xFF6B9Du);
    EXPECT_EQ(DesignRGBColor::zorvCrimson.hexString(), QStringLiteral("#FF6B9D"));
    EXPECT_EQ(DesignRGBColor::white.rgbCSS(), QStringLiteral("rgb(255, 255, 255)"));
}

TEST(DesignRGBColor, JsonKeepsStoredChannelsButFormattingClamps)
{
    // Decoding bypasses the clamping that the constructors do, so a decoded colour may hold
    // channels outside 0..1. Code that reads the channels directly has to allow for that.
    const auto decoded = DesignRGBColor::fromJson(QJsonObject{{"red", 1.7}, {"green", -0.4}, {"blue", 0.5}});
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->red, 1.7) << "decoding takes the numbers as stored";
    EXPECT_EQ(decoded->hexString(), QStringLiteral("#FF0080"));
    // Without clamping, 1.7 * 255 rounds to 434, which needs three hex digits and would break the
    // fixed length of # plus six.
    EXPECT_EQ(decoded->hexString().size(), 7);
    EXPECT_EQ(decoded->rgbCSS(), QStringLiteral("rgb(255, 0, 128)"));
    // The out-of-range channels must survive writing and reading again, so toJson may not clamp
    // either.
    EXPECT_EQ(DesignRGBColor::fromJson(decoded->toJson()), decoded);
    EXPECT_FALSE(DesignRGBColor::fromJson(QJsonObject{{"red", 1}, {"green", 0}}).has_value());
    // A number held as a string is refused, not converted, just as a missing channel is.
    EXPECT_FALSE(DesignRGBColor::fromJson(QJsonObject{{"red", 1}, {"green", 0}, {"blue", "0"}}).has_value());
}

// The last check uses (1, 0.6, 0.6), whose lightness is 0.8. Above one half, saturation is 0.4 /
// (2 - 1 - 0.6) = 100%; the formula for darker colours would give 0.4 / 1.6 = 25%.
TEST(ColorConversions, HslAndHsbOfPrimariesAndGrays)
{
    const HSLColor red = toHSL(DesignRGBColor(1, 0, 0));
    EXPECT_EQ(red, (HSLColor{0, 100, 50}));
    EXPECT_EQ(toHSB(DesignRGBColor(1, 0, 0)), (HSBColor{0, 100, 100}));
    EXPECT_EQ(toHSL(DesignRGBColor(0, 0, 1)).hue, 240);
    EXPECT_EQ(toHSB(DesignRGBColor(0, 0, 1)).hue, 240);
    // With equal channels the spread is zero, so hue and saturation must be set to 0 instead of
    // being divided by that spread.
    for (double level : {0.0, 0.2, 0.5, 1.0}) {
        const DesignRGBColor gray(level, level, level);
        EXPECT_EQ(toHSL(gray).hue, 0);
        EXPECT_EQ(toHSL(gray).saturation, 0);
        EXPECT_EQ(toHSB(gray).hue, 0);
        EXPECT_EQ(toHSB(gray).saturation, 0);
    }
    // Lightness above one half takes the other saturation formula.
    EXPECT_NEAR(toHSL(DesignRGBColor(1, 0.6, 0.6)).saturation, 100, 1e-9);
}

TEST(ColorConversions, OklchOfWhiteAndBlackHasNoHue)
{
    const OKLCHColor white = toOKLCH(DesignRGBColor::white);
    // The published coefficients put white a hair below 1.
    EXPECT_NEAR(white.l, 1.0, 1e-8);
    EXPECT_LT(white.c, 1e-6);
    // White keeps a tiny chroma from rounding, and an angle computed from it would be noise. Hue
    // is therefore expected to be exactly 0, not merely close to it.
    EXPECT_EQ(white.h, 0);
    EXPECT_EQ(toOKLCH(DesignRGBColor::black), (OKLCHColor{0, 0, 0}));
}

TEST(ColorConversions, OklchRoundTripsInGamutAndClipsOutOfGamut)
{
    for (const char* hex : {"#FF6B9D", "#3B82F6", "#10B981", "#0F172A", "#F8FAFC"}) {
        const DesignRGBColor color = *DesignRGBColor::fromHex(QString::fromLatin1(hex));
        // Compared as hex, so floating-point error is harmless as long as every channel rounds
        // back to the same byte.
        EXPECT_EQ(fromOKLCH(toOKLCH(color)).hexString().toStdString(), hex);
    }
    // A chroma of 0.5 at this lightness and hue lies outside sRGB, so unclipped channels would
    // leave 0..1. The test fixes the range, not the particular colour chosen.
    const DesignRGBColor clipped = fromOKLCH({0.7, 0.5, 150});
    for (double channel : {clipped.red, clipped.green, clipped.blue}) {
        EXPECT_GE(channel, 0);
        EXPECT_LE(channel, 1);
    }
}

TEST(ColorConversions, TransferFunctionsClampAndMeetAtTheirThresholds)
{
    EXPECT_EQ(sRGBToLinear(-1), 0);
    EXPECT_EQ(sRGBToLinear(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(sRGBToLinear(2), 1);
    // The threshold itself belongs to the straight segment near black, so the expected value is a
    // plain division by 12.92. The next check holds the inverse function to the same rule at its
    // own threshold.
    EXPECT_DOUBLE_EQ(sRGBToLinear(0.04045), 0.04045 / 12.92);
    EXPECT_DOUBLE_EQ(linearToSRGB(0.0031308), 12.92 * 0.0031308);
    EXPECT_NEAR(linearToSRGB(sRGBToLinear(0.6)), 0.6, 1e-12);
    EXPECT_EQ(linearToSRGB(5), linearToSRGB(1));
}

namespace {

struct GradeCase
{
    double ratio;
    // Normal text passes AA from 4.5 and AAA from 7; large text passes AA from 3 and AAA from 4.5.
    bool aaNormal, aaLarge, aaaNormal, aaaLarge;
    const char* grade;
    const char* formatted;
};

[[maybe_unused]] void PrintTo(const GradeCase& c, std::ostream* os)
{
    *os << c.ratio;
}

class ContrastGrades : public ::testing::TestWithParam<GradeCase>
{
};

} // namespace

TEST_P(ContrastGrades, ThresholdsAreInclusive)
{
    const GradeCase& c = GetParam();
    // Grading uses the unrounded ratio, while the text is rounded to two decimals. So 4.4999 is
    // shown as 4.50:1 yet fails AA for normal text, and 6.999 is shown as 7.00:1 yet is graded AA.
    const WCAGContrastReport report = WCAGContrastReport::forRatio(c.ratio);
    EXPECT_EQ(report.aaNormal, c.aaNormal);
    EXPECT_EQ(report.aaLarge, c.aaLarge);
    EXPECT_EQ(report.aaaNormal, c.aaaNormal);
    EXPECT_EQ(report.aaaLarge, c.aaaLarge);
    // The label follows normal text first: 6.999 passes AAA for large text but is still labelled
    // AA. "AA Large" appears when large text alone passes.
    EXPECT_EQ(report.gradeLabel().toStdString(), c.grade);
    EXPECT_EQ(report.formattedRatio().toStdString(), c.formatted);
}

INSTANTIATE_TEST_SUITE_P(Table, ContrastGrades,
                         ::testing::Values(GradeCase{21, true, true, true, true, "AAA", "21.00:1"},
                                           GradeCase{7.0, true, true, true, true, "AAA", "7.00:1"},
                                           GradeCase{6.999, true, true, false, true, "AA", "7.00:1"},
                                           GradeCase{4.5, true, true, false, true, "AA", "4.50:1"},
                                           GradeCase{4.4999, false, true, false, false, "AA Large", "4.50:1"},
                                           GradeCase{3.2, false, true, false, false, "AA Large", "3.20:1"},
                                           GradeCase{3.0, false, true, false, false, "AA Large", "3.00:1"},
                                           GradeCase{2.9, false, false, false, false, "Fail", "2.90:1"},
                                           GradeCase{1, false, false, false, false, "Fail", "1.00:1"}));

TEST(ColorConversions, ContrastIsSymmetricAndBlackOnWhiteIsExactly21)
{
    const WCAGContrastReport blackOnWhite = wcagContrast(DesignRGBColor::black, DesignRGBColor::white);
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21. Exact
    // equality means the luminance of white may not drift below 1.
    EXPECT_EQ(blackOnWhite.ratio, 21);
    EXPECT_EQ(blackOnWhite.gradeLabel(), QStringLiteral("AAA"));
    const DesignRGBColor a = *DesignRGBColor::fromHex(QStringLiteral("#FF6B9D"));
    const DesignRGBColor b = *DesignRGBColor::fromHex(QStringLiteral("#0F172A"));
    // Compares whole reports, so neither the ratio nor a grade may depend on which colour is
    // passed first. The lighter one has to be the numerator in both orders.
    EXPECT_EQ(wcagContrast(a, b), wcagContrast(b, a));
    // Inspection's shortcut against white and black agrees with the general formula.
    const ColorInspectionResult result = inspect(a);
    // A small tolerance is allowed because the two routes may round their intermediate steps
    // differently.
    EXPECT_NEAR(result.contrastOnWhite.ratio, wcagContrast(a, DesignRGBColor::white).ratio, 1e-12);
    EXPECT_NEAR(result.contrastOnBlack.ratio, wcagContrast(a, DesignRGBColor::black).ratio, 1e-12);
}
