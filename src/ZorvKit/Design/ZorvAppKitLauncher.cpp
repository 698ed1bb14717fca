#include "ZorvAppKitLauncher.h"

#include "ZorvGuardedApplication.h"
#include "ZorvKit/System/ZorvDesktopSession.h"
#include "ZorvStartupProbe.h"
#include "ZorvStartupWarmup.h"

#include <QApplication>
#include <QFileInfo>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::unique_ptr<ZorvAppDelegate> gDelegate;
std::unique_ptr<ZorvAppMenuController> gMenus;
int gSignalPipe[2] = {-1, -1};
QString gDisplayChoice;

void onTerminationSignal(int)
{
    // Only async-signal-safe work here: wake the event loop.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so the application shuts down in its normal order.
void installTerminationSignals(QObject* owner)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(gSignalPipe[1], &byte, 1);
        // Not quit(): it asks the windows first, and the studio window only hides when asked.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

namespace ZorvAppKitLauncher {

QList<QUrl> urlsFromArguments(const QStringList& arguments)
{
    QList<QUrl> urls;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-'))) {
            continue;
        }
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty() && argument.contains(QLatin1String("://"))) {
            urls.append(url);
        } else if (const QFileInfo file(argument); file.exists()) {
            // A path, as a file manager's %F or a terminal gives it: the same file URL as %U.
            urls.append(QUrl::fromLocalFile(file.absoluteFilePath()));
        }
    }
    return urls;
}

ZorvAppDelegate* delegate()
{
    return gDelegate.get();
}
ZorvAppMenuController* menuController()
{
    return gMenus.get();
}
QString displayChoiceLogLine()
{
    return gDisplayChoice;
}

int run(int& argc, char** argv, const ZorvLaunchDescription& description)
{
    // Before the application exists: Qt reads the platform once, when it starts.
    const ZorvDesktopSession session = ZorvDesktopSession::detect();
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QByteArray platform = zorvChooseDisplay(session, environment);
    if (!platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platform);
    }
    ZorvStartupWarmup warmup;
    ZorvGuardedApplication app(argc, argv);
    // What Qt started, not what was asked: a Qt without its Wayland plugin falls back to xcb.
    gDisplayChoice = zorvDisplayLogLine(session, QGuiApplication::platformName(), environment);
    if (!platform.isEmpty()) {
        // The platform was ours to choose: programs started from here choose their own.
        qunsetenv("QT_QPA_PLATFORM");
    }
    QApplication::setOrganizationName(description.organizationName);
    QApplication::setApplicationName(description.appName);
    QApplication::setApplicationVersion(description.version);
    QApplication::setDesktopFileName(description.desktopFileName);
    // Closing the studio window leaves the application in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    // The session manager must not restart us: launch at login is the user's own choice.
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &app,
                     [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });

    const QList<QUrl> urls = urlsFromArguments(QCoreApplication::arguments().mid(1));
    if (description.handOffToRunningInstance && description.handOffToRunningInstance(urls)) {
        return 0;
    }

    warmup.continueWithQt();
    installTerminationSignals(&app);
    if (description.mainWindowClassName) {
        zorvInstallStartupProbe(description.mainWindowClassName);
    }
    gDelegate = description.makeDelegate();
    gMenus = std::make_unique<ZorvAppMenuController>(description.describeMenus(*gDelegate));
    gDelegate->applicationWillFinishLaunching(urls);
    gDelegate->applicationDidFinishLaunching(*gMenus);
    if (!urls.isEmpty()) {
        gDelegate->applicationOpenURLs(urls);
    }
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { gDelegate->applicationWillTerminate(); });
    const int status = QApplication::exec();
    gMenus.reset();
    gDelegate.reset();
    return status;
}

} // namespace ZorvAppKitLauncher
