// The catalog rules over a scripted font platform, so every case is exact whatever is installed.

#include "ZorvDesignCore/Services/FontCatalogService.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>

using namespace FontCatalogService;
namespace Traits = FontSymbolicTraits;

namespace {

// Builds a descriptor whose path follows from its PostScript name: Plex-Bold gives
// /fonts/Plex-Bold.otf. Tests can therefore predict file paths, and a style of nullopt stands for
// a font that reports no style name.
FontDescriptor face(const QString& family, const QString& postScript, std::optional<QString> style, double weight,
                    std::uint32_t traits = 0)
{
    FontDescriptor d;
    d.familyName = family;
    d.postScriptName = postScript;
    d.styleName = std::move(style);
    d.weightTrait = weight;
    d.symbolicTraits = traits;
    d.filePath = QStringLiteral("/fonts/") + postScript + QStringLiteral(".otf");
    return d;
}

// A platform that answers from tables and remembers which fonts were opened.
class ScriptedPlatform : public FontPlatform
{
public:
    std::vector<FontDescriptor> descriptors;
    QStringList familyNames;
    // Tells three replies apart: a list of faces, an empty list, and nullopt for no answer. A name
    // without an entry counts as an empty list.
    std::map<QString, std::optional<std::vector<FontDescriptor>>> matching;
    std::map<QString, RealFontInfo> realFonts; // by PostScript name
    // Keeps call order and repeats, so a test can state exactly which fonts were opened and that
    // none was opened twice.
    QStringList opened;

    std::vector<FontDescriptor> allFontDescriptors() override { return descriptors; }
    QStringList availableFamilyNames() override { return familyNames; }
    std::optional<std::vector<FontDescriptor>> matchingDescriptors(const QString& name) override
    {
        const auto it = matching.find(name);
        // The explicit type is needed: an engaged optional with an empty vector means "no such
        // faces", whereas a bare {} would mean "no answer".
        return it == matching.end() ? std::optional<std::vector<FontDescriptor>>(std::vector<FontDescriptor>{})
                                    : it->second;
    }
    RealFontInfo realFont(const FontDescriptor& d) override
    {
        // A descriptor without a PostScript name is looked up by its family name, then by the
        // empty string.
        const QString name = d.postScriptName.value_or(d.familyName.value_or(QString()));
        // Recorded before the lookup, so fonts with no scripted data are counted as opened too.
        opened.append(name);
        const auto it = realFonts.find(name);
        // An unscripted font reports 100 glyphs, no axes and no traits. A face showing 100 was
        // therefore opened, while one showing 0 was not.
        return it == realFonts.end() ? RealFontInfo{100, {}, 0, std::nullopt} : it->second;
    }
};

// Keeps the catalog's order, so comparisons against the result check sorting as well as
// membership.
QStringList names(const std::vector<FontFamilyRecord>& families)
{
    QStringList result;
    for (const FontFamilyRecord& family : families) {
        result.append(family.familyName);
    }
    return result;
}

QStringList styles(const FontFamilyRecord& family)
{
    QStringList result;
    for (const FontFaceInfo& f : family.faces) {
        result.append(f.styleName);
    }
    return result;
}

// Returns a copy because callers pass a temporary catalog that is gone after the call. Having a
// return value also rules out ASSERT_ here, so a wrong count is recorded with EXPECT_ and the call
// goes on.
FontFamilyRecord only(const std::vector<FontFamilyRecord>& families)
{
    EXPECT_EQ(families.size(), 1u);
    return families.front();
}

} // namespace

TEST(FontCatalog, HiddenAndEmptyFamiliesNeverAppearFromEitherPhase)
{
    ScriptedPlatform platform;
    // The first phase reads these descriptors. A leading dot marks a family as hidden, and the one
    // with an empty name must vanish as well.
    platform.descriptors = {face(".SF NS", "SFNS", "Regular", 0), face("", "Nameless", "Regular", 0),
                            face("Visible", "Visible-Regular", "Regular", 0)};
    // The second phase starts from these names. Visible was already found in the first phase and
    // must not be listed again.
    platform.familyNames = {".Hidden Text", "", "Visible"};
    // Gives the hidden name a real answer, so its absence comes from the name rule and not from an
    // empty reply.
    platform.matching[".Hidden Text"] = std::vector<FontDescriptor>{face(".Hidden Text", "HT", "Regular", 0)};
    EXPECT_EQ(names(buildCatalog(platform)), QStringList{QStringLiteral("Visible")});
}

TEST(FontCatalog, SecondPhaseQueriesUnseenFamiliesByName)
{
    ScriptedPlatform platform;
    // No descriptors are scripted, so the first phase finds nothing and these names can reach the
    // catalog only through the query by name.
    platform.familyNames = {QStringLiteral("Found"), QStringLiteral("Unanswered"), QStringLiteral("Empty")};
    platform.matching["Found"] = std::vector<FontDescriptor>{face("Found", "Found-Regular", "Regular", 0)};
    platform.matching["Unanswered"] = std::nullopt;
    platform.matching["Empty"] = std::vector<FontDescriptor>{};
    const auto families = buildCatalog(platform);
    // No answer at all: the query descriptor itself stands in; an empty answer gives no family.
    ASSERT_EQ(names(families), (QStringList{"Found", "Unanswered"}));
    const FontFamilyRecord& unanswered = families[1];
    ASSERT_EQ(unanswered.faces.size(), 1u);
    EXPECT_EQ(unanswered.faces[0].postScriptName, QStringLiteral("Unanswered"));
    EXPECT_EQ(unanswered.faces[0].styleName, QStringLiteral("Regular"));
    EXPECT_FALSE(unanswered.faces[0].filePath.has_value());
}

TEST(FontCatalog, FacesInWeightOrderWithDuplicatesDroppedAndRegularPrimary)
{
    ScriptedPlatform platform;
    // Listed out of weight order, with Plex-Regular twice. The repeat has the slightly different
    // weight 0.005, so it must be recognised by its name, not by full equality.
    platform.descriptors = {face("Plex", "Plex-Bold", "Bold", 0.4), face("Plex", "Plex-Regular", "Regular", 0),
                            face("Plex", "Plex-Thin", "Thin", -0.7), face("Plex", "Plex-Medium", "Medium", 0.23),
                            face("Plex", "Plex-Regular", "Regular", 0.005)};
    const FontFamilyRecord family = only(buildCatalog(platform));
    // Ordered by weight: -0.7, 0, 0.23, 0.4, with the second Plex-Regular gone.
    EXPECT_EQ(styles(family), (QStringList{"Thin", "Regular", "Medium", "Bold"}));
    EXPECT_EQ(family.primaryPostScriptName, QStringLiteral("Plex-Regular"));
    EXPECT_EQ(family.primaryFilePath, QStringLiteral("/fonts/Plex-Regular.otf"));
    // Only the first and the primary descriptor are opened.
    EXPECT_EQ(platform.opened, (QStringList{"Plex-Thin", "Plex-Regular"}));
    // Thin was opened as the first face and shows the platform's default of 100. Medium, at index
    // 2, was never opened, so its count stays 0.
    EXPECT_EQ(family.faces[0].glyphCount, 100);
    EXPECT_EQ(family.faces[2].glyphCount, 0);
    EXPECT_FALSE(family.faces[2].isBold);
    EXPECT_TRUE(family.faces[3].isBold) << "weight 0.4 is bold";
}

TEST(FontCatalog, PrimaryDescriptorMayBeMediumWhilePrimaryFaceIsTheFirst)
{
    ScriptedPlatform platform;
    // There is no Regular face here, so the descriptor to measure and the face to name as primary
    // are chosen by different rules.
    platform.descriptors = {face("Avenir", "Avenir-Bold", "Bold", 0.4), face("Avenir", "Avenir-Medium", "Medium", 0.23),
                            face("Avenir", "Avenir-Light", "Light", -0.4)};
    platform.realFonts["Avenir-Medium"] = RealFontInfo{900, {}, 0, std::nullopt};
    const FontFamilyRecord family = only(buildCatalog(platform));
    EXPECT_EQ(styles(family), (QStringList{"Light", "Medium", "Bold"}));
    // Light is opened for being first in weight order, Medium as the primary descriptor.
    EXPECT_EQ(platform.opened, (QStringList{"Avenir-Light", "Avenir-Medium"}));
    // The name comes from the first face, yet the family's glyph count is Medium's 900 and not the
    // default 100 reported for Light. Code using both values must not assume they describe one
    // font.
    EXPECT_EQ(family.primaryPostScriptName, QStringLiteral("Avenir-Light"));
    EXPECT_EQ(family.glyphCount, 900);
}

TEST(FontCatalog, EqualWeightsOrderByStyleNameAndAMissingStyleIsRegular)
{
    ScriptedPlatform platform;
    // The middle entry has no style name at all, which sorts as the empty string but is shown as
    // Regular.
    platform.descriptors = {face("Cafe", "Cafe-Italic", "Italic", 0.004), face("Cafe", "Cafe-Plain", std::nullopt, 0),
                            face("Cafe", "Cafe-Bold", "Bold", 0.4)};
    const FontFamilyRecord family = only(buildCatalog(platform));
    // "" sorts before "Italic"; the face without a style is listed as Regular and is the primary.
    EXPECT_EQ(styles(family), (QStringList{"Regular", "Italic", "Bold"}));
    EXPECT_EQ(family.primaryPostScriptName, QStringLiteral("Cafe-Plain"));
    // This face carries no trait bits from either the descriptor or the opened font, so the italic
    // flag has to come from its name.
    EXPECT_TRUE(family.faces[1].isItalic);
}

TEST(FontCatalog, VariationAxesComeFromTheMeasuredFacesOnly)
{
    ScriptedPlatform platform;
    platform.descriptors = {face("Flex", "Flex-Regular", "Regular", 0), face("Flex", "Flex-Bold", "Bold", 0.4)};
    // The blank axis name must be dropped. The other three stay in font order on the face but are
    // sorted on the family.
    platform.realFonts["Flex-Regular"] = RealFontInfo{2500, {"Weight", "", "Optical Size", "Slant"}, 0, std::nullopt};
    // Bold is neither the first nor the primary face, so it is never opened; neither its Width
    // axis nor its 9999 glyphs may show up anywhere.
    platform.realFonts["Flex-Bold"] = RealFontInfo{9999, {"Width"}, 0, std::nullopt};
    const FontFamilyRecord family = only(buildCatalog(platform));
    EXPECT_TRUE(family.isVariable);
    EXPECT_EQ(family.variationAxes, (QStringList{"Optical Size", "Slant", "Weight"}));
    EXPECT_EQ(family.faces[0].variationAxes, (QStringList{"Weight", "Optical Size", "Slant"}));
    EXPECT_TRUE(family.faces[0].isVariable);
    // A variable family can hold faces marked as not variable, since the flag is set from what was
    // measured and Bold was not.
    EXPECT_FALSE(family.faces[1].isVariable);
    EXPECT_EQ(family.glyphCount, 2500);
}

namespace {

struct ClassCase
{
    // Used as the family name itself, so it is part of the input to the name rules and not just a
    // label.
    const char* name;
    // Up to three faces per row, because the test has three style names to hand out.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> faces; // descriptor traits, real-font traits
    FontClassification expected;
};

void PrintTo(const ClassCase& c, std::ostream* os)
{
    *os << c.name;
}

class FamilyClassification : public ::testing::TestWithParam<ClassCase>
{
};

// Starts from a zero word, so a row written with it tests the class without other trait bits mixed
// in.
constexpr std::uint32_t cls(std::uint32_t c)
{
    return Traits::withClass(0, c);
}

} // namespace

TEST_P(FamilyClassification, FollowsTraitsClassesAndNames)
{
    const ClassCase& c = GetParam();
    ScriptedPlatform platform;
    const QString family = QString::fromUtf8(c.name);
    const QStringList stylesInOrder{"Regular", "Bold", "Black"};
    for (std::size_t i = 0; i < c.faces.size(); ++i) {
        // The index keeps PostScript names distinct, as in Quartz0 and Quartz1; equal names would
        // be dropped as duplicates.
        const QString ps = family + QString::number(i);
        // Weights come out as 0, 0.4 and 0.8, so the faces keep the row's order and the first is
        // both the lightest and the Regular one. That makes it the face that gets opened, and the
        // one whose real-font traits count.
        platform.descriptors.push_back(
            face(family, ps, stylesInOrder[static_cast<int>(i)], 0.4 * static_cast<double>(i), c.faces[i].first));
        platform.realFonts[ps] = RealFontInfo{10, {}, c.faces[i].second, std::nullopt};
    }
    // Compared through the raw values so that a failure prints a readable classification instead
    // of an enum's number.
    EXPECT_EQ(FontClassificationCases::rawValue(only(buildCatalog(platform)).classification),
              FontClassificationCases::rawValue(c.expected));
}

// Quartz is a name that triggers no name rule, so those rows are decided by traits alone. The
// others show the precedence: class 8 makes Serif Gothic sans despite its name, while Humanist
// Sans Serif, with no class, becomes serif through the word in it. In the Quartz row with
// monospace as its second value, the trait comes from the opened font and still makes the family
// mono.
INSTANTIATE_TEST_SUITE_P(
    Table, FamilyClassification,
    ::testing::Values(
        ClassCase{"Fira Code", {{0, 0}}, FontClassification::mono},
        ClassCase{"Quartz", {{Traits::monospace, 0}}, FontClassification::mono},
        ClassCase{"Quartz", {{0, Traits::monospace}}, FontClassification::mono},
        ClassCase{"Zapfino", {{0, 0}}, FontClassification::display},
        ClassCase{"Serif Gothic", {{cls(8), cls(8)}}, FontClassification::sans},
        ClassCase{"Humanist Sans Serif", {{0, 0}}, FontClassification::serif},
        ClassCase{"Quartz", {{cls(1), 0}}, FontClassification::serif},
        ClassCase{"Quartz", {{cls(5), 0}}, FontClassification::serif},
        ClassCase{"Quartz", {{cls(7), 0}}, FontClassification::serif},
        ClassCase{"Quartz", {{0, cls(2)}}, FontClassification::serif},
        ClassCase{"Quartz", {{cls(10), 0}}, FontClassification::display},
        ClassCase{"Quartz", {{cls(9), cls(9)}}, FontClassification::display},
        // Display needs no sans face: a script face beside a sans face is sans.
        ClassCase{"Quartz", {{cls(10), 0}, {cls(8), 0}}, FontClassification::sans},
        // The real font's class can add serif even when the descriptor said sans.
        ClassCase{"Quartz", {{cls(8), cls(1)}}, FontClassification::serif},
        ClassCase{"Quartz", {{cls(6), 0}}, FontClassification::sans},
        ClassCase{"Times Modern", {{cls(12), 0}}, FontClassification::serif},
        // No Latin letter in its characters: symbols, even when fixed-width or named
        // like a serif, and one such face makes the family one.
        ClassCase{
            "Material Design Icons", {{Traits::symbolCharacters | Traits::monospace, 0}}, FontClassification::symbol},
        ClassCase{"Standard Symbols Serif", {{Traits::symbolCharacters, cls(1)}}, FontClassification::symbol},
        ClassCase{"D050000L", {{0, 0}, {Traits::symbolCharacters, 0}}, FontClassification::symbol}));

TEST(FontCatalog, FamiliesSortCaseInsensitivelyAndStably)
{
    ScriptedPlatform platform;
    // Alpha and ALPHA are separate families that compare equal without case, so they keep their
    // input order. A plain code-point sort would give ALPHA, Alpha, Gamma, beta.
    platform.descriptors = {face("beta", "b", "Regular", 0), face("Alpha", "A2", "Regular", 0),
                            face("ALPHA", "A1", "Regular", 0), face("Gamma", "g", "Regular", 0)};
    EXPECT_EQ(names(buildCatalog(platform)), (QStringList{"Alpha", "ALPHA", "beta", "Gamma"}));
}

TEST(FontCatalog, MonospaceNameTestAndStylisticClass)
{
    for (const char* name : {"Menlo", "SF Mono", "Courier New", "Hack", "Iosevka Term", "PT Mono", "JetBrains Mono"}) {
        EXPECT_TRUE(isMonospaceHeuristic(QString::fromUtf8(name))) << name;
    }
    // Source Code Pro marks the edge of the rule: the word Code in a name is not enough by itself.
    for (const char* name : {"Helvetica", "Inter", "Fira Sans", "Source Code Pro"}) {
        EXPECT_FALSE(isMonospaceHeuristic(QString::fromUtf8(name))) << name;
    }
    // The true argument reports a fixed-width font and wins over class 1, which gives serif in the
    // rows below.
    EXPECT_EQ(classifyStylisticClass(cls(1), QStringLiteral("Anything"), true), FontClassification::mono);
    EXPECT_EQ(classifyStylisticClass(cls(11), QStringLiteral("Party LET"), false), FontClassification::display);

    // The configuration's generic family comes after the OS/2 class and before the name.
    const struct
    {
        // Each row sets the class, the name and the generic family against one another. Some Serif
        // Display turns out sans because its generic family is asked before its name, and Times
        // Lookalike turns out sans because class 8 is asked before both.
        std::uint32_t symbolic;
        const char* name;
        std::optional<QString> generic;
        FontClassification expected;
    } configured[] = {
        {0, "C059", QStringLiteral("serif"), FontClassification::serif},
        {0, "URW Bookman", std::nullopt, FontClassification::sans}, // nothing known: the name rule
        {0, "Some Serif Display", QStringLiteral("sans-serif"), FontClassification::sans},
        {0, "Chancery", QStringLiteral("cursive"), FontClassification::display},
        {cls(8), "Times Lookalike", QStringLiteral("serif"), FontClassification::sans}, // the face's class first
        {cls(1), "Anything", QStringLiteral("serif"), FontClassification::serif},
    };
    for (const auto& c : configured) {
        EXPECT_EQ(classifyStylisticClass(c.symbolic, QString::fromUtf8(c.name), false, c.generic), c.expected)
            << c.name;
    }
}

namespace {

struct WeightCase
{
    double weight;
    int css;
};

// Shows the weight in a failure message, which is what identifies a row here.
void PrintTo(const WeightCase& c, std::ostream* os)
{
    *os << c.weight;
}

class CssWeights : public ::testing::TestWithParam<WeightCase>
{
};

} // namespace

TEST_P(CssWeights, StrictLessThanBands)
{
    FontFaceInfo info;
    // A default face with nothing but its weight set is enough, so the CSS weight must not depend
    // on the style name or other fields.
    info.weightValue = GetParam().weight;
    EXPECT_EQ(info.cssWeight(), GetParam().css);
}

// A band's upper limit belongs to the next band: -0.61 gives 100 but -0.6 already gives 200, and
// 0.7499 gives 800 while 0.75 gives 900. The descriptor weights used elsewhere in these tests fall
// out of the same bands: 0 is 400, 0.4 is 700 and 0.6 is 800.
INSTANTIATE_TEST_SUITE_P(Table, CssWeights,
                         ::testing::Values(WeightCase{-1.0, 100}, WeightCase{-0.61, 100}, WeightCase{-0.6, 200},
                                           WeightCase{-0.35, 300}, WeightCase{-0.15, 400}, WeightCase{0.0, 400},
                                           WeightCase{0.12, 500}, WeightCase{0.28, 600}, WeightCase{0.38, 700},
                                           WeightCase{0.4, 700}, WeightCase{0.55, 800}, WeightCase{0.7499, 800},
                                           WeightCase{0.75, 900}, WeightCase{1.0, 900}));

namespace {

// The snippet tests index into this result, so its sorted order is part of the contract: Georgia
// at 0, Inter at 1, Menlo at 2. Within Inter, face 0 is Regular and face 1 is Heavy.
std::vector<FontFamilyRecord> sampleCatalog()
{
    ScriptedPlatform platform;
    // Inter's second face has BOLD in its PostScript name but Heavy as its style, so a search can
    // show which of the two fields matched.
    platform.descriptors = {face("Inter", "Inter-Regular", "Regular", 0), face("Inter", "Inter-BOLD", "Heavy", 0.6),
                            face("Georgia", "Georgia", "Regular", 0), face("Georgia", "Georgia-Bold", "Bold", 0.4),
                            face("Menlo", "Menlo-Regular", "Regular", 0)};
    // The one scripted axis makes Inter the sole variable family in the sample.
    platform.realFonts["Inter-Regular"] = RealFontInfo{2000, {"Weight"}, 0, std::nullopt};
    return buildCatalog(platform);
}

} // namespace

TEST(FontCatalogFilter, CategoryQueryFavouritesAndCollection)
{
    const auto families = sampleCatalog();
    ASSERT_EQ(names(families), (QStringList{"Georgia", "Inter", "Menlo"}));
    // The defaults stand for no favourites and no collection, so each check below names just the
    // filter it is about.
    auto run = [&](FontFilterCategory category, const QString& query, const QSet<QString>& favorites = {},
                   const std::optional<FontCollection>& collection = std::nullopt) {
        return names(filter(families, category, query, favorites, collection));
    };
    EXPECT_EQ(run(FontFilterCategory::all, QString()), (QStringList{"Georgia", "Inter", "Menlo"}));
    EXPECT_EQ(run(FontFilterCategory::sans, QString()), (QStringList{"Inter"}));
    EXPECT_EQ(run(FontFilterCategory::serif, QString()), (QStringList{"Georgia"}));
    EXPECT_EQ(run(FontFilterCategory::mono, QString()), (QStringList{"Menlo"}));
    EXPECT_EQ(run(FontFilterCategory::variable, QString()), (QStringList{"Inter"}));
    // Matches by PostScript name (Inter-BOLD) and by style name (Georgia's Bold), in any case.
    EXPECT_EQ(run(FontFilterCategory::all, QStringLiteral("  BOLD\n")), (QStringList{"Georgia", "Inter"}));
    EXPECT_EQ(run(FontFilterCategory::all, QStringLiteral("heav")), (QStringList{"Inter"}));
    EXPECT_EQ(run(FontFilterCategory::all, QStringLiteral("men")), (QStringList{"Menlo"}));
    EXPECT_TRUE(run(FontFilterCategory::favorites, QString()).isEmpty());
    // A favourite that is not installed is passed over without leaving a gap or causing an error.
    EXPECT_EQ(run(FontFilterCategory::favorites, QString(), {"Menlo", "Missing"}), (QStringList{"Menlo"}));
    // An empty collection is not the same as none: it lets nothing through, whereas nullopt does
    // not restrict the list.
    const FontCollection empty{QUuid::createUuid(), QStringLiteral("Empty"), {}};
    EXPECT_TRUE(run(FontFilterCategory::all, QString(), {}, empty).isEmpty());
    const FontCollection code{QUuid::createUuid(), QStringLiteral("Code"), {"Menlo", "Inter"}};
    // The collection names Menlo first, yet the result keeps the catalog's order; a collection
    // selects and does not sort.
    EXPECT_EQ(run(FontFilterCategory::all, QString(), {}, code), (QStringList{"Inter", "Menlo"}));
    EXPECT_TRUE(filter({}, FontFilterCategory::all, QString(), {}, std::nullopt).empty());
}

TEST(FontCatalogSnippets, CssFontFaceRule)
{
    const auto families = sampleCatalog();
    const FontFamilyRecord& georgia = families[0];
    // With no face given, the family's primary one is used. Weight 0 becomes 400, the .otf path
    // gives both the file name and the format, and the serif classification supplies the fallback
    // in the usage line.
    EXPECT_EQ(cssFontFaceSnippet(georgia, std::nullopt),
              QStringLiteral("@font-face {\n"
                             "  font-family: \"Georgia\";\n"
                             "  src: local(\"Georgia\"),\n"
                             "       url(\"./fonts/Georgia.otf\") format(\"opentype\");\n"
                             "  font-weight: 400;\n"
                             "  font-style: normal;\n"
                             "  font-display: swap;\n"
                             "}\n"
                             "\n"
                             "/* Usage */\n"
                             "font-family: \"Georgia\", serif;"));

    // A copy of the Heavy face, altered so that the catalog's own record stays as it was.
    FontFaceInfo italic = families[1].faces[1];
    italic.isItalic = true;
    // Without a path the url falls back to a .woff2 name. It reads Inter-Regular even though
    // local() names the chosen face, Inter-BOLD.
    italic.filePath.reset();
    const QString inter = cssFontFaceSnippet(families[1], italic);
    EXPECT_TRUE(inter.contains(QStringLiteral("  src: local(\"Inter-BOLD\"),\n")));
    EXPECT_TRUE(inter.contains(QStringLiteral("url(\"./fonts/Inter-Regular.woff2\")")));
    // Heavy has weight 0.6, which lies below the 0.75 limit and so gives 800.
    EXPECT_TRUE(inter.contains(QStringLiteral("  font-weight: 800;\n  font-style: italic;\n")));
    EXPECT_TRUE(inter.endsWith(QStringLiteral("font-family: \"Inter\", system-ui, sans-serif;")));
    EXPECT_TRUE(cssFontFaceSnippet(families[2], std::nullopt).endsWith(QStringLiteral("\", monospace;")));

    // A record with no faces must still give a usable rule: the name comes from the family's
    // stored primary PostScript name, and weight and style fall back to 400 and normal.
    FontFamilyRecord faceless = families[2];
    faceless.faces.clear();
    const QString bare = cssFontFaceSnippet(faceless, std::nullopt);
    EXPECT_TRUE(bare.contains(QStringLiteral("local(\"Menlo-Regular\")")));
    EXPECT_TRUE(bare.contains(QStringLiteral("  font-weight: 400;\n  font-style: normal;")));
}

// A browser drops a face whose format() is not its file's: each file says its own, a Type 1 or
// bitmap file (no web format) gets a comment instead of a url(), and a variable face its range.
TEST(FontCatalogSnippets, CssFormatIsTheFilesOwn)
{
    const auto families = sampleCatalog();
    const struct
    {
        const char* file;
        // The exact text that must appear. For files browsers can load it is the url line; for the
        // other two it starts at src, to show that local() then ends the list with a semicolon.
        const char* src;
    } cases[] = {
        {"/fonts/Face.ttf", "       url(\"./fonts/Face.ttf\") format(\"truetype\");\n"},
        {"/fonts/Face.OTF", "       url(\"./fonts/Face.OTF\") format(\"opentype\");\n"},
        {"/fonts/Face.woff", "       url(\"./fonts/Face.woff\") format(\"woff\");\n"},
        {"/fonts/Face.woff2", "       url(\"./fonts/Face.woff2\") format(\"woff2\");\n"},
        {"/fonts/Face.ttc", "       url(\"./fonts/Face.ttc\") format(\"collection\");\n"},
        {"/fonts/Face.otc", "       url(\"./fonts/Face.otc\") format(\"collection\");\n"},
        {"/fonts/p052r.pfb",
         "  src: local(\"Inter-BOLD\");\n  /* p052r.pfb is a Type 1 font, which browsers do not load: convert it to "
         "OpenType or WOFF2 to serve it. */\n"},
        {"/fonts/term.pcf.gz",
         "  src: local(\"Inter-BOLD\");\n  /* term.pcf.gz is in a format browsers do not load: convert it to OpenType "
         "or WOFF2 to serve it. */\n"},
    };
    for (const auto& c : cases) {
        FontFaceInfo face = families[1].faces[1];
        // Only the path changes between rows, so any difference in the output comes from the file
        // name. The extension is read without regard to case, while the url keeps the name as
        // written: Face.OTF stays Face.OTF but is declared opentype.
        face.filePath = QString::fromLatin1(c.file);
        const QString css = cssFontFaceSnippet(families[1], face);
        EXPECT_TRUE(css.contains(QString::fromLatin1(c.src))) << c.file << "\n" << css.toStdString();
        // Among these rows .p occurs just in p052r.pfb and term.pcf.gz, the two that must have no
        // url; a new row has to fit this test as well.
        EXPECT_EQ(css.contains(QStringLiteral("url(")), !QByteArray(c.file).contains(".p")) << c.file;
    }

    FontFaceInfo variable = families[1].faces[0];
    variable.filePath = QStringLiteral("/fonts/Inter.var.ttf");
    // The range takes the place of the single weight, which would be 400 for this face.
    variable.cssWeightRange = std::pair{100, 900};
    EXPECT_TRUE(cssFontFaceSnippet(families[1], variable).contains(QStringLiteral("  font-weight: 100 900;\n")));
    // A range whose ends are equal is written as one number, not as 400 400.
    variable.cssWeightRange = std::pair{400, 400};
    EXPECT_TRUE(cssFontFaceSnippet(families[1], variable).contains(QStringLiteral("  font-weight: 400;\n")));
}

TEST(FontCatalogSnippets, SwiftUIRoundsTheSizeHalfAwayFromZero)
{
    // Copied rather than bound by reference to the element, because the vector is a temporary that
    // is destroyed at the end of this statement.
    const FontFamilyRecord inter = sampleCatalog()[1];
    EXPECT_EQ(swiftUIFontSnippet(inter, std::nullopt, 15.5),
              QStringLiteral("Text(\"ZorvDesign Typography\")\n    .font(.custom(\"Inter-Regular\", size: 16))"));
    // Checks the other side of the rounding: 12.4 goes down to 12, while 15.5 above goes up to 16.
    EXPECT_TRUE(swiftUIFontSnippet(inter, std::nullopt, 12.4).endsWith(QStringLiteral("size: 12))")));
    EXPECT_TRUE(swiftUIFontSnippet(inter, inter.faces[1], 20).contains(QStringLiteral("\"Inter-BOLD\", size: 20")));
}

TEST(FontCatalogTables, WaterfallAndSpecimenBlocks)
{
    // The sizes are compared as a whole, so adding, removing or reordering one fails here.
    EXPECT_EQ(waterfallSizes(), (std::vector<double>{12, 14, 16, 20, 24, 32, 44, 64}));
    const auto blocks = unicodeSpecimenBlocks();
    // Asserted rather than expected, since the lines below index up to block 3.
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].characters, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ\nabcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(blocks[1].id, QStringLiteral("turkish-ext"));
    EXPECT_EQ(blocks[2].titleTR, QStringLiteral("Rakamlar, Para & Matematik"));
    // The source literal needs two backslashes to mean one, so a count of 1 catches a character
    // that was lost or escaped twice.
    EXPECT_EQ(blocks[3].characters.count(QLatin1Char('\\')), 1);
    EXPECT_TRUE(blocks[3].characters.endsWith(QStringLiteral("⌘ ⌥ ⇧ ⌃")));
}
