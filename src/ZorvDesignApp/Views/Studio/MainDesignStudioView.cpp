/*
 * Shows one page of the studio at a time, under the header bar, with a toast banner laid over it.
 * The view model holds the selected tab and the toast's text; its change signals lead to
 * showSelectedTab() and updateToast(), which redraw from its current values. Keys set the tab on
 * the view model and do not touch the stack themselves. Pages are built on demand by page() and
 * kept in m_pages, so a page keeps its state while another tab is open. The view model is held by
 * reference and has to outlive the view.
 */
#include "MainDesignStudioView.h"

#include "StudioHeaderBar.h"
#include "StudioTabs.h"
#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/MockupStudioViewModel.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetLibraryTabView.h"
#include "ZorvDesignApp/Views/ColorLab/ScreenColorLabTabView.h"
#include "ZorvDesignApp/Views/Fonts/FontManagerTabView.h"
#include "ZorvDesignApp/Views/Mockups/MockupStudioTabView.h"
#include "ZorvDesignApp/Views/Settings/SettingsLogsTabView.h"
#include "ZorvKit/Design/ZorvButtonKeys.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvToastBanner.h"

#include <QApplication>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

// The toast is created after the header and the stack, which puts it above them in Qt's sibling
// order. It stays out of the column layout, so it takes no room from the page. Later pages become
// children of the stack and so cannot cover it.
MainDesignStudioView::MainDesignStudioView(DesignStudioViewModel& viewModel, QWidget* parent)
    : ZorvGroundBackground(ZorvProductPalette::deepCrimson, parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("MainDesignStudioView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new StudioHeaderBar(viewModel, this);
    column->addWidget(m_header);
    column->addWidget(zorvDivider(this));

    m_stack = new QStackedWidget(this);
    // Pages are built when their tab is first shown, so start-up builds only the selected one.
    column->addWidget(m_stack, 1);

    m_toast = new ZorvToastBanner(this);
    m_toast->setBottomPadding(defaultToastPadding);

    // The message, the error flag and the action title have separate signals, and all three lead
    // to the same update, so a change to one of them alone still reaches the banner.
    connect(&viewModel, &DesignStudioViewModel::selectedTabChanged, this, &MainDesignStudioView::showSelectedTab);
    connect(&viewModel, &DesignStudioViewModel::toastMessageChanged, this, &MainDesignStudioView::updateToast);
    connect(&viewModel, &DesignStudioViewModel::toastIsErrorChanged, this, &MainDesignStudioView::updateToast);
    connect(&viewModel, &DesignStudioViewModel::toastActionTitleChanged, this, &MainDesignStudioView::updateToast);
    connect(m_toast, &ZorvToastBanner::actionTriggered, this, [this] { m_viewModel.performToastAction(); });
    installTabKeys();
    ZorvButtonKeys::install();
    connect(m_toast, &ZorvToastBanner::hoveredChanged, &viewModel, &DesignStudioViewModel::setToastHovered);
    // The signals report later changes and not the state at start-up, so both updates run once by
    // hand. They come last because they use m_stack and m_toast. The first one also builds the
    // opening page.
    showSelectedTab();
    updateToast();
}

QWidget* MainDesignStudioView::currentPage() const
{
    return m_stack->currentWidget();
}

// Returns the stored page, or builds one and stores it in both the map and the stack. Asking for a
// page does not select it; showSelectedTab() does that. A new tab needs a case here.
QWidget* MainDesignStudioView::page(DesignStudioTab tab)
{
    auto it = m_pages.find(tab);
    if (it != m_pages.end()) {
        return it->second;
    }
    QWidget* page = nullptr;
    switch (tab) {
    case DesignStudioTab::screenColorLab:
        page = new ScreenColorLabTabView(m_viewModel.overlays(), m_viewModel.colors(), m_stack);
        break;
    case DesignStudioTab::fontManager:
        page = new FontManagerTabView(m_viewModel.fonts(), m_stack);
        break;
    case DesignStudioTab::assetLibrary:
        page = new AssetLibraryTabView(m_viewModel.assets(), m_stack);
        break;
    case DesignStudioTab::mockupStudio:
        page = new MockupStudioTabView(m_viewModel.mockups(), m_stack);
        break;
    case DesignStudioTab::settingsLogs:
        page = new SettingsLogsTabView(m_viewModel, m_stack);
        break;
    }
    m_pages[tab] = page;
    m_stack->addWidget(page);
    return page;
}

// The old page is taken out of the stack first, since removeWidget() does not delete it. Its
// deletion waits for the event loop, so a signal handler of that page that is still running can
// finish. The stack becomes the parent of the new page.
void MainDesignStudioView::setPage(DesignStudioTab tab, QWidget* page)
{
    if (auto it = m_pages.find(tab); it != m_pages.end()) {
        m_stack->removeWidget(it->second);
        it->second->deleteLater();
    }
    m_pages[tab] = page;
    m_stack->addWidget(page);
    // Removing the current page makes the stack move on to another one. Selecting again brings
    // back the right page, which is the new one if its tab is open.
    showSelectedTab();
}

void MainDesignStudioView::showSelectedTab()
{
    const DesignStudioTab tab = m_viewModel.selectedTab();
    m_stack->setCurrentWidget(page(tab));
    // The font catalog is enumerated the first time its tab is shown.
    if (tab == DesignStudioTab::fontManager) {
        // This runs on each pass with the font tab selected, not just the first, so the call has
        // to tolerate being repeated.
        m_viewModel.fonts().ensureFontsLoaded();
    }
}

void MainDesignStudioView::installTabKeys()
{
    // The keys every tabbed window answers; a window manager that takes one leaves the others.
    const auto bind = [this](const QKeySequence& keys, auto choose) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, choose] { switchTab(choose(m_viewModel.selectedTab())); });
    };
    // Makes a chooser that moves by the given distance through allCases and wraps at both ends. In
    // C++ the remainder of a negative number is negative, hence the added count. With five tabs,
    // one step back from index 0 gives -1 % 5 = -1, then 4, the last tab; one step on from index 4
    // gives 5 % 5 = 0, the first.
    const auto step = [](int by) {
        return [by](DesignStudioTab current) {
            const auto& all = DesignStudioTabCases::allCases;
            const auto at = std::find(std::begin(all), std::end(all), current) - std::begin(all);
            const auto count = static_cast<std::ptrdiff_t>(std::size(all));
            return all[static_cast<std::size_t>(((at + by) % count + count) % count)];
        };
    };
    for (const QKeySequence& next : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}) {
        bind(next, step(1));
    }
    // Qt usually reports Shift+Tab as Key_Backtab, so both spellings are bound.
    for (const QKeySequence& previous :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)}) {
        bind(previous, step(-1));
    }
    int digit = 0;
    for (DesignStudioTab tab : DesignStudioTabCases::allCases) {
        // Qt's digit key codes are consecutive, so Key_1 + 0 is 1 and Key_1 + 1 is 2. The keys
        // follow the order of allCases, and the chooser ignores the current tab.
        bind(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + digit++)), [tab](DesignStudioTab) { return tab; });
    }
}

void MainDesignStudioView::switchTab(DesignStudioTab tab)
{
    m_viewModel.setSelectedTab(tab);
    // The page that had the focus is hidden, and the focus would fall to whatever comes next in
    // the chain (the version badge): it goes to the opened tab, where the next key finds it.
    m_header->tabButton(tab)->setFocus(Qt::ShortcutFocusReason);
}

void MainDesignStudioView::placeToast()
{
    int padding = defaultToastPadding;
    // The cast gives null for other pages, which keep the default padding.
    if (auto* mockups = qobject_cast<MockupStudioTabView*>(m_stack->currentWidget())) {
        // Above the export row: a toast about a copy or an export must not cover its buttons.
        const int top = mockups->copyButton()->mapTo(this, QPoint(0, 0)).y();
        // The distance from the view's bottom edge to the button's top, plus a gap of 10. In a
        // view 700 high with the button at 640, that is 60 + 10 = 70; a result under 22 gives way
        // to the default.
        padding = std::max(padding, height() - top + 10);
    }
    m_toast->setBottomPadding(padding);
}

// An absent message dismisses the banner. Otherwise the padding is worked out again before
// showing, because the page or its size may have changed since the last toast. An absent action
// title is passed as an empty string.
void MainDesignStudioView::updateToast()
{
    if (const std::optional<QString> message = m_viewModel.toastMessage()) {
        placeToast();
        m_toast->setSpokenMessage(m_viewModel.toastSpokenText());
        m_toast->present(*message, m_viewModel.toastIsError(), m_viewModel.toastActionTitle().value_or(QString()));
    } else {
        m_toast->dismiss();
    }
}
