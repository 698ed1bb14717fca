// ZorvDesign: claims the session's single instance first (a second launch only hands its URLs
// over and exits, touching no settings, hotkeys or tiles), then runs the application.

#include "ZorvDesignApp/App/DesignEventLoopWatchdog.h"
#include "ZorvDesignApp/App/ZorvDesignAppDelegate.h"
#include "ZorvDesignApp/Platform/DesignSingleInstance.h"
#include "ZorvDesignCore/Services/DesignInstanceClient.h"
#include "ZorvKit/Utilities/ZorvBuildInfo.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// glibc raises its mmap threshold each time a large block is freed, so later large buffers of
// transient work (a duplicate search, a batch of thumbnail decodes) come from the heap and stay
// resident once freed: at 100,000 assets, some 10 MB. A fixed threshold hands them back.
void keepLargeBlocksReturnable()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// Answered before any display is opened, so they work on a console or a build machine.
bool answerInformationOptions(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zorvdesign %s\n", ZORV_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: zorvdesign [URL...]\n"
                        "ZorvDesign, a design toolkit in the system tray: laser ruler and caliper, screen grid and\n"
                        "guides, screen eyedropper and colour lab, font inspector, asset library and device mockups.\n"
                        "\n"
                        "Only one instance runs per session; a second launch hands its URLs to it and exits.\n"
                        "\n"
                        "Arguments:\n"
                        "  URL            a zorvdesign:// command, for example zorvdesign://ruler/show,\n"
                        "                 zorvdesign://guides/toggle, zorvdesign://color/pick or zorvdesign://fonts\n"
                        "\n"
                        "Options:\n"
                        "  -h, --help     show this help and exit\n"
                        "      --version  show the version and exit\n"
                        "\n"
                        "Global shortcuts: Ctrl+Alt+R ruler, Ctrl+Alt+G grid, Ctrl+Alt+C eyedropper,\n"
                        "Ctrl+Alt+D the studio.\n"
                        "The command-line tool zorvdesign-cli scripts the same engines.\n");
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (answerInformationOptions(argc, argv)) {
        return 0;
    }
    keepLargeBlocksReturnable();
    std::unique_ptr<DesignSingleInstance> instance;
    std::unique_ptr<DesignEventLoopWatchdog> watchdog;
    ZorvDesignAppDelegate* appDelegate = nullptr;

    ZorvLaunchDescription description;
    description.appName = QStringLiteral("ZorvDesign");
    description.organizationName = QStringLiteral("Corvane");
    description.desktopFileName = QStringLiteral("com.corvane.zorvdesign");
    description.version = QStringLiteral(ZORV_VERSION);
    description.mainWindowClassName = "DesignStudioWindow";
    description.handOffToRunningInstance = [&instance](const QList<QUrl>& urls) {
        instance = std::make_unique<DesignSingleInstance>();
        // The bus name goes while the application (and its bus connection) still exists.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [&instance] { instance.reset(); });
        if (instance->claim() != DesignSingleInstance::Claim::taken) {
            return false;
        }
        QStringList texts;
        for (const QUrl& url : urls) {
            texts.append(url.toString());
        }
        const auto handed =
            DesignInstanceClient::handOff(texts, DesignInstanceClient::activationTokenFromEnvironment());
        if (handed) {
            return true;
        }
        // The owner went away meanwhile: become the instance ourselves.
        qWarning("%s", qPrintable(handed.error()));
        return instance->claim() == DesignSingleInstance::Claim::taken;
    };
    description.makeDelegate = [&instance, &appDelegate, &watchdog]() -> std::unique_ptr<ZorvAppDelegate> {
        watchdog = DesignEventLoopWatchdog::fromEnvironment();
        if (watchdog) {
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [&watchdog] { watchdog.reset(); });
        }
        auto created = std::make_unique<ZorvDesignAppDelegate>();
        appDelegate = created.get();
        QObject::connect(instance.get(), &DesignSingleInstance::urlsReceived, created.get(),
                         [appDelegate](const QStringList& urls, const QString& token) {
                             if (!token.isEmpty()) {
                                 qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
                             }
                             QList<QUrl> parsed;
                             for (const QString& url : urls) {
                                 parsed.append(QUrl(url));
                             }
                             appDelegate->applicationOpenURLs(parsed);
                         });
        QObject::connect(instance.get(), &DesignSingleInstance::activationRequested, created.get(),
                         [appDelegate](const QString& token) {
                             if (!token.isEmpty()) {
                                 qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
                             }
                             appDelegate->applicationShouldHandleReopen();
                         });
        return created;
    };
    description.describeMenus = [](ZorvAppDelegate& delegate) {
        return static_cast<ZorvDesignAppDelegate&>(delegate).menuDescription();
    };
    const int status = ZorvAppKitLauncher::run(argc, argv, description);
    instance.reset();
    return status;
}
