#pragma once

// The case of an enumeration whose raw value equals a text: an exact, case-sensitive match over
// the enumeration's ordered cases.

#include <QString>

#include <array>
#include <optional>

namespace ZorvEnumCases {

template <typename Enum, std::size_t N, typename RawValue>
std::optional<Enum> caseNamed(const std::array<Enum, N>& cases, RawValue rawValue, const QString& raw)
{
    for (Enum value : cases) {
        if (rawValue(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace ZorvEnumCases
