#pragma once

// CLDR plural categories of whole numbers for the interface languages: which form of a counted text
// ("1 style", "2 styles"; Russian "1 стиль", "2 стиля", "5 стилей") a number takes.

#include "ZorvLanguage.h"

#include <QList>
#include <QString>

#include <optional>

enum class ZorvPluralCategory
{
    zero,
    one,
    two,
    few,
    many,
    other
};

namespace ZorvPluralRules {

ZorvPluralCategory category(ZorvLanguage language, quint64 count);

// The forms a language pack gives a counted text: "other" (every form falls back to it) and every
// category a whole number takes in the language, except the "many" of round millions in Catalan, French, Italian,
// Portuguese and Spanish
// ("1 000 000 de fichiers"), which falls back to "other" when a pack leaves it out.
QList<ZorvPluralCategory> packCategories(ZorvLanguage language);

QString name(ZorvPluralCategory category);
std::optional<ZorvPluralCategory> fromName(const QString& name);

// A count as a text shows it: digits, optionally grouped ("1,234", "1 234", "1.234"); else nothing.
std::optional<quint64> parseCount(const QString& text);

} // namespace ZorvPluralRules
