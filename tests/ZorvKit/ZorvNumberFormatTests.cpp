#include "ZorvKit/Utilities/ZorvNumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

struct FormatCase
{
    double value;
    int precision;
    bool general;
    const char* expected;
};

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

INSTANTIATE_TEST_SUITE_P(Table, ZorvNumberFormatting,
                         ::testing::Values(FormatCase{4.5, 2, false, "4.50"}, FormatCase{21, 2, false, "21.00"},
                                           FormatCase{0.5, 0, false, "0"}, // printf ties to even on exact halves
                                           FormatCase{2.5, 0, false, "2"}, FormatCase{340.4, 0, false, "340"},
                                           FormatCase{377.35, 1, false, "377.4"}, FormatCase{1.5, 3, true, "1.5"},
                                           FormatCase{0.625, 3, true, "0.625"}, FormatCase{0, 3, true, "0"},
                                           FormatCase{1234, 3, true, "1.23e+03"}));

TEST(ZorvNumberFormat, IgnoresTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    EXPECT_EQ(ZorvNumberFormat::fixed(4.5, 2), QStringLiteral("4.50"));
    std::setlocale(LC_NUMERIC, saved.c_str());
}
