// The eyedropper's copy formats and the user's templates, against values worked out by hand.

#include "ZorvDesignCore/Engine/CSSNamedColors.h"
#include "ZorvDesignCore/Engine/ColorCopyFormat.h"
#include "ZorvDesignCore/Engine/ColorCopyTemplate.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>

namespace {

// One table row: a colour, the format to write it in and the exact text expected. The fields are
// positional, so their order must match the brace lists in the table below.
struct FormatCase
{
    const char* hex;
    ColorCopyFormat format;
    const char* expected;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as FormatCase. Without it a failing row would be reported as raw bytes instead of as
// "#FF6B9D as" followed by the format's name.
[[maybe_unused]] void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.hex << " as " << ColorCopyFormats::name(c.format).toStdString();
}

class CopyFormat : public ::testing::TestWithParam<FormatCase>
{
};

// fromHex returns an optional, and value() throws when the text is not a colour. A mistyped hex in
// a table therefore fails its test instead of being compared as some default colour.
DesignRGBColor parsedHex(const char* hex)
{
    return DesignRGBColor::fromHex(QString::fromLatin1(hex)).value();
}

} // namespace

TEST_P(CopyFormat, WritesTheColourAsThatSyntaxDoes)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(ColorCopyFormats::format(parsedHex(c.hex), c.format), QString::fromUtf8(c.expected));
}

// Expected values can be recomputed by hand. For #336699 the channels are 0.2, 0.4 and 0.6, so
// lightness is 0.4, saturation is 0.4 / 0.8 = 50% and hue is ((0.2 - 0.4) / 0.4 + 4) * 60 = 210.
// The Android forms put an opaque FF alpha before the colour digits, where CSS would put it last.
// The #0a0b0c rows show that letter case comes from the format, not from the input.
INSTANTIATE_TEST_SUITE_P(
    Table, CopyFormat,
    ::testing::Values(FormatCase{"#FF6B9D", ColorCopyFormat::hexUpper, "#FF6B9D"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::hexLower, "#ff6b9d"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::hexUpperBare, "FF6B9D"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::hexLowerBare, "ff6b9d"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::rgbModern, "rgb(255 107 157)"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::rgbLegacy, "rgb(255, 107, 157)"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::hslModern, "hsl(340 100% 71%)"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::hslLegacy, "hsl(340, 100%, 71%)"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::oklch, "oklch(72.34% 0.1854 1.8)"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::tailwindToken, "pink-400"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::swiftUI, "Color(red: 1.000, green: 0.420, blue: 0.616)"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::androidHex, "#FFFF6B9D"},
                      FormatCase{"#FF6B9D", ColorCopyFormat::androidColor, "Color(0xFFFF6B9D)"},
                      // 51/255, 102/255 and 153/255 are exactly 0.2, 0.4 and 0.6.
                      FormatCase{"#336699", ColorCopyFormat::swiftUI, "Color(red: 0.200, green: 0.400, blue: 0.600)"},
                      FormatCase{"#336699", ColorCopyFormat::hslModern, "hsl(210 50% 40%)"},
                      FormatCase{"#336699", ColorCopyFormat::rgbModern, "rgb(51 102 153)"},
                      FormatCase{"#0a0b0c", ColorCopyFormat::androidHex, "#FF0A0B0C"},
                      FormatCase{"#0a0b0c", ColorCopyFormat::hexLowerBare, "0a0b0c"},
                      // Hue 359.53 rounds to 360, which CSS reads as 0: written as 0.
                      FormatCase{"#FF0002", ColorCopyFormat::hslModern, "hsl(0 100% 50%)"},
                      FormatCase{"#000000", ColorCopyFormat::hslLegacy, "hsl(0, 0%, 0%)"},
                      FormatCase{"#000000", ColorCopyFormat::oklch, "oklch(0.00% 0.0000 0.0)"},
                      FormatCase{"#FFFFFF", ColorCopyFormat::oklch, "oklch(100.00% 0.0000 0.0)"},
                      FormatCase{"#FFFFFF", ColorCopyFormat::swiftUI, "Color(red: 1.000, green: 1.000, blue: 1.000)"},
                      // A template is not a fixed format: upper-case HEX stands in for it.
                      FormatCase{"#FF6B9D", ColorCopyFormat::customTemplate, "#FF6B9D"}));

// Walks the full list of formats and requires that name and fromName are inverses, so a name that
// has been stored finds its format again.
TEST(CopyFormatNames, EveryFormatHasOneNameThatReadsBack)
{
    std::set<QString> seen;
    for (ColorCopyFormat format : ColorCopyFormats::allCases()) {
        const QString name = ColorCopyFormats::name(format);
        // insert reports false in second when the name is already present, which is how two
        // formats sharing a name are caught.
        EXPECT_TRUE(seen.insert(name).second) << name.toStdString();
        EXPECT_EQ(ColorCopyFormats::fromName(name), format) << name.toStdString();
    }
    // Compares the number of distinct names with the published list, so a format added to one list
    // but not to the other shows up here.
    EXPECT_EQ(seen.size(), ColorCopyFormats::names().size());
    EXPECT_EQ(ColorCopyFormats::fromName(QStringLiteral("RGB-Legacy")), ColorCopyFormat::rgbLegacy);
    // An unknown name and a null string both give nullopt rather than a default format, which
    // leaves the choice of fallback to the caller.
    EXPECT_EQ(ColorCopyFormats::fromName(QStringLiteral("cmyk")), std::nullopt);
    EXPECT_EQ(ColorCopyFormats::fromName(QString()), std::nullopt);
}

namespace {

struct TemplateCase
{
    const char* templateText;
    const char* hex;
    const char* expected;
};

// The quotes make leading, trailing or missing characters of the template visible in a failure
// message.
[[maybe_unused]] void PrintTo(const TemplateCase& c, std::ostream* os)
{
    *os << '"' << c.templateText << "\" on " << c.hex;
}

class CopyTemplate : public ::testing::TestWithParam<TemplateCase>
{
};

} // namespace

TEST_P(CopyTemplate, FillsEveryPlaceholder)
{
    const TemplateCase& c = GetParam();
    // parse returns a variant holding either the ready template or an Error, so the alternative
    // has to be checked before it is read.
    const auto parsed = ColorCopyTemplate::parse(QString::fromUtf8(c.templateText));
    // The streamed message is evaluated only on failure, so std::get<Error> does not throw for a
    // good template. ASSERT stops the test here, before the render below would read the wrong
    // alternative.
    ASSERT_TRUE(std::holds_alternative<ColorCopyTemplate>(parsed))
        << std::get<ColorCopyTemplate::Error>(parsed).message().toStdString();
    EXPECT_EQ(std::get<ColorCopyTemplate>(parsed).render(parsedHex(c.hex)), QString::fromUtf8(c.expected));
}

// Placeholder names are case-sensitive: {l} is HSL lightness as a whole percentage (71), while {L}
// is OKLCH lightness from 0 to 1 (0.7234). A suffix such as :.2 sets the decimals, so {L:.2} gives
// 0.72 and {H:.0} rounds 1.8 to 2. Doubled braces produce one literal brace. {name} gives the
// nearest CSS name when there is no exact one, as #FE0101 gives red, and #00FFFF, which CSS calls
// both aqua and cyan, gives aqua.
INSTANTIATE_TEST_SUITE_P(
    Table, CopyTemplate,
    ::testing::Values(TemplateCase{"{r}, {g}, {b}", "#FF6B9D", "255, 107, 157"},
                      TemplateCase{"#{hex}", "#FF6B9D", "#ff6b9d"}, TemplateCase{"0xFF{HEX}", "#FF6B9D", "0xFFFF6B9D"},
                      TemplateCase{"{h}° {s}% {l}%", "#FF6B9D", "340° 100% 71%"},
                      TemplateCase{"oklch({L:.2} {C:.3} {H})", "#FF6B9D", "oklch(0.72 0.185 1.8)"},
                      TemplateCase{"{L} {C} {H:.0}", "#FF6B9D", "0.7234 0.1854 2"},
                      TemplateCase{"{r:.2}/{h:.1}", "#336699", "51.00/210.0"},
                      TemplateCase{"{{ {token} }}", "#FF6B9D", "{ pink-400 }"},
                      TemplateCase{"--c: {name};", "#FF69B4", "--c: hotpink;"},
                      TemplateCase{"{name}", "#663399", "rebeccapurple"}, TemplateCase{"{name}", "#00FFFF", "aqua"},
                      TemplateCase{"{name}", "#FE0101", "red"}, TemplateCase{"{name}", "#777777", "gray"},
                      TemplateCase{"plain text", "#000000", "plain text"},
                      TemplateCase{"{L:.6} {s:.10}", "#FFFFFF", "1.000000 0.0000000000"}));

namespace {

using Kind = ColorCopyTemplate::Error::Kind;

struct ErrorCase
{
    const char* templateText;
    Kind kind;
    // Zero-based offset of the brace the error refers to. For an unclosed brace this is the
    // opening one, not the place where parsing gave up.
    int position;
    // The name between the braces without its precision suffix, or empty when the error concerns a
    // brace or an empty template.
    const char* placeholder;
};

[[maybe_unused]] void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << '"' << c.templateText << '"';
}

class CopyTemplateError : public ::testing::TestWithParam<ErrorCase>
{
};

} // namespace

TEST_P(CopyTemplateError, SaysWhatIsWrongAndWhere)
{
    const ErrorCase& c = GetParam();
    const auto parsed = ColorCopyTemplate::parse(QString::fromUtf8(c.templateText));
    ASSERT_TRUE(std::holds_alternative<ColorCopyTemplate::Error>(parsed));
    const auto& error = std::get<ColorCopyTemplate::Error>(parsed);
    // The outer parentheses are needed because the preprocessor would otherwise split the braced
    // initialiser at its commas and pass the macro too many arguments.
    EXPECT_EQ(error, (ColorCopyTemplate::Error{c.kind, c.position, QString::fromUtf8(c.placeholder)}));
    EXPECT_FALSE(error.message().isEmpty());
}

// In "{{r}" the first two braces are a literal brace and r is plain text, so the brace at 3 closes
// nothing. In "a {r {g}" a second brace opens before the first has closed, and the error points at
// the first, at 2. Precision needs a dot and digits and may not exceed 10: the table above accepts
// .10, while .11 is refused here. Text placeholders such as {hex} and {name} take no precision.
INSTANTIATE_TEST_SUITE_P(
    Table, CopyTemplateError,
    ::testing::Values(
        ErrorCase{"", Kind::empty, 0, ""}, ErrorCase{"{r", Kind::unclosedBrace, 0, ""},
        ErrorCase{"a {r {g}", Kind::unclosedBrace, 2, ""}, ErrorCase{"r}", Kind::strayClosingBrace, 1, ""},
        ErrorCase{"{{r}", Kind::strayClosingBrace, 3, ""}, ErrorCase{"x {red}", Kind::unknownPlaceholder, 2, "red"},
        ErrorCase{"{R}", Kind::unknownPlaceholder, 0, "R"}, ErrorCase{"{}", Kind::unknownPlaceholder, 0, ""},
        ErrorCase{"{L:2}", Kind::badPrecision, 0, "L"}, ErrorCase{"{L:.}", Kind::badPrecision, 0, "L"},
        ErrorCase{"{L:.11}", Kind::badPrecision, 0, "L"}, ErrorCase{"{L:.123}", Kind::badPrecision, 0, "L"},
        ErrorCase{"{C:.-1}", Kind::badPrecision, 0, "C"}, ErrorCase{"{hex:.2}", Kind::precisionNotAllowed, 0, "hex"},
        ErrorCase{"{name:.1}", Kind::precisionNotAllowed, 0, "name"}));
