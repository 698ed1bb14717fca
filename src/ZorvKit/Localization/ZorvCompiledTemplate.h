#pragma once

// A translated pattern with numbered placeholders ("Saved {0} colors" -> "{0} Farben gespeichert"),
// compiled for matching concrete English texts.

#include "ZorvLanguage.h"
#include "ZorvPluralRules.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// A counted text's translated forms by plural category, and the placeholder that holds the count.
struct ZorvPluralForms
{
    ZorvLanguage language;
    int countIndex = 0;
    QMap<ZorvPluralCategory, QString> forms; // "other" is the targetTemplate

    // The form for the matched values: by the count's category, else "other".
    const QString& formFor(const QStringList& values, const QString& other) const;
};

struct CompiledTemplate
{
    QStringList sourceLiterals; // the English pattern cut at its placeholders (n + 1 pieces)
    int placeholderCount = 0;
    QString targetTemplate;
    int literalWeight = 0; // characters in all literals, at least 2
    std::optional<ZorvPluralForms> plural;

    // Nothing when the pattern has no {0}, or its literals are shorter than 2 characters.
    static std::optional<CompiledTemplate> compile(const QString& source, const QString& target);

    // The translation of `text`, or nothing when it does not fit the pattern.
    std::optional<QString> apply(const QString& text) const;
};
