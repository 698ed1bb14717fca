#pragma once

// Everything known about one language after loading its packs: exact translations, and patterns
// filed under the first or last characters of their literals so a lookup probes only a few.

#include "ZorvCompiledTemplate.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

struct LoadedLanguageCatalog
{
    QHash<QString, QString> strings;
    QHash<QString, std::vector<CompiledTemplate>> byPrefix;
    QHash<QString, std::vector<CompiledTemplate>> bySuffix;

    static LoadedLanguageCatalog build(const QHash<QString, QString>& strings, const QMap<QString, QString>& templates);
    bool isEmpty() const { return strings.isEmpty() && byPrefix.isEmpty() && bySuffix.isEmpty(); }

    std::optional<QString> lookup(const std::optional<QString>& key, const QString& en) const;
};
