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
#include "ZorvDesignApp/Platform/SamplerSurfacesPresenter.h"
#include "ZorvDesignApp/Platform/SuiteLiveTilePublisher.h"
#include "ZorvDesignApp/Platform/WaylandLayerColorSampler.h"
#include "ZorvDesignApp/Platform/WaylandLayerGridOverlay.h"
#include "ZorvDesignApp/Platform/WaylandLayerRulerOverlay.h"
#include "ZorvDesignApp/Platform/X11OverlaySurfaces.h"
#include "ZorvDesignApp/Platform/XdgLoginItem.h"
#include "ZorvDesignApp/Platform/XwaylandClipboard.h"
#include "ZorvDesignApp/Platform/XwaylandGridOverlay.h"
#include "ZorvDesignApp/Platform/XwaylandOverlaySurfaces.h"
#include "ZorvDesignCore/Services/FontCatalogService.h"
#include "ZorvDesignCore/Services/FontScriptCoverage.h"
#include "ZorvKit/System/ZorvFileReveal.h"
#include "ZorvKit/Utilities/ZorvThumbnailCache.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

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
    environment.session = ZorvDesktopSession::detect();
    environment.session.platform = QGuiApplication::platformName();
    const bool gnomeOnWayland =
        environment.session.wayland && environment.session.desktop == ZorvDesktopSession::Desktop::gnome;
    // A native studio on GNOME, which has no layer shell, draws its ruler, eyedropper and grid
    // fallback as X11 windows of their own through Xwayland, over the top bar; without DISPLAY
    // they are ordinary Wayland windows.
    const bool xwaylandOverlays = usesXwaylandOverlays(environment.session, environment.session.platform);
    if (xwaylandOverlays) {
        environment.clipboard = std::make_unique<XwaylandClipboard>(xwaylandOverlaySurfaces());
    } else {
        environment.clipboard = std::make_unique<QtDesignClipboard>();
    }
    // Likewise the ruler, so it measures over Wayland windows with the keyboard its own;
    // ZORV_WAYLAND_RULER=off keeps the X11 one.
    if (environment.session.wayland && qEnvironmentVariable("ZORV_WAYLAND_RULER") != u"off") {
        environment.rulerOverlay = WaylandLayerRulerOverlay::create();
    }
    if (!environment.rulerOverlay && xwaylandOverlays) {
        environment.rulerOverlay = WaylandLayerRulerOverlay::onXwayland(xwaylandOverlaySurfaces());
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
    if (!environment.guideOverlay && gnomeOnWayland) {
        // GNOME Shell draws it through our extension when enabled; the X11 grid otherwise.
        environment.gnomeShellGridExtension = std::make_shared<GnomeShellGridExtension>();
        std::unique_ptr<DesignGuideOverlay> x11Grid;
        if (xwaylandOverlays) {
            x11Grid = std::make_unique<XwaylandGridOverlay>(xwaylandOverlaySurfaces());
        } else {
            x11Grid = std::make_unique<QtGuideOverlay>();
        }
        environment.guideOverlay = std::make_unique<GnomeShellGridOverlay>(
            std::move(x11Grid), environment.gnomeShellGridExtension, std::make_unique<GnomeShellGridPublisher>());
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
    // On GNOME the Screenshot portal gives the frame our loupe freezes, shown through Xwayland
    // (the studio's own X11 windows, or a native studio's X11 overlay windows); its picker portal
    // picks when screenshots are refused.
    if (!environment.colorSampler && gnomeOnWayland && (environment.session.platform == u"xcb" || xwaylandOverlays) &&
        qEnvironmentVariable("ZORV_WAYLAND_SAMPLER") != u"off") {
        auto sampler = std::make_unique<PortalScreenshotColorSampler>(ScreenColorSampler::create());
        if (xwaylandOverlays) {
            auto surfaces = xwaylandOverlaySurfaces();
            X11OverlaySurfaces& windows = *surfaces;
            // An X server that does not answer ends the pick rather than leaving it waiting.
            windows.onUnavailable = [frozen = &sampler->frozen()](const QString&) {
                if (frozen->isPicking()) {
                    frozen->finish(std::nullopt);
                }
            };
            // The frame is cut to the monitors as the overlay windows cover them, once they are known.
            sampler->setScreens([&windows](std::function<void(QList<QRect>)> ready) {
                windows.whenConnected([&windows, ready = std::move(ready)](bool connected) {
                    QList<QRect> screens;
                    for (const OverlaySurfaces::OutputGeometry& output : windows.outputGeometries()) {
                        screens.append(output.logical);
                    }
                    ready(connected ? screens : QList<QRect>());
                });
            });
            new SamplerSurfacesPresenter(sampler->frozen(), std::move(surfaces), sampler.get());
        }
        environment.colorSampler = std::move(sampler);
    }
    if (!environment.colorSampler) {
        environment.colorSampler = ScreenColorSampler::create();
    }
    environment.loginItem = std::make_unique<XdgLoginItem>();
    environment.tilePublisher = std::make_unique<SuiteLiveTilePublisher>();
    environment.hotkeyManager =
        std::make_unique<ZorvGlobalHotkeyManager>(ZorvHotkeyBackend::create(environment.session));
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
