// APCA lightness contrast against the reference values APCA publishes: the "keystone checks" of
// the apca-w3 README (first colour text, second background, unrounded), which exercise every
// constant in both polarities, and the extremes black on white (Lc 106.04) and white on black
// (Lc -107.88) of the APCA documentation. The README's last check (#234 on #444, -7.53) is left
// out: its text is darker than its background, which APCA's own polarity rule makes positive,
// and the pair falls below the published low clip (the formula gives 0 either way round).

#include "ZorvDesignCore/Engine/APCAContrast.h"

#include <gtest/gtest.h>

TEST(APCAContrast, MatchesThePublishedReferencePairs)
{
    const struct
    {
        const char* text;
        const char* background;
        double lc;
    } cases[] = {
        {"#888888", "#FFFFFF", 63.056469930209424},  {"#FFFFFF", "#888888", -68.54146436644962},
        {"#000000", "#AAAAAA", 58.146262578561334},  {"#AAAAAA", "#000000", -56.24113336839742},
        {"#112233", "#DDEEFF", 91.66830811481631},   {"#DDEEFF", "#112233", -93.06770049484275},
        {"#112233", "#444444", 8.32326136957393},    {"#000000", "#FFFFFF", 106.04067321268862},
        {"#FFFFFF", "#000000", -107.88473318309848},
    };
    for (const auto& c : cases) {
        const APCAContrastReport report =
            ColorAndGeometryEngine::apcaContrast(*DesignRGBColor::fromHex(QString::fromLatin1(c.text)),
                                                 *DesignRGBColor::fromHex(QString::fromLatin1(c.background)));
        EXPECT_NEAR(report.lc, c.lc, 1e-9) << c.text << " on " << c.background;
    }
}

// Below the clip a pair has no contrast at all, identical colours included; the levels read |Lc|.
TEST(APCAContrast, ClipsLowContrastAndGradesEitherPolarity)
{
    const auto lc = [](const char* text, const char* background) {
        return ColorAndGeometryEngine::apcaContrast(*DesignRGBColor::fromHex(QString::fromLatin1(text)),
                                                    *DesignRGBColor::fromHex(QString::fromLatin1(background)));
    };
    EXPECT_EQ(lc("#777777", "#777777").lc, 0);
    EXPECT_EQ(lc("#777777", "#7A7A7A").lc, 0) << "below the clip";
    EXPECT_EQ(lc("#000000", "#FFFFFF").formattedLc(), QStringLiteral("Lc 106.0"));
    EXPECT_EQ(lc("#FFFFFF", "#888888").formattedLc(), QStringLiteral("Lc -68.5"));
    const struct
    {
        double lc;
        bool body, large, nonText;
    } levels[] = {
        {106, true, true, true},  {-75, true, true, true},      {74.9, false, true, true}, {-60, false, true, true},
        {45, false, false, true}, {-44.9, false, false, false}, {0, false, false, false},
    };
    for (const auto& level : levels) {
        const APCAContrastReport report = APCAContrastReport::forLc(level.lc);
        EXPECT_EQ(report.bodyText, level.body) << level.lc;
        EXPECT_EQ(report.largeText, level.large) << level.lc;
        EXPECT_EQ(report.nonText, level.nonText) << level.lc;
    }
}
