#pragma once

// The frameless popup that carries the popover panel next to the tray icon. Rounded and
// translucent where a compositor runs; opaque elsewhere.

#include <QWidget>

#include <functional>
#include <optional>

class DesignStudioViewModel;
class MenuBarDesignPopoverView;

class DesignPopoverWindow : public QWidget
{
    Q_OBJECT
public:
    DesignPopoverWindow(DesignStudioViewModel& viewModel, std::function<void()> onOpenStudio);

    MenuBarDesignPopoverView* view() const { return m_view; }
    // Shows the popover beside the icon (or at the pointer without one) and gives it the keyboard.
    void present(std::optional<QRect> trayIconGeometry);
    void dismiss();
    // Runs `work` once the popover is off the screen, so a frozen capture never shows it.
    void runAfterDismiss(std::function<void()> work);

Q_SIGNALS:
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    MenuBarDesignPopoverView* m_view = nullptr;
};
