/*
 * Maps language codes to a fixed set of languages and keeps the user's choice among them. A table
 * row is found by the numeric value of a case, so names and codes are plain lookups. Tags from the
 * system, settings or JSON pass through one matcher that accepts regional and older spellings. The
 * stored preference is either a language code or the word "system", which is resolved anew on
 * reading. A change is stored first, then its texts are preloaded, and listeners are told last.
 */
#include "ZorvLanguage.h"

#include "ZorvKit/Utilities/ZorvUserDefaults.h"
#include "ZorvLanguageNotifier.h"
#include "ZorvLanguagePersistenceGuard.h"
#include "ZorvLocalizationStore.h"

#include <QCollator>

#include <algorithm>

namespace {

// One language's texts. The codes are plain ASCII, but the names need UTF-8 decoding, as
// nativeName and englishName do.
struct Row
{
    const char* raw;
    const char* nativeName;
    const char* englishName;
};

// In declaration order of the cases.
constexpr Row rows[] = {
    {"ar", "العربية", "Arabic"},
    {"az", "Azərbaycanca", "Azerbaijani"},
    {"bg", "Български", "Bulgarian"},
    {"ca", "Català", "Catalan"},
    {"cs", "Čeština", "Czech"},
    {"da", "Dansk", "Danish"},
    {"de", "Deutsch", "German"},
    {"el", "Ελληνικά", "Greek"},
    {"en", "English", "English"},
    {"es", "Español", "Spanish"},
    {"fa", "فارسی", "Persian"},
    {"fi", "Suomi", "Finnish"},
    {"fr", "Français", "French"},
    {"he", "עברית", "Hebrew"},
    {"hi", "हिन्दी", "Hindi"},
    {"hr", "Hrvatski", "Croatian"},
    {"hu", "Magyar", "Hungarian"},
    {"id", "Bahasa Indonesia", "Indonesian"},
    {"it", "Italiano", "Italian"},
    {"ja", "日本語", "Japanese"},
    {"ko", "한국어", "Korean"},
    {"ms", "Bahasa Melayu", "Malay"},
    {"nb", "Norsk Bokmål", "Norwegian Bokmål"},
    {"nl", "Nederlands", "Dutch"},
    {"pl", "Polski", "Polish"},
    {"pt-BR", "Português (Brasil)", "Portuguese (Brazil)"},
    {"pt-PT", "Português (Portugal)", "Portuguese (Portugal)"},
    {"ro", "Română", "Romanian"},
    {"ru", "Русский", "Russian"},
    {"sk", "Slovenčina", "Slovak"},
    {"sv", "Svenska", "Swedish"},
    {"th", "ไทย", "Thai"},
    {"tr", "Türkçe", "Turkish"},
    {"uk", "Українська", "Ukrainian"},
    {"vi", "Tiếng Việt", "Vietnamese"},
    {"zh-Hans", "简体中文", "Chinese (Simplified)"},
    {"zh-Hant", "繁體中文", "Chinese (Traditional)"},
};

const std::array<QString, 37>& rawValues()
{
    // Built once, on the first call, and shared afterwards, so comparing codes does not create new
    // strings. The loop reads one row per array slot: the row count and the 37 here must change
    // together.
    static const std::array<QString, 37> values = [] {
        std::array<QString, 37> result;
        for (std::size_t i = 0; i < result.size(); ++i) {
            result[i] = QString::fromLatin1(rows[i].raw);
        }
        return result;
    }();
    return values;
}

bool startsWithAny(const QString& text, std::initializer_list<const char*> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char* prefix) { return text.startsWith(QLatin1String(prefix)); });
}

bool equalsAny(const QString& text, std::initializer_list<const char*> values)
{
    return std::any_of(values.begin(), values.end(), [&](const char* value) { return text == QLatin1String(value); });
}

} // namespace

const std::array<ZorvLanguage::Case, 37> ZorvLanguage::allCases = [] {
    std::array<Case, 37> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Turns the numbers 0 to 36 into cases, which requires the enumerators to be consecutive
        // from 0 and in the order of the rows.
        cases[i] = static_cast<Case>(i);
    }
    return cases;
}();

const QString ZorvLanguage::defaultsKey =
    ZorvUserDefaults::suiteIdentifierPrefix + QStringLiteral(".preferredLanguage");
const QString ZorvLanguage::systemPreferenceCode = QStringLiteral("system");

QString ZorvLanguage::rawValue() const
{
    return rawValues()[value];
}

QString ZorvLanguage::nativeName() const
{
    return QString::fromUtf8(rows[value].nativeName);
}

QString ZorvLanguage::englishName() const
{
    return QString::fromUtf8(rows[value].englishName);
}

QString ZorvLanguage::shortCode() const
{
    // Brazilian Portuguese and Simplified Chinese take the bare code, so their sister variants
    // need a longer one. Other languages use their code in capitals: "de" becomes "DE".
    switch (value) {
    case ptBR:
        return QStringLiteral("PT");
    case ptPT:
        return QStringLiteral("PT-PT");
    case zhHans:
        return QStringLiteral("ZH");
    case zhHant:
        return QStringLiteral("ZH-TW");
    default:
        return rawValue().toUpper();
    }
}

bool ZorvLanguage::isRTL() const
{
    return value == ar || value == fa || value == he;
}

QString ZorvLanguage::displayName() const
{
    // English would otherwise read "English (English)"; German gives "Deutsch (German)".
    if (nativeName().compare(englishName(), Qt::CaseInsensitive) == 0) {
        return nativeName();
    }
    return nativeName() + QStringLiteral(" (") + englishName() + QLatin1Char(')');
}

QLocale ZorvLanguage::locale() const
{
    return QLocale(rawValue());
}

std::optional<ZorvLanguage> ZorvLanguage::fallbackParent() const
{
    // Only the two regional variants have a parent, and those parents have none, so a chain of
    // fallbacks ends after one step.
    if (value == ptPT) {
        return ZorvLanguage(ptBR);
    }
    if (value == zhHant) {
        return ZorvLanguage(zhHans);
    }
    return std::nullopt;
}

std::vector<ZorvLanguage> ZorvLanguage::sortedCases()
{
    std::vector<ZorvLanguage> languages(allCases.begin(), allCases.end());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorts by English name, whatever language is active. The collator ignores case, and names it
    // finds equal keep their case order.
    std::stable_sort(languages.begin(), languages.end(), [&](ZorvLanguage a, ZorvLanguage b) {
        return collator.compare(a.englishName(), b.englishName()) < 0;
    });
    return languages;
}

std::optional<ZorvLanguage> ZorvLanguage::match(const QString& tag)
{
    QString text = tag.trimmed();
    // System locale names may use an underscore: "pt_BR" becomes "pt-BR" and then matches exactly.
    text.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Exact codes win before the looser rules below, which look only at parts of the tag.
    for (Case c : allCases) {
        if (text.compare(rawValues()[c], Qt::CaseInsensitive) == 0) {
            return ZorvLanguage(c);
        }
    }
    const QString lower = text.toLower();
    // Script or region decides: "zh-TW" and "zh-Hant-HK" give Traditional, while "zh" and "zh-SG"
    // give Simplified.
    if (lower == u"zh" || lower.startsWith(u"zh-")) {
        const bool traditional =
            lower.contains(u"hant") || lower.contains(u"-tw") || lower.contains(u"-hk") || lower.contains(u"-mo");
        return ZorvLanguage(traditional ? zhHant : zhHans);
    }
    if (lower == u"pt" || lower.startsWith(u"pt-")) {
        // European Portuguese needs an explicit "pt-pt" start; plain "pt" and other regions such
        // as "pt-AO" become Brazilian.
        return ZorvLanguage(lower.startsWith(u"pt-pt") ? ptPT : ptBR);
    }
    // Norwegian in general and Nynorsk are both served by Bokmål, the one Norwegian entry in the
    // table.
    if (equalsAny(lower, {"no", "nb", "nn"}) || startsWithAny(lower, {"no-", "nb-", "nn-"})) {
        return ZorvLanguage(nb);
    }
    const QStringList parts = lower.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // A tag made only of hyphens leaves no parts, and first() must not be called on an empty list.
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    const QString& base = parts.first();
    // Older codes for Hebrew and Indonesian, which have no row under these spellings.
    if (base == u"iw") {
        return ZorvLanguage(he);
    }
    if (base == u"in") {
        return ZorvLanguage(id);
    }
    // Last try, by the part before the first hyphen: "de-AT" finds "de".
    for (Case c : allCases) {
        if (rawValues()[c].toLower() == base) {
            return ZorvLanguage(c);
        }
    }
    return std::nullopt;
}

ZorvLanguage ZorvLanguage::resolve(const QStringList& tags)
{
    // The order of the tags is the order of preference: for "xx", "fr", "de" the result is French.
    // English is the answer for an empty list or when no tag matches.
    for (const QString& tag : tags) {
        if (const auto language = match(tag)) {
            return *language;
        }
    }
    return ZorvLanguage(en);
}

ZorvLanguage ZorvLanguage::systemResolved()
{
    return resolve(QLocale::system().uiLanguages());
}

QString ZorvLanguage::storedPreferenceCode()
{
    const QString stored = ZorvUserDefaults::open()->value(defaultsKey).toString().trimmed();
    // A missing or blank setting means following the system, so a first start needs no stored
    // value.
    return stored.isEmpty() ? systemPreferenceCode : stored;
}

bool ZorvLanguage::isFollowingSystem()
{
    return storedPreferenceCode().compare(systemPreferenceCode, Qt::CaseInsensitive) == 0;
}

ZorvLanguage ZorvLanguage::current()
{
    if (isFollowingSystem()) {
        return systemResolved();
    }
    // A stored code that matches no language falls back to the system's choice.
    return match(storedPreferenceCode()).value_or(systemResolved());
}

void ZorvLanguage::setCurrent(ZorvLanguage language)
{
    // While the guard suppresses saving, the language is still preloaded and announced, but the
    // stored preference stays as it is.
    if (!ZorvLanguagePersistenceGuard::shared().isSuppressed()) {
        ZorvUserDefaults::open()->setValue(defaultsKey, language.rawValue());
    }
    ZorvLocalizationStore::shared().preloadIfNeeded(language);
    Q_EMIT ZorvLanguageNotifier::shared().zorvLanguageDidChange(language);
}

void ZorvLanguage::setFollowSystem()
{
    // Stores the word "system" instead of the language it stands for now, so a later change of the
    // system language is picked up. The guard is not asked here.
    ZorvUserDefaults::open()->setValue(defaultsKey, systemPreferenceCode);
    const ZorvLanguage resolved = systemResolved();
    ZorvLocalizationStore::shared().preloadIfNeeded(resolved);
    Q_EMIT ZorvLanguageNotifier::shared().zorvLanguageDidChange(resolved);
}

void ZorvLanguage::applyFollowSystem(const std::function<void()>& body)
{
    setFollowSystem();
    ZorvLanguagePersistenceGuard& guard = ZorvLanguagePersistenceGuard::shared();
    // Raised only after "system" has been stored. Calls to setCurrent inside body then cannot
    // replace it with a fixed language code.
    guard.raise();
    // Calling an empty std::function would throw, so body may be left empty.
    if (body) {
        body();
    }
    guard.lower();
}

QJsonValue ZorvLanguage::toJson() const
{
    return rawValue();
}

ZorvLanguage ZorvLanguage::fromJson(const QJsonValue& value)
{
    // Reading does not fail: a value that is not a string, is blank or says "system" gives the
    // system's language, as does an unknown code at the end.
    const QString text = value.isString() ? value.toString().trimmed() : QString();
    if (text.isEmpty() || text.compare(systemPreferenceCode, Qt::CaseInsensitive) == 0) {
        return systemResolved();
    }
    for (Case c : allCases) {
        if (rawValues()[c] == text) {
            return ZorvLanguage(c);
        }
    }
    return match(text).value_or(systemResolved());
}

ZorvLanguageSelection ZorvLanguageSelection::current()
{
    if (ZorvLanguage::isFollowingSystem()) {
        // No explicit language is how a selection says that it follows the system.
        return {};
    }
    return {ZorvLanguage::current()};
}

ZorvLanguage ZorvLanguageSelection::resolvedLanguage() const
{
    // The system's language is looked up at the time of the call, so a kept selection can give a
    // different result later.
    return explicitLanguage.value_or(ZorvLanguage::systemResolved());
}
