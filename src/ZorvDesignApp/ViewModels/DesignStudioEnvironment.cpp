#include "DesignStudioEnvironment.h"

#include "ZorvDesignApp/Platform/QtDesignClipboard.h"
#include "ZorvDesignApp/Platform/QtFileDialogs.h"
#include "ZorvDesignApp/Platform/QtGuideOverlay.h"
#include "ZorvDesignApp/Platform/QtRulerOverlay.h"
#include "ZorvDesignApp/Platform/QtTimerSource.h"
#include "ZorvDesignApp/Platform/SuiteLiveTilePublisher.h"
#include "ZorvDesignApp/Platform/XdgLoginItem.h"
#include "ZorvDesignCore/Services/FontCatalogService.h"
#include "ZorvKit/System/ZorvFileReveal.h"

DesignStudioEnvironment DesignStudioEnvironment::desktop()
{
    DesignStudioEnvironment environment;
    environment.clipboard = std::make_unique<QtDesignClipboard>();
    environment.rulerOverlay = std::make_unique<QtRulerOverlay>();
    environment.guideOverlay = std::make_unique<QtGuideOverlay>();
    environment.colorSampler = ScreenColorSampler::create();
    environment.loginItem = std::make_unique<XdgLoginItem>();
    environment.tilePublisher = std::make_unique<SuiteLiveTilePublisher>();
    environment.hotkeyManager = std::make_unique<ZorvGlobalHotkeyManager>();
    environment.timers = std::make_unique<QtTimerSource>();
    environment.fileDialogs = std::make_unique<QtFileDialogs>();
    environment.revealFile = &ZorvFileReveal::revealAsync;
    environment.fontCatalogLoader = &FontCatalogService::loadSystemFontCatalog;
    return environment;
}
