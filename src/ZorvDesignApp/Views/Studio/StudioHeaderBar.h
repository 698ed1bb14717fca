#pragma once

// The studio header: brand mark, name and subtitle, version badge with the feedback button, the
// five tab buttons, the three quick tools and the menu button at the trailing end. Narrower than
// its full labels need (a tiling window manager's tile), the tabs show their icons alone, each
// named in its tooltip, rather than overlap.

#include "ZorvDesignApp/ViewModels/DesignStudioTab.h"

#include <QWidget>

#include <map>

class DesignStudioViewModel;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class ZorvVersionBadgeButton;

class StudioHeaderBar : public QWidget
{
    Q_OBJECT
public:
    StudioHeaderBar(DesignStudioViewModel& viewModel, QWidget* parent = nullptr);

    // The application menu tree, reached from the trailing menu button.
    void setMenu(QMenu* menu);

    QPushButton* tabButton(DesignStudioTab tab) const { return m_tabButtons.at(tab); }
    QPushButton* rulerButton() const { return m_rulerButton; }
    QToolButton* eyedropperButton() const { return m_eyedropperButton; }
    QToolButton* gridButton() const { return m_gridButton; }
    QToolButton* menuButton() const { return m_menuButton; }
    bool isCompact() const { return m_compact; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void updateTabs();
    void applyTabLabels();
    void updateCompactness();
    void updateTools();
    QString rulerStopLabel() const;
    QString rulerStartLabel() const;

    DesignStudioViewModel& m_viewModel;
    QLabel* m_subtitle = nullptr;
    ZorvVersionBadgeButton* m_badge = nullptr;
    std::map<DesignStudioTab, QPushButton*> m_tabButtons;
    QToolButton* m_eyedropperButton = nullptr;
    QToolButton* m_gridButton = nullptr;
    QPushButton* m_rulerButton = nullptr;
    QToolButton* m_menuButton = nullptr;
    bool m_compact = false;
    int m_fullWidth = 0; // what the header needs with every label shown
};
