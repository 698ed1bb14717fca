#include "DesignStudioEnvironment.h"

#include "ZorvDesignApp/Overlays/PortalScreenshotColorSampler.h"
#include "ZorvDesignApp/Platform/GnomeDesktopKeybindings.h"
#include "ZorvDesignApp/Platform/GnomeShellGridExtension.h"
#include "ZorvDesignApp/Platform/GnomeShellGridOverlay.h"
#include "ZorvDesignApp/Platform/GnomeShellGridPublisher.h"
#include "ZorvDesignApp/Platform/QtDesignClipboard.h"
#include "ZorvDesignApp/Platform/QtFileDialogs.h"
#include "ZorvDesignApp/Platform/QtGuideOverlay.h"
#include "ZorvDesignApp/Platform/QtRulerOverlay.h"
#include "ZorvDesignApp/Platform/QtTimerSource.h"
#include "ZorvDesignApp/Platform/SuiteLiveTilePublisher.h"
#include "ZorvDesignApp/Platform/WaylandLayerColorSampler.h"
#include "ZorvDesignApp/Platform/WaylandLayerGridOverlay.h"
#include "ZorvDesignApp/Platform/WaylandLayerRulerOverlay.h"
#include "ZorvDesignApp/Platform/XdgLoginItem.h"
#include "ZorvDesignCore/Services/FontCatalogService.h"
#include "ZorvDesignCore/Services/FontScriptCoverage.h"
#include "ZorvKit/System/ZorvFileReveal.h"
#include "ZorvKit/Utilities/ZorvThumbnailCache.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The command line beside this executable when the one on PATH is not it (a build tree, /opt).
QString installedCliCommand()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/zorvdesign-cli");
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("zorvdesign-cli"));
    const bool besideIsOnPath =
        !onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == QFileInfo(beside).canonicalFilePath();
    if (!QFileInfo(beside).isExecutable() || besideIsOnPath) {
        return QStringLiteral("zorvdesign-cli");
    }
    // Desktops split a binding's command as a shell would: a path with spaces is quoted.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (plain.match(beside).hasMatch()) {
        return beside;
    }
    QString quoted = beside;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

DesignStudioEnvironment DesignStudioEnvironment::desktop()
{
    DesignStudioEnvironment environment;
    environment.clipboard = std::make_unique<QtDesignClipboard>();
    environment.session = ZorvDesktopSession::detect();
    environment.session.platform = QGuiApplication::platformName();
    // Likewise the ruler, so it measures over Wayland windows with the keyboard its own;
    // ZORV_WAYLAND_RULER=off keeps the X11 one.
    if (environment.session.wayland && qEnvironmentVariable("ZORV_WAYLAND_RULER") != u"off") {
        environment.rulerOverlay = WaylandLayerRulerOverlay::create();
    }
    if (!environment.rulerOverlay) {
        environment.rulerOverlay = std::make_unique<QtRulerOverlay>();
    }
    // Where the compositor offers a layer shell, the grid is drawn there, so clicks pass through
    // to Wayland windows too; elsewhere (X11, GNOME) it is an X11 window. ZORV_WAYLAND_GRID=off
    // keeps the X11 one.
    if (environment.session.wayland && qEnvironmentVariable("ZORV_WAYLAND_GRID") != u"off") {
        environment.guideOverlay = WaylandLayerGridOverlay::create();
    }
    const bool gnomeOnWayland =
        environment.session.wayland && environment.session.desktop == ZorvDesktopSession::Desktop::gnome;
    if (!environment.guideOverlay && gnomeOnWayland) {
        // GNOME Shell draws it through our extension when enabled; the X11 grid otherwise.
        environment.gnomeShellGridExtension = std::make_shared<GnomeShellGridExtension>();
        environment.guideOverlay = std::make_unique<GnomeShellGridOverlay>(std::make_unique<QtGuideOverlay>(),
                                                                           environment.gnomeShellGridExtension,
                                                                           std::make_unique<GnomeShellGridPublisher>());
    }
    if (!environment.guideOverlay) {
        environment.guideOverlay = std::make_unique<QtGuideOverlay>();
    }
    // On layer-shell compositors (wlroots, KWin) the eyedropper freezes the outputs itself, loupe
    // and keys included, with the desktop's picker portal behind it should KWin refuse its
    // screenshot; elsewhere on Wayland the portal alone. ZORV_WAYLAND_SAMPLER=off keeps the portal.
    if (environment.session.wayland && qEnvironmentVariable("ZORV_WAYLAND_SAMPLER") != u"off") {
        environment.colorSampler = WaylandLayerColorSampler::create({}, &ScreenColorSampler::create);
    }
    // On GNOME the Screenshot portal gives the frame our loupe freezes, shown through Xwayland;
    // its picker portal picks when screenshots are refused.
    if (!environment.colorSampler && gnomeOnWayland && QGuiApplication::platformName() == u"xcb" &&
        qEnvironmentVariable("ZORV_WAYLAND_SAMPLER") != u"off") {
        environment.colorSampler = std::make_unique<PortalScreenshotColorSampler>(ScreenColorSampler::create());
    }
    if (!environment.colorSampler) {
        environment.colorSampler = ScreenColorSampler::create();
    }
    environment.loginItem = std::make_unique<XdgLoginItem>();
    environment.tilePublisher = std::make_unique<SuiteLiveTilePublisher>();
    environment.hotkeyManager = std::make_unique<ZorvGlobalHotkeyManager>(ZorvHotkeyBackend::create(environment.session));
    if (gnomeOnWayland) {
        environment.desktopKeybindings = GnomeDesktopKeybindings::create();
    }
    environment.cliCommand = installedCliCommand();
    environment.thumbnailCache = std::make_shared<const ZorvThumbnailCache>();
    environment.timers = std::make_unique<QtTimerSource>();
    environment.fileDialogs = std::make_unique<QtFileDialogs>();
    environment.revealFile = &ZorvFileReveal::revealAsync;
    environment.fontCatalogLoader = &FontCatalogService::loadSystemFontCatalog;
    environment.fontCoverageLoader = &FontScriptCoverage::familiesCoveringLanguage;
    return environment;
}
