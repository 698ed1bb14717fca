/*
 * Takes plurals step by step: the category a whole number has in a language, the number read out
 * of a displayed text, and the form a pack supplies once both are known. The pack tests go through
 * the catalog or the store, so they also cover what happens when a form is absent. The last test
 * listens to Qt's log to count the reports of missing translations.
 */
#include "ZorvKit/Localization/ZorvLanguageCatalog.h"
#include "ZorvKit/Localization/ZorvLocalizationPack.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"
#include "ZorvKit/Localization/ZorvPluralRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using C = ZorvPluralCategory;

struct PluralRow
{
    ZorvLanguage language;
    std::array<C, 8> expected; // for 0, 1, 2, 3, 5, 11, 21, 101
};

// Paired by index with PluralRow::expected, so a number added here needs a category in each row.
// 11, 21 and 101 separate rules on the last digits: Russian has many for 11 but one for 21 and
// 101, while Polish has many for all three.
constexpr std::array<quint64, 8> numbers{0, 1, 2, 3, 5, 11, 21, 101};

} // namespace

TEST(ZorvPluralRules, CategoriesOfWholeNumbers)
{
    const PluralRow rows[] = {
        {ZorvLanguage::en, {C::other, C::one, C::other, C::other, C::other, C::other, C::other, C::other}},
        {ZorvLanguage::tr, {C::other, C::one, C::other, C::other, C::other, C::other, C::other, C::other}},
        {ZorvLanguage::ru, {C::many, C::one, C::few, C::few, C::many, C::many, C::one, C::one}},
        {ZorvLanguage::pl, {C::many, C::one, C::few, C::few, C::many, C::many, C::many, C::many}},
        {ZorvLanguage::ar, {C::zero, C::one, C::two, C::few, C::few, C::many, C::many, C::other}},
        {ZorvLanguage::ja, {C::other, C::other, C::other, C::other, C::other, C::other, C::other, C::other}},
    };
    for (const PluralRow& row : rows) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            // Compares names instead of enum values so that a failure prints readable categories.
            EXPECT_EQ(ZorvPluralRules::name(ZorvPluralRules::category(row.language, numbers[i])),
                      ZorvPluralRules::name(row.expected[i]))
                << row.language.rawValue().toStdString() << " " << numbers[i];
        }
    }
    EXPECT_EQ(ZorvPluralRules::packCategories(ZorvLanguage::ru), (QList<C>{C::one, C::few, C::many, C::other}))
        << "other stays for the fractions a pack may meet elsewhere";
    EXPECT_EQ(ZorvPluralRules::packCategories(ZorvLanguage::fr), (QList<C>{C::one, C::other}))
        << "the millions' many falls back to other";
    EXPECT_EQ(ZorvPluralRules::packCategories(ZorvLanguage::ja), QList<C>{C::other});
}

TEST(ZorvPluralRules, CountsAsTextsShowThem)
{
    const std::pair<const char*, std::optional<quint64>> cases[] = {
        {"21", 21},
        {"1,234", 1234},
        {"1 234", 1234},
        {"1.234.567", 1234567},
        {"1\u202F234", 1234},
        {"12,34", std::nullopt},
        {"1234,567", std::nullopt},
        {"", std::nullopt},
        {"3 px", std::nullopt},
        {"-2", std::nullopt},
        {"photo.png", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ZorvPluralRules::parseCount(QString::fromUtf8(text)), expected) << text;
    }
}

TEST(ZorvPluralRules, APackChoosesTheFormByTheCount)
{
    // The raw string needs its own delimiter because "guide(s)" followed by a quote would end a
    // plain one. The first key is also in templates, with a text that must not appear while the
    // plural entry works. The second entry names {1} as its count, as {0} there is just another
    // number.
    const auto pack = ZorvLocalizationPack::parse(R"json({"code":"ru","templates":{"Cleared {0} guide(s)":"шаблон {0}"},
        "plurals":{"Cleared {0} guide(s)":{"one":"Удалена {0} направляющая","few":"Удалены {0} направляющие",
                                             "many":"Удалено {0} направляющих","other":"Удалено {0} направляющей"},
                   "Ranked against {0} ({1} matches)":{"count":"{1}","one":"{0}: {1} совпадение","other":"{0}: {1} совп."}}})json");
    ASSERT_TRUE(pack.has_value());
    // The language is passed along because the same count has different categories in different
    // languages.
    const auto catalog = LoadedLanguageCatalog::build({}, pack->templates, pack->plurals, ZorvLanguage::ru);
    auto text = [&](const char* en) { return catalog.lookup(std::nullopt, QString::fromUtf8(en)).value_or(QString()); };
    EXPECT_EQ(text("Cleared 1 guide(s)"), QStringLiteral("Удалена 1 направляющая"));
    EXPECT_EQ(text("Cleared 3 guide(s)"), QStringLiteral("Удалены 3 направляющие"));
    EXPECT_EQ(text("Cleared 11 guide(s)"), QStringLiteral("Удалено 11 направляющих"));
    EXPECT_EQ(text("Cleared 21 guide(s)"), QStringLiteral("Удалена 21 направляющая"));
    // The count is read as 1005, which is many in Russian, but the text keeps the digits as they
    // were written, comma included.
    EXPECT_EQ(text("Cleared 1,005 guide(s)"), QStringLiteral("Удалено 1,005 направляющих")) << "grouped digits count";
    EXPECT_EQ(text("Cleared many guide(s)"), QStringLiteral("Удалено many направляющей")) << "no number: other";
    EXPECT_EQ(text("Ranked against 7 (1 matches)"), QStringLiteral("7: 1 совпадение")) << "the count is {1}, not {0}";
    // 5 is many in Russian and this entry has no such form, so other is used.
    EXPECT_EQ(text("Ranked against 1 (5 matches)"), QStringLiteral("1: 5 совп."));
}

TEST(ZorvPluralRules, OlderPacksLoadUnchangedAndAPluralNeedsItsOtherForm)
{
    const auto older = ZorvLocalizationPack::parse(R"({"code":"de","strings":{"Ruler":"Lineal"}})");
    ASSERT_TRUE(older.has_value());
    EXPECT_TRUE(older->plurals.isEmpty());
    // An empty plurals map is left out when writing, so a pack without plurals does not gain the
    // member.
    EXPECT_FALSE(older->toJson().contains(QStringLiteral("plurals")));
    EXPECT_FALSE(ZorvLocalizationPack::parse(R"({"strings":{"a":"b"},"plurals":{"x {0}":"not forms"}})").has_value());

    QTemporaryDir dir;
    QFile file(QDir(dir.path()).filePath(QStringLiteral("de.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"templates":{"Imported {0} files":"{0} Dateien importiert"},
                  "plurals":{"Imported {0} files":{"one":"{0} Datei importiert"}}})");
    // Closing flushes the buffered text, which must be on disk before the store reads the folder.
    file.close();
    const ZorvLocalizationStore store({dir.path()});
    EXPECT_EQ(store.resolve(std::nullopt, QStringLiteral("Imported 1 files"), {}, ZorvLanguage::de),
              QStringLiteral("1 Dateien importiert"))
        << "without other the plural entry is dropped and the template serves";
}

namespace {

// A Qt message handler is a plain function and cannot carry state, so the list is reached through
// this pointer. Null means that nothing is collected.
QStringList* capturedMessages = nullptr;

// Replaces the usual handler while installed and passes nothing on, so messages of other
// categories are dropped during that time.
void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (capturedMessages && QLatin1String(context.category) == u"zorv.localization") {
        capturedMessages->append(message);
    }
}

} // namespace

TEST(ZorvLocalizationStore, LogsEachTextShownInEnglishOnce)
{
    QTemporaryDir dir;
    QFile file(QDir(dir.path()).filePath(QStringLiteral("de.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"Ruler":"Lineal"})");
    file.close();
    ZorvLocalizationStore store({dir.path()});
    store.setReportsFallbacks(true);
    QStringList messages;
    // Set before the handler is installed and cleared after the old one is back, because the list
    // is local to this test and must not be reached once it is gone.
    capturedMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    // Of the three texts only the second is reported: "Ruler" has a German translation and the
    // Turkish call brings its own text. Repeating the round adds nothing, while the French call
    // afterwards reports the same text again, since reports are kept per language.
    for (int i = 0; i < 3; ++i) {
        store.resolve(std::nullopt, QStringLiteral("Ruler"), {}, ZorvLanguage::de);
        store.resolve(std::nullopt, QStringLiteral("Zorv fixture untranslated"), {}, ZorvLanguage::de);
        store.resolve(std::nullopt, QStringLiteral("Zorv fixture untranslated"), QStringLiteral("Çevrilmemiş"),
                      ZorvLanguage::tr);
    }
    store.resolve(std::nullopt, QStringLiteral("Zorv fixture untranslated"), {}, ZorvLanguage::fr);
    qInstallMessageHandler(previous);
    capturedMessages = nullptr;
    EXPECT_EQ(messages, (QStringList{QStringLiteral("No de text for Zorv fixture untranslated - showing English"),
                                     QStringLiteral("No fr text for Zorv fixture untranslated - showing English")}));
}
