#pragma once

// Builds the application's menu tree from its description: the application menu, File (when it
// has items), Edit, the custom menus and Window. Titles are re-evaluated each time a menu opens,
// bound items are enabled and hidden through their callbacks, and their shortcuts work in any
// window the controller is installed on.
//
// Linux desktops mostly have no global menu bar, so the tree hangs from a menu button in the
// studio header. "Hide Others", "Show All" and "Bring All to Front" have no meaning without one
// application-wide window order and are left out.

#include "ZorvMenuElement.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

class ZorvAppMenuController : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString appName;
        std::function<ZorvLanguage()> language;
        std::function<QString()> settingsTitle;
        std::function<void()> onOpenSettings;
        std::vector<ZorvMenuElement> fileMenuItems;
        std::optional<ZorvEditMenuOverrides> editOverrides;
        std::vector<ZorvCustomMenu> customMenus;
        QKeySequence closeWindowKeyEquivalent;
        // The window the Hide, Minimize and Close items act on; none: the active window.
        std::function<QWidget*()> targetWindow;
        // Feedback item; none: the suite's feedback form in the browser.
        std::function<void()> onSendFeedback;
    };

    explicit ZorvAppMenuController(Options options, QObject* parent = nullptr);
    ~ZorvAppMenuController() override;

    // The whole tree: one submenu per top-level menu.
    QMenu* mainMenu() const { return m_mainMenu; }
    QMenu* windowsMenu() const { return m_windowsMenu; }
    // The top-level menus in order (application, [File], Edit, custom…, Window).
    QList<QMenu*> topLevelMenus() const { return m_topLevel; }

    // Makes the tree's shortcuts work while `window` is active.
    void installShortcuts(QWidget* window);

    // What the platform asks before showing or invoking an item.
    bool validateMenuItem(QAction* action);
    // What the platform does when a menu opens: re-title, rebuild dynamic content, validate.
    void menuNeedsUpdate(QMenu* menu);
    // Re-titles and re-validates every menu (used when a shortcut fires outside an open menu).
    void refreshAll();

    static bool isTextInputFocused();

private:
    struct ItemBinding
    {
        std::function<QString()> title;
        std::function<bool()> isEnabled;
        std::function<bool()> isHidden;
        bool skipWhenEditingText = false;
        std::function<void()> action;
    };

    QString text(const char* en, const char* tr) const;
    QMenu* addTopLevelMenu(std::function<QString()> title);
    QAction* addBoundItem(QMenu* menu, ItemBinding binding, const QKeySequence& key);
    QAction* addStandardItem(QMenu* menu, std::function<QString()> title, const QKeySequence& key,
                             std::function<void()> action);
    void appendElements(const std::vector<ZorvMenuElement>& elements, QMenu* menu);
    void populateEditMenu(QMenu* menu);
    void unregisterBindings(QMenu* menu);
    void handleMenuAction(QAction* action);
    QWidget* targetWindow() const;
    static void sendToFocusedText(const char* slot);

    Options m_options;
    QMenu* m_mainMenu = nullptr;
    QMenu* m_windowsMenu = nullptr;
    QList<QMenu*> m_topLevel;
    QHash<QAction*, ItemBinding> m_itemBindings;
    QHash<QAction*, std::function<bool()>> m_hiddenChecks;
    QHash<QAction*, std::function<QString()>> m_titleUpdaters;
    QHash<QMenu*, std::function<QString()>> m_menuTitleUpdaters;
    QHash<QMenu*, std::function<std::vector<ZorvMenuElement>()>> m_dynamicSubmenuBuilders;
    QList<QPointer<QWidget>> m_shortcutWindows;
    bool m_watchingFocus = false;
};
