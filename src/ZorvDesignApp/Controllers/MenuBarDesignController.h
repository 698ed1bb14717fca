#pragma once

// The tray icon: drawn per overlay state, with a tooltip in the interface language. A left click
// toggles the popover, a right click toggles the ruler, Alt + right click or a middle click opens
// the context menu (built anew each time and never installed with setContextMenu, or the panel
// would take the right click over). Where a StatusNotifierWatcher runs, the icon is our own
// StatusNotifierItem and the popover and the menu open at the point the host reports; a
// QSystemTrayIcon (XEmbed) stands in where no host shows the item.

#include "TrayClickRouting.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class DesignPopoverWindow;
class DesignStudioViewModel;
class QMenu;
class QSystemTrayIcon;
class StatusNotifierItem;
class OverlayWidgetHost;

class MenuBarDesignController : public QObject
{
    Q_OBJECT
public:
    MenuBarDesignController(DesignStudioViewModel& viewModel, std::function<void()> onOpenStudio,
                            QObject* parent = nullptr);
    ~MenuBarDesignController() override;

    // `at`: where the host saw the click, when it says (logical coordinates, or as the overlay
    // host reads them where one shows the popover and the menu).
    void handleActivation(QSystemTrayIcon::ActivationReason reason, Qt::KeyboardModifiers modifiers,
                          std::optional<QPoint> at = std::nullopt);
    void renderStatusItem();
    void showPopover(std::optional<QPoint> at = std::nullopt);
    void closePopover();
    bool isPopoverShown() const;
    // Removes the icon and closes the popover.
    void tearDown();

    // The XEmbed stand-in, while it is the icon.
    QSystemTrayIcon* statusItem() const { return m_statusItem; }
    StatusNotifierItem* notifierItem() const { return m_notifierItem; }
    DesignPopoverWindow* popover() const { return m_popover.get(); }
    // The context menu as it would open now (built from the current state and language).
    std::unique_ptr<QMenu> buildContextMenu();

private:
    void ensureStatusItem();
    void showContextMenu(std::optional<QPoint> at);
    void onNotifierShownChanged(bool shown);
    // Runs `work` once the overlay host knows its outputs; should it have none to give, the
    // popover and the menu are popups again.
    void whenOverlayHostReady(std::function<void()> work);
    void ensureOverlayHost();
    // A host's point (device pixels on X11) in logical coordinates.
    static QPoint logicalClickPoint(QPoint hostPoint);

    DesignStudioViewModel& m_viewModel;
    std::function<void()> m_onOpenStudio;
    QSystemTrayIcon* m_statusItem = nullptr;
    StatusNotifierItem* m_notifierItem = nullptr;
    // A native Wayland studio's popover and menu, on the layer shell where the compositor offers
    // it, else (GNOME) on X11 windows through Xwayland.
    std::unique_ptr<OverlayWidgetHost> m_overlayHost;
    bool m_overlayHostTried = false;
    // No host shows our StatusNotifierItem: the QSystemTrayIcon is the icon.
    bool m_useStandIn = false;
    bool m_everShown = false;
    std::unique_ptr<DesignPopoverWindow> m_popover;
    QPointer<QMenu> m_openMenu;
};
