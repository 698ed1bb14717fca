/*
 * Builds one language's catalog from merged pack tables and answers text lookups from it. Compiled
 * patterns are filed under up to three characters of their first or last literal, so a lookup runs
 * only the patterns in a few buckets. Plurals are filed before templates so that they win for the
 * same source, and the buckets are sorted last, once they are complete. A lookup tries exact
 * entries before patterns.
 */
#include "ZorvLanguageCatalog.h"

#include "ZorvGraphemes.h"
#include "ZorvLocalizationPack.h"

#include <algorithm>

namespace {

std::optional<QString> firstMatch(const QHash<QString, std::vector<CompiledTemplate>>& index, const QString& probe,
                                  const QString& text)
{
    const auto it = index.constFind(probe);
    if (it == index.constEnd()) {
        return std::nullopt;
    }
    for (const CompiledTemplate& candidate : *it) {
        // Sharing a bucket only means sharing a few characters; `apply` decides whether the whole
        // text fits, so a miss moves on to the next candidate.
        if (auto result = candidate.apply(text)) {
            return result;
        }
    }
    return std::nullopt;
}

std::optional<CompiledTemplate> compilePlural(const QString& source, const QMap<QString, QString>& forms,
                                              ZorvLanguage language)
{
    const QString other = forms.value(QStringLiteral("other"));
    if (other.isEmpty()) {
        return std::nullopt; // every number can fall back to "other"
    }
    // The pattern is compiled with "other" as its translation, and the remaining forms are
    // attached to it below.
    auto compiled = CompiledTemplate::compile(source, other);
    if (!compiled) {
        return std::nullopt;
    }
    ZorvPluralForms plural{language, ZorvLocalizationPack::countIndex(forms), {}};
    for (auto it = forms.constBegin(); it != forms.constEnd(); ++it) {
        // The "count" key names a placeholder, not a category, so `fromName` gives nothing for it
        // and it is left out along with blank forms.
        if (const auto category = ZorvPluralRules::fromName(it.key()); category && !it.value().isEmpty()) {
            plural.forms.insert(*category, it.value());
        }
    }
    compiled->plural = std::move(plural);
    return compiled;
}

} // namespace

LoadedLanguageCatalog LoadedLanguageCatalog::build(const QHash<QString, QString>& strings,
                                                   const QMap<QString, QString>& templates,
                                                   const QMap<QString, QMap<QString, QString>>& plurals,
                                                   ZorvLanguage language)
{
    LoadedLanguageCatalog catalog;
    catalog.strings = strings;
    auto file = [&catalog](const QString& source, std::optional<CompiledTemplate> compiled) {
        if (!compiled) {
            return;
        }
        // These references point into `compiled`, so they must not be read once it has been moved
        // into a bucket.
        const QString& first = compiled->sourceLiterals.first();
        const QString& last = compiled->sourceLiterals.last();
        // A one-character literal would be a poor filter, so such a pattern is filed by its last
        // literal instead, or dropped when that is short too. A first literal of "Cleared " goes
        // under "Cle"; one of exactly two characters goes under both of them.
        if (ZorvGraphemes::count(first) >= 2) {
            catalog.byPrefix[ZorvGraphemes::leading(first, 3)].push_back(std::move(*compiled));
        } else if (ZorvGraphemes::count(last) >= 2) {
            catalog.bySuffix[ZorvGraphemes::trailing(last, 3)].push_back(std::move(*compiled));
        } else {
            return;
        }
        catalog.patterns.insert(source);
    };
    for (auto it = plurals.constBegin(); it != plurals.constEnd(); ++it) {
        file(it.key(), compilePlural(it.key(), it.value(), language));
    }
    for (auto it = templates.constBegin(); it != templates.constEnd(); ++it) {
        // The plurals are already in `patterns` here, which is how they displace a template of the
        // same source.
        if (it.value().isEmpty() || catalog.patterns.contains(it.key())) {
            continue;
        }
        file(it.key(), CompiledTemplate::compile(it.key(), it.value()));
    }
    auto byWeight = [](const CompiledTemplate& a, const CompiledTemplate& b) {
        return a.literalWeight > b.literalWeight;
    };
    for (auto& list : catalog.byPrefix) {
        // Patterns with more literal text are tried first, so a specific one beats a general one.
        // Equal weights keep their filing order, plurals before templates.
        std::stable_sort(list.begin(), list.end(), byWeight);
    }
    for (auto& list : catalog.bySuffix) {
        std::stable_sort(list.begin(), list.end(), byWeight);
    }
    return catalog;
}

std::optional<QString> LoadedLanguageCatalog::lookup(const std::optional<QString>& key, const QString& en) const
{
    if (key) {
        if (const auto it = strings.constFind(*key); it != strings.constEnd()) {
            return *it;
        }
    }
    if (const auto it = strings.constFind(en); it != strings.constEnd()) {
        return *it;
    }
    // Shorter texts get exact matches only.
    if (ZorvGraphemes::count(en) < 3) {
        return std::nullopt;
    }
    // Length 2 is probed as well because two-character literals are filed under a two-character
    // key. Any prefix match wins over a suffix match, whatever their weights.
    for (qsizetype length : {3, 2}) {
        if (auto result = firstMatch(byPrefix, ZorvGraphemes::leading(en, length), en)) {
            return result;
        }
    }
    for (qsizetype length : {3, 2}) {
        if (auto result = firstMatch(bySuffix, ZorvGraphemes::trailing(en, length), en)) {
            return result;
        }
    }
    return std::nullopt;
}
