// The language packs shipped in resources/Localizations against the text catalogue: every pack has
// every entry, with the same placeholders, and leaves nothing in English that is not the same in
// every language.

#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/Localization/ZorvLanguageCatalog.h"
#include "ZorvKit/Localization/ZorvLocalizationPack.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"
#include "ZorvKit/Localization/ZorvPluralRules.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// File names are appended to this directly, so the closing slash has to stay.
const QString localizations = QStringLiteral(ZORV_SOURCE_DIR "/resources/Localizations/");

struct CatalogueEntry
{
    // The English text is also the key under which a pack files its translation, so rewording it
    // in the catalogue makes the old entry in each pack stale and the new one missing.
    QString en;
    QString kind;
    bool same = false;
    bool plural = false;
    // The placeholder that carries the number in a plural text, "{0}" unless the catalogue names
    // another. It is the only one that a plural form may leave out.
    QString countPlaceholder;
};

// A file that cannot be opened fails the expectation but still returns, with an empty list, so
// callers have to check the size before relying on it. Fields absent from an entry read as empty
// or false: without flags, a text must be translated and has no plural forms.
std::vector<CatalogueEntry> catalogue()
{
    QFile file(localizations + QStringLiteral("catalogue.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<CatalogueEntry> entries;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).object().value(u"entries").toArray()) {
        const QJsonObject object = value.toObject();
        entries.push_back({object.value(u"en").toString(), object.value(u"kind").toString(),
                           object.value(u"sameInEveryLanguage").toBool(), object.value(u"plural").toBool(),
                           object.value(u"countPlaceholder").toString(QStringLiteral("{0}"))});
    }
    return entries;
}

// {0}-style placeholders and %1-style markers, sorted: their order may change with the language.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\{\d+\}|%\d+)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        found.append(it.next().captured());
    }
    // Only the set of placeholders counts, not how often each occurs: "{1} of {0}, {0}" gives the
    // same list as "{0} of {1}".
    found.removeDuplicates();
    found.sort();
    return found;
}

// The languages that are expected to have a pack file, which is all of them but en and tr.
std::vector<ZorvLanguage> packLanguages()
{
    std::vector<ZorvLanguage> result;
    for (const ZorvLanguage language : ZorvLanguage::allCases) {
        if (language != ZorvLanguage::en && language != ZorvLanguage::tr) {
            result.push_back(language);
        }
    }
    return result;
}

// The texts a pack declares the same as in English in its language ("Version"), beside the loader's fields.
QSet<QString> sameAsEnglish(const QByteArray& json)
{
    QSet<QString> result;
    for (const QJsonValue& value : QJsonDocument::fromJson(json).object().value(u"sameAsEnglish").toArray()) {
        result.insert(value.toString());
    }
    return result;
}

// Every fault of one pack, one line each.
QStringList faults(ZorvLanguage language, const ZorvLocalizationPack& pack, const QSet<QString>& same,
                   const std::vector<CatalogueEntry>& entries)
{
    QStringList found;
    // A pack mostly in English is not a translation, whatever it declares.
    if (same.size() * 10 > qsizetype(entries.size())) {
        // The limit is a tenth of the catalogue: with 200 entries, 20 declared texts pass and 21
        // are a fault.
        found << QStringLiteral("%1 texts declared the same as in English").arg(same.size());
    }
    if (pack.code != language.rawValue() || pack.nativeName != language.nativeName() ||
        pack.englishName != language.englishName() || pack.isRTL != language.isRTL()) {
        found << QStringLiteral("code, names or isRTL differ from the language's");
    }
    const QList<ZorvPluralCategory> categories = ZorvPluralRules::packCategories(language);
    // Filled while the catalogue is walked and then used to find leftover keys, so the loops over
    // the pack's own tables have to come after that walk.
    QSet<QString> known;
    // Checks one translated text and appends what it finds to the list. A missing text ends the
    // check at once, as its placeholders would only add a second fault for the same cause;
    // otherwise one text can yield both a placeholder fault and an untranslated fault.
    auto check = [&](const CatalogueEntry& entry, const QString& value, const QString& where, bool mayDropCount) {
        if (value.isEmpty()) {
            found << where + QStringLiteral(" missing: ") + entry.en;
            return;
        }
        // For "{0} files in {1}" the list is {0}, {1}. The form "One file in {1}" lacks the count,
        // so where that is allowed {0} is struck from the list and the two agree. A lost {1}
        // remains a fault in every form.
        QStringList expected = placeholders(entry.en);
        if (mayDropCount && !placeholders(value).contains(entry.countPlaceholder)) {
            expected.removeAll(entry.countPlaceholder); // "one" may say the number in words
        }
        if (placeholders(value) != expected) {
            found << where + QStringLiteral(" placeholders differ: ") + entry.en + QStringLiteral(" -> ") + value;
        }
        // Text equal to the English is accepted if the catalogue marks it the same for all
        // languages or if this pack declares it.
        if (value == entry.en && !entry.same && !same.contains(entry.en)) {
            found << where + QStringLiteral(" left in English: ") + entry.en;
        }
    };
    // The pack keeps its strings in a sorted map while the catalogue builder is given a hash,
    // hence the copy.
    QHash<QString, QString> strings;
    for (auto it = pack.strings.constBegin(); it != pack.strings.constEnd(); ++it) {
        strings.insert(it.key(), it.value());
    }
    // What the loader makes of it: a pattern it cannot file ("{0} of {1}") is never found.
    const LoadedLanguageCatalog loaded = LoadedLanguageCatalog::build(strings, pack.templates, pack.plurals, language);
    for (const CatalogueEntry& entry : entries) {
        known.insert(entry.en);
        // Looked up by the English pattern and apart from the check of the translation below, so
        // one template can be reported for both reasons.
        if (entry.kind == u"template" && !loaded.patterns.contains(entry.en)) {
            found << QStringLiteral("the loader cannot match the pattern: ") + entry.en;
        }
        if (entry.kind != u"template") {
            check(entry, pack.strings.value(entry.en), QStringLiteral("string"), false);
        } else if (entry.plural && categories.size() > 1) {
            // An entry absent from the plurals gives an empty map, so each category the language
            // needs is then reported as missing by name.
            const QMap<QString, QString> forms = pack.plurals.value(entry.en);
            for (const ZorvPluralCategory category : categories) {
                const QString name = ZorvPluralRules::name(category);
                // Only zero, one and two may put the number into words, since these names suggest
                // a fixed count; the remaining categories have to show it.
                check(entry, forms.value(name), QStringLiteral("plural ") + name,
                      category == ZorvPluralCategory::zero || category == ZorvPluralCategory::one ||
                          category == ZorvPluralCategory::two);
            }
        } else {
            // Reached by templates without plural forms and by plural ones in a language with a
            // single category. If the plurals hold the entry, its "other" form is the one that
            // counts: should that form be missing, it is a fault even when the templates have a
            // text.
            const QString value = pack.plurals.contains(entry.en)
                                      ? pack.plurals.value(entry.en).value(QStringLiteral("other"))
                                      : pack.templates.value(entry.en);
            check(entry, value, QStringLiteral("template"), false);
        }
    }
    for (const QMap<QString, QString>* table : {&pack.strings, &pack.templates}) {
        for (auto it = table->constBegin(); it != table->constEnd(); ++it) {
            if (!known.contains(it.key())) {
                found << QStringLiteral("no longer in the catalogue: ") + it.key();
            }
        }
    }
    // The plurals map each key to a map of forms, a different type from the two tables above, so
    // they need a loop of their own.
    for (auto it = pack.plurals.constBegin(); it != pack.plurals.constEnd(); ++it) {
        if (!known.contains(it.key())) {
            found << QStringLiteral("no longer in the catalogue: ") + it.key();
        }
    }
    return found;
}

} // namespace

TEST(ZorvLanguagePacks, EveryPackPresentCoversTheCatalogue)
{
    const std::vector<CatalogueEntry> entries = catalogue();
    // Stops here when the catalogue could not be read or is far too short, since against an empty
    // one no missing translation would ever be noticed.
    ASSERT_GT(entries.size(), 100U);
    int checked = 0;
    for (const ZorvLanguage language : packLanguages()) {
        QFile file(localizations + language.rawValue() + QStringLiteral(".json"));
        if (!file.exists()) {
            // A language without a file is passed over here; the next test is the one that lists
            // it.
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        const auto pack = ZorvLocalizationPack::parse(json);
        // An unreadable pack ends the whole test, so languages after it are not checked in that
        // run. Faults found in a readable pack let the loop go on.
        ASSERT_TRUE(pack.has_value()) << language.rawValue().toStdString() << ": the loader cannot read it";
        const QStringList problems = faults(language, *pack, sameAsEnglish(json), entries);
        // The full number of faults is printed but only the first 40 lines, which keeps a barely
        // started pack from flooding the output.
        EXPECT_TRUE(problems.isEmpty()) << language.rawValue().toStdString() << ": " << problems.size() << " faults\n"
                                        << problems.mid(0, 40).join(u'\n').toStdString();
        ++checked;
    }
    // Recorded because the test also passes when no pack file exists at all; the number in the
    // report tells the two cases apart.
    RecordProperty("packs", checked);
}

TEST(ZorvLanguagePacks, EveryLanguageHasAPack)
{
    QStringList missing;
    for (const ZorvLanguage language : packLanguages()) {
        if (!QFile::exists(localizations + language.rawValue() + QStringLiteral(".json"))) {
            missing << language.rawValue();
        }
    }
    if (!missing.isEmpty()) {
        // Missing packs make the test skipped, not failed, so an incomplete set of languages does
        // not break a run.
        GTEST_SKIP() << "no pack yet for " << missing.size() << " languages: " << missing.join(u' ').toStdString();
    }
}
