/*
 * Builds a language's lookup tables from its packs and answers lookups from them. Exact
 * translations are tried first, by key and then by English text; only after that are patterns
 * tried, through the index by leading characters and then the one by trailing characters. The
 * probe lengths in lookup must agree with the way build files the patterns.
 */
#include "ZorvLanguageCatalog.h"

#include "ZorvGraphemes.h"

#include <algorithm>

namespace {

// The list is sorted heaviest first, so the first pattern that applies is the one with the most
// literal weight in this bucket.
std::optional<QString> firstMatch(const QHash<QString, std::vector<CompiledTemplate>>& index, const QString& probe,
                                  const QString& text)
{
    const auto it = index.constFind(probe);
    if (it == index.constEnd()) {
        return std::nullopt;
    }
    for (const CompiledTemplate& candidate : *it) {
        if (auto result = candidate.apply(text)) {
            return result;
        }
    }
    return std::nullopt;
}

} // namespace

// Patterns with an empty translation or that do not compile are left out. The rest are filed by
// their first literal, or by the last when the first has fewer than two characters; with both that
// short, a pattern is not filed and lookup cannot reach it.
LoadedLanguageCatalog LoadedLanguageCatalog::build(const QHash<QString, QString>& strings,
                                                   const QMap<QString, QString>& templates)
{
    LoadedLanguageCatalog catalog;
    catalog.strings = strings;
    for (auto it = templates.constBegin(); it != templates.constEnd(); ++it) {
        if (it.value().isEmpty()) {
            continue;
        }
        auto compiled = CompiledTemplate::compile(it.key(), it.value());
        if (!compiled) {
            continue;
        }
        const QString& first = compiled->sourceLiterals.first();
        const QString& last = compiled->sourceLiterals.last();
        if (ZorvGraphemes::count(first) >= 2) {
            catalog.byPrefix[ZorvGraphemes::leading(first, 3)].push_back(std::move(*compiled));
        } else if (ZorvGraphemes::count(last) >= 2) {
            catalog.bySuffix[ZorvGraphemes::trailing(last, 3)].push_back(std::move(*compiled));
        }
    }
    // Templates arrive in key order from the QMap, and the stable sort keeps that order among
    // equal weights, so the winner does not vary between runs.
    auto byWeight = [](const CompiledTemplate& a, const CompiledTemplate& b) { return a.literalWeight > b.literalWeight; };
    for (auto& list : catalog.byPrefix) {
        std::stable_sort(list.begin(), list.end(), byWeight);
    }
    for (auto& list : catalog.bySuffix) {
        std::stable_sort(list.begin(), list.end(), byWeight);
    }
    return catalog;
}

// An exact entry is a hit even if its value is empty; the store drops empty translations before
// calling build.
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
    if (ZorvGraphemes::count(en) < 3) {
        return std::nullopt;
    }
    // Two characters are probed as well because a literal may be just that long: "Open file"
    // probes "Ope", then "Op". All prefix probes come before the suffix ones, so a prefix pattern
    // wins over a heavier suffix pattern.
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
