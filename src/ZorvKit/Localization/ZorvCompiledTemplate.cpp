/*
 * Matches a text against a source pattern with numbered placeholders and carries the captured
 * values into a target pattern. compile() cuts the source into the literals around {0}, {1} and so
 * on; apply() finds those literals in order, takes what lies between them as values and fills the
 * target or one of its plural forms. Matches must fall on character boundaries, so a letter is not
 * split from its combining mark.
 */
#include "ZorvCompiledTemplate.h"

#include "ZorvGraphemes.h"

namespace {

QString placeholder(int index)
{
    return QLatin1Char('{') + QString::number(index) + QLatin1Char('}');
}

// The first occurrence of `needle` at or after `from` that starts and ends on character boundaries.
qsizetype findOnBoundaries(const QString& text, const QString& needle, qsizetype from)
{
    // Searching "e" in an "e" with a combining accent followed by a plain "e" skips the first hit,
    // which ends inside a character, and returns the second.
    for (qsizetype at = text.indexOf(needle, from); at >= 0; at = text.indexOf(needle, at + 1)) {
        if (ZorvGraphemes::isBoundary(text, at) && ZorvGraphemes::isBoundary(text, at + needle.size())) {
            return at;
        }
    }
    return -1;
}

// Replaces every {i} in one pass, so a value that itself contains "{1}" is never substituted again.
QString fill(const QString& pattern, const QStringList& values)
{
    QString result;
    result.reserve(pattern.size());
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern.at(i) == QLatin1Char('{')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('}'), i + 1);
            const QString digits = close > i + 1 ? pattern.mid(i + 1, close - i - 1) : QString();
            bool isIndex = false;
            const int index = digits.toInt(&isIndex);
            // Only the plain spelling of an index in range counts: with two values "{1}" is
            // replaced, while "{01}", "{2}" and "{}" stay as text.
            if (isIndex && index >= 0 && index < values.size() && QString::number(index) == digits) {
                result += values.at(index);
                i = close + 1;
                continue;
            }
        }
        result += pattern.at(i);
        ++i;
    }
    return result;
}

} // namespace

// Falls back to the general form when the count index is out of range, the value is no number, or
// its category has no text.
const QString& ZorvPluralForms::formFor(const QStringList& values, const QString& other) const
{
    if (countIndex < 0 || countIndex >= values.size()) {
        return other;
    }
    const auto count = ZorvPluralRules::parseCount(values.at(countIndex));
    if (!count) {
        return other;
    }
    const auto it = forms.constFind(ZorvPluralRules::category(language, *count));
    return it != forms.constEnd() && !it->isEmpty() ? *it : other;
}

std::optional<CompiledTemplate> CompiledTemplate::compile(const QString& source, const QString& target)
{
    CompiledTemplate compiled;
    qsizetype position = 0;
    int n = 0;
    // Placeholders must appear in rising order from {0}. "Copied {0} of {1}" gives the literals
    // "Copied ", " of " and an empty one, with a weight of 11.
    for (;; ++n) {
        const QString token = placeholder(n);
        const qsizetype at = source.indexOf(token, position);
        if (at < 0) {
            break;
        }
        compiled.sourceLiterals.append(source.mid(position, at - position));
        position = at + token.size();
    }
    if (n == 0) {
        return std::nullopt;
    }
    compiled.sourceLiterals.append(source.mid(position));
    compiled.placeholderCount = n;
    compiled.targetTemplate = target;
    for (const QString& literal : compiled.sourceLiterals) {
        compiled.literalWeight += static_cast<int>(ZorvGraphemes::count(literal));
    }
    // A pattern such as "{0}:" has one literal character and would match too much.
    if (compiled.literalWeight < 2) {
        return std::nullopt;
    }
    return compiled;
}

std::optional<QString> CompiledTemplate::apply(const QString& text) const
{
    if (ZorvGraphemes::count(text) < literalWeight) {
        return std::nullopt;
    }
    const QString& first = sourceLiterals.first();
    const QString& last = sourceLiterals.last();
    if (!first.isEmpty() && !(text.startsWith(first) && ZorvGraphemes::isBoundary(text, first.size()))) {
        return std::nullopt;
    }
    if (!last.isEmpty() && !(text.endsWith(last) && ZorvGraphemes::isBoundary(text, text.size() - last.size()))) {
        return std::nullopt;
    }
    const qsizetype remainderLength = text.size() - first.size() - last.size();
    if (remainderLength < 0) {
        return std::nullopt;
    }
    const QString remainder = text.mid(first.size(), remainderLength);

    QStringList values;
    qsizetype position = 0;
    for (int i = 1; i < placeholderCount; ++i) {
        const QString& inner = sourceLiterals.at(i);
        if (inner.isEmpty()) {
            return std::nullopt; // adjacent placeholders cannot be told apart
        }
        // The leftmost hit wins and the last value takes the rest: "Copied 3 of 4 of 12" yields
        // "3" and "4 of 12".
        const qsizetype at = findOnBoundaries(remainder, inner, position);
        if (at < 0) {
            return std::nullopt;
        }
        values.append(remainder.mid(position, at - position));
        position = at + inner.size();
    }
    values.append(remainder.mid(position));
    for (const QString& value : values) {
        if (value.isEmpty()) {
            return std::nullopt;
        }
    }
    return fill(plural ? plural->formFor(values, targetTemplate) : targetTemplate, values);
}
