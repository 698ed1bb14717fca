#include "DesignPopoverWindow.h"

#include "MenuBarDesignPopoverView.h"
#include "OverlayWidgetHost.h"
#include "PopoverPlacement.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvKit/Design/ZorvAccessibleApplication.h"
#include "ZorvKit/Design/ZorvButtonKeys.h"
#include "ZorvKit/Design/ZorvCompositor.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Time for the window manager and the compositor to take the unmapped popup off the screen.
constexpr int kUnmapSettleMilliseconds = 120;
} // namespace

DesignPopoverWindow::DesignPopoverWindow(DesignStudioViewModel& viewModel, std::function<void()> onOpenStudio)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setObjectName(QStringLiteral("DesignPopoverWindow"));
    // A press outside only closes the popup; one on the tray icon is handed on (trayIconPressed).
    setAttribute(Qt::WA_NoMouseReplay);
    setFocusPolicy(Qt::StrongFocus);
    // What a screen reader names the popup it lands in, and where it finds it from the application.
    setWindowTitle(QStringLiteral("ZorvDesign"));
    ZorvAccessibleApplication::listAmongTopLevels(this);
    // Return presses the focused tool here too, whether or not the studio was ever opened.
    ZorvButtonKeys::install();
    if (zorvHasCompositor()) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    zorvApplyGlassLook(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new MenuBarDesignPopoverView(
        viewModel, [this] { dismiss(); },
        [this, onOpenStudio = std::move(onOpenStudio)] {
            dismiss();
            onOpenStudio();
        },
        this);
    m_view->runAfterDismiss = [this](std::function<void()> work) { runAfterDismiss(std::move(work)); };
    // The grid, shown from here while the popover stays open, maps above it: the popover goes
    // back on top once the overlay is up.
    connect(&viewModel.overlays(), &OverlaysViewModel::isGuideGridActiveChanged, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!isVisible()) {
                return;
            }
            if (m_overlayHost && m_overlayHost->widget() == this) {
                m_overlayHost->raise();
            } else {
                raise();
            }
        });
    });
    layout->addWidget(m_view);
}

QList<PopoverScreenArea> currentScreenAreas()
{
    QList<PopoverScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.append({screen->geometry(), screen->availableGeometry(), screen->devicePixelRatio()});
    }
    return areas;
}

void DesignPopoverWindow::setOverlayHost(OverlayWidgetHost* host)
{
    if (host == m_overlayHost) {
        return;
    }
    m_overlayHost = host;
    // Never mapped by Qt with a host: it paints the popover and hands it its input.
    setWindowFlags((host ? Qt::Tool : Qt::Popup) | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_DontShowOnScreen, host != nullptr);
}

void DesignPopoverWindow::present(std::optional<QRect> trayIconGeometry)
{
    m_trayIconGeometry = trayIconGeometry;
    adjustSize();
    if (m_overlayHost) {
        QList<PopoverScreenArea> outputs;
        for (const QRect& output : m_overlayHost->outputs()) {
            outputs.append({output, output, 1.0});
        }
        // Without a point, below the first output's top-right corner, where trays mostly are.
        const QRect anchor = trayIconGeometry && trayIconGeometry->isValid() && !outputs.isEmpty()
                                 ? *trayIconGeometry
                                 : trayIconAround(outputs.isEmpty() ? QPoint() : outputs.front().geometry.topRight());
        move(popoverPositionOnScreens(anchor, size(), outputs));
        show();
        QPointer<DesignPopoverWindow> guard(this);
        m_overlayHost->onPressOutside = [guard](QPoint global, Qt::MouseButton button) {
            if (guard && guard->m_trayIconGeometry && guard->m_trayIconGeometry->contains(global)) {
                Q_EMIT guard->trayIconPressed(button, QGuiApplication::queryKeyboardModifiers());
            }
        };
        m_overlayHost->show(this, pos());
        QApplication::setActiveWindow(this);
        setFocus(Qt::PopupFocusReason);
        return;
    }
    if (trayIconGeometry && trayIconGeometry->isValid() && !trayIconGeometry->isEmpty()) {
        move(popoverPositionOnScreens(*trayIconGeometry, size(), currentScreenAreas()));
    } else {
        const QPoint pointer = QCursor::pos();
        QScreen* screen = QGuiApplication::screenAt(pointer);
        if (!screen) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen) {
            move(popoverPosition(std::nullopt, size(), screen->geometry(), screen->availableGeometry(), pointer));
        }
    }
    show();
    raise();
    activateWindow();
    // Each opening starts with no button focused: a Space meant for something else must not
    // toggle a tool that kept the focus from last time. Tab then starts at the first control.
    setFocus(Qt::PopupFocusReason);
}

void DesignPopoverWindow::dismiss()
{
    if (isVisible()) {
        hide();
    }
    if (m_overlayHost && m_overlayHost->widget() == this) {
        m_overlayHost->hide();
    }
}

void DesignPopoverWindow::runAfterDismiss(std::function<void()> work)
{
    const bool wasShown = isVisible();
    dismiss();
    if (!wasShown) {
        work();
        return;
    }
    QTimer::singleShot(kUnmapSettleMilliseconds, this, [work = std::move(work)] { work(); });
}

void DesignPopoverWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    const bool outside = !rect().contains(event->position().toPoint());
    const bool onTrayIcon = outside && m_trayIconGeometry && m_trayIconGeometry->contains(global);
    QWidget::mousePressEvent(event); // a press outside closes the popup
    if (onTrayIcon) {
        Q_EMIT trayIconPressed(event->button(), event->modifiers());
    }
}

void DesignPopoverWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT closed();
}
