#pragma once

// The WCAG 2.1 contrast lab: the background field with its quick choices and swap, a preview in
// the pair's colours, the ratio, the four badges and the active colour against white and black.

#include <QWidget>

class ColorLabViewModel;
class QLabel;
class QLineEdit;
class QPushButton;

class ContrastLabPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ContrastLabPanel(ColorLabViewModel& viewModel, QWidget* parent = nullptr);

    QLineEdit* backgroundField() const { return m_background; }
    QLabel* ratioLabel() const { return m_ratio; }
    QLabel* apcaLabel() const { return m_apca; }
    QLabel* apcaUseLabel() const { return m_apcaUse; }
    QLabel* badge(int index) const { return m_badges[index]; }

private:
    void refresh();

    ColorLabViewModel& m_viewModel;
    QLabel* m_title = nullptr;
    QLabel* m_bgLabel = nullptr;
    QLineEdit* m_background = nullptr;
    QPushButton* m_swap = nullptr;
    QWidget* m_preview = nullptr;
    QLabel* m_previewTitle = nullptr;
    QLabel* m_previewBody = nullptr;
    QLabel* m_ratio = nullptr;
    QLabel* m_apca = nullptr;
    QLabel* m_apcaUse = nullptr;
    QLabel* m_badgeIcons[4] = {};
    QLabel* m_badges[4] = {};
    QLabel* m_versus = nullptr;
};
