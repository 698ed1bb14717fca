#pragma once

// Starts a suite application: creates the QApplication, lets the caller hand the command line's
// URLs to an instance that already runs, creates the delegate and the menus, delivers the URLs,
// and runs the event loop until quit (SIGTERM and SIGINT quit through the normal shutdown).

#include "ZorvAppMenuController.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

// What the launcher calls on the application, on the main thread.
class ZorvAppDelegate
{
public:
    virtual ~ZorvAppDelegate() = default;
    // The URLs the application was launched with, before anything is built: a window they ask
    // for can be built as they want it the first time.
    virtual void applicationWillFinishLaunching(const QList<QUrl>& urls) { Q_UNUSED(urls); }
    virtual void applicationDidFinishLaunching(ZorvAppMenuController& menus) = 0;
    // URLs in the order given (from the command line or a second launch).
    virtual void applicationOpenURLs(const QList<QUrl>& urls) = 0;
    // A second launch without URLs.
    virtual void applicationShouldHandleReopen() = 0;
    virtual void applicationWillTerminate() = 0;
};

struct ZorvLaunchDescription
{
    QString appName;
    QString organizationName;
    QString desktopFileName;
    QString version;
    // Runs before any delegate exists: true when another instance took the URLs (exit 0 then).
    std::function<bool(const QList<QUrl>& urls)> handOffToRunningInstance;
    std::function<std::unique_ptr<ZorvAppDelegate>()> makeDelegate;
    // The menus, described once the delegate exists.
    std::function<ZorvAppMenuController::Options(ZorvAppDelegate& delegate)> describeMenus;
    // The main window's class, for the start-up benchmark's marks (ZORV_STARTUP_MARKS).
    const char* mainWindowClassName = nullptr;
};

namespace ZorvAppKitLauncher {

// The arguments that are URLs with a scheme, in order; options and plain words are skipped.
QList<QUrl> urlsFromArguments(const QStringList& arguments);

// Returns the process's exit status. The display back end is chosen for the desktop first.
int run(int& argc, char** argv, const ZorvLaunchDescription& description);

// The delegate and menus of the running application (none before run).
ZorvAppDelegate* delegate();
ZorvAppMenuController* menuController();
// What run() chose for the display back end, for the application's log.
QString displayChoiceLogLine();

} // namespace ZorvAppKitLauncher
