#pragma once

// The application delegate: owns the view model, the studio window controller and the tray,
// wires their callbacks, listens for suite commands, routes URLs and shuts everything down in
// order.

#include "ZorvKit/Design/ZorvAppKitLauncher.h"

#include <QObject>

#include <functional>
#include <memory>

class DesignStudioViewModel;
class DesignStudioWindowController;
class MenuBarDesignController;
struct DesignStudioEnvironment;

class ZorvDesignAppDelegate : public QObject, public ZorvAppDelegate
{
    Q_OBJECT
public:
    // Tests give fakes and say whether a tray host exists.
    explicit ZorvDesignAppDelegate(DesignStudioEnvironment environment, std::function<bool()> isTrayAvailable = {});
    ZorvDesignAppDelegate();
    ~ZorvDesignAppDelegate() override;

    DesignStudioViewModel& viewModel() const { return *m_viewModel; }
    DesignStudioWindowController* studioWindowController() const { return m_studioWindowController.get(); }
    MenuBarDesignController* menuBarController() const { return m_menuBarController.get(); }

    void openStudioWindow();

    void applicationWillFinishLaunching(const QList<QUrl>& urls) override;
    void applicationDidFinishLaunching(ZorvAppMenuController& menus) override;
    void applicationOpenURLs(const QList<QUrl>& urls) override;
    void applicationShouldHandleReopen() override;
    void applicationWillTerminate() override;

    // The application's own menu, as the launcher takes it.
    ZorvAppMenuController::Options menuDescription();

private:
    void listenForSuiteCommands();
    void createTrayIfAvailable();

    std::unique_ptr<DesignStudioViewModel> m_viewModel;
    std::function<bool()> m_isTrayAvailable;
    std::unique_ptr<DesignStudioWindowController> m_studioWindowController;
    std::unique_ptr<MenuBarDesignController> m_menuBarController;
    std::unique_ptr<QObject> m_suiteCommandObserver;
    bool m_terminated = false;
};
