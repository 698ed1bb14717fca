#pragma once

// A translated pattern with numbered placeholders ("Saved {0} colors" -> "{0} Farben gespeichert"),
// compiled for matching concrete English texts.

#include <QString>
#include <QStringList>

#include <optional>

struct CompiledTemplate
{
    QStringList sourceLiterals; // the English pattern cut at its placeholders (n + 1 pieces)
    int placeholderCount = 0;
    QString targetTemplate;
    int literalWeight = 0; // characters in all literals, at least 2

    // Nothing when the pattern has no {0}, or its literals are shorter than 2 characters.
    static std::optional<CompiledTemplate> compile(const QString& source, const QString& target);

    // The translation of `text`, or nothing when it does not fit the pattern.
    std::optional<QString> apply(const QString& text) const;
};
