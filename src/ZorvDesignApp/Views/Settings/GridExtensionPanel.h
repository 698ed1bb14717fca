#pragma once

// On GNOME's Wayland session: whether the screen grid's GNOME Shell extension is installed and
// enabled (with it, clicks pass through the grid to every window), and a button that enables it.
// Hidden elsewhere.

#include <QWidget>

class OverlaysViewModel;
class QLabel;
class QPushButton;

class GridExtensionPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GridExtensionPanel(OverlaysViewModel& viewModel, QWidget* parent = nullptr);

    QLabel* statusLabel() const { return m_status; }
    QPushButton* enableButton() const { return m_enable; }

private:
    void refresh();

    OverlaysViewModel& m_viewModel;
    QLabel* m_status = nullptr;
    QPushButton* m_enable = nullptr;
};
