#pragma once

// Orientation of a custom guide line; the raw value is its JSON form.

#include <QString>

#include <array>
#include <optional>

enum class DesignGuideAxis
{
    horizontal,
    vertical
};

namespace DesignGuideAxisCases {

inline constexpr std::array<DesignGuideAxis, 2> allCases{DesignGuideAxis::horizontal, DesignGuideAxis::vertical};

QString rawValue(DesignGuideAxis axis);
// Exact, case-sensitive match.
std::optional<DesignGuideAxis> fromRawValue(const QString& raw);

} // namespace DesignGuideAxisCases
