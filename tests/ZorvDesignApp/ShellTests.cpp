// The application shell offscreen: tray icon states and click routing, popover placement, the
// menu tree's titles and text-field rules, URL routing, the studio window and the popover panel.

#include "ZorvDesignApp/App/ZorvDesignAppDelegate.h"
#include "ZorvDesignApp/Controllers/DesignStatusIcon.h"
#include "ZorvDesignApp/Controllers/DesignStudioWindowController.h"
#include "ZorvDesignApp/Controllers/MenuBarDesignController.h"
#include "ZorvDesignApp/Controllers/TrayClickRouting.h"
#include "ZorvDesignApp/Platform/QtFileDialogs.h"
#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetLibraryTabView.h"
#include "ZorvDesignApp/Views/ColorLab/ScreenColorLabTabView.h"
#include "ZorvDesignApp/Views/Mockups/MockupStudioTabView.h"
#include "ZorvDesignApp/Views/Popover/DesignPopoverWindow.h"
#include "ZorvDesignApp/Views/Popover/MenuBarDesignPopoverView.h"
#include "ZorvDesignApp/Views/Popover/PopoverPlacement.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvDesignApp/Views/Studio/StudioHeaderBar.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"
#include "ZorvDesignCore/Services/DesignSettingsStore.h"
#include "ZorvKit/Design/ZorvAppMenuController.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvToastBanner.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/System/ZorvGlobalHotkeyManager.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"
#include "support/DesignStudioFakes.h"
#include "support/EventPump.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

int countNear(const QImage& image, const QColor& color, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() > 200 && std::abs(c.red() - color.red()) <= tolerance &&
                std::abs(c.green() - color.green()) <= tolerance && std::abs(c.blue() - color.blue()) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

// Looks through one menu's own actions, not its submenus, and returns the first whose text matches
// exactly, or null. A null result is how the tests see that a title is absent.
QAction* actionTitled(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

// The ruler wins over the grid; each state draws its tint and badge, the idle one neither.
TEST(DesignStatusIcon, StateTable)
{
    struct Row
    {
        bool ruler;
        bool grid;
        DesignStatusIconState state;
        const char* badge;
    };
    const Row rows[] = {
        {false, false, DesignStatusIconState::idle, ""},
        {true, false, DesignStatusIconState::ruler, " R"},
        {false, true, DesignStatusIconState::grid, " G"},
        {true, true, DesignStatusIconState::ruler, " R"},
    };
    const QColor pink = DesignStatusIcon::tint(DesignStatusIconState::ruler);
    const QColor green = DesignStatusIcon::tint(DesignStatusIconState::grid);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.badge));
        const DesignStatusIconState state = DesignStatusIcon::state(row.ruler, row.grid);
        EXPECT_EQ(state, row.state);
        EXPECT_EQ(DesignStatusIcon::badgeText(state), QString::fromLatin1(row.badge));
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage image = DesignStatusIcon::render(state, 22, ratio);
            EXPECT_EQ(image.size(), QSize(22, 22) * ratio);
            EXPECT_EQ(countNear(image, pink, 12) > 5, state == DesignStatusIconState::ruler);
            EXPECT_EQ(countNear(image, green, 12) > 5, state == DesignStatusIconState::grid);
            // The badge's dark disc fills the lower trailing corner.
            const QColor corner =
                QColor::fromRgba(image.pixel(image.width() - int(4 * ratio), image.height() - int(3 * ratio)));
            EXPECT_EQ(corner.alpha() > 200 && corner.lightness() < 60, state != DesignStatusIconState::idle);
        }
    }
    EXPECT_EQ(pink, QColor::fromRgbF(1.0f, 0.42f, 0.62f));
    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
        // The three states at 1× and 2×, on a dark and a light panel, enlarged to be looked at.
        QImage strip(QSize(6 * 48, 2 * 48), QImage::Format_ARGB32);
        strip.fill(QColor(0x1E, 0x1E, 0x24));
        QPainter painter(&strip);
        painter.fillRect(QRect(0, 48, strip.width(), 48), QColor(0xF2, 0xF2, 0xF2));
        int x = 0;
        for (const DesignStatusIconState state :
             {DesignStatusIconState::idle, DesignStatusIconState::ruler, DesignStatusIconState::grid}) {
            for (const qreal ratio : {1.0, 2.0}) {
                const QImage icon = DesignStatusIcon::render(state, 22, ratio);
                for (const int y : {0, 48}) {
                    painter.drawImage(QRect(x + 2, y + 2, 44, 44), icon);
                }
                x += 48;
            }
        }
        painter.end();
        strip.save(QDir(dir).filePath(QStringLiteral("tray-icon-states.png")));
    }
}

// Trigger is the plain click and Context the right click. Control turns a plain click into a right
// click: alone it toggles the ruler, and with Alt it opens the menu, as Alt does on a real right
// click. Shift changes nothing, and a reason reported as Unknown counts as a plain click.
TEST(TrayClickRouting, Table)
{
    struct Row
    {
        QSystemTrayIcon::ActivationReason reason;
        Qt::KeyboardModifiers modifiers;
        TrayClickAction action;
    };
    const Row rows[] = {
        {QSystemTrayIcon::Trigger, Qt::NoModifier, TrayClickAction::togglePopover},
        {QSystemTrayIcon::Trigger, Qt::ShiftModifier, TrayClickAction::togglePopover},
        {QSystemTrayIcon::Context, Qt::NoModifier, TrayClickAction::toggleRuler},
        {QSystemTrayIcon::Context, Qt::AltModifier, TrayClickAction::showContextMenu},
        {QSystemTrayIcon::Context, Qt::ControlModifier, TrayClickAction::showContextMenu},
        {QSystemTrayIcon::Trigger, Qt::ControlModifier, TrayClickAction::toggleRuler},
        {QSystemTrayIcon::Trigger, Qt::ControlModifier | Qt::AltModifier, TrayClickAction::showContextMenu},
        {QSystemTrayIcon::MiddleClick, Qt::NoModifier, TrayClickAction::showContextMenu},
        {QSystemTrayIcon::DoubleClick, Qt::NoModifier, TrayClickAction::none},
        {QSystemTrayIcon::Unknown, Qt::NoModifier, TrayClickAction::togglePopover},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.reason));
        EXPECT_EQ(routeTrayClick(row.reason, row.modifiers), row.action);
    }
}

// Beside the icon on the side facing the screen's centre, inside the usable area; at the pointer
// without a geometry.
TEST(PopoverPlacement, Table)
{
    // The expected points follow from a gap of 6 beside the icon and centring along the panel. For
    // the top panel the icon's centre is x = 711, so x = 711 - 170 = 541 and y = 26 + 6 = 32. At
    // the far right 1421 - 170 = 1251 is clamped to 1440 - 340 = 1100. For the bottom panel y is
    // 874 - 6 - 420 = 448.
    const QRect screen(0, 0, 1440, 900);
    const QSize popover(340, 420);
    struct Row
    {
        const char* name;
        std::optional<QRect> icon;
        QRect available;
        QPoint pointer;
        QPoint expected;
    };
    const Row rows[] = {
        {"top panel", QRect(700, 2, 24, 24), QRect(0, 28, 1440, 872), {}, {541, 32}},
        {"top panel at the far right is clamped", QRect(1410, 2, 24, 24), QRect(0, 28, 1440, 872), {}, {1100, 32}},
        {"bottom panel", QRect(1400, 874, 24, 24), QRect(0, 0, 1440, 872), {}, {1100, 448}},
        {"left side panel", QRect(4, 500, 24, 24), QRect(32, 0, 1408, 900), {}, {34, 301}},
        {"right side panel", QRect(1412, 100, 24, 24), QRect(0, 0, 1408, 900), {}, {1066, 0}},
        {"no geometry: at the pointer", std::nullopt, QRect(0, 0, 1440, 872), {600, 300}, {600, 300}},
        {"no geometry near the corner flips", std::nullopt, QRect(0, 0, 1440, 872), {1430, 860}, {1090, 440}},
    };
    // The side panels centre vertically: 511 - 210 = 301 on the left, while 111 - 210 is negative
    // on the right and becomes 0. Without an icon the popover's corner sits at the pointer, and
    // near the far corner it flips to the other side: 1430 - 340 = 1090 and 860 - 420 = 440.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(popoverPosition(row.icon, popover, screen, row.available, row.pointer), row.expected);
    }
}

// A host's click point: below a top panel, above a bottom one, left of a right one, on the
// screen that holds the point (the second screen here sits right of the first at scale 2).
TEST(PopoverPlacement, AtAHostsClickPoint)
{
    const QSize popover(340, 420);
    const QList<PopoverScreenArea> screens = {
        {QRect(0, 0, 1440, 900), QRect(0, 28, 1440, 872), 1.0},
        {QRect(1440, 0, 1280, 800), QRect(1440, 0, 1280, 768), 2.0},
    };
    struct Row
    {
        const char* name;
        QPoint at;
        QPoint expected;
    };
    const Row rows[] = {
        {"top panel", {700, 14}, {530, 33}},
        {"top panel, far right, clamped", {1430, 14}, {1100, 33}},
        {"top panel, a point higher up", {700, 10}, {530, 29}},
        {"bottom panel of the second screen", {2000, 784}, {1830, 347}},
        {"bottom panel, a point lower down: kept in the usable area", {2000, 790}, {1830, 348}},
        {"right edge of the second screen", {2710, 400}, {2353, 190}},
        {"the first screen's right edge", {1439, 500}, {1082, 290}},
        {"off every screen: the nearest", {3000, 400}, {2380, 190}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(popoverPositionOnScreens(trayIconAround(row.at), popover, screens), row.expected);
    }
    // The menu starts at the icon's leading edge, 4 pixels off it, as a menu under a button does.
    const QSize menu(220, 180);
    const Row menuRows[] = {
        {"menu under a top panel's icon", {700, 14}, {689, 31}},
        {"menu at the far right, clamped", {1430, 14}, {1220, 31}},
        {"menu above the second screen's bottom panel, kept in the usable area", {2000, 784}, {1989, 588}},
        {"menu left of the second screen's right edge", {2710, 400}, {2475, 389}},
    };
    for (const Row& row : menuRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(popoverPositionOnScreens(trayIconAround(row.at), menu, screens, PopupAnchoring::leading),
                  row.expected);
    }
    EXPECT_EQ(trayIconAround({700, 14}).center(), QPoint(700, 14));
    // Device pixels: the second screen keeps its origin and halves the rest.
    EXPECT_EQ(logicalPointFromDevice({2000, 400}, screens), QPoint(1720, 200));
    EXPECT_EQ(logicalPointFromDevice({700, 14}, screens), QPoint(700, 14));
}

namespace {

// Builds a menu controller whose callbacks read and write this object's fields. They capture this,
// so the fixture must be declared before the controller it makes and must not move.
struct MenuFixture
{
    // Read through a callback each time titles are made, and written by the language submenu;
    // assigning it does not refresh a menu by itself.
    ZorvLanguage language = ZorvLanguage::en;
    int customRuns = 0;
    int copyOverrides = 0;
    std::unique_ptr<ZorvAppMenuController> make()
    {
        ZorvAppMenuController::Options options;
        options.appName = QStringLiteral("ZorvDesign");
        options.language = [this] { return language; };
        options.onOpenSettings = [] {};
        options.closeWindowKeyEquivalent = QKeySequence(Qt::CTRL | Qt::Key_W);
        ZorvEditMenuOverrides overrides;
        overrides.copy = [this] { ++copyOverrides; };
        options.editOverrides = overrides;
        ZorvCustomMenu custom;
        // The title is a function rather than a string, so it can be asked for again whenever the
        // menus are re-titled.
        custom.title = [] { return QStringLiteral("ZorvDesign"); };
        // The trailing true marks the first item as one that steps aside while a text field has
        // focus; the second item leaves it out and stays available. The language submenu has to
        // remain last, because a test finds it by that position.
        custom.elements = {
            ZorvMenuElement::item([] { return QStringLiteral("Skips text"); }, QKeySequence(Qt::CTRL | Qt::Key_K),
                                  [this] { ++customRuns; }, {}, {}, true),
            ZorvMenuElement::item([] { return QStringLiteral("Always"); }, {}, [this] { ++customRuns; }),
            ZorvMenuElement::languageSubmenu([this] { return language; }, [this](ZorvLanguage l) { language = l; }),
        };
        options.customMenus.push_back(custom);
        return std::make_unique<ZorvAppMenuController>(options);
    }
};

} // namespace

// Opening a menu re-titles everything in the current language, the application menu included.
TEST(ZorvAppMenuController, TitlesFollowTheLanguageWhenAMenuOpens)
{
    MenuFixture fixture;
    auto menus = fixture.make();
    QMenu* app = menus->topLevelMenus().front();
    EXPECT_NE(actionTitled(app, QStringLiteral("Quit ZorvDesign")), nullptr);
    EXPECT_EQ(menus->topLevelMenus().size(), 4); // application, Edit, ZorvDesign, Window: no File
    QStringList titles;
    for (QMenu* menu : menus->topLevelMenus()) {
        titles.append(menu->title());
    }
    EXPECT_EQ(titles.removeDuplicates(), 0)
        << "no two menus of one list share a title: " << titles.join(QStringLiteral(", ")).toStdString();
    fixture.language = ZorvLanguage::tr;
    // Opening the list retitles the menus in it before any of them opens.
    Q_EMIT menus->mainMenu()->aboutToShow();
    EXPECT_EQ(menus->topLevelMenus()[0]->title(), QStringLiteral("Uygulama"));
    EXPECT_EQ(menus->topLevelMenus()[1]->title(), QStringLiteral("Düzen"));
    for (QMenu* menu : menus->topLevelMenus()) {
        Q_EMIT menu->aboutToShow();
    }
    EXPECT_NE(actionTitled(app, QStringLiteral("ZorvDesign Uygulamasından Çık")), nullptr);
    EXPECT_NE(actionTitled(app, QStringLiteral("ZorvDesign Uygulamasını Gizle")), nullptr);
    EXPECT_NE(actionTitled(app, QStringLiteral("Ayarlar…")), nullptr);
    EXPECT_EQ(menus->topLevelMenus()[1]->title(), QStringLiteral("Düzen"));
    EXPECT_EQ(menus->windowsMenu()->title(), QStringLiteral("Pencere"));
}

// While a text field has focus, Copy copies its selection and a skipping item steps aside.
TEST(ZorvAppMenuController, TextFieldsKeepTheirKeys)
{
    // Checks one Copy action in both situations: with the line edit focused it copies the field's
    // selection, and with a button focused it runs the override given in the options.
    MenuFixture fixture;
    auto menus = fixture.make();
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("selected"), &window);
    auto* button = new QPushButton(QStringLiteral("other"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(button);
    // setFocus takes effect only in an active window, so the window is shown, activated and given
    // a round of events first.
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    menus->installShortcuts(&window);
    // The indices rely on the order application, Edit, ZorvDesign, Window.
    QMenu* custom = menus->topLevelMenus()[2];
    QMenu* edit = menus->topLevelMenus()[1];
    QAction* skips = actionTitled(custom, QStringLiteral("Skips text"));
    QAction* always = actionTitled(custom, QStringLiteral("Always"));
    QAction* copy = actionTitled(edit, QStringLiteral("Copy"));
    ASSERT_TRUE(skips && always && copy);

    field->setFocus();
    field->selectAll();
    QApplication::processEvents();
    // Stops here if the platform gave no focus, since the results below would then say nothing
    // about text fields.
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_FALSE(menus->validateMenuItem(skips));
    EXPECT_TRUE(menus->validateMenuItem(always));
    // Emptied first, so that text left from earlier cannot pass for a successful copy.
    QApplication::clipboard()->clear();
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("selected"));
    EXPECT_EQ(fixture.copyOverrides, 0);

    // The same action is triggered again with only the focus changed: the decision is taken at the
    // time of the trigger, not when the menu was built.
    button->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(menus->validateMenuItem(skips));
    copy->trigger();
    EXPECT_EQ(fixture.copyOverrides, 1);
}

// The language submenu is rebuilt on opening: after German the tick is on Deutsch alone.
TEST(ZorvAppMenuController, LanguageSubmenuTicksTheChoice)
{
    MenuFixture fixture;
    auto menus = fixture.make();
    QMenu* custom = menus->topLevelMenus()[2];
    // The submenu hangs on the last action of the custom menu; an item without a submenu would
    // give null here.
    QMenu* languages = custom->actions().last()->menu();
    ASSERT_NE(languages, nullptr);
    Q_EMIT languages->aboutToShow();
    QAction* german = nullptr;
    // Matches part of the text, because an entry may carry the tick in front of its name.
    for (QAction* action : languages->actions()) {
        if (action->text().contains(QStringLiteral("Deutsch"))) {
            german = action;
        }
    }
    ASSERT_NE(german, nullptr);
    german->trigger();
    EXPECT_EQ(fixture.language, ZorvLanguage::de);
    // The list is built afresh here, so the actions are read from the menu again and the earlier
    // german pointer is not used any more.
    Q_EMIT languages->aboutToShow();
    int ticks = 0;
    for (QAction* action : languages->actions()) {
        if (action->text().startsWith(QStringLiteral("✓ "))) {
            ++ticks;
            EXPECT_TRUE(action->text().contains(QStringLiteral("Deutsch")));
        }
    }
    // Counting the ticks catches an old choice that kept its tick beside the new one.
    EXPECT_EQ(ticks, 1);
    // The current language is shared by the whole process, so it is put back to English for the
    // tests that follow.
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

namespace {

// Sets up an application delegate over a harness's data directory, with the tray's presence
// decided by the test. The order in the constructor matters: language and saved settings first,
// then the delegate, then the menus built from the delegate's description.
struct DelegateFixture
{
    explicit DelegateFixture(bool trayAvailable = false, bool startInMenuBarOnly = false)
    {
        ZorvLanguage::setCurrent(ZorvLanguage::en);
        DesignAppConfig config;
        config.startInMenuBarOnly = startInMenuBarOnly;
        // The folder is made before saving, as the harness may not have created it yet, and the
        // settings must be on disk by the time the delegate starts from them.
        QDir().mkpath(harness.dataDirectory);
        DesignSettingsStore(harness.dataDirectory).save(config);
        // The tray question is a callback, so the tests run the same with or without a tray on the
        // desktop.
        delegate = std::make_unique<ZorvDesignAppDelegate>(harness.releaseEnvironment(),
                                                           [trayAvailable] { return trayAvailable; });
        ZorvAppMenuController::Options options = delegate->menuDescription();
        menus = std::make_unique<ZorvAppMenuController>(options);
    }
    ~DelegateFixture()
    {
        // Termination comes first, while the delegate is whole, and the delegate goes before the
        // harness whose environment it was given.
        delegate->applicationWillTerminate();
        delegate.reset();
    }
    DesignStudioHarness harness;
    std::unique_ptr<ZorvDesignAppDelegate> delegate;
    std::unique_ptr<ZorvAppMenuController> menus;
};

} // namespace

// URLs are handled in order; one that names no command does not stop the rest.
TEST(ZorvDesignAppDelegate, URLsInOrderPastAnInvalidOne)
{
    DelegateFixture fixture;
    fixture.delegate->applicationOpenURLs(
        {QUrl(QStringLiteral("zorvdesign://ruler/show")), QUrl(QStringLiteral("https://example.com/")),
         QUrl(QStringLiteral("zorvdesign://nowhere")), QUrl(QStringLiteral("zorvdesign://guides/show"))});
    DesignStudioViewModel& vm = fixture.delegate->viewModel();
    EXPECT_TRUE(vm.overlays().isRulerActive());
    EXPECT_TRUE(vm.overlays().isGuideGridActive());
    QStringList lines;
    for (const ZorvLogEntry& entry : fixture.harness.logEntries(QStringLiteral("automation"))) {
        lines.append(entry.message);
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Received URL command: rulerShow"),
                                  QStringLiteral("Received URL command: guidesShow")}));
}

// Without a tray host the window opens even when the user asked to start in the tray.
TEST(ZorvDesignAppDelegate, NoTrayHostOpensTheWindow)
{
    // No tray, yet the saved settings ask to start in one. Following them would leave the user
    // with no window and no icon.
    DelegateFixture fixture(false, true);
    fixture.delegate->applicationDidFinishLaunching(*fixture.menus);
    EXPECT_EQ(fixture.delegate->menuBarController(), nullptr);
    ASSERT_NE(fixture.delegate->studioWindowController()->window(), nullptr);
    EXPECT_TRUE(fixture.delegate->studioWindowController()->window()->isVisible());
}

// The tray icon waits for the window's first frame; started in the tray, it comes at once and no
// window is built.
TEST(ZorvDesignAppDelegate, TheTrayFollowsTheWindowsFirstFrame)
{
    {
        DelegateFixture fixture(true, false);
        fixture.delegate->applicationDidFinishLaunching(*fixture.menus);
        ASSERT_NE(fixture.delegate->studioWindowController()->window(), nullptr);
        EXPECT_TRUE(fixture.delegate->studioWindowController()->window()->isVisible());
        EXPECT_EQ(fixture.delegate->menuBarController(), nullptr) << "not before the frame";
        QElapsedTimer waited;
        waited.start();
        pumpUntil([&] { return fixture.delegate->menuBarController() != nullptr; });
        EXPECT_NE(fixture.delegate->menuBarController(), nullptr);
        EXPECT_LT(waited.elapsed(), 1500) << "after the expose, not after the fallback";
    }
    {
        DelegateFixture fixture(true, true);
        fixture.delegate->applicationDidFinishLaunching(*fixture.menus);
        EXPECT_NE(fixture.delegate->menuBarController(), nullptr);
        EXPECT_EQ(fixture.delegate->studioWindowController()->window(), nullptr);
    }
}

// Ctrl+H hides the studio; Ctrl+Alt+D, a global hotkey, brings it back from anywhere.
TEST(ZorvDesignAppDelegate, CtrlAltDBringsBackTheStudioThatCtrlHHid)
{
    DelegateFixture fixture(false, false);
    fixture.delegate->applicationDidFinishLaunching(*fixture.menus);
    QWidget* window = fixture.delegate->studioWindowController()->window();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil([&] { return !window->isVisible(); }, 5000)) << "Ctrl+H hid the studio";
    const std::uint32_t id = fixture.harness.hotkeys->keyCodeByID.key(2);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(
        fixture.delegate->viewModel().overlays().hotkeyManager().handleHotkeyEvent(ZorvHotkeyBackend::signature, id));
    EXPECT_TRUE(pumpUntil([&] { return window->isVisible(); }, 5000)) << "Ctrl+Alt+D brought it back";
}

// Launched to open a tab, the studio is built on that tab: the colour lab is never built first.
TEST(ZorvDesignAppDelegate, ALaunchThatOpensATabBuildsOnlyThatTab)
{
    // Without a tray the window is built during launch in spite of the saved preference, which is
    // the moment when a wrong first tab would show.
    DelegateFixture fixture(false, true);
    const QList<QUrl> urls{QUrl(QStringLiteral("zorvdesign://assets"))};
    // The URLs are handed over before launch finishes so that the first tab is known when the
    // window is built. They are delivered again afterwards through the usual route, which must
    // then find the tab already selected.
    fixture.delegate->applicationWillFinishLaunching(urls);
    fixture.delegate->applicationDidFinishLaunching(*fixture.menus);
    fixture.delegate->applicationOpenURLs(urls);
    DesignStudioWindow* window = fixture.delegate->studioWindowController()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(fixture.delegate->viewModel().selectedTab(), DesignStudioTab::assetLibrary);
    EXPECT_NE(window->findChild<AssetLibraryTabView*>(), nullptr);
    // Looks for the page object itself: a colour lab built and then switched away from would still
    // be found among the window's children.
    EXPECT_EQ(window->findChild<ScreenColorLabTabView*>(), nullptr);
}

// A file URL with no host or with "localhost" names a file on this machine; any other host does not.
TEST(ZorvDesignAppDelegate, LocalhostFileURLsReachTheLibrary)
{
    DelegateFixture fixture;
    const QDir files(fixture.harness.folder.filePath(QStringLiteral("opened")));
    QDir().mkpath(files.path());
    auto svg = [&](const QString& name) {
        QFile out(files.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'><rect width='8' height='8'/></svg>");
        return out.fileName();
    };
    auto withHost = [](const QString& host, const QString& path) {
        QUrl url = QUrl::fromLocalFile(path);
        url.setHost(host);
        return url;
    };
    fixture.delegate->applicationOpenURLs(
        {QUrl::fromLocalFile(svg(QStringLiteral("plain.svg"))),
         withHost(QStringLiteral("localhost"), svg(QStringLiteral("local çiçek.svg"))),
         QUrl(QStringLiteral("file://LocalHost") + svg(QStringLiteral("upper.svg"))),
         withHost(QStringLiteral("studio-mac"), svg(QStringLiteral("remote.svg")))});
    const AssetLibraryViewModel& assets = fixture.delegate->viewModel().assets();
    pumpUntil([&] { return assets.allAssets().size() >= 3 && !assets.isImportingAssets(); }, 5000);
    QStringList imported;
    for (const DesignAssetItem& item : assets.allAssets()) {
        imported.append(QFileInfo(item.filePath).fileName());
    }
    imported.sort();
    EXPECT_EQ(imported, (QStringList{QStringLiteral("local çiçek.svg"), QStringLiteral("plain.svg"),
                                     QStringLiteral("upper.svg")}));
}

// Closing hides the window; the same window comes back, at its saved frame after a relaunch.
TEST(DesignStudioWindowController, CloseHidesAndTheFrameComesBack)
{
    DelegateFixture fixture;
    fixture.delegate->applicationDidFinishLaunching(*fixture.menus);
    DesignStudioWindow* window = fixture.delegate->studioWindowController()->window();
    ASSERT_NE(window, nullptr);
    window->setGeometry(100, 80, 1100, 700);
    QApplication::processEvents();
    window->close();
    EXPECT_FALSE(window->isVisible());
    fixture.delegate->openStudioWindow();
    EXPECT_EQ(fixture.delegate->studioWindowController()->window(), window);
    EXPECT_TRUE(window->isVisible());
    window->close();

    // The saved frame comes back, kept on the screen present (the offscreen one is 800 × 600): the
    // minimum is 1060 × 680 where the screen has room for it, and the screen's size where it has not.
    DesignStudioWindowController relaunched(fixture.delegate->viewModel());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize minimum = QSize(1060, 680).boundedTo(area.size());
    const QRect restored = relaunched.ensureWindow()->geometry();
    EXPECT_EQ(restored.size(), QSize(1100, 700).boundedTo(area.size()).expandedTo(minimum));
    EXPECT_EQ(restored.top(), std::min(80, area.bottom() + 1 - restored.height()));
    EXPECT_TRUE(area.contains(restored)) << "the whole window on the screen";
    // A frame on a screen that is gone is not restored: the window is centred instead.
    ZorvUserDefaults::open()->setValue(DesignStudioWindowController::frameSettingsKey, QRect(5000, 5000, 1100, 700));
    DesignStudioWindowController moved(fixture.delegate->viewModel());
    const QRect centred = moved.ensureWindow()->geometry();
    if (area.width() >= 1240 && area.height() >= 790) {
        EXPECT_EQ(centred.center(), area.center());
    } else {
        // At the area's top-left corner, give or take the frame the platform adds.
        EXPECT_LE((centred.topLeft() - area.topLeft()).manhattanLength(), 8);
    }
    EXPECT_EQ(relaunched.window()->minimumSize(), minimum);
    EXPECT_EQ(relaunched.window()->windowTitle(), QStringLiteral("ZorvDesign — by Corvane"));
}

// The header follows the ruler, the tabs set the selection and the font tab starts the catalog.
// Arabic lays the studio and the menus out right to left: the header's leftmost control in English
// is its rightmost; colour values keep reading left to right; English puts everything back.
TEST(ZorvDesignAppDelegate, ArabicLaysTheStudioOutRightToLeft)
{
    DelegateFixture fixture;
    fixture.delegate->applicationDidFinishLaunching(*fixture.menus);
    DesignStudioWindow* window = fixture.delegate->studioWindowController()->window();
    ASSERT_NE(window, nullptr);
    window->resize(1240, 790);
    QApplication::processEvents();
    StudioHeaderBar* header = window->view()->header();
    auto controls = [&] {
        QList<QAbstractButton*> shown;
        for (QAbstractButton* button : header->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(window)) {
                shown.append(button);
            }
        }
        return shown;
    };
    auto left = [&](QWidget* w) { return w->mapTo(window, QPoint(0, 0)).x(); };
    auto right = [&](QWidget* w) { return w->mapTo(window, QPoint(w->width(), 0)).x(); };
    const QList<QAbstractButton*> buttons = controls();
    ASSERT_GE(buttons.size(), 5);
    QAbstractButton* leftmost =
        *std::min_element(buttons.begin(), buttons.end(), [&](QWidget* a, QWidget* b) { return left(a) < left(b); });

    DesignStudioViewModel& vm = fixture.delegate->viewModel();
    vm.setLanguage(ZorvLanguage::ar);
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(fixture.menus->mainMenu()->layoutDirection(), Qt::RightToLeft);
    const QList<QAbstractButton*> mirrored = controls();
    QAbstractButton* rightmost = *std::max_element(mirrored.begin(), mirrored.end(),
                                                   [&](QWidget* a, QWidget* b) { return right(a) < right(b); });
    EXPECT_EQ(rightmost, leftmost) << "leftmost in English: " << leftmost->objectName().toStdString();
    EXPECT_GT(left(header->tabButton(DesignStudioTab::screenColorLab)),
              left(header->tabButton(DesignStudioTab::settingsLogs)));
    if (auto* hex = window->findChild<QLineEdit*>(QStringLiteral("hexField"))) {
        EXPECT_EQ(hex->layoutDirection(), Qt::LeftToRight) << "a hex value reads left to right in Arabic too";
    }

    vm.setLanguage(ZorvLanguage::en);
    QApplication::processEvents();
    EXPECT_EQ(window->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(left(header->tabButton(DesignStudioTab::screenColorLab)) <
                  left(header->tabButton(DesignStudioTab::settingsLogs)),
              true);
}

TEST(MainDesignStudioView, HeaderFollowsTheModel)
{
    DesignStudioHarness harness;
    harness.fontCatalogLoader = [] { return std::vector<FontFamilyRecord>{}; };
    DesignStudioViewModel& vm = harness.start();
    MainDesignStudioView view(vm);
    view.resize(1240, 790);
    StudioHeaderBar* header = view.header();
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(header->rulerButton()->text(), QStringLiteral("Laser Ruler"));
    const QPoint fontsTab = header->tabButton(DesignStudioTab::fontManager)->mapTo(&view, QPoint(0, 0));
    vm.overlays().toggleLaserRuler(true);
    EXPECT_EQ(header->rulerButton()->text(), QStringLiteral("Stop Ruler"));
    QApplication::processEvents();
    EXPECT_EQ(header->tabButton(DesignStudioTab::fontManager)->mapTo(&view, QPoint(0, 0)), fontsTab)
        << "the tab row stays where it was when the ruler's label flips";
    harness.ruler->hide(true); // Esc on the ruler
    EXPECT_EQ(header->rulerButton()->text(), QStringLiteral("Laser Ruler"));

    header->tabButton(DesignStudioTab::fontManager)->click();
    EXPECT_EQ(vm.selectedTab(), DesignStudioTab::fontManager);
    EXPECT_EQ(view.currentPage(), view.page(DesignStudioTab::fontManager));
    EXPECT_TRUE(vm.fonts().hasLoadedFonts());
    vm.waitForBackgroundWork();
    QApplication::processEvents();

    vm.setLanguage(ZorvLanguage::tr);
    EXPECT_EQ(header->tabButton(DesignStudioTab::assetLibrary)->text(), QStringLiteral("Varlıklar"));
    vm.setLanguage(ZorvLanguage::en);
    vm.showToast(QStringLiteral("Copied to clipboard"));
    EXPECT_EQ(view.toast()->message(), QStringLiteral("Copied to clipboard"));
}

// The popover's status and tools follow the overlays; a chip selects without reordering.
TEST(MenuBarDesignPopoverView, StatusToolsAndSwatches)
{
    DesignStudioHarness harness;
    DesignAppConfig config;
    config.recentSwatches = {QStringLiteral("#111111"), QStringLiteral("nope"), QStringLiteral("#333333")};
    QDir().mkpath(harness.dataDirectory);
    DesignSettingsStore(harness.dataDirectory).save(config);
    DesignStudioViewModel& vm = harness.start();
    int dismissals = 0;
    MenuBarDesignPopoverView popover(
        vm, [&dismissals] { ++dismissals; }, [] {});
    EXPECT_EQ(popover.statusLabel()->text(), QStringLiteral("Ready"));
    popover.gridButton()->click();
    EXPECT_TRUE(vm.overlays().isGuideGridActive());
    EXPECT_EQ(popover.gridButton()->text(), QStringLiteral("Hide Screen Grid (12 Col)"));
    EXPECT_EQ(popover.statusLabel()->text(), QStringLiteral("Grid ON"));
    EXPECT_EQ(dismissals, 0); // the grid tool keeps the popover open
    popover.rulerButton()->click();
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(popover.statusLabel()->text(), QStringLiteral("Ruler Active"));

    ASSERT_EQ(popover.swatchChips().size(), 3);
    popover.swatchChips()[2]->click();
    EXPECT_EQ(vm.colors().activeColor().hexString(), QStringLiteral("#333333"));
    EXPECT_EQ(harness.clipboard->texts.back(), QStringLiteral("#333333"));
    EXPECT_EQ(vm.config().recentSwatches, config.recentSwatches);
    popover.swatchChips()[1]->click(); // does not parse: the crimson it is drawn in
    EXPECT_EQ(vm.colors().activeColor(), DesignRGBColor::zorvCrimson);
    // Named by colour and place, and in the Tab order before the buttons under them.
    EXPECT_EQ(popover.swatchChips()[0]->accessibleName(), QStringLiteral("#111111, swatch 1 of 3"));
    EXPECT_EQ(popover.swatchChips()[2]->nextInFocusChain(), popover.findChild<QWidget*>(QStringLiteral("openStudio")));
}

// A colour value in the popover is shown whole and on one line, in either language, however wide
// the copy button's label is.
TEST(MenuBarDesignPopoverView, TheOKLCHValueIsNeverClipped)
{
    for (const ZorvLanguage language : {ZorvLanguage(ZorvLanguage::en), ZorvLanguage(ZorvLanguage::tr)}) {
        for (const char* hex : {"#3B82F6", "#FF6B9D", "#0F172A"}) {
            DesignStudioHarness harness;
            ZorvLanguage::setCurrent(language);
            DesignStudioViewModel& vm = harness.start();
            vm.colors().selectSwatch(QString::fromLatin1(hex), false, false);
            DesignPopoverWindow popover(vm, [] {});
            popover.present(std::nullopt);
            QApplication::processEvents();
            const auto* oklch = popover.view()->findChild<QLabel*>(QStringLiteral("activeOKLCH"));
            ASSERT_NE(oklch, nullptr);
            const QString text = oklch->text();
            EXPECT_TRUE(text.startsWith(QStringLiteral("oklch(")) && text.endsWith(QLatin1Char(')')))
                << text.toStdString();
            // One line: a value breaks between the row's parts, never between its own numbers.
            EXPECT_LE(oklch->fontMetrics().horizontalAdvance(text), oklch->contentsRect().width())
                << hex << " " << language.rawValue().toStdString();
            EXPECT_FALSE(oklch->wordWrap());
            if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty() && hex[1] == 'F') {
                popover.grab().save(QDir(dir).filePath(
                    QStringLiteral("popover-%1-%2x.png").arg(language.rawValue()).arg(popover.devicePixelRatioF())));
            }
            popover.dismiss();
        }
    }
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// Every tool title shows whole beside its key cap, in either language and in every state, and the
// popover keeps one width while tools turn on and off.
TEST(MenuBarDesignPopoverView, ToolTitlesAreNeverCut)
{
    for (const ZorvLanguage language : {ZorvLanguage(ZorvLanguage::en), ZorvLanguage(ZorvLanguage::tr)}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        DesignStudioHarness harness;
        ZorvLanguage::setCurrent(language);
        DesignStudioViewModel& vm = harness.start();
        DesignPopoverWindow popover(vm, [] {});
        popover.present(std::nullopt);
        QApplication::processEvents();
        MenuBarDesignPopoverView* view = popover.view();
        const int width = view->width();
        EXPECT_GE(width, MenuBarDesignPopoverView::narrowestWidth);
        for (const bool active : {false, true}) {
            vm.overlays().toggleGuideGrid(active);
            vm.overlays().toggleLaserRuler(active);
            QApplication::processEvents();
            EXPECT_EQ(view->width(), width);
            for (QPushButton* tool : {view->rulerButton(), view->gridButton(), view->pickButton()}) {
                const QString title = tool->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
                const int cap = tool->property("zorvTrailingReserve").toInt();
                ASSERT_GT(cap, 0);
                // Icon, gap, title and key cap inside the button's padding.
                const int needed = tool->iconSize().width() + 4 + tool->fontMetrics().horizontalAdvance(title) + cap;
                EXPECT_LE(needed + 2 * 11, tool->width()) << title.toStdString();
            }
        }
        popover.dismiss();
    }
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// File panels open where the last accepted one was, else in Pictures or at home, never in the
// process's working folder.
TEST(QtFileDialogs, PanelsOpenInTheLastFolderUsed)
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("shot.png"));
    QImage(8, 8, QImage::Format_RGB32).save(file);
    QtFileDialogs dialogs;
    const auto openPanel = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return static_cast<QFileDialog*>(nullptr);
    };
    QStringList chosen;
    dialogs.openFiles(QStringLiteral("Import"), {QStringLiteral("Images (*.png)")},
                      [&](const QStringList& files) { chosen = files; });
    QFileDialog* first = openPanel();
    ASSERT_NE(first, nullptr);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString expected = QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
    EXPECT_EQ(QDir(first->directory()).canonicalPath(), QDir(expected).canonicalPath());
    first->setDirectory(folder.path());
    first->selectFile(file);
    static_cast<QDialog*>(first)->accept(); // (QFileDialog hides it)
    QApplication::processEvents();
    ASSERT_EQ(chosen.size(), 1);

    dialogs.openFolder(QStringLiteral("Import Folder"), [](const QString&) {});
    QFileDialog* second = openPanel();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(QDir(second->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    second->reject();
    QApplication::processEvents();
}

// Each kind of file keeps its own last folder: an export does not start where the last import
// was, and never in a folder it cannot write (an import from a read-only folder, say).
TEST(QtFileDialogs, EachKindKeepsItsFolderAndASaveOnlyStartsWhereItCanWrite)
{
    const QString readOnly = QStringLiteral("/proc/1"); // no one may write here, root included
    if (!QFileInfo(readOnly).isDir() || QFileInfo(readOnly).isWritable()) {
        GTEST_SKIP() << "needs a folder no one can write";
    }
    QTemporaryDir exports;
    QtFileDialogs dialogs;
    const auto openPanel = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return static_cast<QFileDialog*>(nullptr);
    };
    const auto accept = [](QFileDialog* panel, const QString& folder, const QString& file) {
        panel->setDirectory(folder);
        panel->selectFile(QDir(folder).filePath(file));
        static_cast<QDialog*>(panel)->accept();
        QApplication::processEvents();
    };
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString fallback = QDir(QFileInfo(pictures).isDir() ? pictures : QDir::homePath()).canonicalPath();
    const QStringList images{QStringLiteral("Images (*.png)")};

    dialogs.openFiles(QStringLiteral("Import"), images, [](const QStringList&) {});
    accept(openPanel(), readOnly, QStringLiteral("status"));
    dialogs.saveFile(QStringLiteral("Export"), QStringLiteral("PNG (*.png)"), QStringLiteral("shot.png"),
                     [](const QString&) {});
    QFileDialog* save = openPanel();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(QDir(save->directory()).canonicalPath(), fallback) << "not the read-only import folder";
    accept(save, exports.path(), QStringLiteral("shot.png"));

    const struct
    {
        const char* panel;
        QString expected;
    } next[] = {
        {"the same export", QDir(exports.path()).canonicalPath()},
        {"another kind of export", fallback},
        {"the import", QDir(readOnly).canonicalPath()},
    };
    dialogs.saveFile(QStringLiteral("Export"), QStringLiteral("PNG (*.png)"), QStringLiteral("a.png"),
                     [](const QString&) {});
    QFileDialog* again = openPanel();
    EXPECT_EQ(QDir(again->directory()).canonicalPath(), next[0].expected) << next[0].panel;
    again->reject();
    QApplication::processEvents();
    dialogs.saveFile(QStringLiteral("Export Palette"), QStringLiteral("GIMP palette (*.gpl)"), QStringLiteral("a.gpl"),
                     [](const QString&) {});
    QFileDialog* other = openPanel();
    EXPECT_EQ(QDir(other->directory()).canonicalPath(), next[1].expected) << next[1].panel;
    other->reject();
    QApplication::processEvents();
    dialogs.openFiles(QStringLiteral("Import"), images, [](const QStringList&) {});
    QFileDialog* import = openPanel();
    EXPECT_EQ(QDir(import->directory()).canonicalPath(), next[2].expected) << next[2].panel;
    import->reject();
    QApplication::processEvents();
}

// On the mockup tab a toast (about a copy or an export) sits above the export row, never over
// the buttons that caused it.
TEST(MainDesignStudioView, ToastsNeverCoverTheMockupExportButtons)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    MainDesignStudioView view(vm);
    view.resize(1240, 790);
    view.show();
    // Without the animation the toast is at its final place at once, so its geometry can be read
    // after one round of events.
    view.toast()->setAnimated(false);
    vm.setSelectedTab(DesignStudioTab::mockupStudio);
    QApplication::processEvents();
    // A long message makes a wide toast, which is the hard case for staying clear of the buttons.
    vm.showToast(QStringLiteral("Copied the mockup as PNG (2880 × 1800) to the clipboard, ready to paste anywhere"));
    QApplication::processEvents();
    auto* mockups = qobject_cast<MockupStudioTabView*>(view.currentPage());
    ASSERT_NE(mockups, nullptr);
    // The capsule (its soft shadow may spread further; clicks pass through it).
    const int margin = ZorvToastBanner::shadowMargin;
    // The widget is larger than the capsule by the shadow margin on each side, so the margin is
    // taken off; otherwise a shadow falling over a button would count as covering it.
    const QRect toast = view.toast()->geometry().adjusted(margin, margin, -margin, -margin);
    for (QPushButton* button : {mockups->copyButton(), mockups->exportButton()}) {
        // The buttons sit deep inside the page, so their corners are mapped to the view, the same
        // coordinates the toast's geometry uses.
        const QRect placed(button->mapTo(&view, QPoint(0, 0)), button->size());
        EXPECT_FALSE(toast.intersects(placed)) << button->objectName().toStdString();
    }
}

// The studio's toast carries the Undo of a destructive action as a real button.
TEST(MainDesignStudioView, TheToastsUndoButtonUndoes)
{
    for (const ZorvLanguage language : {ZorvLanguage(ZorvLanguage::en), ZorvLanguage(ZorvLanguage::tr)}) {
        DesignStudioHarness harness;
        ZorvLanguage::setCurrent(language);
        DesignStudioViewModel& vm = harness.start();
        MainDesignStudioView view(vm);
        view.resize(1240, 790);
        view.show();
        view.toast()->setAnimated(false);
        int undone = 0;
        vm.showUndoToast(
            vm.t(QStringLiteral("Removed logo from the library"), QStringLiteral("logo kütüphaneden kaldırıldı")),
            [&undone] { ++undone; });
        QPushButton* undo = view.toast()->actionButton();
        ASSERT_TRUE(undo->isVisible());
        EXPECT_EQ(undo->text(), language == ZorvLanguage::tr ? QStringLiteral("Geri Al") : QStringLiteral("Undo"));
        EXPECT_TRUE(view.toast()->rect().contains(undo->geometry())) << "inside the capsule";
        if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
            zorvApplyGlassLook(&view); // as the studio window draws it
            QApplication::processEvents();
            view.grab().save(QDir(dir).filePath(
                QStringLiteral("undo-toast-%1-%2x.png").arg(language.rawValue()).arg(view.devicePixelRatioF())));
        }
        undo->click();
        EXPECT_EQ(undone, 1);
        EXPECT_FALSE(vm.toastMessage().has_value());
        EXPECT_FALSE(undo->isVisible());
    }
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// The pointer resting on an Undo toast holds it however long it rests; once it leaves, the toast
// stays a few seconds more. A toast without a button is never held.
TEST(MainDesignStudioView, TheUndoToastWaitsWhileThePointerRestsOnIt)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    MainDesignStudioView view(vm);
    view.resize(1240, 790);
    view.show();
    ZorvToastBanner* toast = view.toast();
    toast->setAnimated(false);
    int undone = 0;
    const auto enter = [toast] {
        const QPointF at = toast->actionButton()->geometry().center();
        QEnterEvent event(at, at, toast->mapToGlobal(at));
        QApplication::sendEvent(toast, &event);
    };
    vm.showUndoToast(QStringLiteral("Deleted palette \"Ocean\""), [&undone] { ++undone; });
    enter();
    harness.timers->advance(60'000);
    ASSERT_TRUE(vm.toastMessage()) << "held while the pointer rests on it";
    EXPECT_TRUE(toast->actionButton()->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(toast, &leave);
    harness.timers->advance(DesignStudioViewModel::toastSeconds * 1000 - 1);
    EXPECT_TRUE(vm.toastMessage());
    harness.timers->advance(1);
    EXPECT_FALSE(vm.toastMessage());
    EXPECT_EQ(undone, 0);

    vm.showUndoToast(QStringLiteral("Deleted palette \"Sun\""), [] {});
    enter();
    vm.showToast(QStringLiteral("Copied CSS variables")); // no button: clicks pass through it
    EXPECT_FALSE(toast->isHovered());
    harness.timers->advance(DesignStudioViewModel::toastSeconds * 1000);
    EXPECT_FALSE(vm.toastMessage());
}

// The popover opens with no button focused, so a Space does nothing until Tab moves to a control,
// and the focused control shows a ring.
TEST(DesignPopoverWindow, OpensWithNoButtonFocusedAndTabShowsAFocusRing)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    DesignPopoverWindow popover(vm, [] {});
    for (int opening = 0; opening < 2; ++opening) {
        popover.present(std::nullopt);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), &popover) << "opening " << opening;
        QTest::keyClick(&popover, Qt::Key_Space);
        EXPECT_FALSE(vm.overlays().isGuideGridActive()) << "a Space with nothing focused changes nothing";
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, before);
        ASSERT_NE(focused, nullptr);
        auto* button = qobject_cast<QAbstractButton*>(focused);
        ASSERT_NE(button, nullptr) << focused->metaObject()->className();
        // The ring: the focused button's pixels differ from the same button unfocused.
        const QImage ringed = button->grab().toImage();
        if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty() && opening == 0) {
            popover.grab().save(
                QDir(dir).filePath(QStringLiteral("popover-focus-%1x.png").arg(popover.devicePixelRatioF())));
        }
        button->clearFocus();
        const QImage plain = button->grab().toImage();
        EXPECT_NE(ringed, plain);
        popover.dismiss();
    }
}

// The tray's activation is the same Trigger for a click and for a host's keyboard activation (the
// StatusNotifierItem's Activate carries no device): either way the popover opens with the keyboard
// in it, and the first Tab, or Shift+Tab, lands on its first, or last, control.
TEST(MenuBarDesignController, TheTraysActivationOpensThePopoverWithTheKeyboardInIt)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    MenuBarDesignController controller(vm, [] {});
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        controller.handleActivation(QSystemTrayIcon::Trigger, Qt::NoModifier);
        DesignPopoverWindow* popover = controller.popover();
        ASSERT_TRUE(popover->isVisible());
        ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == popover; }, 5000));
        QTest::keyClick(popover, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(popover->isAncestorOf(focused)) << focused->metaObject()->className();
        QList<QWidget*> stops;
        for (QWidget* w = popover->nextInFocusChain(); w != popover; w = w->nextInFocusChain()) {
            if (w->isVisibleTo(popover) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                stops.append(w);
            }
        }
        ASSERT_FALSE(stops.isEmpty());
        EXPECT_EQ(focused, key == Qt::Key_Tab ? stops.constFirst() : stops.constLast());
        controller.handleActivation(QSystemTrayIcon::Trigger, Qt::NoModifier);
        EXPECT_FALSE(popover->isVisible()) << "a second activation closes it";
    }
}

// Qt leaves popups out of the application's accessible children; the popover is among them while
// it shows, so a screen reader walking down from the application finds it.
TEST(DesignPopoverWindow, IsAmongTheApplicationsAccessibleChildrenWhileItShows)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    DesignPopoverWindow popover(vm, [] {});
    const auto indexInApplication = [&popover] {
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        for (int i = 0; application && i < application->childCount(); ++i) {
            QAccessibleInterface* child = application->child(i);
            if (child && child->object() == &popover) {
                EXPECT_EQ(application->indexOfChild(child), i);
                return i;
            }
        }
        return -1;
    };
    EXPECT_EQ(indexInApplication(), -1);
    popover.present(std::nullopt);
    QApplication::processEvents();
    EXPECT_GE(indexInApplication(), 0);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&popover);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->parent(), nullptr);
    EXPECT_EQ(root->parent()->object(), qApp);
    EXPECT_EQ(root->text(QAccessible::Name), QStringLiteral("ZorvDesign"));
    popover.dismiss();
    EXPECT_EQ(indexInApplication(), -1);
}

// The open popover takes the click that lands on the tray icon; a right click there still closes
// it and is handed on (to toggle the ruler), a click elsewhere only closes it, and the popover's
// hint names a gesture the window manager lets through.
TEST(DesignPopoverWindow, ARightClickOnTheIconClosesThePopoverAndIsHandedOn)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    DesignPopoverWindow popover(vm, [] {});
    QList<std::pair<Qt::MouseButton, Qt::KeyboardModifiers>> handed;
    QObject::connect(&popover, &DesignPopoverWindow::trayIconPressed,
                     [&](Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
                         handed.append({button, modifiers});
                     });
    const QRect icon(1200, 0, 24, 24);
    const struct
    {
        QPoint global;
        Qt::MouseButton button;
        bool handedOn;
    } cases[] = {
        {icon.center(), Qt::RightButton, true},
        {icon.center() + QPoint(0, 400), Qt::RightButton, false}, // elsewhere on the screen
        {icon.center(), Qt::MiddleButton, true},
    };
    for (const auto& c : cases) {
        handed.clear();
        popover.present(icon);
        ASSERT_TRUE(popover.isVisible());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(popover.mapFromGlobal(c.global)), QPointF(c.global),
                          c.button, c.button, Qt::NoModifier);
        QApplication::sendEvent(&popover, &press);
        EXPECT_FALSE(popover.isVisible());
        EXPECT_EQ(handed.size(), c.handedOn ? 1 : 0);
        if (c.handedOn && !handed.isEmpty()) {
            EXPECT_EQ(handed.front().first, c.button);
        }
    }
    const auto* hint = popover.view()->findChild<QLabel*>(QStringLiteral("popoverHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("Right-click icon: Laser Ruler · Middle-click: Menu"));
    const auto* rulerKey = popover.view()->rulerButton()->findChild<QLabel*>(QStringLiteral("hotkey"));
    ASSERT_NE(rulerKey, nullptr);
    EXPECT_EQ(rulerKey->text(), QStringLiteral("Ctrl+Alt+R"));
}

// At the window's minimum width the header keeps every tab and tool at full size, in the longer
// Turkish texts too (only the subtitle may elide). The ruler button is as wide as the wider of its
// two labels ("Cetveli Kapat" in Turkish), so nothing moves when it flips.
TEST(DesignStudioWindow, HeaderFitsTheMinimumWidth)
{
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        SCOPED_TRACE(language.rawValue().toStdString());
        DesignStudioHarness harness;
        DesignStudioViewModel& vm = harness.start();
        vm.setLanguage(language);
        DesignStudioWindow window(vm);
        window.resize(window.minimumSize());
        window.show();
        QApplication::processEvents();
        StudioHeaderBar* header = window.view()->header();
        EXPECT_LE(header->minimumSizeHint().width(), 1060);
        for (const DesignStudioTab tab : DesignStudioTabCases::allCases) {
            EXPECT_EQ(header->tabButton(tab)->width(), header->tabButton(tab)->sizeHint().width());
        }
        QPushButton* ruler = header->rulerButton();
        EXPECT_GE(ruler->width(), ruler->sizeHint().width());
        const QRect rulerBefore = ruler->geometry();
        const QRect lastTabBefore = header->tabButton(DesignStudioTab::settingsLogs)->geometry();
        vm.overlays().toggleLaserRuler(true);
        QApplication::processEvents();
        EXPECT_GE(ruler->width(), ruler->sizeHint().width()) << ruler->text().toStdString();
        EXPECT_EQ(ruler->geometry(), rulerBefore);
        EXPECT_EQ(header->tabButton(DesignStudioTab::settingsLogs)->geometry(), lastTabBefore);
        harness.ruler->hide(true);
    }
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

// A tab page built on first show wears the glass look like the rest of the window.
TEST(DesignStudioWindow, LaterPagesGetTheGlassLook)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    DesignStudioWindow window(vm);
    window.show();
    QApplication::processEvents();
    // The window is already on screen, so this page is built after the glass look was first given
    // out and has to receive it on its own.
    vm.setSelectedTab(DesignStudioTab::settingsLogs);
    QApplication::processEvents();
    QWidget* page = window.view()->page(DesignStudioTab::settingsLogs);
    const QList<QWidget*> widgets = page->findChildren<QWidget*>();
    // Without this check an empty page would pass, because the loop below would have nothing to
    // look at.
    ASSERT_FALSE(widgets.isEmpty());
    for (QWidget* widget : widgets) {
        // Children that are windows of their own, such as menus, are left out; the rule covers
        // what is drawn inside the page.
        if (!widget->isWindow()) {
            // The style is one shared object, so comparing pointers is enough to tell it from the
            // default style.
            EXPECT_EQ(widget->style(), ZorvGlassStyle::shared()) << widget->metaObject()->className();
        }
    }
}
