/*
 * Converts language packs between JSON and their in-memory tables. `parse` tries the structured
 * form first and takes the flat form when that reading fails or holds no entries. In the
 * structured form an absent key keeps its default, while a present key of the wrong type rejects
 * the whole pack. Unknown keys are ignored there, which is why a flat file can pass as an empty
 * structured pack.
 */
#include "ZorvLocalizationPack.h"

#include <QJsonDocument>

std::optional<QMap<QString, QString>> ZorvLocalizationPack::flatStrings(const QJsonObject& object)
{
    QMap<QString, QString> result;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One value that is not text rejects the whole object, so callers never receive a partial
        // table.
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
    auto text = [&](const char* key, QString& target) {
        const QJsonValue value = object.value(QLatin1String(key));
        // Only an absent key is undefined; a JSON null is present and therefore counts as the
        // wrong type.
        if (value.isUndefined()) {
            return;
        }
        // `ok` is and-ed with its old value so that a later good key cannot hide an earlier
        // failure. Reading goes on after a failure, and the result is discarded at the end.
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
    const QJsonValue plurals = object.value(QStringLiteral("plurals"));
    if (!plurals.isUndefined()) {
        ok = ok && plurals.isObject();
        // For a value that is not an object this is empty, so the loop is skipped and `ok` is
        // already false.
        const QJsonObject entries = plurals.toObject();
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            // "count" sits among the forms as ordinary text, for example "{1}", so it passes the
            // same check and stays in the map for `countIndex`.
            const auto forms = it.value().isObject() ? flatStrings(it.value().toObject()) : std::nullopt;
            ok = ok && forms.has_value();
            pack.plurals.insert(it.key(), forms.value_or(QMap<QString, QString>{}));
        }
    }
    return ok ? std::optional(pack) : std::nullopt;
}

QJsonObject ZorvLocalizationPack::toJson() const
{
    auto object = [](const QMap<QString, QString>& entries) {
        QJsonObject result;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            result.insert(it.key(), it.value());
        }
        return result;
    };
    // These keys are written even when blank or empty.
    QJsonObject result{{QStringLiteral("code"), code},
                       {QStringLiteral("nativeName"), nativeName},
                       {QStringLiteral("englishName"), englishName},
                       {QStringLiteral("isRTL"), isRTL},
                       {QStringLiteral("strings"), object(strings)},
                       {QStringLiteral("templates"), object(templates)}};
    // Written only when present, so a pack without counted texts reads as before.
    if (!plurals.isEmpty()) {
        QJsonObject forms;
        for (auto it = plurals.constBegin(); it != plurals.constEnd(); ++it) {
            forms.insert(it.key(), object(it.value()));
        }
        result.insert(QStringLiteral("plurals"), forms);
    }
    return result;
}

int ZorvLocalizationPack::countIndex(const QMap<QString, QString>& forms)
{
    const QString count = forms.value(QStringLiteral("count"));
    // Three characters is the shortest valid form: "{1}" gives 1, while "{}", "{x}" and "{-1}" all
    // give 0.
    if (count.size() >= 3 && count.startsWith(QLatin1Char('{')) && count.endsWith(QLatin1Char('}'))) {
        bool ok = false;
        const int index = count.mid(1, count.size() - 2).toInt(&ok);
        return ok && index >= 0 ? index : 0;
    }
    return 0;
}

std::optional<ZorvLocalizationPack> ZorvLocalizationPack::parse(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Malformed JSON ends here too, since it gives a null document.
    if (!document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // The check for entries matters for a flat file such as {"Open": "Öffnen"}: `fromJson` accepts
    // it but finds none of its own keys, so it must go on to the flat reading. A flat file that
    // translates the word "strings" fails `fromJson` and arrives there as well.
    if (auto pack = fromJson(object);
        pack && (!pack->strings.isEmpty() || !pack->templates.isEmpty() || !pack->plurals.isEmpty())) {
        return pack;
    }
    const auto flat = flatStrings(object);
    if (!flat) {
        return std::nullopt;
    }
    ZorvLocalizationPack pack;
    pack.strings = *flat;
    return pack;
}
