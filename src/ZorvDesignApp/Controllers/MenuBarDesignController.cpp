#include "MenuBarDesignController.h"

#include "DesignStatusIcon.h"
#include "StatusNotifierItem.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/Views/Popover/DesignPopoverWindow.h"
#include "ZorvDesignApp/Views/Popover/OverlayWidgetHost.h"
#include "ZorvDesignApp/Views/Popover/PopoverPlacement.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/System/ZorvKeyNames.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <functional>
#include <utility>

MenuBarDesignController::MenuBarDesignController(DesignStudioViewModel& viewModel, std::function<void()> onOpenStudio,
                                                 QObject* parent)
    : QObject(parent), m_viewModel(viewModel), m_onOpenStudio(std::move(onOpenStudio))
{
    m_popover = std::make_unique<DesignPopoverWindow>(viewModel, [this] { m_onOpenStudio(); });
    // The open popover takes the click on the icon; a right (or middle) one still does its job.
    connect(m_popover.get(), &DesignPopoverWindow::trayIconPressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
                if (button == Qt::RightButton) {
                    handleActivation(QSystemTrayIcon::Context, modifiers);
                } else if (button == Qt::MiddleButton) {
                    handleActivation(QSystemTrayIcon::MiddleClick, modifiers);
                }
            });
    m_notifierItem = new StatusNotifierItem(QDBusConnection::sessionBus(), this);
    // Connected before start(), so that no answer from the bus can be missed.
    connect(m_notifierItem, &StatusNotifierItem::shownChanged, this, &MenuBarDesignController::onNotifierShownChanged);
    connect(m_notifierItem, &StatusNotifierItem::activated, this, [this](QPoint at) {
        // The host's call carries a position but no modifiers, so the keyboard is asked directly;
        // Alt + right click depends on it.
        handleActivation(QSystemTrayIcon::Trigger, QGuiApplication::queryKeyboardModifiers(), logicalClickPoint(at));
    });
    connect(m_notifierItem, &StatusNotifierItem::contextMenuRequested, this, [this](QPoint at) {
        handleActivation(QSystemTrayIcon::Context, QGuiApplication::queryKeyboardModifiers(), logicalClickPoint(at));
    });
    connect(m_notifierItem, &StatusNotifierItem::secondaryActivated, this, [this](QPoint at) {
        handleActivation(QSystemTrayIcon::MiddleClick, QGuiApplication::queryKeyboardModifiers(),
                         logicalClickPoint(at));
    });
    if (!m_notifierItem->start()) {
        m_useStandIn = true;
    }
    ensureStatusItem();
    for (auto signal : {&OverlaysViewModel::isRulerActiveChanged, &OverlaysViewModel::isGuideGridActiveChanged,
                        &OverlaysViewModel::languageChanged}) {
        // Queued, so the icon is redrawn from the event loop, after the code that changed the
        // state has returned.
        connect(&viewModel.overlays(), signal, this, &MenuBarDesignController::renderStatusItem, Qt::QueuedConnection);
    }
    renderStatusItem();
}

MenuBarDesignController::~MenuBarDesignController()
{
    // Safe to repeat after an explicit tearDown, since the icon pointers are null by then.
    tearDown();
}

void MenuBarDesignController::onNotifierShownChanged(bool shown)
{
    if (shown) {
        // A host shows the item (perhaps one that came after the stand-in): one icon only.
        m_useStandIn = false;
        m_everShown = true;
        if (m_statusItem) {
            m_statusItem->hide();
            // Deleted from the event loop, so that a call still running inside the icon can
            // finish; the pointer is cleared now so nothing here uses it again.
            m_statusItem->deleteLater();
            m_statusItem = nullptr;
        }
        return;
    }
    // A watcher that goes away is waited for (the item registers again when it is back); the
    // stand-in comes only when none was there to begin with.
    if (!m_statusItem && !m_useStandIn && m_notifierItem && !m_notifierItem->isShown() && !m_everShown) {
        // Set before rendering, because ensureStatusItem makes no icon without it. A first answer
        // of false ends here; a false after an earlier true does not, as m_everShown is set by
        // then.
        m_useStandIn = true;
        renderStatusItem();
    }
}

QPoint MenuBarDesignController::logicalClickPoint(QPoint hostPoint)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        // Outside X11 the point is passed on unchanged; the overlay host, where there is one,
        // converts it when the popover or menu is placed.
        return hostPoint;
    }
    return logicalPointFromDevice(hostPoint, currentScreenAreas());
}

void MenuBarDesignController::ensureStatusItem()
{
    // Does nothing while the notifier item is in use, so callers need not check which icon is
    // active.
    if (!m_useStandIn) {
        return;
    }
    if (m_statusItem) {
        m_statusItem->show();
        return;
    }
    m_statusItem = new QSystemTrayIcon(this);
    m_statusItem->setObjectName(QStringLiteral("com.corvane.zorvdesign.statusitem"));
    connect(m_statusItem, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // No click point is known here, so the popover and the menu are placed by the icon's own
        // geometry.
        handleActivation(reason, QGuiApplication::queryKeyboardModifiers());
    });
    // An icon has to be set before show(), or the tray has nothing to display. renderStatusItem
    // replaces this idle one with the current state.
    m_statusItem->setIcon(DesignStatusIcon::icon(DesignStatusIconState::idle));
    m_statusItem->show();
}

void MenuBarDesignController::renderStatusItem()
{
    ensureStatusItem();
    const DesignStatusIconState state =
        DesignStatusIcon::state(m_viewModel.overlays().isRulerActive(), m_viewModel.overlays().isGuideGridActive());
    const QString ruler = ZorvKeyNames::controlOption(QLatin1Char('R'));
    const QString toolTip = m_viewModel.t(
        QStringLiteral("ZorvDesign · Click: Design Toolkit · Right-click: Laser Ruler (%1) · Middle-click: Menu")
            .arg(ruler),
        QStringLiteral("ZorvDesign · Tıkla: Tasarım Araçları · Sağ tık: Lazer Cetvel (%1) · Orta tık: Menü")
            .arg(ruler));
    if (m_statusItem) {
        m_statusItem->setIcon(DesignStatusIcon::icon(state));
        m_statusItem->setToolTip(toolTip);
    }
    if (m_notifierItem) {
        QList<QImage> pictures;
        // The host gets several sizes to choose from, whatever the height of its panel.
        for (int size : {16, 22, 24, 32, 48, 64}) {
            pictures.append(DesignStatusIcon::render(state, size, 1.0));
        }
        m_notifierItem->setIcon(pictures);
        // The icon is announced on each call, the tooltip when its text has changed.
        m_notifierItem->setToolTip(toolTip, QString());
    }
}

// The single entry for clicks, whichever icon they come from. The click point matters for the
// popover and the menu; the ruler ignores it.
void MenuBarDesignController::handleActivation(QSystemTrayIcon::ActivationReason reason,
                                               Qt::KeyboardModifiers modifiers, std::optional<QPoint> at)
{
    switch (routeTrayClick(reason, modifiers)) {
    case TrayClickAction::togglePopover:
        if (isPopoverShown()) {
            closePopover();
        } else {
            showPopover(at);
        }
        break;
    case TrayClickAction::toggleRuler:
        // The popover goes first, so that it does not lie over what is to be measured. The menu
        // below does the same, as both use one overlay host.
        closePopover();
        m_viewModel.overlays().toggleLaserRuler(std::nullopt);
        break;
    case TrayClickAction::showContextMenu:
        closePopover();
        showContextMenu(at);
        break;
    case TrayClickAction::none:
        break;
    }
}

bool MenuBarDesignController::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

void MenuBarDesignController::showPopover(std::optional<QPoint> at)
{
    ensureStatusItem();
    // Also catches a delayed call that arrives when the popover is already open.
    if (isPopoverShown()) {
        return;
    }
    ensureOverlayHost();
    if (m_overlayHost && !m_overlayHost->isReady()) {
        // The whole method runs again later. If the host has failed by then, m_overlayHost is null
        // and the call goes on to the ordinary popup path.
        whenOverlayHostReady([this, at] { showPopover(at); });
        return;
    }
    if (at) {
        // The click is a point while the popover wants a rectangle, so one is built around it, in
        // the overlay host's coordinates if there is a host.
        m_popover->present(trayIconAround(m_overlayHost ? m_overlayHost->logicalPoint(*at) : *at));
        return;
    }
    // A tray may not know where its icon is. An empty or invalid rectangle is passed on as no
    // anchor at all.
    const QRect geometry = m_statusItem ? m_statusItem->geometry() : QRect();
    m_popover->present(geometry.isValid() && !geometry.isEmpty() ? std::optional<QRect>(geometry) : std::nullopt);
}

void MenuBarDesignController::ensureOverlayHost()
{
    // Made at the first popover or menu, not at start: it connects to the compositor (or Xwayland).
    if (m_overlayHostTried) {
        return;
    }
    // Set before the attempt, so that a failed create() is not repeated at each click. It also
    // stays set when the host is dropped later, and the popups then remain for good.
    m_overlayHostTried = true;
    m_overlayHost = OverlayWidgetHost::create();
    m_popover->setOverlayHost(m_overlayHost.get());
}

void MenuBarDesignController::whenOverlayHostReady(std::function<void()> work)
{
    if (!m_overlayHost || m_overlayHost->isReady()) {
        work();
        return;
    }
    // The answer may come after the controller has been destroyed; the guard turns it into a
    // no-op.
    const QPointer<MenuBarDesignController> guard(this);
    m_overlayHost->whenReady([guard, work = std::move(work)](bool ready) {
        if (!guard) {
            return;
        }
        if (!ready && guard->m_overlayHost) {
            // The popover holds a plain pointer to the host, so it is cleared before the host
            // goes. The host is calling this very function, so it is released and deleted later,
            // not destroyed under its own call.
            guard->m_popover->setOverlayHost(nullptr);
            guard->m_overlayHost.release()->deleteLater();
        }
        // Runs on success and on failure alike: after a failure the host is null and the work
        // falls back to popups.
        work();
    });
}

void MenuBarDesignController::closePopover()
{
    if (m_popover) {
        m_popover->dismiss();
    }
}

std::unique_ptr<QMenu> MenuBarDesignController::buildContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    const DesignStudioViewModel& vm = m_viewModel;
    QPointer<MenuBarDesignController> guard(this);
    // Wraps an action so that it runs through the popover's runAfterDismiss. The guard is checked
    // twice, as the controller may go before the action is triggered or between that and the
    // dismissal.
    auto later = [guard](std::function<void(MenuBarDesignController&)> work) {
        // Screen tools start once the menu is gone from the screen.
        return [guard, work = std::move(work)] {
            if (guard) {
                guard->m_popover->runAfterDismiss([guard, work] {
                    if (guard) {
                        work(*guard);
                    }
                });
            }
        };
    };
    // The wording follows the state at the time of building, which is why the menu is made anew
    // for each opening.
    menu->addAction(
        vm.overlays().isRulerActive()
            ? vm.t(QStringLiteral("Hide Laser Ruler (Ctrl+Alt+R)"), QStringLiteral("Lazer Cetveli Kapat (Ctrl+Alt+R)"))
            : vm.t(QStringLiteral("Launch Laser Ruler (Ctrl+Alt+R)"), QStringLiteral("Lazer Cetveli Aç (Ctrl+Alt+R)")),
        this, later([](MenuBarDesignController& c) { c.m_viewModel.overlays().toggleLaserRuler(std::nullopt); }));
    // Toggled at once, without waiting for the menu to disappear as the ruler and the colour
    // picker do.
    menu->addAction(vm.overlays().isGuideGridActive() ? vm.t(QStringLiteral("Hide Screen Grid (Ctrl+Alt+G)"),
                                                             QStringLiteral("Ekran Izgarasını Kapat (Ctrl+Alt+G)"))
                                                      : vm.t(QStringLiteral("Show Screen Grid (Ctrl+Alt+G)"),
                                                             QStringLiteral("Ekran Izgarasını Göster (Ctrl+Alt+G)")),
                    this, [this] { m_viewModel.overlays().toggleGuideGrid(std::nullopt); });
    menu->addAction(
        vm.t(QStringLiteral("Pick Screen Color (Ctrl+Alt+C)"), QStringLiteral("Ekrandan Renk Seç (Ctrl+Alt+C)")), this,
        later([](MenuBarDesignController& c) { c.m_viewModel.colors().pickScreenColor(); }));
    menu->addSeparator();
    menu->addAction(vm.t(QStringLiteral("Open ZorvDesign Studio"), QStringLiteral("ZorvDesign Stüdyoyu Aç")), this,
                    [this] { m_onOpenStudio(); });
    QAction* quit = menu->addAction(vm.t(QStringLiteral("Quit ZorvDesign"), QStringLiteral("ZorvDesign'dan Çık")), this,
                                    [] { QCoreApplication::exit(0); });
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (QAction* action : menu->actions()) {
        // A menu reads & as the mark of a mnemonic, so the finished labels are escaped together at
        // the end, in either language.
        action->setText(zorvEscapeMnemonic(action->text()));
    }
    return menu;
}

void MenuBarDesignController::showContextMenu(std::optional<QPoint> at)
{
    ensureOverlayHost();
    if (m_overlayHost && !m_overlayHost->isReady()) {
        whenOverlayHostReady([this, at] { showContextMenu(at); });
        return;
    }
    // An earlier menu is closed first. It deletes itself on closing, and the QPointer then becomes
    // null without help.
    if (m_openMenu) {
        m_openMenu->close();
    }
    // Ownership passes from the unique_ptr to the menu itself, through WA_DeleteOnClose.
    QMenu* menu = buildContextMenu().release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_openMenu = menu;
    // Beside the icon, by the popover's rule, where the host says where the click was or the tray
    // where the icon is; else at the pointer.
    const QRect geometry = m_statusItem ? m_statusItem->geometry() : QRect();
    if (m_overlayHost) {
        QList<PopoverScreenArea> outputs;
        for (const QRect& output : m_overlayHost->outputs()) {
            // The host's outputs are already in its logical coordinates, so the scale is 1.0 and
            // the whole output counts as available.
            outputs.append({output, output, 1.0});
        }
        // Without a click point the menu goes to the top right corner of the first output, or to
        // the origin if there is none.
        const QRect anchor = trayIconAround(at ? m_overlayHost->logicalPoint(*at)
                                               : (outputs.isEmpty() ? QPoint() : outputs.front().geometry.topRight()));
        // Qt treats the menu as open but maps no window for it; the overlay host shows it instead.
        // Polishing comes before sizeHint(), as the style changes the size.
        menu->setAttribute(Qt::WA_DontShowOnScreen);
        menu->ensurePolished();
        const QPoint topLeft = popoverPositionOnScreens(anchor, menu->sizeHint(), outputs, PopupAnchoring::leading);
        menu->popup(topLeft);
        // The host is shared with the popover, so no handler from an earlier use may answer
        // presses outside the menu.
        m_overlayHost->onPressOutside = nullptr;
        m_overlayHost->show(menu, menu->pos());
        return;
    }
    if (at || (geometry.isValid() && !geometry.isEmpty())) {
        const QRect anchor = at ? trayIconAround(*at) : geometry;
        menu->ensurePolished();
        menu->popup(popoverPositionOnScreens(anchor, menu->sizeHint(), currentScreenAreas(), PopupAnchoring::leading));
    } else {
        // Neither a click point nor an icon rectangle is known here, so the pointer is the best
        // guess.
        menu->popup(QCursor::pos());
    }
}

void MenuBarDesignController::tearDown()
{
    // The popover and the menu go before the icons, while the overlay host that may be showing
    // them still exists.
    closePopover();
    if (m_overlayHost) {
        m_overlayHost->hide();
    }
    if (m_openMenu) {
        m_openMenu->close();
    }
    disconnect(&m_viewModel, nullptr, this, nullptr);
    if (m_statusItem) {
        m_statusItem->hide();
        delete m_statusItem;
        m_statusItem = nullptr;
    }
    m_useStandIn = false;
    delete m_notifierItem;
    m_notifierItem = nullptr;
}
