/*
 * Converts language packs between JSON and the struct. File content enters through parse, which
 * tries the pack form with fromJson and falls back to flatStrings when that fails or yields no
 * entries.
 */
#include "ZorvLocalizationPack.h"

#include <QJsonDocument>

// One value that is not text rejects the whole object, while an empty object gives an empty map.
std::optional<QMap<QString, QString>> ZorvLocalizationPack::flatStrings(const QJsonObject& object)
{
    QMap<QString, QString> result;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString()) {
            return std::nullopt;
        }
        result.insert(it.key(), it.value().toString());
    }
    return result;
}

std::optional<ZorvLocalizationPack> ZorvLocalizationPack::fromJson(const QJsonObject& object)
{
    ZorvLocalizationPack pack;
    bool ok = true;
    // A missing key keeps the member's default. A present one of the wrong type, null included,
    // clears ok, and the final return then discards the whole pack.
    auto text = [&](const char* key, QString& target) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined()) {
            return;
        }
        ok = ok && value.isString();
        target = value.toString();
    };
    auto table = [&](const char* key, QMap<QString, QString>& target) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined()) {
            return;
        }
        const auto entries = value.isObject() ? flatStrings(value.toObject()) : std::nullopt;
        ok = ok && entries.has_value();
        target = entries.value_or(QMap<QString, QString>{});
    };
    text("code", pack.code);
    text("nativeName", pack.nativeName);
    text("englishName", pack.englishName);
    const QJsonValue rtl = object.value(QStringLiteral("isRTL"));
    if (!rtl.isUndefined()) {
        ok = ok && rtl.isBool();
        pack.isRTL = rtl.toBool();
    }
    table("strings", pack.strings);
    table("templates", pack.templates);
    return ok ? std::optional(pack) : std::nullopt;
}

// Writes every key, even for empty members, so fromJson restores an equal pack.
QJsonObject ZorvLocalizationPack::toJson() const
{
    auto object = [](const QMap<QString, QString>& entries) {
        QJsonObject result;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            result.insert(it.key(), it.value());
        }
        return result;
    };
    return {{QStringLiteral("code"), code},
            {QStringLiteral("nativeName"), nativeName},
            {QStringLiteral("englishName"), englishName},
            {QStringLiteral("isRTL"), isRTL},
            {QStringLiteral("strings"), object(strings)},
            {QStringLiteral("templates"), object(templates)}};
}

std::optional<ZorvLocalizationPack> ZorvLocalizationPack::parse(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // Unknown keys are ignored by fromJson, so a flat file such as {"Open": "Öffnen"} parses as a
    // pack without entries. Requiring an entry sends it on to the flat form.
    if (auto pack = fromJson(object); pack && (!pack->strings.isEmpty() || !pack->templates.isEmpty())) {
        return pack;
    }
    // This also serves flat files whose English text happens to be a pack key: {"strings":
    // "Zeichenfolgen"} fails as a pack because the value is not an object, but is a valid flat
    // entry. A pack holding only a code and a boolean isRTL fails both forms.
    const auto flat = flatStrings(object);
    if (!flat) {
        return std::nullopt;
    }
    ZorvLocalizationPack pack;
    pack.strings = *flat;
    return pack;
}
