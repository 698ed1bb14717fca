#pragma once

// The frameless popup that carries the popover panel next to the tray icon. Rounded and
// translucent where a compositor runs; opaque elsewhere.

#include "PopoverPlacement.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class DesignStudioViewModel;
class MenuBarDesignPopoverView;
class OverlayWidgetHost;

// The screens as the placement rule reads them.
QList<PopoverScreenArea> currentScreenAreas();
class DesignPopoverWindow : public QWidget
{
    Q_OBJECT
public:
    DesignPopoverWindow(DesignStudioViewModel& viewModel, std::function<void()> onOpenStudio);

    MenuBarDesignPopoverView* view() const { return m_view; }
    // Shows the popover beside the icon (or at the pointer without one) and gives it the keyboard.
    void present(std::optional<QRect> trayIconGeometry);
    void dismiss();
    // On a native Wayland studio: overlay surfaces show the popover where it is put; none makes it
    // a popup again.
    void setOverlayHost(OverlayWidgetHost* host);
    OverlayWidgetHost* overlayHost() const { return m_overlayHost; }
    // Runs `work` once the popover is off the screen, so a frozen capture never shows it.
    void runAfterDismiss(std::function<void()> work);

Q_SIGNALS:
    void closed();
    // A click on the tray icon that closed the popover: the popup takes it, so the tray never
    // hears of it, and what it asks for (a right click toggles the ruler) is handed on here.
    void trayIconPressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    MenuBarDesignPopoverView* m_view = nullptr;
    std::optional<QRect> m_trayIconGeometry;
    OverlayWidgetHost* m_overlayHost = nullptr;
};
