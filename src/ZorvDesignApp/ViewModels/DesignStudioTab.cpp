/*
 * Turns a studio tab into its text name and back, with the reverse lookup built on rawValue so
 * each name is spelled once.
 */
#include "DesignStudioTab.h"

#include "ZorvKit/Utilities/ZorvEnumCases.h"

namespace DesignStudioTabCases {

QString rawValue(DesignStudioTab tab)
{
    switch (tab) {
    case DesignStudioTab::screenColorLab:
        return QStringLiteral("screenColorLab");
    case DesignStudioTab::fontManager:
        return QStringLiteral("fontManager");
    case DesignStudioTab::assetLibrary:
        return QStringLiteral("assetLibrary");
    case DesignStudioTab::mockupStudio:
        return QStringLiteral("mockupStudio");
    case DesignStudioTab::settingsLogs:
        return QStringLiteral("settingsLogs");
    }
    // Reached only by a value outside the enum; without a default case, compilers can warn about
    // an unhandled tab.
    return {};
}

std::optional<DesignStudioTab> fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, &rawValue, raw);
}

} // namespace DesignStudioTabCases
