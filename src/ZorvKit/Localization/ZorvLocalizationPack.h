#pragma once

// A language pack file: exact translations and patterns for one language. Every key is optional;
// a file may also be a flat object of English text to translation.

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

    // Nothing when a present key holds the wrong type.
    static std::optional<ZorvLocalizationPack> fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // Parses file content in the pack form (when it has strings or templates) or the flat form.
    static std::optional<ZorvLocalizationPack> parse(const QByteArray& json);
    // An object of text to text, nothing when any value is not text.
    static std::optional<QMap<QString, QString>> flatStrings(const QJsonObject& object);

    bool operator==(const ZorvLocalizationPack&) const = default;
};
