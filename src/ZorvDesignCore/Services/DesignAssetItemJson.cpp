/*
 * Turns an asset item into a JSON object and back by walking the field table, so both directions
 * share its keys, kinds and presence rules. toJson sends each stored value through jsonOf;
 * fromJson sends each value it finds through readJson, the reverse, and returns an item only when
 * all of them were accepted. The field's kind picks the branch at compile time, so a new kind
 * needs a branch in both templates.
 */
#include "DesignAssetItemJson.h"

#include "DesignAssetItemFields.h"
#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace {

namespace fields = DesignAssetItemFields;

// The branches for other kinds are discarded at compile time, which lets each return a type that
// would not fit the rest. F cannot be deduced from the argument, so callers name it.
template <typename F> QJsonValue jsonOf(const typename F::Value& value)
{
    if constexpr (F::kind == fields::Kind::uuid) {
        return ZorvStrictJson::uuidText(value);
    } else if constexpr (F::kind == fields::Kind::text) {
        return value;
    } else if constexpr (F::kind == fields::Kind::formatName) {
        return DesignAssetFormatCases::rawValue(value);
    } else if constexpr (F::kind == fields::Kind::integer) {
        return value;
    } else if constexpr (F::kind == fields::Kind::texts) {
        return QJsonArray::fromStringList(value);
    } else if constexpr (F::kind == fields::Kind::isoDate) {
        return ZorvStrictJson::isoDateText(value);
    } else if constexpr (F::kind == fields::Kind::base64) {
        // Base64 text is plain ASCII, so reading it as Latin-1 loses nothing.
        return QString::fromLatin1(value.toBase64());
    } else {
        // A kind without a branch of its own ends up here and stops the build.
        static_assert(F::kind == fields::Kind::boolean);
        return value;
    }
}

// A value present in the object; false when it is not of the field's form.
template <typename F> bool readJson(const QJsonValue& json, typename F::Value& into)
{
    // On failure `into` may already be altered, for instance a list filled halfway or a UUID set
    // to null, so the caller must discard it when this returns false.
    if constexpr (F::kind == fields::Kind::integer) {
        using Value = typename F::Value;
        // An exact integer within the signed 64-bit range, then within the member's.
        constexpr double limit = 9223372036854775808.0;
        const double d = json.toDouble();
        // The limit is 2^63, which a double holds exactly, while the largest 64-bit integer would
        // round up to it. Hence -limit is accepted and limit itself is not. The check must come
        // before the cast below, which is undefined for values out of range.
        if (!json.isDouble() || std::trunc(d) != d || d < -limit || d >= limit) {
            return false;
        }
        const auto number = static_cast<std::int64_t>(d);
        // The same number can suit one member and not another: 3000000000 is accepted for the
        // qint64 fileSizeBytes but refused for the int pixelWidth.
        if (number < std::numeric_limits<Value>::min() || number > std::numeric_limits<Value>::max()) {
            return false;
        }
        into = static_cast<Value>(number);
        return true;
    } else if constexpr (F::kind == fields::Kind::texts) {
        if (!json.isArray()) {
            return false;
        }
        const QJsonArray array = json.toArray();
        into.clear();
        into.reserve(array.size());
        for (const QJsonValue& entry : array) {
            // One entry that is not a string fails the whole list; it is not skipped.
            if (!entry.isString()) {
                return false;
            }
            into.append(entry.toString());
        }
        return true;
    } else if constexpr (F::kind == fields::Kind::boolean) {
        // toBool gives false for any other type, so only the return value tells a wrong form from
        // a real false.
        into = json.toBool();
        return json.isBool();
    } else {
        if (!json.isString()) {
            return false;
        }
        const QString text = json.toString();
        if constexpr (F::kind == fields::Kind::text) {
            into = text;
            return true;
        } else if constexpr (F::kind == fields::Kind::uuid) {
            const auto uuid = ZorvStrictJson::parseUuid(text);
            into = uuid.value_or(QUuid());
            return uuid.has_value();
        } else if constexpr (F::kind == fields::Kind::formatName) {
            const auto format = DesignAssetFormatCases::fromRawValue(text);
            into = format.value_or(DesignAssetFormat::other);
            return format.has_value();
        } else if constexpr (F::kind == fields::Kind::isoDate) {
            const auto date = ZorvStrictJson::parseIsoDate(text);
            into = date.value_or(QDateTime());
            return date.has_value();
        } else {
            static_assert(F::kind == fields::Kind::base64);
            // Decoding stops at the first invalid character, where plain fromBase64 would skip it
            // and yield different bytes from damaged text.
            auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) {
                return false;
            }
            into = std::move(*decoded);
            return true;
        }
    }
}

// A string_view need not end in a zero byte, so its length is passed along. The table admits only
// plain letters as keys, which Latin-1 maps exactly.
QString keyText(std::string_view key)
{
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

} // namespace

namespace DesignAssetItemJson {

QJsonObject toJson(const DesignAssetItem& item)
{
    QJsonObject object;
    fields::forEach([&](const auto& field, auto) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (F::presence == fields::Presence::required) {
            object.insert(keyText(field.key), jsonOf<F>(F::get(item)));
        } else if constexpr (F::presence == fields::Presence::optional) {
            // Tests whether the optional is set, not what it holds: a set but empty value is still
            // written.
            if (const auto& value = F::get(item)) {
                object.insert(keyText(field.key), jsonOf<F>(*value));
            }
        }
    });
    return object;
}

std::optional<DesignAssetItem> fromJson(const QJsonObject& object)
{
    DesignAssetItem item;
    bool ok = true;
    fields::forEach([&](const auto& field, auto) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (F::presence != fields::Presence::listing) {
            const QJsonValue json = object.value(keyText(field.key));
            if constexpr (F::presence == fields::Presence::required) {
                // The walk cannot stop early, but once ok is false the short circuit keeps later
                // fields from being read. A null here is not undefined, so it gets as far as
                // readJson, which refuses it as the wrong form.
                ok = ok && !json.isUndefined() && readJson<F>(json, F::slot(item));
            } else if (ok && !json.isUndefined() && !json.isNull()) {
                // The slot is a std::optional, so the value is read into a plain one first. It is
                // stored even after a failure, which has no effect because the item is then
                // dropped.
                typename F::Value value{};
                ok = readJson<F>(json, value);
                F::slot(item) = std::move(value);
            }
        }
    });
    if (!ok) {
        return std::nullopt;
    }
    return item;
}

} // namespace DesignAssetItemJson
