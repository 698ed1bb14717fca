/*
 * Maps each studio tab to its English title, Turkish title and symbol name, in the field order of
 * StudioTabInfo.
 */
#include "StudioTabs.h"

StudioTabInfo studioTabInfo(DesignStudioTab tab)
{
    switch (tab) {
    case DesignStudioTab::screenColorLab:
        return {QStringLiteral("Screen & Color"), QStringLiteral("Ekran & Renk"), QStringLiteral("ruler.fill")};
    case DesignStudioTab::fontManager:
        return {QStringLiteral("Fonts"), QStringLiteral("Fontlar"), QStringLiteral("textformat")};
    case DesignStudioTab::assetLibrary:
        return {QStringLiteral("Assets"), QStringLiteral("Varlıklar"), QStringLiteral("square.grid.2x2.fill")};
    case DesignStudioTab::mockupStudio:
        return {QStringLiteral("Mockups"), QStringLiteral("Mockup"), QStringLiteral("macbook.and.iphone")};
    case DesignStudioTab::settingsLogs:
        return {QStringLiteral("Settings"), QStringLiteral("Ayarlar"), QStringLiteral("gearshape.fill")};
    }
    // Reached only for a value outside the five cases, and yields three empty strings.
    return {};
}
