#pragma once

// The studio window's content: the ground, the header bar, the selected tab's page and the toast
// banner, all following the view model.

#include "ZorvDesignApp/ViewModels/DesignStudioTab.h"
#include "ZorvKit/Design/ZorvGroundBackground.h"

#include <map>

class DesignStudioViewModel;
class QStackedWidget;
class StudioHeaderBar;
class ZorvToastBanner;

class MainDesignStudioView : public ZorvGroundBackground
{
    Q_OBJECT
public:
    explicit MainDesignStudioView(DesignStudioViewModel& viewModel, QWidget* parent = nullptr);

    StudioHeaderBar* header() const { return m_header; }
    ZorvToastBanner* toast() const { return m_toast; }
    // The tab's page, built on first use.
    QWidget* page(DesignStudioTab tab);
    QWidget* currentPage() const;
    // Replaces a tab's page (the tab views take the placeholders' places).
    void setPage(DesignStudioTab tab, QWidget* page);

private:
    static constexpr int defaultToastPadding = 22;

    void showSelectedTab();
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown, Ctrl+PageUp and Alt+1…5.
    void installTabKeys();
    void switchTab(DesignStudioTab tab);
    void updateToast();
    // The toast's height above the bottom: higher where the page keeps controls there.
    void placeToast();

    DesignStudioViewModel& m_viewModel;
    StudioHeaderBar* m_header = nullptr;
    QStackedWidget* m_stack = nullptr;
    std::map<DesignStudioTab, QWidget*> m_pages;
    ZorvToastBanner* m_toast = nullptr;
};
