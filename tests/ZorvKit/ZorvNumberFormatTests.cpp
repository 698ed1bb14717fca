/*
 * Runs one table of values through fixed and general number formatting and compares the text with
 * what printf gives for %f and %g in the C locale.
 */
#include "ZorvKit/Utilities/ZorvNumberFormat.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct FormatCase
{
    double value;
    int precision;
    bool general;
    const char* expected;
};

[[maybe_unused]] void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.value << " precision " << c.precision;
}

class ZorvNumberFormatting : public ::testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(ZorvNumberFormatting, MatchesPrintfInTheCLocale)
{
    const FormatCase& c = GetParam();
    const QString text =
        c.general ? ZorvNumberFormat::general(c.value, c.precision) : ZorvNumberFormat::fixed(c.value, c.precision);
    EXPECT_EQ(text.toStdString(), c.expected);
}

// The last three general rows count significant digits, not decimals: 1234 needs four but gets
// three, so it turns into 1.23e+03, and trailing zeros are dropped. 377.35 is no exact half, since
// its nearest double lies slightly above, so it rounds up to 377.4.
INSTANTIATE_TEST_SUITE_P(Table, ZorvNumberFormatting,
                         ::testing::Values(FormatCase{4.5, 2, false, "4.50"}, FormatCase{21, 2, false, "21.00"},
                                           FormatCase{0.5, 0, false, "0"}, // printf ties to even on exact halves
                                           FormatCase{2.5, 0, false, "2"}, FormatCase{340.4, 0, false, "340"},
                                           FormatCase{377.35, 1, false, "377.4"}, FormatCase{1.5, 3, true, "1.5"},
                                           FormatCase{0.625, 3, true, "0.625"}, FormatCase{0, 3, true, "0"},
                                           FormatCase{1234, 3, true, "1.23e+03"}));
