/*
 * Chooses the plural category of a whole number in each interface language, and converts between
 * categories, their pack names and counts written as text. `category` holds the rules, and
 * `packCategories` finds a language's categories by running it over sample numbers. Categories
 * double as indexes from 0 to 5, so the name table and the enum must keep the same order.
 */
#include "ZorvPluralRules.h"

#include <array>

namespace {

using C = ZorvPluralCategory;
using L = ZorvLanguage;

bool inRange(quint64 value, quint64 low, quint64 high)
{
    return value >= low && value <= high;
}

// Slavic "one / few / many" (Russian, Ukrainian, Polish) and "one / few / other" (Croatian).
C slavic(quint64 n, bool oneOnlyForOne, C rest)
{
    const quint64 units = n % 10;
    const quint64 hundreds = n % 100;
    // With `oneOnlyForOne` false, 21 is "one" but 11 is not; with it true, as for Polish, 21 goes
    // on to `rest`.
    if (oneOnlyForOne ? n == 1 : (units == 1 && hundreds != 11)) {
        return C::one;
    }
    // 22 is "few", while 12 to 14 are excluded by their last two digits and take `rest`, as do 112
    // to 114.
    if (inRange(units, 2, 4) && !inRange(hundreds, 12, 14)) {
        return C::few;
    }
    return rest;
}

bool hasMillionMany(L language)
{
    switch (language.value) {
    case L::ca:
    case L::es:
    case L::fr:
    case L::it:
    case L::ptBR:
    case L::ptPT:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace ZorvPluralRules {

ZorvPluralCategory category(ZorvLanguage language, quint64 n)
{
    // This runs before the switch, whose rules would call these numbers "other". Zero needs its
    // own test because it also divides evenly: 2000000 is "many", 1500000 and 0 are not.
    if (hasMillionMany(language) && n != 0 && n % 1000000 == 0) {
        return C::many;
    }
    switch (language.value) {
    case L::ja:
    case L::ko:
    case L::zhHans:
    case L::zhHant:
    case L::th:
    case L::vi:
    case L::id:
    case L::ms:
        return C::other;
    case L::fr:
    case L::ptBR:
    case L::hi:
    case L::fa:
        return n <= 1 ? C::one : C::other;
    case L::he:
        return n == 1 ? C::one : n == 2 ? C::two : C::other;
    case L::ru:
    case L::uk:
        return slavic(n, false, C::many);
    case L::pl:
        return slavic(n, true, C::many);
    case L::hr:
        return slavic(n, false, C::other);
    case L::cs:
    case L::sk:
        // The whole number is compared, not its last digit, so 22 is "other" here although it is
        // "few" in Russian.
        return n == 1 ? C::one : inRange(n, 2, 4) ? C::few : C::other;
    case L::ro:
        // 0, 2 to 19 and 101 to 119 are "few"; 20 and 120 are "other".
        return n == 1 ? C::one : (n == 0 || inRange(n % 100, 1, 19)) ? C::few : C::other;
    case L::ar:
        if (n <= 2) {
            return n == 0 ? C::zero : n == 1 ? C::one : C::two;
        }
        // The last two digits decide from 3 upwards: 103 is "few", 111 is "many", and 100 to 102
        // are "other".
        return inRange(n % 100, 3, 10) ? C::few : inRange(n % 100, 11, 99) ? C::many : C::other;
    default:
        return n == 1 ? C::one : C::other;
    }
}

QList<ZorvPluralCategory> packCategories(ZorvLanguage language)
{
    // Enough numbers to meet every category of the rules above.
    std::array<bool, 6> seen{};
    seen[static_cast<std::size_t>(C::other)] = true; // what every other number falls back to
    for (quint64 n = 0; n < 200; ++n) {
        seen[static_cast<std::size_t>(category(language, n))] = true;
    }
    QList<ZorvPluralCategory> result;
    // Walking the indexes gives each category once, in enum order, whatever order the numbers met
    // them in.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i]) {
            result.append(static_cast<ZorvPluralCategory>(i));
        }
    }
    return result;
}

QString name(ZorvPluralCategory category)
{
    static const std::array<QString, 6> names{QStringLiteral("zero"), QStringLiteral("one"),  QStringLiteral("two"),
                                              QStringLiteral("few"),  QStringLiteral("many"), QStringLiteral("other")};
    return names[static_cast<std::size_t>(category)];
}

// The match is exact and case-sensitive. Other keys give nothing, which is how a plural entry's
// "count" is told apart from its forms.
std::optional<ZorvPluralCategory> fromName(const QString& text)
{
    for (int i = 0; i < 6; ++i) {
        if (name(static_cast<ZorvPluralCategory>(i)) == text) {
            return static_cast<ZorvPluralCategory>(i);
        }
    }
    return std::nullopt;
}

std::optional<quint64> parseCount(const QString& text)
{
    // Group separators as QLocale writes them: comma, dot, apostrophe, space, no-break spaces.
    static const QString separators = QStringLiteral(",.' \u00A0\u202F\u2019");
    QString digits;
    qsizetype sinceSeparator = 0;
    bool grouped = false;
    for (const QChar c : text) {
        // A separator may follow one to three leading digits, and after that only a full group of
        // three. "1,234,567" is read as 1234567, while "1234,567" is refused at the comma.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            ++sinceSeparator;
        } else if (separators.contains(c) && !digits.isEmpty() &&
                   (grouped ? sinceSeparator == 3 : digits.size() <= 3)) {
            grouped = true;
            sinceSeparator = 0;
        } else {
            return std::nullopt;
        }
    }
    // The last group must be complete too, so "1.234" gives 1234 and "1.5" gives nothing. Eighteen
    // digits always fit in 64 bits, so the conversion below cannot overflow.
    if (digits.isEmpty() || (grouped && sinceSeparator != 3) || digits.size() > 18) {
        return std::nullopt;
    }
    return digits.toULongLong();
}

} // namespace ZorvPluralRules
