// ZorvDesign: claims the session's single instance first (a second launch only hands its URLs
// over and exits, touching no settings, hotkeys or tiles), then runs the application.

#include "ZorvDesignApp/App/ZorvDesignAppDelegate.h"
#include "ZorvDesignApp/Platform/DesignSingleInstance.h"
#include "ZorvDesignCore/Services/DesignInstanceClient.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    std::unique_ptr<DesignSingleInstance> instance;
    ZorvDesignAppDelegate* appDelegate = nullptr;

    ZorvLaunchDescription description;
    description.appName = QStringLiteral("ZorvDesign");
    description.organizationName = QStringLiteral("Corvane");
    description.desktopFileName = QStringLiteral("com.corvane.zorvdesign");
    description.version = QStringLiteral(ZORV_VERSION);
    description.mainWindowClassName = "DesignStudioWindow";
    description.handOffToRunningInstance = [&instance](const QList<QUrl>& urls) {
        instance = std::make_unique<DesignSingleInstance>();
        if (instance->claim() != DesignSingleInstance::Claim::taken) {
            return false;
        }
        QStringList texts;
        for (const QUrl& url : urls) {
            texts.append(url.toString());
        }
        QString error;
        if (DesignInstanceClient::handOff(texts, DesignInstanceClient::activationTokenFromEnvironment(), &error)) {
            return true;
        }
        // The owner went away meanwhile: become the instance ourselves.
        qWarning("%s", qPrintable(error));
        return instance->claim() == DesignSingleInstance::Claim::taken;
    };
    description.makeDelegate = [&instance, &appDelegate]() -> std::unique_ptr<ZorvAppDelegate> {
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
