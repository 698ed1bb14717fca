/*
 * Ties the life of the design studio to the application's launch, URL, reopen and quit events.
 * URLs can choose the starting tab before launch finishes; finishing then builds the window
 * controller, connects the view model's callbacks to it, and starts suite commands and the tray,
 * after the first frame when a window is shown. Menus, tray, URLs and suite commands all act on
 * the one view model, and requests for the window meet in openStudioWindow. Termination sets a
 * flag that delayed work checks, so nothing is started again during shutdown.
 */
#include "ZorvDesignAppDelegate.h"

#include "ZorvDesignApp/Controllers/DesignStudioWindowController.h"
#include "ZorvDesignApp/Controllers/MenuBarDesignController.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/DesignDisplayMode.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignCore/Models/DesignURLCommand.h"
#include "ZorvKit/Design/ZorvFirstFrame.h"
#include "ZorvKit/Design/ZorvGuardedApplication.h"
#include "ZorvKit/Design/ZorvLayoutDirection.h"
#include "ZorvKit/System/ZorvSuiteCommandBus.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "ZorvKit/Utilities/ZorvAppVersion.h"
#include "ZorvKit/Utilities/ZorvLocalFileURL.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSysInfo>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

namespace {
// Panels often start after the applications they host: look for a tray host a little longer.
constexpr int kTrayRetryMilliseconds = 2000;
// At one look every 2 seconds, this covers about 30 seconds after the first attempt.
constexpr int kTrayRetries = 15;
} // namespace

// An empty isTrayAvailable selects Qt's own check, so m_isTrayAvailable can be called without
// testing it.
ZorvDesignAppDelegate::ZorvDesignAppDelegate(DesignStudioEnvironment environment, std::function<bool()> isTrayAvailable)
    : m_viewModel(std::make_unique<DesignStudioViewModel>(std::move(environment))),
      m_isTrayAvailable(isTrayAvailable ? std::move(isTrayAvailable)
                                        : [] { return QSystemTrayIcon::isSystemTrayAvailable(); })
{
}

ZorvDesignAppDelegate::ZorvDesignAppDelegate() : ZorvDesignAppDelegate(DesignStudioEnvironment::desktop()) {}

ZorvDesignAppDelegate::~ZorvDesignAppDelegate()
{
    // Both controllers were built on the view model, so they go before it. The tray goes first
    // because its callback opens the studio window.
    m_menuBarController.reset();
    m_studioWindowController.reset();
}

void ZorvDesignAppDelegate::openStudioWindow()
{
    // The controller is created in applicationDidFinishLaunching; a request before that, or after
    // the destructor has reset it, does nothing.
    if (!m_studioWindowController) {
        return;
    }
    QWidget* window = m_studioWindowController->ensureWindow();
    if (window->isMinimized()) {
        window->showNormal();
    }
    // A Wayland client is never told it was minimised and cannot raise itself; Qt 6.4 asks for
    // activation only with a serial of input it was given. Mapped again, the window is a new one,
    // which compositors place in front and focus.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && window->isVisible() &&
        !window->isActiveWindow()) {
        window->hide();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void ZorvDesignAppDelegate::applicationWillFinishLaunching(const QList<QUrl>& urls)
{
    // A launch that opens a tab builds the studio on that tab, not on the colour lab first.
    for (const QUrl& url : urls) {
        // Only the tab is chosen here; no command is run. A URL that does not parse is treated as
        // openStudio and leaves the tab alone. With several URLs the last one naming a tab wins:
        // fonts followed by assets starts on the asset library.
        const std::optional<DesignURLCommand> command = DesignURLCommand::parse(url);
        switch (command ? command->value : DesignURLCommand::openStudio) {
        case DesignURLCommand::openFonts:
            m_viewModel->setSelectedTab(DesignStudioTab::fontManager);
            break;
        case DesignURLCommand::openAssets:
            m_viewModel->setSelectedTab(DesignStudioTab::assetLibrary);
            break;
        case DesignURLCommand::openMockups:
            m_viewModel->setSelectedTab(DesignStudioTab::mockupStudio);
            break;
        default:
            break;
        }
    }
}

void ZorvDesignAppDelegate::applicationDidFinishLaunching(ZorvAppMenuController& menus)
{
    // The layout direction is applied below before the window controller exists, so the studio is
    // built in the right direction from the start.
    DesignStudioViewModel& vm = *m_viewModel;
    vm.logger().info(QStringLiteral("ZorvDesign ") + ZorvAppVersion::current().detailedDisplay() +
                         QStringLiteral(" launched (") + QSysInfo::prettyProductName() + QLatin1Char(')'),
                     QStringLiteral("lifecycle"));
    if (const QString display = ZorvAppKitLauncher::displayChoiceLogLine(); !display.isEmpty()) {
        vm.logger().info(display, QStringLiteral("lifecycle"));
    }
    for (const QString& line : DesignDisplayMode::of(vm.overlays()).logLines()) {
        vm.logger().info(line, QStringLiteral("overlay"));
    }
    vm.logger().info(QStringLiteral("Eyedropper: ") + vm.colorSamplerRoute(), QStringLiteral("overlay"));
    // Arabic, Persian and Hebrew lay the studio, the popover and the menus out right to left.
    zorvApplyLayoutDirection(vm.language());
    connect(&vm, &DesignStudioViewModel::languageChanged, this,
            [model = &vm] { zorvApplyLayoutDirection(model->language()); });
    // Created even for a start in the menu bar only, because the tray, the menus and the callbacks
    // below reach the window through it. The window itself comes from ensureWindow.
    m_studioWindowController = std::make_unique<DesignStudioWindowController>(vm, &menus);
    // An exception that escapes a handler is logged and shown; the app and its work stay.
    ZorvGuardedApplication::setExceptionReporter([model = QPointer<DesignStudioViewModel>(&vm)](const QString& what) {
        // The reporter is registered outside this object, so it holds a QPointer and goes quiet
        // once the view model is destroyed.
        if (!model) {
            return;
        }
        model->logger().error(QStringLiteral("An action failed: ") + what, QStringLiteral("lifecycle"));
        model->showToast(
            model->t(QStringLiteral("Something went wrong: "), QStringLiteral("Bir şeyler ters gitti: ")) + what, true);
    });

    QPointer<ZorvDesignAppDelegate> guard(this);
    vm.onHideDockIconChanged = [guard](bool hidden) {
        // The setting may change while there is no window; then there is nothing to update here.
        if (guard && guard->m_studioWindowController && guard->m_studioWindowController->window()) {
            guard->m_studioWindowController->window()->setSkipTaskbar(hidden);
        }
    };
    vm.onOpenStudioRequested = [guard] {
        if (guard) {
            guard->openStudioWindow();
        }
    };
    // With a window, the remaining setup waits for its first frame. Without one there is no frame
    // to wait for, so the setup runs at once further down.
    if (!vm.config().startInMenuBarOnly) {
        openStudioWindow();
        // The user is waiting for the window, not the tray icon or the suite's doorbell: those
        // follow the first frame (a command queued meanwhile is read when listening starts).
        zorvAfterFirstFrame(m_studioWindowController->window(), this, [this] {
            // The frame may arrive after quitting has begun. Without this check, listening would
            // start again after applicationWillTerminate had dropped the observer.
            if (!m_terminated) {
                listenForSuiteCommands();
                createTrayIfAvailable();
            }
        });
        return;
    }
    listenForSuiteCommands();
    createTrayIfAvailable();
    // Without a tray host the studio window is the only way in.
    if (!m_menuBarController) {
        // Only the immediate look for a tray decides this. If a later retry finds one, the icon is
        // added and the window stays open.
        openStudioWindow();
    }
}

void ZorvDesignAppDelegate::listenForSuiteCommands()
{
    QPointer<ZorvDesignAppDelegate> guard(this);
    // The observer is kept as a member so that applicationWillTerminate can drop it before the
    // view model prepares to quit.
    m_suiteCommandObserver = ZorvSuiteCommandBus::shared().startListening(
        ZorvSuiteApp::zorvDesign, [guard](const ZorvSuiteCommandEnvelope& envelope) {
            if (guard) {
                guard->m_viewModel->handleSuiteCommand(envelope);
            }
        });
}

void ZorvDesignAppDelegate::createTrayIfAvailable()
{
    // Creates the tray controller at once if a host is there, otherwise leaves a timer that looks
    // again. Callers learn the immediate result from whether m_menuBarController is set.
    if (m_isTrayAvailable()) {
        QPointer<ZorvDesignAppDelegate> guard(this);
        m_menuBarController = std::make_unique<MenuBarDesignController>(*m_viewModel, [guard] {
            if (guard) {
                guard->openStudioWindow();
            }
        });
        return;
    }
    // Parented to the delegate, so a pending retry cannot outlive it.
    auto* retry = new QTimer(this);
    retry->setInterval(kTrayRetryMilliseconds);
    // The lambda is mutable so that its own attempts counter lasts from one timeout to the next.
    // Timeouts 1 to 15 look for a host; the 16th, at about 32 seconds, only removes the timer.
    connect(retry, &QTimer::timeout, this, [this, retry, attempts = 0]() mutable {
        if (m_terminated || ++attempts > kTrayRetries) {
            retry->deleteLater();
            return;
        }
        if (m_isTrayAvailable()) {
            // Deleted later rather than at once, because this lambda belongs to the timer's
            // connection and is still running. The call below asks for the host again, and if it
            // has vanished in between, a new timer starts with a fresh count.
            retry->deleteLater();
            createTrayIfAvailable();
        }
    });
    retry->start();
}

void ZorvDesignAppDelegate::applicationOpenURLs(const QList<QUrl>& urls)
{
    // Files a file manager opens with us ("Add to ZorvDesign Library") go into the library together,
    // as one drop; a file URL naming another machine is not a file here, "localhost" names this one.
    QStringList files;
    // Commands run in the order of the list as they are met, while files are only collected, so
    // the library receives them after every command wherever they stood.
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            // A file URL without a local path is dropped, and the continue below keeps it from
            // being tried as a command.
            if (const std::optional<QString> path = zorvLocalFilePath(url)) {
                files.append(*path);
            }
            continue;
        }
        // Another scheme or an unknown host yields nothing and is skipped quietly.
        if (const std::optional<DesignURLCommand> command = DesignURLCommand::parse(url)) {
            m_viewModel->handleURLCommand(*command);
        }
    }
    if (!files.isEmpty()) {
        m_viewModel->addFilesToLibrary(files);
    }
}

void ZorvDesignAppDelegate::applicationShouldHandleReopen()
{
    openStudioWindow();
}

void ZorvDesignAppDelegate::applicationWillTerminate()
{
    // Makes a repeated call do nothing, so the view model is prepared for quitting only once.
    if (m_terminated) {
        return;
    }
    // Set before anything is taken down: the first-frame callback and the tray retry both read it
    // and stop.
    m_terminated = true;
    ZorvGuardedApplication::setExceptionReporter({});
    // Incoming commands end before prepareForTermination, so none is passed to a view model that
    // is already closing down.
    m_suiteCommandObserver.reset();
    m_viewModel->prepareForTermination();
    if (m_menuBarController) {
        // The controller object itself stays until the destructor; only its teardown happens here.
        m_menuBarController->tearDown();
    }
}

ZorvAppMenuController::Options ZorvDesignAppDelegate::menuDescription()
{
    // A plain pointer to an object this delegate owns, captured by the menu closures, so the
    // options must not be used after the delegate is gone.
    DesignStudioViewModel* vm = m_viewModel.get();
    QPointer<ZorvDesignAppDelegate> guard(this);
    ZorvAppMenuController::Options options;
    options.appName = QStringLiteral("ZorvDesign");
    // Language, titles and target window are given as functions, not values, so each call reflects
    // the current state, such as a language changed since launch.
    options.language = [vm] { return vm->language(); };
    options.onOpenSettings = [guard, vm] {
        // The tab is selected before the window is opened, so a window built by this call already
        // starts on the settings.
        vm->setSelectedTab(DesignStudioTab::settingsLogs);
        if (guard) {
            guard->openStudioWindow();
        }
    };
    options.closeWindowKeyEquivalent = QKeySequence(Qt::CTRL | Qt::Key_W);
    // Null until the controller exists, so whoever calls this has to accept having no window.
    options.targetWindow = [guard]() -> QWidget* {
        return guard && guard->m_studioWindowController ? guard->m_studioWindowController->window() : nullptr;
    };
    ZorvCustomMenu menu;
    menu.title = [] { return QStringLiteral("ZorvDesign"); };
    menu.elements = {
        ZorvMenuElement::item(
            [vm] {
                // The title names what a click will do, so it reads Hide while the ruler is active
                // and Launch otherwise.
                return vm->overlays().isRulerActive() ? vm->t(QStringLiteral("Hide Laser Ruler (Ctrl+Alt+R)"),
                                                              QStringLiteral("Lazer Cetveli Kapat (Ctrl+Alt+R)"))
                                                      : vm->t(QStringLiteral("Launch Laser Ruler (Ctrl+Alt+R)"),
                                                              QStringLiteral("Lazer Cetveli Aç (Ctrl+Alt+R)"));
            },
            {}, [vm] { vm->overlays().toggleLaserRuler(std::nullopt); }),
        ZorvMenuElement::item(
            [vm] {
                return vm->overlays().isGuideGridActive()
                           ? vm->t(QStringLiteral("Hide Screen Guides & Grid (Ctrl+Alt+G)"),
                                   QStringLiteral("Ekran Izgarasını Kapat (Ctrl+Alt+G)"))
                           : vm->t(QStringLiteral("Show Screen Guides & Grid (Ctrl+Alt+G)"),
                                   QStringLiteral("Ekran Izgarasını Göster (Ctrl+Alt+G)"));
            },
            {}, [vm] { vm->overlays().toggleGuideGrid(std::nullopt); }),
        ZorvMenuElement::item(
            [vm] {
                // This item and the two above spell their shortcut in the title and pass an empty
                // key sequence; the studio item below passes a real one instead.
                return vm->t(QStringLiteral("Pick Screen Color (Ctrl+Alt+C)"),
                             QStringLiteral("Ekrandan Renk Seç (Ctrl+Alt+C)"));
            },
            {}, [vm] { vm->colors().pickScreenColor(); }),
        ZorvMenuElement::divider(),
        ZorvMenuElement::item(
            [vm] { return vm->t(QStringLiteral("Open ZorvDesign Studio"), QStringLiteral("ZorvDesign Stüdyoyu Aç")); },
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D),
            [guard] {
                if (guard) {
                    guard->openStudioWindow();
                }
            }),
    };
    options.customMenus.push_back(std::move(menu));
    return options;
}
