#pragma once

// Everything known about one language after loading its packs: exact translations, and patterns
// filed under the first or last characters of their literals so a lookup probes only a few.

#include "ZorvCompiledTemplate.h"
#include "ZorvLanguage.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

struct LoadedLanguageCatalog
{
    QHash<QString, QString> strings;
    QHash<QString, std::vector<CompiledTemplate>> byPrefix;
    QHash<QString, std::vector<CompiledTemplate>> bySuffix;
    QSet<QString> patterns; // the English patterns filed above, templates and plurals alike

    // Plural entries take the place of templates of the same pattern; their categories are the
    // language's.
    static LoadedLanguageCatalog build(const QHash<QString, QString>& strings, const QMap<QString, QString>& templates,
                                       const QMap<QString, QMap<QString, QString>>& plurals = {},
                                       ZorvLanguage language = ZorvLanguage::en);
    bool isEmpty() const { return strings.isEmpty() && byPrefix.isEmpty() && bySuffix.isEmpty(); }

    std::optional<QString> lookup(const std::optional<QString>& key, const QString& en) const;
};
