/*
 * Follows a translated text through its layers: one template matches a pattern and refills it, a
 * catalog picks among exact texts and templates, a pack is parsed from JSON, and the store
 * searches folders for packs. The lower layers are tested on values built in place. The store
 * tests work on real files, so each one points XDG_DATA_HOME into a temporary directory before it
 * creates a store. A store keeps the catalog it has built for a language, so the order of writing
 * files, registering folders and resolving matters.
 */
#include "ZorvKit/Localization/ZorvCompiledTemplate.h"
#include "ZorvKit/Localization/ZorvLanguageCatalog.h"
#include "ZorvKit/Localization/ZorvLocalizationPack.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

namespace {

// The pieces of text that fall on the placeholders of source are put into target. The strings are
// read as UTF-8, so accented rows depend on the source file's encoding.
struct ApplyCase
{
    const char* source;
    const char* target;
    const char* text;
    std::optional<const char*> expected; // nullopt: no match (or the template is dropped)
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ApplyCase. Without it a failing row is printed as raw bytes.
void PrintTo(const ApplyCase& c, std::ostream* os)
{
    *os << c.source << " <- " << c.text;
}

class TemplateApplication : public ::testing::TestWithParam<ApplyCase>
{
};

} // namespace

TEST_P(TemplateApplication, FillsTheTranslatedPattern)
{
    const ApplyCase& c = GetParam();
    const auto compiled = CompiledTemplate::compile(QString::fromUtf8(c.source), QString::fromUtf8(c.target));
    // A template that does not compile and a text that does not match both end as nullopt, so a
    // nullopt row does not say which of the two happened.
    const auto result = compiled ? compiled->apply(QString::fromUtf8(c.text)) : std::nullopt;
    // Asserts rather than expects, because the next check dereferences both optionals. When the
    // two disagree, the message shows what was produced.
    ASSERT_EQ(result.has_value(), c.expected.has_value()) << (result ? result->toStdString() : std::string("none"));
    if (result) {
        EXPECT_EQ(result->toStdString(), *c.expected);
    }
}

// A placeholder ends at the first place where the next literal fits, and the last one takes the
// rest: in "a of b of c done" {0} is "a" and {1} is "b of c", so "{0}/{1}/{0}" gives "a/b of c/a".
// An empty piece is no match, as in "Saved  colors". Neighbouring placeholders, placeholders out
// of order and sources with one literal character or none expect nullopt. Inserted text is not
// scanned again: "Hi {1} and x" gives "x+{1}", with the user's own {1} left alone.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateApplication,
    ::testing::Values(ApplyCase{"Saved {0} colors", "{0} Farben gespeichert", "Saved 12 colors",
                                "12 Farben gespeichert"},
                      ApplyCase{"Saved {0} colors", "{0} Farben gespeichert", "Saved  colors", std::nullopt},
                      ApplyCase{"Saved {0} colors", "{0} Farben gespeichert", "Saved colors", std::nullopt},
                      ApplyCase{"{0} of {1} done", "{1} dont {0} faits", "3 of 10 done", "10 dont 3 faits"},
                      ApplyCase{"{0} of {1} done", "{0}/{1}/{0}", "a of b of c done", "a/b of c/a"},
                      ApplyCase{"Move {0} to {1}", "{0} → {1}", "Move x to y to z", "x → y to z"},
                      ApplyCase{"{0}{1} items", "{0} {1}", "12 items", std::nullopt},
                      ApplyCase{"{0}", "x{0}", "anything", std::nullopt}, ApplyCase{"a{0}", "b{0}", "ab", std::nullopt},
                      ApplyCase{"{1} then {0}", "x", "a then b", std::nullopt},
                      ApplyCase{"Hi {0}!", "Merhaba {0}!", "Hi {1}!", "Merhaba {1}!"},
                      ApplyCase{"Hi {0} and {1}", "{1}+{0}", "Hi {1} and x", "x+{1}"},
                      // Characters, not code units: the accent belongs to the e, so "Cafe" is not a prefix.
                      ApplyCase{"Cafe{0}", "K{0}", "Cafe\u0301 noir", std::nullopt},
                      ApplyCase{"é {0}", "[{0}]", "é ok", "[ok]"}));

TEST(CompiledTemplate, LiteralsAndWeights)
{
    const auto compiled = CompiledTemplate::compile(QStringLiteral("{0} of {1} done"), QStringLiteral("x"));
    ASSERT_TRUE(compiled.has_value());
    // Two placeholders always leave three literals, and the first is empty here because the source
    // starts with {0}.
    EXPECT_EQ(compiled->sourceLiterals, (QStringList{"", " of ", " done"}));
    EXPECT_EQ(compiled->placeholderCount, 2);
    // The weight is the total length of the literals: 0 for the empty one, 4 for " of " and 5 for
    // " done".
    EXPECT_EQ(compiled->literalWeight, 9);
}

namespace {

// Looks up by text alone, without a key, and turns a miss into a visible marker so that a failed
// comparison prints it.
QString lookup(const LoadedLanguageCatalog& catalog, const char* text)
{
    return catalog.lookup(std::nullopt, QString::fromUtf8(text)).value_or(QStringLiteral("<none>"));
}

} // namespace

TEST(LoadedLanguageCatalog, ProbesPrefixesBeforeSuffixesAndHeavierTemplatesFirst)
{
    // The translations hold no placeholders, so each result names the template that produced it.
    // QMap hands its entries out sorted by key, so the order written here cannot decide which
    // template wins.
    const QMap<QString, QString> templates{
        {"Saved {0}", "light prefix"},  {"Saved {0} colors", "heavy prefix"},
        {"Sa{0}", "two-letter prefix"}, {"{0} colors", "suffix"},
        {"{0} files", "files suffix"},  {"{0}", "dropped"},
        {"Drop", "no placeholder"},     {"Skip {0}", ""},
    };
    const LoadedLanguageCatalog catalog =
        LoadedLanguageCatalog::build({{"Saved", "exact wins"}, {"ok", "tamam"}}, templates);
    EXPECT_EQ(lookup(catalog, "Saved"), QStringLiteral("exact wins"));
    // Four templates fit this text. "Saved {0} colors" has 13 literal characters, against 7 for
    // "{0} colors", 6 for "Saved {0}" and 2 for "Sa{0}".
    EXPECT_EQ(lookup(catalog, "Saved 3 colors"), QStringLiteral("heavy prefix"));
    // The heavier template shares the prefix but needs " colors" at the end, so the lookup has to
    // go on to the lighter one instead of giving up.
    EXPECT_EQ(lookup(catalog, "Saved 3 fonts"), QStringLiteral("light prefix"));
    // The 3-character probe "Sax" finds nothing; the 2-character probe finds "Sa{0}".
    EXPECT_EQ(lookup(catalog, "Saxophone"), QStringLiteral("two-letter prefix"));
    EXPECT_EQ(lookup(catalog, "Many colors"), QStringLiteral("suffix"));
    EXPECT_EQ(lookup(catalog, "Two files"), QStringLiteral("files suffix"));
    EXPECT_EQ(lookup(catalog, "ok"), QStringLiteral("tamam"));
    EXPECT_EQ(lookup(catalog, "Sk"), QStringLiteral("<none>")) << "two characters never reach the templates";
    EXPECT_EQ(lookup(catalog, "Skip it"), QStringLiteral("<none>")) << "empty translations are not filed";
    // The text has no entry of its own, so a hit can only come from the key.
    EXPECT_TRUE(catalog.lookup(QStringLiteral("ok"), QStringLiteral("whatever")).has_value()) << "key first";
}

TEST(ZorvLocalizationPack, PackFormFlatFormAndWrongTypes)
{
    const auto pack = ZorvLocalizationPack::parse(
        R"({"code":"de","isRTL":false,"strings":{"Ruler":"Lineal"},"templates":{"Saved {0}":"{0} gespeichert"}})");
    ASSERT_TRUE(pack.has_value());
    EXPECT_EQ(pack->code, QStringLiteral("de"));
    EXPECT_EQ(pack->strings.value("Ruler"), QStringLiteral("Lineal"));
    // Both sides are optionals, so a pack that cannot be read back fails here as well as one that
    // changed on the way.
    EXPECT_EQ(ZorvLocalizationPack::fromJson(pack->toJson()), pack);
    EXPECT_EQ(pack->toJson().keys().size(), 6);

    // With no "strings" member, the top-level pairs themselves are taken as the translations.
    const auto flat = ZorvLocalizationPack::parse(R"({"Ruler":"Règle","Grid":"Grille"})");
    ASSERT_TRUE(flat.has_value());
    EXPECT_EQ(flat->strings.size(), 2);
    EXPECT_FALSE(ZorvLocalizationPack::parse(R"({"strings":{}})").has_value()) << "empty pack, not a flat object";
    // A number in place of a translation leaves no pack at all, and neither does a root that is an
    // array.
    EXPECT_FALSE(ZorvLocalizationPack::parse(R"({"strings":{"a":1}})").has_value());
    EXPECT_FALSE(ZorvLocalizationPack::parse("[1,2]").has_value());
}

namespace {

// Language-pack folders in a temporary directory; XDG_DATA_HOME points inside it for the shared
// suite folder and its Custom folder.
class PackFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The variable belongs to the whole process, so its value is kept for TearDown. An unset
        // variable reads as an empty array, and the XDG rules treat an empty value like an unset
        // one.
        m_previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath(QStringLiteral("data")).toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_previous); }

    QString folder(const QString& name) const
    {
        const QString path = QDir(dir.path()).filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // The folder must exist already, since QFile does not create it. The file is closed when the
    // function returns, so its content is on disk before a store looks for it. A failed ASSERT
    // leaves this helper only, not the test that called it.
    static void write(const QString& folderPath, const QString& fileName, const QByteArray& content)
    {
        QFile file(QDir(folderPath).filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Uses EXPECT because GoogleTest's fatal assertions need a function returning void.
    // ZORV_SOURCE_DIR must be a string literal for the path to join at compile time.
    static QByteArray vector(const char* name)
    {
        QFile file(QStringLiteral(ZORV_SOURCE_DIR "/tests/fixtures/lzfse/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;

private:
    QByteArray m_previous;
};

// Passes an empty Turkish text and no key, so the result is either the German translation or the
// English text itself.
QString de(const ZorvLocalizationStore& store, const char* en)
{
    return store.resolve(std::nullopt, QString::fromUtf8(en), QString(), ZorvLanguage::de);
}

} // namespace

TEST_F(PackFolders, EarlierFoldersWinAndCompressedPacksComeFirst)
{
    const QString shared = ZorvLocalizationStore::sharedSuiteLocalizationsDirectory();
    const QString custom = ZorvLocalizationStore::customLanguagePacksDirectory();
    // Custom lies inside the shared folder, so creating it creates the shared one too, which the
    // next write needs.
    QDir().mkpath(custom);
    write(shared, "de.json", R"({"Ruler":"shared ruler","Grid":"shared grid","Color":"shared color"})");
    write(custom, "de.json", R"({"strings":{"Ruler":"custom ruler","Color":""}})");
    // In one folder the compressed pack wins and the plain one is not read.
    const QString extra = folder("extra");
    write(extra, "de.json.lzfse", vector("de-small.json.lzfse"));
    write(extra, "de.json", R"({"Fonts":"not read"})");

    const ZorvLocalizationStore store({extra});
    EXPECT_EQ(store.candidateDirectories().first(), extra);
    EXPECT_EQ(de(store, "Fonts"), QStringLiteral("Schriften"));
    EXPECT_EQ(de(store, "Ruler"), QStringLiteral("Lineal")) << "extra folder beats custom and shared";
    EXPECT_EQ(de(store, "Grid"), QStringLiteral("Raster"));
    EXPECT_EQ(de(store, "Color"), QStringLiteral("Farbe"));
    EXPECT_EQ(de(store, "Saved 7 colors"), QStringLiteral("7 Farben gespeichert"));

    // Without the extra folder only the two under XDG_DATA_HOME can answer, which shows that
    // custom comes before shared.
    const ZorvLocalizationStore withoutExtra;
    EXPECT_EQ(de(withoutExtra, "Ruler"), QStringLiteral("custom ruler"));
    EXPECT_EQ(de(withoutExtra, "Color"), QStringLiteral("shared color")) << "an empty translation is ignored";
    EXPECT_EQ(de(withoutExtra, "Untranslated"), QStringLiteral("Untranslated"));
}

TEST_F(PackFolders, FallbackParentsTurkishAndEnglish)
{
    const QString packs = folder("packs");
    // Only Simplified Chinese is on disk, so the Traditional lookup below has to go through its
    // fallback.
    write(packs, "zh-Hans.json", R"({"Ruler":"标尺"})");
    write(packs, "pt-BR.json.lzfse", vector("lzvn-range.json.lzfse")); // a Spanish-looking pack stands in
    const ZorvLocalizationStore store({packs});
    EXPECT_EQ(store.resolve(std::nullopt, "Ruler", "Cetvel", ZorvLanguage::zhHant), QStringLiteral("标尺"));
    // Turkish comes from the caller's own argument and not from a pack. When that is empty the
    // English text is shown, and a language without a pack gets English, never the Turkish text.
    EXPECT_EQ(store.resolve(std::nullopt, "Ruler", "Cetvel", ZorvLanguage::tr), QStringLiteral("Cetvel"));
    EXPECT_EQ(store.resolve(std::nullopt, "Ruler", "", ZorvLanguage::tr), QStringLiteral("Ruler"));
    EXPECT_EQ(store.resolve(std::nullopt, "Ruler", "Cetvel", ZorvLanguage::en), QStringLiteral("Ruler"));
    EXPECT_EQ(store.resolve(std::nullopt, "Ruler", "Cetvel", ZorvLanguage::de), QStringLiteral("Ruler"));
    const QString ptPT = store.resolve(std::nullopt, "Ruler", "", ZorvLanguage::ptPT);
    EXPECT_EQ(ptPT, store.resolve(std::nullopt, "Ruler", "", ZorvLanguage::ptBR));
}

TEST_F(PackFolders, CustomOverridesApplyToEveryLanguage)
{
    const QString packs = folder("packs");
    write(packs, "override.json", R"({"Ruler":"My Ruler"})");
    ZorvLocalizationStore store;
    // A loaded pack outranks even the Turkish and English texts passed in by the caller, which no
    // folder pack here overrides.
    ASSERT_TRUE(store.loadJSONPack(QDir(packs).filePath("override.json")));
    EXPECT_EQ(store.resolve(std::nullopt, "Ruler", "Cetvel", ZorvLanguage::tr), QStringLiteral("My Ruler"));
    EXPECT_EQ(store.resolve(std::nullopt, "Ruler", "Cetvel", ZorvLanguage::en), QStringLiteral("My Ruler"));
    EXPECT_FALSE(store.loadJSONPack(QDir(packs).filePath("missing.json")));
    store.clearCustomPack();
    EXPECT_EQ(store.resolve(std::nullopt, "Ruler", "Cetvel", ZorvLanguage::tr), QStringLiteral("Cetvel"));
}

TEST_F(PackFolders, CatalogsAreCachedUntilAFolderIsRegistered)
{
    const QString first = folder("first");
    ZorvLocalizationStore store;
    // This first call makes the store build its German catalog while it knows nothing of the
    // folder. The last check therefore passes only if registering a folder discards that catalog.
    EXPECT_EQ(de(store, "Ruler"), QStringLiteral("Ruler"));
    write(first, "de.json", R"({"Ruler":"Lineal"})");
    EXPECT_EQ(de(store, "Ruler"), QStringLiteral("Ruler")) << "looked for once per cache lifetime";
    store.registerSearchDirectory(first);
    EXPECT_EQ(de(store, "Ruler"), QStringLiteral("Lineal"));
}
