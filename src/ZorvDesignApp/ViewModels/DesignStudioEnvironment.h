#pragma once

// Everything through which the view model reaches the desktop, handed over at construction:
// real Qt/Linux services in the application, recording fakes in tests.

#include "ZorvDesignApp/Platform/DesignClipboard.h"
#include "ZorvDesignApp/Platform/DesignDesktopKeybindings.h"
#include "ZorvDesignApp/Platform/DesignFileDialogs.h"
#include "ZorvDesignApp/Platform/DesignGuideOverlay.h"
#include "ZorvDesignApp/Platform/DesignLiveTilePublisher.h"
#include "ZorvDesignApp/Platform/DesignLoginItem.h"
#include "ZorvDesignApp/Platform/DesignRulerOverlay.h"
#include "ZorvDesignApp/Platform/DesignTimerSource.h"
#include "ZorvDesignApp/Platform/ScreenColorSampler.h"
#include "ZorvDesignCore/Services/FontCatalogRecords.h"
#include "ZorvKit/System/ZorvDesktopSession.h"
#include "ZorvKit/System/ZorvGlobalHotkeyManager.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class GnomeShellGridExtension;
class ZorvAppLogger;
class ZorvThumbnailCache;

struct DesignStudioEnvironment
{
    std::unique_ptr<DesignClipboard> clipboard;
    std::unique_ptr<DesignRulerOverlay> rulerOverlay;
    std::unique_ptr<DesignGuideOverlay> guideOverlay;
    std::unique_ptr<ScreenColorSampler> colorSampler;
    std::unique_ptr<DesignLoginItem> loginItem;
    std::unique_ptr<DesignLiveTilePublisher> tilePublisher;
    std::unique_ptr<ZorvGlobalHotkeyManager> hotkeyManager;
    std::unique_ptr<DesignTimerSource> timers;
    std::unique_ptr<DesignFileDialogs> fileDialogs;
    // The desktop the application runs on.
    ZorvDesktopSession session;
    // The desktop's own keyboard shortcuts (GNOME on Wayland), where its shortcuts can run ours.
    // Shared with the background tasks that call it.
    std::shared_ptr<DesignDesktopKeybindings> desktopKeybindings;
    // The screen grid's GNOME Shell extension (GNOME on Wayland), which Settings shows and enables.
    std::shared_ptr<GnomeShellGridExtension> gnomeShellGridExtension;
    // The desktop's shared thumbnail cache; none: thumbnails are made in memory only.
    std::shared_ptr<const ZorvThumbnailCache> thumbnailCache;
    // How a desktop or compositor binding starts the command line.
    QString cliCommand = QStringLiteral("zorvdesign-cli");
    // Shows a file selected in the file manager, without waiting for it; `failed` runs when
    // nothing on the desktop could.
    std::function<void(const QString& path, std::function<void()> failed)> revealFile;
    // Folder of settings.json and asset-library.json; none: Corvane/ZorvDesign under XDG data.
    std::optional<QString> dataDirectory;
    // None: the shared "ZorvDesign" logger.
    ZorvAppLogger* logger = nullptr;
    // Enumerates the installed fonts (called on a worker thread).
    std::function<std::vector<FontFamilyRecord>()> fontCatalogLoader;
    // The families covering a fontconfig language (FontScriptCoverage on the desktop).
    std::function<std::optional<QSet<QString>>(const QString& language)> fontCoverageLoader;

    // The desktop's own services.
    static DesignStudioEnvironment desktop();
};
