#pragma once

// A language pack file: exact translations and patterns for one language. Every key is optional;
// a file may also be a flat object of English text to translation. `plurals` (optional, so older
// packs load unchanged) gives a counted pattern one translation per CLDR plural category:
//   "plurals": {"Cleared {0} guide(s)": {"one": "{0} Hilfslinie entfernt", "other": "{0} Hilfslinien entfernt"}}
// with "zero", "one", "two", "few", "many" and "other", and "count" naming the placeholder that holds
// the number when it is not "{0}". A plural entry takes the place of a template of the same pattern.

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

struct ZorvLocalizationPack
{
    QString code;
    QString nativeName;
    QString englishName;
    bool isRTL = false;
    QMap<QString, QString> strings;
    QMap<QString, QString> templates;
    QMap<QString, QMap<QString, QString>> plurals;

    // The placeholder of a plural entry that holds the count: its "count" key, else {0}.
    static int countIndex(const QMap<QString, QString>& forms);

    // Nothing when a present key holds the wrong type.
    static std::optional<ZorvLocalizationPack> fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // Parses file content in the pack form (when it has strings or templates) or the flat form.
    static std::optional<ZorvLocalizationPack> parse(const QByteArray& json);
    // An object of text to text, nothing when any value is not text.
    static std::optional<QMap<QString, QString>> flatStrings(const QJsonObject& object);

    bool operator==(const ZorvLocalizationPack&) const = default;
};
