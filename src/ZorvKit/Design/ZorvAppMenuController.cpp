/*
 * Builds the application's menus from Options and keeps them current. The constructor creates the
 * menus and records callbacks for titles, visibility and enabling in maps keyed by action or menu
 * pointer. When a menu is about to show, menuNeedsUpdate runs those callbacks again, first
 * rebuilding the menu if it is a submenu with a builder. Bound items go through validateMenuItem,
 * both on opening and when triggered; standard items just have a title and a handler. The maps
 * hold raw pointers, so entries must be removed before their actions are deleted. installShortcuts
 * puts the finished actions on a window.
 */
#include "ZorvAppMenuController.h"

#include "ZorvGlassStyle.h"
#include "ZorvKit/Localization/ZorvLocalizationStore.h"
#include "ZorvKit/Utilities/ZorvAppVersion.h"
#include "ZorvKit/Utilities/ZorvFeedbackService.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>

ZorvAppMenuController::ZorvAppMenuController(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
    m_mainMenu = new QMenu();
    // The menus listed in it are titled afresh each time it opens, so a language switch shows at
    // once, not only once each menu has been opened.
    connect(m_mainMenu, &QMenu::aboutToShow, this, [this] {
        for (QMenu* menu : std::as_const(m_topLevel)) {
            if (const auto title = m_menuTitleUpdaters.value(menu)) {
                menu->setTitle(zorvEscapeMnemonic(title()));
            }
        }
    });
    const QString appName = m_options.appName;

    // 1. Application menu. Its Mac title (the app's name) would stand twice in one list beside
    // the app's own menu, so here it names what it holds.
    QMenu* app = addTopLevelMenu([this] { return text("Application", "Uygulama"); });
    if (m_options.onOpenSettings) {
        // The title stays a function, not a string, so that it is asked again when the menu opens
        // and follows the language.
        auto title =
            m_options.settingsTitle ? m_options.settingsTitle : [this] { return text("Settings…", "Ayarlar…"); };
        addBoundItem(app, ItemBinding{title, {}, {}, false, m_options.onOpenSettings},
                     QKeySequence(Qt::CTRL | Qt::Key_Comma));
        app->addSeparator();
    }
    // The caller's handler replaces the built-in one entirely, including its warning when no
    // browser opens.
    auto feedback = m_options.onSendFeedback ? m_options.onSendFeedback : [this, appName] {
        if (!ZorvFeedbackService::openInBrowser(appName, ZorvAppVersion::current(), ZorvFeedbackKind::feature,
                                                m_options.language())) {
            // An explicit request that nothing on this desktop can carry out: say which.
            QMessageBox::warning(targetWindow(), text("Send Feedback & Ideas…", "Geri Bildirim & Fikir Gönder…"),
                                 text("No web browser could be opened for the feedback form.",
                                      "Geri bildirim formu için web tarayıcısı açılamadı."));
        }
    };
    addBoundItem(app,
                 ItemBinding{[this] { return text("Send Feedback & Ideas…", "Geri Bildirim & Fikir Gönder…"); },
                             {},
                             {},
                             false,
                             feedback},
                 {});
    app->addSeparator();
    addStandardItem(
        app,
        [this, appName] {
            return zorvText(QStringLiteral("Hide ") + appName, appName + QStringLiteral(" Uygulamasını Gizle"),
                            std::nullopt, m_options.language());
        },
        QKeySequence(Qt::CTRL | Qt::Key_H),
        [this] {
            // The window is looked up when the item runs, not when the menu is built, and there
            // may be none.
            if (QWidget* window = targetWindow()) {
                window->hide();
            }
        });
    app->addSeparator();
    addStandardItem(
        app,
        [this, appName] {
            return zorvText(QStringLiteral("Quit ") + appName, appName + QStringLiteral(" Uygulamasından Çık"),
                            std::nullopt, m_options.language());
        },
        QKeySequence(Qt::CTRL | Qt::Key_Q), [] { QCoreApplication::exit(0); });

    // 2. File, only with items.
    if (!m_options.fileMenuItems.empty()) {
        QMenu* file = addTopLevelMenu([this] { return text("File", "Dosya"); });
        appendElements(m_options.fileMenuItems, file);
    }

    // 3. Edit.
    populateEditMenu(addTopLevelMenu([this] { return text("Edit", "Düzen"); }));

    // 4. Custom menus in order.
    for (const ZorvCustomMenu& custom : m_options.customMenus) {
        appendElements(custom.elements, addTopLevelMenu(custom.title));
    }

    // 5. Window.
    m_windowsMenu = addTopLevelMenu([this] { return text("Window", "Pencere"); });
    addStandardItem(
        m_windowsMenu, [this] { return text("Minimize", "Küçült"); }, QKeySequence(Qt::CTRL | Qt::Key_M),
        [this] {
            if (QWidget* window = targetWindow()) {
                window->showMinimized();
            }
        });
    addStandardItem(
        m_windowsMenu, [this] { return text("Close Window", "Pencereyi Kapat"); }, m_options.closeWindowKeyEquivalent,
        [this] {
            if (QWidget* window = targetWindow()) {
                window->close();
            }
        });
    // addTopLevelMenu leaves its menus untitled and addBoundItem leaves items enabled; this first
    // pass sets the titles and the enabled states before a menu is opened.
    refreshAll();
}

ZorvAppMenuController::~ZorvAppMenuController()
{
    // The main menu has no parent, so it is deleted by hand. The top-level menus are its children
    // and go with it.
    delete m_mainMenu;
}

// Asks for the language on each call, so Options must supply that callback. The literals hold
// Turkish letters in UTF-8, hence fromUtf8.
QString ZorvAppMenuController::text(const char* en, const char* tr) const
{
    return zorvText(QString::fromUtf8(en), QString::fromUtf8(tr), std::nullopt, m_options.language());
}

// May return null, when the callback gives no window or no window of the application is active;
// callers that use the window test for it.
QWidget* ZorvAppMenuController::targetWindow() const
{
    if (m_options.targetWindow) {
        return m_options.targetWindow();
    }
    return QApplication::activeWindow();
}

// Registers the title without setting it. The title appears with the next refreshAll, or when the
// main menu or this menu opens.
QMenu* ZorvAppMenuController::addTopLevelMenu(std::function<QString()> title)
{
    auto* menu = new QMenu(m_mainMenu);
    m_mainMenu->addMenu(menu);
    m_menuTitleUpdaters.insert(menu, std::move(title));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
    m_topLevel.append(menu);
    return menu;
}

// For items whose title, visibility or enabling can change. The binding needs a title; the other
// callbacks may be empty, meaning shown and enabled.
QAction* ZorvAppMenuController::addBoundItem(QMenu* menu, ItemBinding binding, const QKeySequence& key)
{
    QAction* action = menu->addAction(zorvEscapeMnemonic(binding.title()));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    if (binding.isHidden && binding.isHidden()) {
        action->setVisible(false);
    }
    // The binding is moved away here, so it must not be read below. The connection captures the
    // action alone and handleMenuAction looks the binding up when it fires.
    m_itemBindings.insert(action, std::move(binding));
    connect(action, &QAction::triggered, this, [this, action] { handleMenuAction(action); });
    return action;
}

// For items without conditions. They are not in m_itemBindings, so opening a menu renews their
// title and leaves their enabled state alone.
QAction* ZorvAppMenuController::addStandardItem(QMenu* menu, std::function<QString()> title, const QKeySequence& key,
                                                std::function<void()> handler)
{
    QAction* action = menu->addAction(zorvEscapeMnemonic(title()));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    m_titleUpdaters.insert(action, std::move(title));
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return action;
}

// Appends to what the menu already holds. It serves both the first build and the rebuild of a
// submenu, which clears the menu beforehand.
void ZorvAppMenuController::appendElements(const std::vector<ZorvMenuElement>& elements, QMenu* menu)
{
    for (const ZorvMenuElement& element : elements) {
        switch (element.kind) {
        case ZorvMenuElement::Kind::item:
            addBoundItem(menu,
                         ItemBinding{element.title, element.isEnabled, element.isHidden, element.skipWhenEditingText,
                                     element.action},
                         element.keyEquivalent);
            break;
        case ZorvMenuElement::Kind::divider: {
            QAction* separator = menu->addSeparator();
            if (element.isHidden) {
                separator->setVisible(!element.isHidden());
                // A divider has no item binding, so its condition is kept apart for
                // menuNeedsUpdate to test again.
                m_hiddenChecks.insert(separator, element.isHidden);
            }
            break;
        }
        case ZorvMenuElement::Kind::submenu: {
            auto* submenu = new QMenu(zorvEscapeMnemonic(element.title()), menu);
            QAction* item = menu->addMenu(submenu);
            // Two entries for one title: opening the parent menu renews it through the action,
            // opening the submenu itself through the menu.
            m_titleUpdaters.insert(item, element.title);
            m_menuTitleUpdaters.insert(submenu, element.title);
            m_dynamicSubmenuBuilders.insert(submenu, element.items);
            connect(submenu, &QMenu::aboutToShow, this, [this, submenu] { menuNeedsUpdate(submenu); });
            // The builder runs here and again at each opening, so it must be repeatable and return
            // the elements as they are at that moment. Nested submenus are filled by the same
            // recursion.
            appendElements(element.items(), submenu);
            break;
        }
        }
    }
}

// Calls the slot by its bare name, such as "copy", so the focused widget needs no common base
// class. With no focus, or a widget without that slot, nothing is edited.
void ZorvAppMenuController::sendToFocusedText(const char* slot)
{
    if (QWidget* focus = QApplication::focusWidget()) {
        QMetaObject::invokeMethod(focus, slot);
    }
}

// Each row ends in one of three ways: without an override it goes to the focused widget, with one
// it chooses between that widget and the override when triggered, and a row without a slot needs
// its override to appear at all.
void ZorvAppMenuController::populateEditMenu(QMenu* menu)
{
    const std::optional<ZorvEditMenuOverrides>& overrides = m_options.editOverrides;
    struct Row
    {
        const char* en;
        const char* tr;
        QKeySequence key;
        const char* slot;
        // Pointers to members name which override a row uses, so one loop can read them from
        // whichever overrides were given.
        std::function<void()> ZorvEditMenuOverrides::*run;
        std::function<bool()> ZorvEditMenuOverrides::*can;
    };
    const Row rows[] = {
        {"Undo", "Geri Al", QKeySequence::Undo, "undo", &ZorvEditMenuOverrides::undo, &ZorvEditMenuOverrides::canUndo},
        {"Redo", "Yinele", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "redo", &ZorvEditMenuOverrides::redo,
         &ZorvEditMenuOverrides::canRedo},
        {nullptr, nullptr, {}, nullptr, nullptr, nullptr},
        {"Cut", "Kes", QKeySequence::Cut, "cut", &ZorvEditMenuOverrides::cut, nullptr},
        {"Copy", "Kopyala", QKeySequence::Copy, "copy", &ZorvEditMenuOverrides::copy, nullptr},
        {"Paste", "Yapıştır", QKeySequence::Paste, "paste", &ZorvEditMenuOverrides::paste, nullptr},
        {"Duplicate", "Çoğalt", QKeySequence(Qt::CTRL | Qt::Key_D), nullptr, &ZorvEditMenuOverrides::duplicate,
         nullptr},
        {"Select All", "Tümünü Seç", QKeySequence::SelectAll, "selectAll", &ZorvEditMenuOverrides::selectAll, nullptr},
    };
    for (const Row& row : rows) {
        // The row without an English title stands for the separator.
        if (!row.en) {
            menu->addSeparator();
            continue;
        }
        // Copies the two literal pointers, which stay valid after the local rows array is gone; a
        // reference to row would not.
        auto title = [this, en = row.en, tr = row.tr] { return text(en, tr); };
        if (!row.slot) {
            // Duplicate exists only with its override and always runs it.
            if (overrides && (*overrides).*(row.run)) {
                addBoundItem(menu, ItemBinding{title, {}, {}, false, (*overrides).*(row.run)}, row.key);
            }
            continue;
        }
        const char* slot = row.slot;
        if (!overrides || !((*overrides).*(row.run))) {
            addStandardItem(menu, title, row.key, [slot] { sendToFocusedText(slot); });
            continue;
        }
        // Text fields keep their own editing; elsewhere the override runs.
        std::function<void()> run = (*overrides).*(row.run);
        // Cut, Copy, Paste and Select All have no condition of their own; an empty function counts
        // as enabled below.
        std::function<bool()> can = row.can ? (*overrides).*(row.can) : std::function<bool()>();
        addBoundItem(menu,
                     ItemBinding{title,
                                 [can] { return isTextInputFocused() || !can || can(); },
                                 {},
                                 false,
                                 [run, slot] {
                                     if (isTextInputFocused()) {
                                         sendToFocusedText(slot);
                                     } else {
                                         run();
                                     }
                                 }},
                     row.key);
    }
}

// Goes by the widget's class, so a read-only text field counts too. With nothing focused the casts
// give null and the result is false.
bool ZorvAppMenuController::isTextInputFocused()
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
           qobject_cast<QAbstractSpinBox*>(focus);
}

// Returns whether the item may run and, on the way, renews its text and visibility. It leaves
// setEnabled to the caller, because handleMenuAction needs just the answer. An action without a
// binding passes.
bool ZorvAppMenuController::validateMenuItem(QAction* action)
{
    const auto it = m_itemBindings.constFind(action);
    if (it == m_itemBindings.constEnd()) {
        return true;
    }
    const ItemBinding& binding = *it;
    action->setText(zorvEscapeMnemonic(binding.title()));
    if (binding.isHidden) {
        const bool hidden = binding.isHidden();
        action->setVisible(!hidden);
        // A hidden item counts as disabled, so its shortcut cannot run it either; isEnabled is not
        // asked.
        if (hidden) {
            return false;
        }
    }
    if (binding.skipWhenEditingText && isTextInputFocused()) {
        return false;
    }
    return binding.isEnabled ? binding.isEnabled() : true;
}

// Forgets the menu's actions and, through the recursion, those of nested submenus. The menu's own
// title and builder entries stay, since menuNeedsUpdate goes on using them.
void ZorvAppMenuController::unregisterBindings(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        m_itemBindings.remove(action);
        m_hiddenChecks.remove(action);
        m_titleUpdaters.remove(action);
        if (QMenu* submenu = action->menu()) {
            unregisterBindings(submenu);
            m_menuTitleUpdaters.remove(submenu);
            m_dynamicSubmenuBuilders.remove(submenu);
        }
    }
}

void ZorvAppMenuController::menuNeedsUpdate(QMenu* menu)
{
    if (const auto title = m_menuTitleUpdaters.value(menu)) {
        menu->setTitle(zorvEscapeMnemonic(title()));
    }
    if (const auto builder = m_dynamicSubmenuBuilders.value(menu)) {
        // Must come before clear(): the actions are still there to be listed, and no map is left
        // with a pointer to a deleted one, which the focus handler would follow.
        unregisterBindings(menu);
        // clear() deletes the actions: note their submenus first.
        QList<QMenu*> submenus;
        for (QAction* action : menu->actions()) {
            if (QMenu* submenu = action->menu()) {
                submenus.append(submenu);
            }
        }
        menu->clear();
        for (QMenu* submenu : submenus) {
            // A submenu is a child widget of the menu, and clear() does not delete it; without
            // this each opening would leave another set behind.
            submenu->deleteLater();
        }
        // The builder value is a copy taken from the map, so entries added for new submenus during
        // this call cannot disturb it.
        appendElements(builder(), menu);
    }
    // Runs after a rebuild so that new items get their enabled state too. Bound items renew
    // everything in validateMenuItem; the others have at most a title and a visibility check.
    for (QAction* action : menu->actions()) {
        if (m_itemBindings.contains(action)) {
            action->setEnabled(validateMenuItem(action));
        } else {
            if (const auto title = m_titleUpdaters.value(action)) {
                action->setText(zorvEscapeMnemonic(title()));
            }
            if (const auto hidden = m_hiddenChecks.value(action)) {
                action->setVisible(!hidden());
            }
        }
    }
}

// Covers the top-level menus, which have no builder, so nothing is rebuilt here. Submenu contents
// wait until the submenu opens.
void ZorvAppMenuController::refreshAll()
{
    m_mainMenu->setTitle(m_options.appName);
    for (QMenu* menu : m_topLevel) {
        menuNeedsUpdate(menu);
    }
}

void ZorvAppMenuController::handleMenuAction(QAction* action)
{
    const auto it = m_itemBindings.constFind(action);
    if (it == m_itemBindings.constEnd()) {
        return;
    }
    // A shortcut can fire while no menu is open: validate as the menu would.
    if (!validateMenuItem(action)) {
        return;
    }
    // Copied out of the map, because the action may change the menus and with them the binding
    // that holds the function being run.
    const std::function<void()> run = it->action;
    if (run) {
        run();
    }
}

// Adds the actions that have a key to the window, so their shortcuts work with no menu open. The
// window does not own them. It covers the actions that exist at the time of the call.
void ZorvAppMenuController::installShortcuts(QWidget* window)
{
    m_shortcutWindows.append(window);
    // A std::function, since the lambda has to call itself; its references are good because it
    // does not outlive this call.
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (QMenu* submenu = action->menu()) {
                collect(submenu);
            } else if (!action->shortcut().isEmpty()) {
                window->addAction(action);
            }
        }
    };
    collect(m_mainMenu);
    // Items that step aside for text fields are disabled while one has focus, so the key reaches it.
    if (!m_watchingFocus) {
        m_watchingFocus = true;
        connect(qApp, &QApplication::focusChanged, this, [this] {
            for (auto it = m_itemBindings.cbegin(); it != m_itemBindings.cend(); ++it) {
                // Disabling matters here: an enabled action would take the key before the text
                // field sees it. When focus leaves the field, validateMenuItem gives the item back
                // its normal state.
                if (it->skipWhenEditingText && !it.key()->shortcut().isEmpty()) {
                    it.key()->setEnabled(validateMenuItem(it.key()));
                }
            }
        });
    }
}
