#include "DesignPopoverWindow.h"

#include "MenuBarDesignPopoverView.h"
#include "PopoverPlacement.h"
#include "ZorvKit/Design/ZorvCompositor.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"

#include <QCursor>
#include <QGuiApplication>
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
    if (zorvHasCompositor()) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new MenuBarDesignPopoverView(viewModel, [this] { dismiss(); },
                                          [this, onOpenStudio = std::move(onOpenStudio)] {
                                              dismiss();
                                              onOpenStudio();
                                          },
                                          this);
    m_view->runAfterDismiss = [this](std::function<void()> work) { runAfterDismiss(std::move(work)); };
    layout->addWidget(m_view);
    zorvApplyGlassLook(this);
}

void DesignPopoverWindow::present(std::optional<QRect> trayIconGeometry)
{
    adjustSize();
    const QPoint pointer = QCursor::pos();
    QScreen* screen = trayIconGeometry ? QGuiApplication::screenAt(trayIconGeometry->center()) : nullptr;
    if (!screen) {
        screen = QGuiApplication::screenAt(pointer);
    }
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen) {
        move(popoverPosition(trayIconGeometry, size(), screen->geometry(), screen->availableGeometry(), pointer));
    }
    show();
    raise();
    activateWindow();
}

void DesignPopoverWindow::dismiss()
{
    if (isVisible()) {
        hide();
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

void DesignPopoverWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT closed();
}
