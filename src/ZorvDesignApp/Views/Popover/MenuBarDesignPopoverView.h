#pragma once

// The tray popover's panel: status, the three tools with their hotkeys, the active colour, the
// newest swatches, a hint, and Open Studio / Quit.

#include <QWidget>

#include <functional>

class DesignStudioViewModel;
class QLabel;
class QPushButton;
class QHBoxLayout;

class MenuBarDesignPopoverView : public QWidget
{
    Q_OBJECT
public:
    // Wider when a language's titles or the colour value need it.
    static constexpr int narrowestWidth = 340;

    MenuBarDesignPopoverView(DesignStudioViewModel& viewModel, std::function<void()> onDismissPopover,
                             std::function<void()> onOpenStudio, QWidget* parent = nullptr);

    // Tools that pick from or measure the screen run once the popover is off it.
    std::function<void(std::function<void()>)> runAfterDismiss;

    QPushButton* rulerButton() const { return m_rulerButton; }
    QPushButton* gridButton() const { return m_gridButton; }
    QPushButton* pickButton() const { return m_pickButton; }
    QLabel* statusLabel() const { return m_statusText; }
    QLabel* oklchLabel() const { return m_oklch; }
    QList<QPushButton*> swatchChips() const { return m_chips; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void rebuildSwatches();

    DesignStudioViewModel& m_viewModel;
    std::function<void()> m_onDismissPopover;
    std::function<void()> m_onOpenStudio;
    class ZorvColorSwatch* m_statusDot = nullptr;
    QLabel* m_statusText = nullptr;
    QPushButton* m_rulerButton = nullptr;
    QPushButton* m_gridButton = nullptr;
    QPushButton* m_pickButton = nullptr;
    class ZorvColorSwatch* m_swatch = nullptr;
    QLabel* m_hex = nullptr;
    QLabel* m_oklch = nullptr;
    QPushButton* m_copyHex = nullptr;
    QLabel* m_swatchCaption = nullptr;
    QHBoxLayout* m_chipRow = nullptr;
    QList<QPushButton*> m_chips;
    QStringList m_shownSwatches;
    QLabel* m_hint = nullptr;
    QPushButton* m_openStudio = nullptr;
    QPushButton* m_quit = nullptr;
};
