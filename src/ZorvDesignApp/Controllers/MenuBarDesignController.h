#pragma once

// The tray icon: drawn per overlay state, with a tooltip in the interface language. A left click
// toggles the popover, a right click toggles the ruler, Alt + right click or a middle click opens
// the context menu (built anew each time and never installed with setContextMenu, or the panel
// would take the right click over).

#include "TrayClickRouting.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class DesignPopoverWindow;
class DesignStudioViewModel;
class QMenu;
class QSystemTrayIcon;

class MenuBarDesignController : public QObject
{
    Q_OBJECT
public:
    MenuBarDesignController(DesignStudioViewModel& viewModel, std::function<void()> onOpenStudio,
                            QObject* parent = nullptr);
    ~MenuBarDesignController() override;

    void handleActivation(QSystemTrayIcon::ActivationReason reason, Qt::KeyboardModifiers modifiers);
    void renderStatusItem();
    void showPopover();
    void closePopover();
    bool isPopoverShown() const;
    // Removes the icon and closes the popover.
    void tearDown();

    QSystemTrayIcon* statusItem() const { return m_statusItem; }
    DesignPopoverWindow* popover() const { return m_popover.get(); }
    // The context menu as it would open now (built from the current state and language).
    std::unique_ptr<QMenu> buildContextMenu();

private:
    void ensureStatusItem();
    void showContextMenu();

    DesignStudioViewModel& m_viewModel;
    std::function<void()> m_onOpenStudio;
    QSystemTrayIcon* m_statusItem = nullptr;
    std::unique_ptr<DesignPopoverWindow> m_popover;
    QPointer<QMenu> m_openMenu;
};
