#pragma once

// The studio header: brand mark, name and subtitle, version badge with the feedback button, the
// five tab buttons, the three quick tools and the menu button at the trailing end.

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

private:
    void retranslate();
    void updateTabs();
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
};
