#pragma once

// The fields of an asset item as JSON, written once: each one's key, where the item holds it, the
// JSON form of its value and whether it may be missing. The catalog's reader and its streamed
// writer, the listing, and toJson/fromJson (which the journal's records are made of) all go by
// this table, so a new field is one line here. A field added later is optional: catalogs and
// journals written before it lack it, and an optional field's default is unset.
//
// Keys stand in the order QJsonObject sorts them (UTF-16 order, so "filePath" before
// "fileSizeBytes"): the streamed writer writes them in table order, the bytes of a key-sorted
// QJsonDocument.

#include "DesignAssetItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace DesignAssetItemFields {

// The JSON form of a value, and the C++ type that holds it.
enum class Kind
{
    uuid,       // QUuid: canonical upper-case text
    text,       // QString: a string
    formatName, // DesignAssetFormat: its raw value ("png")
    integer,    // qint64 or int: a number without a fraction, in the type's range
    texts,      // QStringList: an array of strings
    isoDate,    // QDateTime: ISO 8601 in UTC, whole seconds
    base64,     // QByteArray: Base64 text
    boolean,    // bool
};

enum class Presence
{
    required, // an object without it is no item
    optional, // a std::optional member: missing or null reads as unset; unset is not written
    listing,  // worked out from the others: written in a listing (`assets list --json`) only, never read
};

namespace detail {
template <typename T> struct Unwrapped
{
    using type = T;
    static constexpr bool isOptional = false;
};
template <typename T> struct Unwrapped<std::optional<T>>
{
    using type = T;
    static constexpr bool isOptional = true;
};

template <Kind kind, typename T> constexpr bool holds()
{
    switch (kind) {
    case Kind::uuid:
        return std::is_same_v<T, QUuid>;
    case Kind::text:
        return std::is_same_v<T, QString>;
    case Kind::formatName:
        return std::is_same_v<T, DesignAssetFormat>;
    case Kind::integer:
        return std::is_same_v<T, qint64> || std::is_same_v<T, int>;
    case Kind::texts:
        return std::is_same_v<T, QStringList>;
    case Kind::isoDate:
        return std::is_same_v<T, QDateTime>;
    case Kind::base64:
        return std::is_same_v<T, QByteArray>;
    case Kind::boolean:
        return std::is_same_v<T, bool>;
    }
    return false;
}
} // namespace detail

// `accessor` is a data member, or (for a listing field) a const member function.
template <Kind fieldKind, Presence fieldPresence, auto accessor> struct Field
{
    static constexpr Kind kind = fieldKind;
    static constexpr Presence presence = fieldPresence;
    // As the item holds it (std::optional for an optional field) and as JSON holds it.
    using Stored = std::remove_cvref_t<std::invoke_result_t<decltype(accessor), const DesignAssetItem&>>;
    using Value = typename detail::Unwrapped<Stored>::type;

    std::string_view key;
    // A reader shares equal entries of this list across items, up to this many distinct ones
    // (tags and colours repeat across a library); 0 shares none.
    std::size_t sharedEntries = 0;

    static decltype(auto) get(const DesignAssetItem& item) { return std::invoke(accessor, item); }
    static Stored& slot(DesignAssetItem& item) requires std::is_member_object_pointer_v<decltype(accessor)>
    {
        return item.*accessor;
    }

    static_assert(detail::holds<fieldKind, Value>(), "the member's type does not hold the field's kind");
    static_assert((fieldPresence == Presence::optional) == detail::Unwrapped<Stored>::isOptional,
                  "an optional field is a std::optional member, and only it");
    static_assert((fieldPresence == Presence::listing) == std::is_member_function_pointer_v<decltype(accessor)>,
                  "a listing field is worked out by a member function; a stored one is a data member");
};

using D = DesignAssetItem;
inline constexpr std::tuple fields{
    Field<Kind::text, Presence::optional, &D::contentHash>{"contentHash"},
    Field<Kind::text, Presence::listing, &D::dimensionsText>{"dimensionsText"},
    Field<Kind::texts, Presence::required, &D::dominantHexColors>{"dominantHexColors", 1 << 16},
    Field<Kind::base64, Presence::optional, &D::featurePrintData>{"featurePrintData"},
    Field<Kind::text, Presence::required, &D::filePath>{"filePath"},
    Field<Kind::integer, Presence::required, &D::fileSizeBytes>{"fileSizeBytes"},
    Field<Kind::formatName, Presence::required, &D::format>{"format"},
    Field<Kind::text, Presence::listing, &D::formattedSize>{"formattedSize"},
    Field<Kind::boolean, Presence::listing, &D::hasVisionFeaturePrint>{"hasVisionFeaturePrint"},
    Field<Kind::uuid, Presence::required, &D::id>{"id"},
    Field<Kind::isoDate, Presence::required, &D::importedAt>{"importedAt"},
    Field<Kind::text, Presence::required, &D::name>{"name"},
    Field<Kind::integer, Presence::required, &D::pixelHeight>{"pixelHeight"},
    Field<Kind::integer, Presence::required, &D::pixelWidth>{"pixelWidth"},
    Field<Kind::texts, Presence::required, &D::tags>{"tags", 4096},
};

inline constexpr std::size_t count = std::tuple_size_v<decltype(fields)>;

// Calls `visit(field, index)` for each field in table order; `index` is a
// std::integral_constant, usable where a constant is needed.
template <typename Visit> constexpr void forEach(Visit&& visit)
{
    [&]<std::size_t... i>(std::index_sequence<i...>)
    {
        (visit(std::get<i>(fields), std::integral_constant<std::size_t, i>{}), ...);
    }
    (std::make_index_sequence<count>{});
}

// Calls `visit(field, index)` in table order until it returns true; false when none did.
template <typename Visit> constexpr bool findIf(Visit&& visit)
{
    return [&]<std::size_t... i>(std::index_sequence<i...>)
    {
        return (visit(std::get<i>(fields), std::integral_constant<std::size_t, i>{}) || ...);
    }
    (std::make_index_sequence<count>{});
}

// Bit i set for each required field i.
inline constexpr std::uint64_t requiredMask = [] {
    std::uint64_t mask = 0;
    forEach([&](const auto& field, auto index) {
        if (std::remove_cvref_t<decltype(field)>::presence == Presence::required) {
            mask |= std::uint64_t(1) << index;
        }
    });
    return mask;
}();

namespace detail {
constexpr bool keysInOrder()
{
    bool ordered = true;
    std::string_view previous;
    forEach([&](const auto& field, auto index) {
        for (const char c : field.key) {
            // Plain letters need no escaping, and their byte order is their UTF-16 order.
            ordered = ordered && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        }
        ordered = ordered && !field.key.empty() && (index == 0 || previous < field.key);
        previous = field.key;
    });
    return ordered;
}
} // namespace detail

static_assert(count <= 64, "the reader marks the fields it saw in 64 bits");
// The item's members as the table above knows them (on 64-bit Linux with Qt 6): a member added
// without its line would never reach a file.
static_assert(sizeof(void*) != 8 || sizeof(DesignAssetItem) == 208,
              "DesignAssetItem changed: give a new member its line in DesignAssetItemFields, then update this size");
static_assert(detail::keysInOrder(), "keys are plain letters, in the order QJsonObject sorts them");

} // namespace DesignAssetItemFields
