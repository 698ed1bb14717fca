/*
 * Checks how language tags become supported languages and how the user's choice is stored, read
 * back and announced. Matching is tested on plain values through a table of tags, while the
 * preference tests write the stored setting and compare what ZorvLanguage makes of it. That
 * setting, the notifier and the persistence guard are shared by the whole process, so each
 * preference test ends by removing the stored value. Where the answer depends on the system's
 * language, it is compared with systemResolved() instead of a fixed language.
 */
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/Localization/ZorvLanguageNotifier.h"
#include "ZorvKit/Localization/ZorvLanguagePersistenceGuard.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct TagCase
{
    const char* tag;
    // Empty where the tag must match no language at all, which differs from falling back to
    // English.
    std::optional<ZorvLanguage::Case> expected;
};

// GoogleTest finds this through the argument's namespace and uses it to print the parameter, so a
// failing row shows its tag.
void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << '"' << c.tag << '"';
}

class TagMatching : public ::testing::TestWithParam<TagCase>
{
};

// Reads the raw stored text, which can be "system", whereas ZorvLanguage::current() already turns
// that into a real language. It is empty when nothing is stored.
QString storedValue()
{
    return ZorvUserDefaults::open()->value(ZorvLanguage::defaultsKey).toString();
}

// Writes the setting directly and not through setCurrent, so texts that setCurrent would not
// produce, such as blanks or unknown names, can be tried. A null value removes the key, which is
// not the same as storing an empty string.
void store(const QVariant& value)
{
    auto defaults = ZorvUserDefaults::open();
    if (value.isNull()) {
        defaults->remove(ZorvLanguage::defaultsKey);
    } else {
        defaults->setValue(ZorvLanguage::defaultsKey, value);
    }
}

} // namespace

TEST_P(TagMatching, MapsTagsToLanguages)
{
    const TagCase& c = GetParam();
    const auto matched = ZorvLanguage::match(QString::fromUtf8(c.tag));
    // Has to be an assertion: if only one side had a value, the comparison below would read an
    // empty expected.
    ASSERT_EQ(matched.has_value(), c.expected.has_value()) << c.tag;
    if (matched) {
        EXPECT_EQ(matched->rawValue(), ZorvLanguage(*c.expected).rawValue()) << c.tag;
    }
}

using L = ZorvLanguage;

// Case, surrounding blanks and the choice of "-" or "_" make no difference. The region decides
// where a language has two variants: "pt" alone gives ptBR but "pt-PT" gives ptPT, and "zh-TW" and
// "zh-MO" give zhHant while "zh" gives zhHans. Older codes still match, as "iw" does for he and
// "in" for id. An empty first part is skipped, so "-de" is de, but "-" has nothing left to match.
INSTANTIATE_TEST_SUITE_P(
    Table, TagMatching,
    ::testing::Values(TagCase{"en_US", L::en}, TagCase{" de ", L::de}, TagCase{"PT-br", L::ptBR},
                      TagCase{"pt", L::ptBR}, TagCase{"pt-PT", L::ptPT}, TagCase{"pt_pt_POSIX", L::ptPT},
                      TagCase{"zh-TW", L::zhHant}, TagCase{"zh-Hant-HK", L::zhHant}, TagCase{"zh-MO", L::zhHant},
                      TagCase{"zh", L::zhHans}, TagCase{"zh-CN", L::zhHans}, TagCase{"ZH-HANS", L::zhHans},
                      TagCase{"nn-NO", L::nb}, TagCase{"no", L::nb}, TagCase{"nb", L::nb}, TagCase{"iw", L::he},
                      TagCase{"iw-IL", L::he}, TagCase{"in-ID", L::id}, TagCase{"tr-TR", L::tr},
                      TagCase{"fr-CA", L::fr}, TagCase{"-de", L::de}, TagCase{"xx", std::nullopt},
                      TagCase{"", std::nullopt}, TagCase{"  \n", std::nullopt}, TagCase{"-", std::nullopt}));

TEST(ZorvLanguage, PropertiesOfTheTable)
{
    // Adding a language means changing this number, the size of the sorted list below and, for a
    // right-to-left one, the count of three.
    EXPECT_EQ(ZorvLanguage::allCases.size(), 37u);
    EXPECT_EQ(ZorvLanguage(L::ptBR).shortCode(), QStringLiteral("PT"));
    EXPECT_EQ(ZorvLanguage(L::ptPT).shortCode(), QStringLiteral("PT-PT"));
    EXPECT_EQ(ZorvLanguage(L::zhHant).shortCode(), QStringLiteral("ZH-TW"));
    EXPECT_EQ(ZorvLanguage(L::de).shortCode(), QStringLiteral("DE"));
    EXPECT_EQ(ZorvLanguage(L::de).displayName(), QStringLiteral("Deutsch (German)"));
    EXPECT_EQ(ZorvLanguage(L::en).displayName(), QStringLiteral("English"));
    EXPECT_EQ(ZorvLanguage(L::zhHans).rawValue(), QStringLiteral("zh-Hans"));
    int rtl = 0;
    for (L::Case c : ZorvLanguage::allCases) {
        rtl += ZorvLanguage(c).isRTL() ? 1 : 0;
    }
    EXPECT_EQ(rtl, 3);
    EXPECT_TRUE(ZorvLanguage(L::fa).isRTL());
    // Only a variant falls back to its sibling; de has no parent.
    EXPECT_EQ(ZorvLanguage(L::ptPT).fallbackParent(), ZorvLanguage(L::ptBR));
    EXPECT_EQ(ZorvLanguage(L::zhHant).fallbackParent(), ZorvLanguage(L::zhHans));
    EXPECT_FALSE(ZorvLanguage(L::de).fallbackParent().has_value());

    const auto sorted = ZorvLanguage::sortedCases();
    ASSERT_EQ(sorted.size(), 37u);
    EXPECT_EQ(sorted[0].englishName(), QStringLiteral("Arabic"));
    EXPECT_EQ(sorted[1].englishName(), QStringLiteral("Azerbaijani"));
    EXPECT_EQ(sorted.back().englishName(), QStringLiteral("Vietnamese"));
}

TEST(ZorvLanguage, ResolveTakesTheFirstMatchingTagElseEnglish)
{
    // The order of the list is the order of preference: "xx" and "tlh" match nothing and are
    // skipped, then "fr_FR" wins before "de" is looked at.
    EXPECT_EQ(ZorvLanguage::resolve({"xx", "tlh", "fr_FR", "de"}), ZorvLanguage(L::fr));
    EXPECT_EQ(ZorvLanguage::resolve({"xx"}), ZorvLanguage(L::en));
    EXPECT_EQ(ZorvLanguage::resolve({}), ZorvLanguage(L::en));
}

TEST(ZorvLanguage, JsonDecodingNeverFails)
{
    // Taken once from the machine on which the test runs, so the expectations hold under any
    // system language.
    const ZorvLanguage system = ZorvLanguage::systemResolved();
    EXPECT_EQ(ZorvLanguage::fromJson(QJsonValue(QStringLiteral("pt-BR"))), ZorvLanguage(L::ptBR));
    EXPECT_EQ(ZorvLanguage::fromJson(QJsonValue(QStringLiteral(" de_CH "))), ZorvLanguage(L::de));
    EXPECT_EQ(ZorvLanguage::fromJson(QJsonValue(QStringLiteral("SYSTEM"))), system);
    EXPECT_EQ(ZorvLanguage::fromJson(QJsonValue(QStringLiteral("klingon"))), system);
    // Even a value that is not a string gives the system's language, so a damaged settings file
    // still yields something usable.
    EXPECT_EQ(ZorvLanguage::fromJson(QJsonValue(42)), system);
    EXPECT_EQ(ZorvLanguage(L::zhHant).toJson(), QJsonValue(QStringLiteral("zh-Hant")));
}

TEST(ZorvLanguagePreference, BlankOrSystemMeansFollowingTheSystem)
{
    // The three values stand for no key at all, a key holding only blanks, and the word itself in
    // another case.
    for (const QVariant& value : {QVariant(), QVariant(QStringLiteral("   ")), QVariant(QStringLiteral("SYSTEM"))}) {
        store(value);
        EXPECT_TRUE(ZorvLanguage::isFollowingSystem()) << value.toString().toStdString();
        EXPECT_EQ(ZorvLanguage::current(), ZorvLanguage::systemResolved());
        EXPECT_FALSE(ZorvLanguageSelection::current().explicitLanguage.has_value());
    }
    store(QStringLiteral(" fr "));
    EXPECT_FALSE(ZorvLanguage::isFollowingSystem());
    EXPECT_EQ(ZorvLanguage::current(), ZorvLanguage(L::fr));
    EXPECT_EQ(ZorvLanguageSelection::current().resolvedLanguage(), ZorvLanguage(L::fr));
    // An unknown name is not an error: the language is resolved as if the system were being
    // followed.
    store(QStringLiteral("klingon"));
    EXPECT_EQ(ZorvLanguage::current(), ZorvLanguage::systemResolved());
    store(QVariant());
}

TEST(ZorvLanguagePreference, SetCurrentStoresAndAnnounces)
{
    // The connected lambda writes into this local vector while the notifier outlives the test, so
    // the connection has to be cut before the function ends.
    std::vector<ZorvLanguage> announced;
    const auto connection =
        QObject::connect(&ZorvLanguageNotifier::shared(), &ZorvLanguageNotifier::zorvLanguageDidChange,
                         [&](ZorvLanguage language) { announced.push_back(language); });
    ZorvLanguage::setCurrent(L::de);
    EXPECT_EQ(storedValue(), QStringLiteral("de"));
    EXPECT_EQ(ZorvLanguage::current(), ZorvLanguage(L::de));

    // Following the system while the caller sets its own language: "system" stays stored.
    ZorvLanguage::applyFollowSystem([] { ZorvLanguage::setCurrent(L::ja); });
    // The inner call changed the language to ja but was kept from storing it. Had "ja" been
    // written, the application would stop following the system from then on.
    EXPECT_EQ(storedValue(), QStringLiteral("system"));
    EXPECT_TRUE(ZorvLanguage::isFollowingSystem());
    // The guard has to be back at zero once the call returns, or later choices by the user would
    // not be stored either.
    EXPECT_EQ(ZorvLanguagePersistenceGuard::shared().suppressDepth(), 0);
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced[0], ZorvLanguage(L::de));
    // The system's language is announced before the callback runs, so listeners hear it first and
    // the callback's own choice last.
    EXPECT_EQ(announced[1], ZorvLanguage::systemResolved());
    EXPECT_EQ(announced[2], ZorvLanguage(L::ja));
    QObject::disconnect(connection);

    // The guard never goes below zero.
    ZorvLanguagePersistenceGuard::shared().lower();
    EXPECT_EQ(ZorvLanguagePersistenceGuard::shared().suppressDepth(), 0);
    ZorvLanguage::setCurrent(L::it);
    // After the surplus lowering, an ordinary choice is still stored.
    EXPECT_EQ(storedValue(), QStringLiteral("it"));
    store(QVariant());
}
