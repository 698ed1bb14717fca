// The catalog over real fontconfig and FreeType, on a private configuration of known fonts copied
// from the Debian font packages the dependency script installs.

#include "ZorvDesignCore/Services/FontCatalogService.h"
#include "ZorvDesignCore/Services/FontFaceCache.h"
#include "ZorvDesignCore/Services/FontScriptCoverage.h"
#include "ZorvDesignCore/Services/FontconfigFontPlatform.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

// Files copied into the fixture; the second DejaVuSans copy must collapse into one face.
const char* const fixtureFonts[][2] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "copy/DejaVuSans-again.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "DejaVuSerif.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "DejaVuSansMono.ttf"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", "LiberationSerif-Regular.ttf"},
    {"/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", "LiberationMono-Regular.ttf"},
    {"/usr/share/fonts/truetype/firacode/FiraCode-Light.ttf", "FiraCode-Light.ttf"},
    {"/usr/share/fonts/truetype/firacode/FiraCode-Medium.ttf", "FiraCode-Medium.ttf"},
    {"/usr/share/fonts/truetype/firacode/FiraCode-Bold.ttf", "FiraCode-Bold.ttf"},
    {"/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Thin.ttf", "JetBrainsMono-Thin.ttf"},
    {"/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf", "JetBrainsMono-Regular.ttf"},
    {"/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Medium.ttf", "JetBrainsMono-Medium.ttf"},
    {"/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-SemiBold.ttf", "JetBrainsMono-SemiBold.ttf"},
    {"/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Bold.ttf", "JetBrainsMono-Bold.ttf"},
    {"/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-ExtraBold.ttf", "JetBrainsMono-ExtraBold.ttf"},
    {"/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf", "Inter-roman.var.ttf"},
    {"/usr/share/fonts/truetype/inter-vf/Inter-italic.var.ttf", "Inter-italic.var.ttf"},
    // Upright and italic named instances in one file, all under one PostScript name.
    {"/usr/share/fonts/truetype/inter-vf/InterDisplay.var.ttf", "InterDisplay.var.ttf"},
    {"/usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf", "Z003-MediumItalic.otf"},
    {"/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf", "NimbusRoman-Regular.otf"},
    // Pictures and symbols where letters would be: dingbats and Greek symbols (as Debian installs
    // them, an OpenType file that maps them to ASCII and a Type 1 file that says what they are),
    // and icons.
    {"/usr/share/fonts/opentype/urw-base35/D050000L.otf", "D050000L.otf"},
    {"/usr/share/fonts/type1/urw-base35/D050000L.t1", "D050000L.t1"},
    {"/usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf", "StandardSymbolsPS.otf"},
    {"/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1", "StandardSymbolsPS.t1"},
    {"/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf",
     "materialdesignicons-webfont.ttf"},
};

// Renames applied while fontconfig scans, so that each classification rule is met by a real font:
// a serif by its OS/2 class alone, a monospace font by its spacing alone, a display font by name,
// and a hidden family.
const char* const renames[][2] = {
    {"Liberation Serif", "Liberation Book"},
    {"Liberation Mono", "Liberation Fixed"},
    {"Z003", "Chancery Hand"},
    {"DejaVu Sans Mono", ".Hidden Sans"},
};

// Gives an empty array if the file can't be opened. The table lookup then finds no tables, and the
// check on its result reports the failure.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where a table of an sfnt font starts, from its table directory.
qsizetype tableOffset(const QByteArray& font, const char* tag)
{
    // Plain char may be signed, so each byte goes through quint8 first; otherwise a byte of 0x80
    // or more would turn negative and spoil the sum. The bytes 0x01 and 0x02 give 258.
    const auto u16 = [&](qsizetype at) { return (quint8(font[at]) << 8) | quint8(font[at + 1]); };
    // The upper half is widened to 64 bits before the shift, because shifting a large 16-bit value
    // left by 16 could overflow an int.
    const auto u32 = [&](qsizetype at) { return (qint64(u16(at)) << 16) | u16(at + 2); };
    // The table count is at byte 4 of the 12-byte header. Data shorter than a header counts as
    // having no tables, so the loop doesn't run.
    const int tables = font.size() >= 12 ? u16(4) : 0;
    for (int i = 0; i < tables; ++i) {
        // Records are 16 bytes each and hold tag, checksum, offset and length. The third one (i =
        // 2) starts at 12 + 32 = 44, and its offset field is 8 bytes further on, at 52.
        const qsizetype entry = 12 + 16 * i;
        if (font.mid(entry, 4) == QByteArray(tag, 4)) {
            return static_cast<qsizetype>(u32(entry + 8));
        }
    }
    // Zero can't be the start of a table, since the header is there, so callers can simply test
    // for a result above 0.
    return -1;
}

// The fonts, the configuration and the catalog are built once and shared by all tests of the
// suite. The tests only read the catalog, so they can run in any order.
class FontconfigCatalog : public ::testing::Test
{
protected:
    // The order of the steps matters: the fonts are in place before the configuration names them,
    // the configuration is on disk before the variable points to it, and fontconfig is started
    // again before the catalog is loaded.
    static void SetUpTestSuite()
    {
        fixture = new QTemporaryDir;
        const QDir root(fixture->path());
        // Creating the nested folder also creates its parent, where the other fonts go.
        root.mkpath(QStringLiteral("fonts/copy"));
        for (const auto& [source, target] : fixtureFonts) {
            ASSERT_TRUE(QFile::copy(QString::fromLatin1(source), root.filePath(QStringLiteral("fonts/")) + target))
                << source << " (installed by scripts/install-deps.sh)";
        }
        // DejaVu Sans (OS/2 family class 0) patched to class 10 (scripts) and to class 8 (sans
        // serif): the class read from each face decides, whatever the family is called.
        const struct
        {
            const char* file;
            std::uint16_t familyClass;
            const char* family;
        } patched[] = {{"patched-script.ttf", 0x0A00, "Patched Face"}, {"patched-sans.ttf", 0x0800, "Renamed Serif"}};
        for (const auto& patch : patched) {
            // The font is read again for each patch, so both copies start from the same unchanged
            // bytes.
            QByteArray font = readFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
            const qsizetype os2 = tableOffset(font, "OS/2");
            ASSERT_GT(os2, 0);
            // The high byte is the class and the low byte the subclass: 0x0A00 is written as 0x0A
            // and 0x00, which is class 10, subclass 0.
            font[os2 + 30] = static_cast<char>(patch.familyClass >> 8); // sFamilyClass, big-endian
            font[os2 + 31] = static_cast<char>(patch.familyClass & 0xFF);
            // The file closes at the end of each pass, so its content is written out before
            // fontconfig scans the folder.
            QFile out(root.filePath(QStringLiteral("fonts/")) + QLatin1String(patch.file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(font);
        }
        // The only font folder named is the fixture's, so fonts installed on the machine can't
        // appear in the catalog. The cache folder is in the temporary directory too, and goes away
        // with it.
        QString config = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                        "<fontconfig>\n<dir>%1</dir>\n<cachedir>%2</cachedir>\n")
                             .arg(root.filePath(QStringLiteral("fonts")), root.filePath(QStringLiteral("fc-cache")));
        // Both copies still call themselves DejaVu Sans inside, so these rules pick them by file
        // path. A rule on the family name would rename the real DejaVu Sans as well.
        for (const auto& patch : patched) {
            config += QStringLiteral("<match target=\"scan\"><test name=\"file\"><string>%1</string></test>"
                                     "<edit name=\"family\" mode=\"assign\" binding=\"same\"><string>%2</string></edit>"
                                     "</match>\n")
                          .arg(root.filePath(QStringLiteral("fonts/")) + QLatin1String(patch.file),
                               QString::fromLatin1(patch.family));
        }
        // These rules compare the whole family name, so the one for "DejaVu Sans Mono" leaves
        // "DejaVu Sans" alone. The leading dot in its new name is what makes that family hidden.
        for (const auto& [from, to] : renames) {
            config += QStringLiteral("<match target=\"scan\"><test name=\"family\"><string>%1</string></test>"
                                     "<edit name=\"family\" mode=\"assign\" binding=\"same\"><string>%2</string></edit>"
                                     "</match>\n")
                          .arg(QString::fromLatin1(from), QString::fromLatin1(to));
        }
        // Nimbus Roman's OS/2 class is 0 and its name says nothing: only the configuration's
        // aliases know it is a serif, as the system's metric aliases say of Times.
        config +=
            QStringLiteral("<alias><family>serif</family><prefer><family>Nimbus Roman</family></prefer></alias>\n");
        config += QStringLiteral("</fontconfig>\n");
        QFile file(root.filePath(QStringLiteral("fonts.conf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(config.toUtf8());
        // The file object lives on to the end of the function, so it must be closed here.
        // Otherwise part of the text could still be in its buffer when fontconfig reads the file.
        file.close();
        qputenv("FONTCONFIG_FILE", file.fileName().toUtf8());
        // Fontconfig reads the variable when it loads its configuration. If it had already started
        // in this process, setting the variable alone would change nothing.
        ASSERT_EQ(FcInitReinitialize(), FcTrue);
        catalog = new std::vector<FontFamilyRecord>(FontCatalogService::loadSystemFontCatalog());
    }

    // Deleting the temporary directory object removes its files as well. Both pointers are null if
    // the setup stopped early, and deleting null does nothing.
    static void TearDownTestSuite()
    {
        delete catalog;
        delete fixture;
    }

    // An unknown name is recorded as a failure, and the caller gets an empty record so that it can
    // go on. That record is static because the function returns a reference, which must outlive
    // the call.
    static const FontFamilyRecord& family(const char* name)
    {
        for (const FontFamilyRecord& f : *catalog) {
            if (f.familyName == QLatin1String(name)) {
                return f;
            }
        }
        ADD_FAILURE() << "no family " << name;
        static const FontFamilyRecord none;
        return none;
    }

    static QTemporaryDir* fixture;
    static std::vector<FontFamilyRecord>* catalog;
};

// Static members need a definition outside the class. They stay null until the suite's setup fills
// them.
QTemporaryDir* FontconfigCatalog::fixture = nullptr;
std::vector<FontFamilyRecord>* FontconfigCatalog::catalog = nullptr;

} // namespace

TEST_F(FontconfigCatalog, ListsTheFixtureFamiliesSortedWithoutHiddenOnes)
{
    // The lists are compared in order, so this checks the sorting as well as the names. ".Hidden
    // Sans" is the one fixture family missing from the expected list.
    QStringList names;
    for (const FontFamilyRecord& f : *catalog) {
        names.append(f.familyName);
    }
    EXPECT_EQ(names, (QStringList{"Chancery Hand", "D050000L", "DejaVu Sans", "DejaVu Serif", "Fira Code", "Inter",
                                  "Inter Display", "JetBrains Mono", "Liberation Book", "Liberation Fixed",
                                  "Material Design Icons", "Nimbus Roman", "Patched Face", "Renamed Serif",
                                  "Standard Symbols PS"}));
}

TEST_F(FontconfigCatalog, ClassifiesByTraitClassConfigurationAndName)
{
    const std::pair<const char*, FontClassification> expected[] = {
        {"DejaVu Sans", FontClassification::sans},
        {"DejaVu Serif", FontClassification::serif},
        {"Liberation Book", FontClassification::serif},
        {"Liberation Fixed", FontClassification::mono},
        {"Fira Code", FontClassification::mono},
        {"JetBrains Mono", FontClassification::mono},
        {"Chancery Hand", FontClassification::display},
        {"Inter", FontClassification::sans},
        {"Nimbus Roman", FontClassification::serif}, // by the configuration's serif alias
        // The face's own OS/2 family class, read for every face, outranks its name.
        {"Patched Face", FontClassification::display},
        {"Renamed Serif", FontClassification::sans},
        // No Latin letters: symbols, outside Serif and Mono.
        {"D050000L", FontClassification::symbol},
        {"Standard Symbols PS", FontClassification::symbol},
        {"Material Design Icons", FontClassification::symbol},
    };
    // All rows are checked even when one fails, and the family name in the message tells which.
    for (const auto& [name, classification] : expected) {
        EXPECT_EQ(FontClassificationCases::rawValue(family(name).classification),
                  FontClassificationCases::rawValue(classification))
            << name;
    }
    // These flags are fields of their own beside the classification and could disagree with it, so
    // they are checked apart. Fira Code, for one, is mono and must not count as a serif.
    EXPECT_TRUE(family("Liberation Fixed").isMonospace);
    EXPECT_FALSE(family("Material Design Icons").isMonospace);
    EXPECT_FALSE(family("Standard Symbols PS").isSerif);
    EXPECT_TRUE(family("Liberation Book").isSerif);
    EXPECT_FALSE(family("Fira Code").isSerif);
}

TEST_F(FontconfigCatalog, WeightsOrderFacesAndMapToTheirOwnCssWeight)
{
    const FontFamilyRecord& jetbrains = family("JetBrains Mono");
    // The three lists are filled in step, so the same index means the same face in each.
    QStringList styles;
    QList<int> weights;
    QList<bool> bold;
    for (const FontFaceInfo& face : jetbrains.faces) {
        styles.append(face.styleName);
        weights.append(face.cssWeight());
        bold.append(face.isBold);
    }
    // Faces are ordered by weight. By name, Bold would come first and Thin last.
    EXPECT_EQ(styles, (QStringList{"Thin", "Regular", "Medium", "SemiBold", "Bold", "ExtraBold"}));
    EXPECT_EQ(weights, (QList<int>{100, 400, 500, 600, 700, 800}));
    // Bold starts at 700, so SemiBold with its 600 isn't bold.
    EXPECT_EQ(bold, (QList<bool>{false, false, false, false, true, true}));
    // The Regular face is the primary one although Thin comes before it in the list.
    EXPECT_EQ(jetbrains.primaryPostScriptName, QStringLiteral("JetBrainsMono-Regular"));
    // The leading slash pins the whole file name, so a longer name with the same ending wouldn't
    // pass.
    EXPECT_TRUE(jetbrains.primaryFilePath->endsWith(QStringLiteral("/JetBrainsMono-Regular.ttf")));
    EXPECT_GT(jetbrains.faces[0].glyphCount, 1000);
    EXPECT_EQ(jetbrains.faces[0].glyphCount, jetbrains.faces[1].glyphCount);
    // Here 0 means that the glyphs weren't counted, not that the face has none. Index 0 is the
    // first face and index 1 the primary one; Medium at index 2 is neither.
    EXPECT_EQ(jetbrains.faces[2].glyphCount, 0) << "only the first and the primary face are opened";
}

TEST_F(FontconfigCatalog, WithoutARegularFaceTheMediumIsMeasuredButTheLightIsPrimary)
{
    const FontFamilyRecord& fira = family("Fira Code");
    // Guards the fixed indexes below: by weight, 0 is Light, 1 is Medium and 2 is Bold.
    ASSERT_EQ(fira.faces.size(), 3u);
    EXPECT_EQ(fira.faces[0].styleName, QStringLiteral("Light"));
    // With no Regular to choose, the name comes from the first face, while the glyph counts below
    // show that Medium was opened as well.
    EXPECT_EQ(fira.primaryPostScriptName, QStringLiteral("FiraCode-Light"));
    EXPECT_GT(fira.faces[0].glyphCount, 0);
    EXPECT_GT(fira.faces[1].glyphCount, 0) << "the Medium face is the primary descriptor";
    EXPECT_EQ(fira.faces[2].glyphCount, 0);
}

TEST_F(FontconfigCatalog, DuplicateFilesGiveOneFace)
{
    const FontFamilyRecord& dejavu = family("DejaVu Sans");
    QStringList names;
    for (const FontFaceInfo& face : dejavu.faces) {
        names.append(face.postScriptName);
    }
    // Three files go in, two of them identical, and two faces come out.
    EXPECT_EQ(names, (QStringList{"DejaVuSans", "DejaVuSans-Bold"}));
    EXPECT_GT(dejavu.glyphCount, 5000);
    EXPECT_FALSE(dejavu.isVariable);
}

TEST_F(FontconfigCatalog, VariableFontsCarryTheirAxisNames)
{
    const FontFamilyRecord& inter = family("Inter");
    EXPECT_TRUE(inter.isVariable);
    EXPECT_TRUE(inter.variationAxes.contains(QStringLiteral("Weight"))) << inter.variationAxes.join(',').toStdString();
    EXPECT_GT(inter.glyphCount, 2000);
    // Named instances are faces of their own.
    EXPECT_GT(inter.faces.size(), 5u);
    // The file's weight axis, for every face it holds, and the CSS that serves it.
    for (const FontFaceInfo& face : inter.faces) {
        // The range belongs to the file, not to the instance: a named instance at one fixed weight
        // still reports 100 to 900.
        EXPECT_EQ(face.cssWeightRange, (std::pair{100, 900})) << face.styleName.toStdString();
    }
    // The text looked for below runs across a line break, so the weight range must directly follow
    // the source of the same rule. A range lets one rule serve all the weights in the file.
    const QString css = FontCatalogService::cssFontFaceSnippet(inter, std::nullopt);
    EXPECT_TRUE(css.contains(
        QStringLiteral("url(\"./fonts/Inter-roman.var.ttf\") format(\"truetype\");\n  font-weight: 100 900;")))
        << css.toStdString();
    // The format name goes with the kind of file: opentype for this .otf, truetype for the .ttf
    // above.
    EXPECT_TRUE(FontCatalogService::cssFontFaceSnippet(family("Nimbus Roman"), std::nullopt)
                    .contains(QStringLiteral("url(\"./fonts/NimbusRoman-Regular.otf\") format(\"opentype\");")));
}

// Every named instance fontconfig lists is a face with its own style, though they share one
// PostScript name; the file's own nameless entry is not an extra "Regular".
TEST_F(FontconfigCatalog, VariableFontsListEveryNamedInstance)
{
    QStringList listed;
    // Asks fontconfig directly, so the expected styles don't come from the code under test. With
    // variable=false the query leaves out the entry that stands for the whole variable font.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Inter Display:variable=false"));
    // The argument list ends at a null pointer. The cast makes sure a pointer is passed, since a
    // variadic call doesn't convert the argument by itself.
    FcObjectSet* objects = FcObjectSetBuild(FC_STYLE, FC_POSTSCRIPT_NAME, static_cast<char*>(nullptr));
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    QSet<QString> postScriptNames;
    // The list may come back null, so that is tested before its count is read.
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        // The string belongs to the pattern and isn't freed here. It is copied into a QString at
        // once, because the font set is destroyed before the results are used.
        FcChar8* value = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_STYLE, 0, &value) == FcResultMatch) {
            listed.append(QString::fromUtf8(reinterpret_cast<const char*>(value)));
        }
        if (FcPatternGetString(fonts->fonts[i], FC_POSTSCRIPT_NAME, 0, &value) == FcResultMatch) {
            postScriptNames.insert(QString::fromUtf8(reinterpret_cast<const char*>(value)));
        }
    }
    FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    ASSERT_EQ(listed.size(), 18) << "fontconfig's named instances of Inter Display";
    // If the font gave each instance a name of its own, the check for distinct names below would
    // prove nothing about the catalog.
    ASSERT_EQ(postScriptNames.size(), 1) << "the fixture's point: one name for all";

    const FontFamilyRecord& display = family("Inter Display");
    QStringList styles;
    QSet<QString> names;
    for (const FontFaceInfo& face : display.faces) {
        styles.append(face.styleName);
        names.insert(face.postScriptName);
    }
    // Fontconfig promises no order, so both lists are sorted before they are compared. The
    // catalog's own order is checked on the unsorted list, whose first style is Thin.
    listed.sort();
    QStringList sortedStyles = styles;
    sortedStyles.sort();
    EXPECT_EQ(sortedStyles, listed);
    // As many distinct names as faces means that no two share one.
    EXPECT_EQ(names.size(), qsizetype(display.faces.size())) << "each face can be picked by its name";
    // The file has one name for all, so the catalog adds the style without its spaces:
    // "InterDisplay", a hyphen and "SemiBoldItalic".
    EXPECT_TRUE(names.contains(QStringLiteral("InterDisplay-SemiBoldItalic")));
    EXPECT_EQ(styles.first(), QStringLiteral("Thin"));
    EXPECT_EQ(display.primaryPostScriptName, QStringLiteral("InterDisplay-Regular"));
    EXPECT_TRUE(display.isVariable);
}

TEST_F(FontconfigCatalog, WarmLoadsFromTheFaceCacheGiveTheSameCatalog)
{
    const QString cachePath = FontFaceCache::defaultFilePath();
    // The load in the suite's setup must have left this file behind. Without it, the next load
    // would be a cold one and show nothing about the cache.
    ASSERT_TRUE(QFile::exists(cachePath));
    // Whole records are compared, so a field the cache failed to keep would show up here.
    EXPECT_EQ(FontCatalogService::loadSystemFontCatalog(), *catalog);

    // A damaged cache is only slower, never wrong.
    QFile cache(cachePath);
    // Opening for writing empties the file first, so only the broken text remains.
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.write("{ not json");
    // Closing writes the text out before the next load reads the file.
    cache.close();
    EXPECT_EQ(FontCatalogService::loadSystemFontCatalog(), *catalog);
}

TEST(FontconfigWeights, EveryOpenTypeWeightClassMapsToItsOwnCssWeight)
{
    for (int weight = 100; weight <= 900; weight += 100) {
        FontFaceInfo face;
        // Takes the OpenType class to fontconfig's own scale, from there to the normalised weight,
        // and back to a CSS weight. Each of the nine classes must come back unchanged, so no two
        // may fall together on the way.
        face.weightValue = FontconfigFontPlatform::normalisedWeight(FcWeightFromOpenTypeDouble(weight));
        EXPECT_EQ(face.cssWeight(), weight);
        // The limit of 0.35 must lie between 600 and 700: SemiBold stays below it, and Bold is at
        // or above it.
        EXPECT_EQ(face.weightValue >= 0.35, weight >= 700) << weight;
    }
    // Regular is the zero point of the normalised scale, and it is hit exactly.
    EXPECT_EQ(FontconfigFontPlatform::normalisedWeight(FC_WEIGHT_REGULAR), 0.0);
}

// Coverage comes from each face's language set, which fontconfig derives from its characters: of
// the fixture, only the DejaVu Sans faces (and the two patched copies of it) carry Arabic, and
// the Liberation faces add Hebrew. The hidden family covers Arabic too but is not in the catalog.
TEST_F(FontconfigCatalog, ScriptFilterListsTheFamiliesCoveringALanguage)
{
    const auto names = [](const std::vector<FontFamilyRecord>& families) {
        QStringList list;
        for (const FontFamilyRecord& f : families) {
            list.append(f.familyName);
        }
        return list;
    };
    const struct
    {
        const char* language;
        QStringList families;
    } cases[] = {
        {"ar", {"DejaVu Sans", "Patched Face", "Renamed Serif"}},
        {"he", {"DejaVu Sans", "Liberation Book", "Liberation Fixed", "Patched Face", "Renamed Serif"}},
        {"hy", {"DejaVu Sans", "DejaVu Serif", "Patched Face", "Renamed Serif"}},
        {"vi",
         {"DejaVu Sans", "DejaVu Serif", "Inter", "Inter Display", "JetBrains Mono", "Liberation Book",
          "Liberation Fixed", "Patched Face", "Renamed Serif"}},
        {"ru",
         {"Chancery Hand", "DejaVu Sans", "DejaVu Serif", "Fira Code", "Inter", "Inter Display", "JetBrains Mono",
          "Liberation Book", "Liberation Fixed", "Nimbus Roman", "Patched Face", "Renamed Serif"}},
        {"TH", {}}, // known, upper case accepted; nothing in the fixture writes Thai
        {"ja", {}},
    };
    for (const auto& c : cases) {
        const auto covering = FontScriptCoverage::familiesCoveringLanguage(QString::fromLatin1(c.language));
        // Must hold before the value is used below. A known language gives a set even if no
        // catalog family covers it, as the rows for Thai and Japanese show.
        ASSERT_TRUE(covering.has_value()) << c.language;
        // The filter keeps the catalog's order, so the expected lists are sorted by name too.
        EXPECT_EQ(names(FontScriptCoverage::keepCovering(*catalog, *covering)), c.families) << c.language;
    }
    // Shows that coverage does find the hidden family. Its absence from the first row therefore
    // comes from the catalog and not from the language check.
    EXPECT_TRUE(
        FontScriptCoverage::familiesCoveringLanguage(QStringLiteral("ar"))->contains(QStringLiteral(".Hidden Sans")));
    // An unknown language gives no value at all, which callers can tell from a known one that no
    // family covers. A list such as "ar;en" or a wildcard isn't taken as a language.
    for (const char* unknown : {"", "klingon", "ar;en", "*"}) {
        EXPECT_FALSE(FontScriptCoverage::familiesCoveringLanguage(QString::fromLatin1(unknown)).has_value()) << unknown;
    }
    // Each script on offer must be one the lookup accepts, or choosing it would give no value
    // instead of a list of families.
    for (const FontScript& script : FontScriptCoverage::scripts()) {
        EXPECT_TRUE(FontScriptCoverage::isKnownLanguage(script.language)) << script.language.toStdString();
        EXPECT_FALSE(script.titleTR.isEmpty());
    }
}
