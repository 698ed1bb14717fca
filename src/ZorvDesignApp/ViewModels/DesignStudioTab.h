#pragma once

// The five tabs of the studio window, in their order; the raw value is the case name.

#include <QString>

#include <array>
#include <optional>

enum class DesignStudioTab
{
    screenColorLab,
    fontManager,
    assetLibrary,
    mockupStudio,
    settingsLogs
};

namespace DesignStudioTabCases {
inline constexpr std::array<DesignStudioTab, 5> allCases{DesignStudioTab::screenColorLab, DesignStudioTab::fontManager,
                                                         DesignStudioTab::assetLibrary, DesignStudioTab::mockupStudio,
                                                         DesignStudioTab::settingsLogs};
QString rawValue(DesignStudioTab tab);
std::optional<DesignStudioTab> fromRawValue(const QString& raw);
} // namespace DesignStudioTabCases
