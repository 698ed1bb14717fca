// The studio as a keyboard and a screen reader meet it: lists that choose from the keys and report
// their selection, every focusable control named with a specific role, and the toast announced.

#include "ZorvDesignApp/Controllers/DesignStudioWindow.h"
#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/ColorLabViewModel.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/MockupStudioViewModel.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetGridModel.h"
#include "ZorvDesignApp/Views/Assets/AssetGridView.h"
#include "ZorvDesignApp/Views/Assets/AssetLibraryTabView.h"
#include "ZorvDesignApp/Views/Fonts/FontFamilyListView.h"
#include "ZorvDesignApp/Views/Fonts/FontListModel.h"
#include "ZorvDesignApp/Views/Fonts/FontManagerTabView.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvDesignApp/Views/Studio/StudioHeaderBar.h"
#include "ZorvDesignCore/Services/DesignSettingsStore.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvToastBanner.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "support/DesignStudioFakes.h"
#include "support/EventPump.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Records the accessibility events the widgets send while it lives.
class AccessibleEventLog
{
public:
    // Sets s_log before installing the handler, so the first event already finds its log. Use one
    // log at a time: a second would take over s_log, and destroying it would leave the first one
    // without events.
    AccessibleEventLog()
    {
        s_log = this;
        QAccessible::setActive(true);
        m_previous = QAccessible::installUpdateHandler(&AccessibleEventLog::record);
    }
    // The previous handler is put back before s_log is cleared, so events go where they went
    // before the log was made.
    ~AccessibleEventLog()
    {
        QAccessible::installUpdateHandler(m_previous);
        s_log = nullptr;
    }
    // Counts events of one type sent for exactly this object; events sent for its children or its
    // viewport do not count.
    int count(QAccessible::Event type, QObject* object) const
    {
        return static_cast<int>(std::count_if(m_events.begin(), m_events.end(), [&](const auto& entry) {
            return entry.first == type && entry.second == object;
        }));
    }
    void clear() { m_events.clear(); }

private:
    // Static because Qt takes a plain function pointer, which is why the log is reached through
    // s_log. Events are not passed on to the previous handler while the log is installed.
    static void record(QAccessibleEvent* event)
    {
        if (s_log) {
            s_log->m_events.emplace_back(event->type(), event->object());
        }
    }
    static inline AccessibleEventLog* s_log = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
    // The object pointers are kept only to be compared, so an entry may outlive the widget that
    // sent it.
    std::vector<std::pair<QAccessible::Event, QObject*>> m_events;
};

FontFaceInfo regularFace(const QString& postScript, const QString& style)
{
    FontFaceInfo info;
    info.postScriptName = postScript;
    info.styleName = style;
    return info;
}

// The names are in alphabetical order, so they stand in rows 0, 1 and 2; the tests rely on "Cell
// Mono" being row 2. The PostScript name drops the spaces: "Atlas Sans" gives "AtlasSans-Regular".
std::vector<FontFamilyRecord> threeFamilies()
{
    std::vector<FontFamilyRecord> all;
    for (const QString& name :
         {QStringLiteral("Atlas Sans"), QStringLiteral("Brook Serif"), QStringLiteral("Cell Mono")}) {
        FontFamilyRecord family;
        family.familyName = name;
        const QString postScript = QString(name).remove(QLatin1Char(' ')) + QStringLiteral("-Regular");
        family.faces = {regularFace(postScript, QStringLiteral("Regular"))};
        family.primaryPostScriptName = postScript;
        all.push_back(family);
    }
    return all;
}

// Holds the harness that the view model comes from. The tests make their views as locals, so the
// views are destroyed before the harness and do not outlive the view model they refer to.
class AccessibilityTest : public ::testing::Test
{
protected:
    // The expected names are in English and the language is a process-wide setting, so a test run
    // earlier could have left another one.
    void SetUp() override { ZorvLanguage::setCurrent(ZorvLanguage::en); }

    DesignStudioViewModel& start()
    {
        // The loader must be in place before the harness starts; it makes the font list the same
        // on every machine instead of reading the installed fonts.
        harness.fontCatalogLoader = [] { return threeFamilies(); };
        return harness.start();
    }

    // Writes real PNG files into the harness folder and imports them by path. Callers count on the
    // assets being in the library when this returns, hence the drain at the end.
    void importAssets(DesignStudioViewModel& vm, int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = QDir(harness.folder.path()).filePath(QStringLiteral("asset-%1.png").arg(i));
            QImage image(24, 16, QImage::Format_RGB32);
            // Hues step by 60 degrees so that the images differ: 0, 60, 120 and so on. Six images
            // end at 300; a seventh would ask for 360, which is outside the range QColor accepts.
            image.fill(QColor::fromHsv(i * 60, 200, 200));
            image.save(path);
            paths << path;
        }
        vm.assets().importAssetURLs(paths);
        harness.drain();
    }

    DesignStudioHarness harness;
};

void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
}

// The row the list's accessible interface reports as selected, or -1.
int accessibleSelectedRow(QListView* list)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    if (!table || !table->tableInterface()) {
        // -2 means the list offers no accessible table at all, which keeps that failure apart from
        // -1, where no cell or more than one is selected.
        return -2;
    }
    const QList<QAccessibleInterface*> cells = table->tableInterface()->selectedCells();
    // Counts cells, not rows, so it suits these one-column lists; a selected row with two columns
    // would give two cells and return -1.
    return cells.size() == 1 ? cells.front()->tableCellInterface()->rowIndex() : -1;
}

} // namespace

// Arrows choose as they move, Ctrl+arrow moves the focus alone, Space and Return choose the focused
// row, a click and an assistive client's toggle action choose too; each choice shows as the one
// selected row, with a selection event.
TEST_F(AccessibilityTest, FontsAndAssetsAreChosenFromTheKeyboard)
{
    DesignStudioViewModel& vm = start();
    importAssets(vm, 3);
    FontManagerTabView fonts(vm.fonts());
    AssetLibraryTabView assets(vm.assets());
    // Both tabs are given a size and shown, because the clicks below need rows that have been laid
    // out.
    for (QWidget* tab : {static_cast<QWidget*>(&fonts), static_cast<QWidget*>(&assets)}) {
        tab->resize(1100, 700);
        tab->show();
    }
    harness.drain();
    // Both choices are cleared so that the -1 expected first, and each later row, can come only
    // from what the test does.
    vm.fonts().setSelectedFontFamilyName(std::nullopt);
    vm.assets().setSelectedAssetID(std::nullopt);

    struct Case
    {
        const char* name;
        QListView* list;
        // Reads the choice from the view model and turns it into a row, or -1 for none. Comparing
        // it with accessibleSelectedRow checks that the model and the accessible tree agree.
        std::function<int()> chosenRow;
    } cases[] = {
        {"font list", fonts.familyList(),
         [&] {
             const auto chosen = vm.fonts().selectedFontFamilyName();
             return chosen ? fonts.familyList()->fontModel()->rowOf(*chosen) : -1;
         }},
        {"asset grid", assets.findChild<AssetGridView*>(),
         [&] {
             const auto chosen = vm.assets().selectedAssetID();
             auto* grid = assets.findChild<AssetGridView*>();
             return chosen ? grid->gridModel()->rowOf(*chosen) : -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.list, nullptr);
        ASSERT_EQ(c.list->model()->rowCount(), 3);
        // Made anew for each list and destroyed at the end of the round, so the counts of the two
        // lists do not mix.
        AccessibleEventLog events;
        // A widget receives the keyboard focus only in the active window, and two windows are open
        // here, so the list's own window is activated first.
        QApplication::setActiveWindow(c.list->window());
        c.list->setFocus();
        // Makes row 0 the current one, the row that Space acts on below, without choosing it.
        c.list->setCurrentIndex(c.list->model()->index(0, 0));
        EXPECT_EQ(c.chosenRow(), -1) << "giving the list the focus chooses nothing";

        pressKey(c.list, Qt::Key_Space);
        EXPECT_EQ(c.chosenRow(), 0);
        EXPECT_EQ(accessibleSelectedRow(c.list), 0);
        // The next row lies below in the font list and to the right in the grid, hence the
        // different keys. The focus moves to row 1 while row 0 stays chosen, and Return then
        // chooses row 1.
        pressKey(c.list, c.list == fonts.familyList() ? Qt::Key_Down : Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(c.chosenRow(), 0) << "Ctrl with an arrow moves the focus alone";
        pressKey(c.list, Qt::Key_Return);
        EXPECT_EQ(c.chosenRow(), 1);
        EXPECT_EQ(accessibleSelectedRow(c.list), 1);
        pressKey(c.list, c.list == fonts.familyList() ? Qt::Key_Down : Qt::Key_Right);
        EXPECT_EQ(c.chosenRow(), 2) << "an arrow chooses the row it moves to";
        // Events flow only where a platform bridge is active (xcb with AT-SPI), not offscreen.
        if (QAccessible::isActive()) {
            // Three choices have been made by now: row 0 with Space, row 1 with Return and row 2
            // with the arrow. More events are allowed, fewer are not.
            EXPECT_GE(events.count(QAccessible::SelectionAdd, c.list), 3);
        }

        // A click, then the assistive client's own action on a cell.
        const QRect first = c.list->visualRect(c.list->model()->index(0, 0));
        // visualRect is in viewport coordinates, so the click goes to the viewport. It lands a
        // quarter of the width left of the centre: in a row 400 wide, at about x = 100.
        QTest::mouseClick(c.list->viewport(), Qt::LeftButton, {}, first.center() + QPoint(-first.width() / 4, 0));
        EXPECT_EQ(c.chosenRow(), 0);
        EXPECT_EQ(accessibleSelectedRow(c.list), 0);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(c.list);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);
        ASSERT_NE(cell, nullptr);
        // The click has just chosen row 0, so row 1 must start unselected for the toggle below to
        // select it and not clear it.
        EXPECT_FALSE(cell->state().selected);
        ASSERT_NE(cell->actionInterface(), nullptr);
        cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // Lets anything the action has queued run before the result is read.
        QApplication::processEvents();
        EXPECT_EQ(c.chosenRow(), 1);
        EXPECT_TRUE(table->tableInterface()->cellAt(1, 0)->state().selected);
        EXPECT_EQ(accessibleSelectedRow(c.list), 1) << "one row stays selected";
        // The choice made elsewhere (a search result, a URL) shows in the list as well.
        if (c.list == fonts.familyList()) {
            vm.fonts().setSelectedFontFamilyName(QStringLiteral("Cell Mono"));
        } else {
            // Asset ids are not known in advance, so the id of row 2 is read back from the model.
            // "Cell Mono" is row 2 of the font list as well, so one expectation below serves both.
            vm.assets().setSelectedAssetID(c.list->model()->index(2, 0).data(AssetGridModel::IdRole).toUuid());
        }
        EXPECT_EQ(accessibleSelectedRow(c.list), 2);
    }
}

namespace {

struct UnnamedControl
{
    QString path;
    QAccessible::Role role;
};

// Roles that tell a screen-reader user nothing about what a control does.
bool isGenericRole(QAccessible::Role role)
{
    // collectUnnamed reports a focusable control with one of these roles even when it has a name,
    // because the name alone does not say how the control is used.
    switch (role) {
    case QAccessible::NoRole:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Window:
    case QAccessible::Canvas:
        return true;
    default:
        return false;
    }
}

// Builds the text of a failure so that the control can be found: class, object name, parent's
// object name and role number. A nameless QPushButton would read like QPushButton "save" (toolbar)
// role 43. Items with no QObject behind them are shown as "item" with their accessible name.
QString describe(QAccessibleInterface* node)
{
    QObject* object = node->object();
    return QStringLiteral("%1 \"%2\" (%3) role %4")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("item"),
             object ? object->objectName() : node->text(QAccessible::Name),
             object && object->parent() ? object->parent()->objectName() : QString())
        .arg(int(node->role()));
}

// Every shown, focusable control under `node` that has no name or only a generic role; the
// names of all of them go to `names`.
void collectUnnamed(QAccessibleInterface* node, std::vector<UnnamedControl>& found, QStringList& names, int depth = 0)
{
    // The depth limit ends the walk if the tree is unexpectedly deep or leads back into itself; a
    // missing child is skipped.
    if (!node || depth > 60) {
        return;
    }
    const QAccessible::State state = node->state();
    // A hidden node is skipped with its whole subtree, so the pages of tabs that are not open add
    // nothing to the result.
    if (state.invisible) {
        return;
    }
    // A Tab stop, or an item of a list the arrows reach (labels a click can select text in are neither).
    const auto* widget = qobject_cast<QWidget*>(node->object());
    // A widget counts only if its policy includes TabFocus: StrongFocus does, ClickFocus does not.
    // An item that is no widget has no policy, so its focusable state is enough.
    const bool tabStop = state.focusable && (!widget || widget->focusPolicy() & Qt::TabFocus);
    // Trimming makes a name of spaces count as no name.
    if (tabStop && (node->text(QAccessible::Name).trimmed().isEmpty() || isGenericRole(node->role()))) {
        found.push_back({describe(node), node->role()});
    }
    if (tabStop) {
        // The role is part of the entry, so two controls with the same name count as a repeat only
        // if their roles match too.
        names << QStringLiteral("%1 [role %2]").arg(node->text(QAccessible::Name)).arg(int(node->role()));
    }
    // Items of a list are named by their model; the views' rows are checked elsewhere.
    if (node->tableInterface()) {
        // The list itself has already been checked and recorded above; only its cells are left
        // out.
        return;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collectUnnamed(node->child(i), found, names, depth + 1);
    }
}

} // namespace

// Names that may stand twice in one tab, and why.
const QStringList kMayRepeat = {
    // The header's eyedropper and the colour card's button start the same pick.
    QStringLiteral("Pick Screen Color (Ctrl+Alt+C)"),
    QStringLiteral("Ekrandan Renk Seç (Ctrl+Alt+C)"),
};

// Each tab's tree as a screen reader walks it: no focusable control without a name or with a
// role that says nothing.
TEST_F(AccessibilityTest, EveryFocusableControlOfEveryTabHasANameAndARole)
{
    DesignStudioViewModel& vm = start();
    // Two assets and a saved palette give the tabs rows with repeated buttons, so the check for
    // equal names has something to compare.
    importAssets(vm, 2);
    vm.colors().saveRecentSwatchesAsPalette();
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        vm.setLanguage(language);
        // A new view for each language, made after the switch, so its names are built in that
        // language from the start.
        MainDesignStudioView studio(vm);
        zorvApplyGlassLook(&studio);
        studio.resize(1240, 790);
        studio.show();
        for (DesignStudioTab tab : DesignStudioTabCases::allCases) {
            SCOPED_TRACE(DesignStudioTabCases::rawValue(tab).toStdString() + " " + language.rawValue().toStdString());
            vm.setSelectedTab(tab);
            harness.drain();
            QApplication::processEvents();
            // Both lists are new for each tab, so a name may appear again in another tab without
            // counting as a repeat.
            std::vector<UnnamedControl> found;
            QStringList names;
            collectUnnamed(QAccessible::queryAccessibleInterface(&studio), found, names);
            for (const UnnamedControl& control : found) {
                // ADD_FAILURE does not stop the test, so one run lists the faulty controls of each
                // tab in both languages.
                ADD_FAILURE() << control.path.toStdString();
            }
            // A button repeated on each row names what it acts on.
            names.sort();
            // Sorting has put equal entries side by side, so comparing neighbours finds the
            // repeats. A name that occurs three times is reported twice.
            for (qsizetype i = 1; i < names.size(); ++i) {
                if (names[i] == names[i - 1] &&
                    !kMayRepeat.contains(names[i].section(QStringLiteral(" [role"), 0, 0))) {
                    // Reached for a repeat that is not excused. The role suffix is cut before the
                    // lookup: "Menu [role 43]" is looked up as "Menu", since kMayRepeat holds bare
                    // names.
                    ADD_FAILURE() << "two controls read " << names[i].toStdString();
                }
            }
        }
    }
}

namespace {

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

// What a screen reader hears is what the view shows: the open tab selected in a tab list, one-of-
// several choices as checked radio buttons, swatches by colour and place, repeated buttons by what
// they act on, sliders in their labels' units, and the toast as an alert that says the copied value.
TEST_F(AccessibilityTest, NamesStatesAndValuesSayWhatTheViewShows)
{
    // The settings are written to disk before start(), so the studio opens with them. The numbers
    // expected further down, such as three swatches, 12 columns and 24 percent, come from here.
    DesignAppConfig config;
    config.recentSwatches = {QStringLiteral("#FF6B9D"), QStringLiteral("#0F172A"), QStringLiteral("#10B981")};
    DesignPalette palette;
    palette.id = QUuid::createUuid();
    palette.name = QStringLiteral("Brand");
    palette.hexColors = {QStringLiteral("#FF6B9D")};
    palette.createdAt = QDateTime::currentDateTimeUtc();
    config.savedPalettes = {palette};
    config.grid.columns = 12;
    config.grid.gutterPx = 20;
    // Stored as a fraction but shown in percent, so the opacity slider below is expected at 24.
    config.grid.opacity = 0.24;
    // The folder has to exist before the store saves into it, since the harness has not been
    // started yet.
    QDir().mkpath(harness.dataDirectory);
    ASSERT_TRUE(DesignSettingsStore(harness.dataDirectory).save(config));
    DesignStudioViewModel& vm = start();
    // The padding is also a fraction: 0.10 is the 10 expected of "slider_0" in the mockup tab.
    vm.mockups().updateConfig([](MockupRenderConfig& mockup) { mockup.paddingRatio = 0.10; });
    MainDesignStudioView studio(vm);
    QMenu menu;
    studio.header()->setMenu(&menu);
    studio.resize(1240, 790);
    studio.show();
    QApplication::processEvents();

    // The tab row.
    QAccessibleInterface* tabList = accessible(studio.findChild<QWidget*>(QStringLiteral("tabList")));
    ASSERT_NE(tabList, nullptr);
    EXPECT_EQ(tabList->role(), QAccessible::PageTabList);
    ASSERT_EQ(tabList->childCount(), 5);
    // The studio is expected to open on the first tab, so only child 0 may be selected.
    for (int i = 0; i < 5; ++i) {
        QAccessibleInterface* tab = tabList->child(i);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->state().selected, i == 0) << i;
    }
    // The tab is changed through the view model, not by a click, to check that the accessible
    // state follows the model. The font manager is child 1.
    vm.setSelectedTab(DesignStudioTab::fontManager);
    EXPECT_TRUE(tabList->child(1)->state().selected);
    EXPECT_FALSE(tabList->child(0)->state().selected);
    // Goes back to the colour lab, where the controls looked up next are found.
    vm.setSelectedTab(DesignStudioTab::screenColorLab);

    // Swatches, the palette row's buttons, a segmented choice and the grid's toggle.
    const struct
    {
        const char* objectName;
        QString name;
        QAccessible::Role role;
    } named[] = {
        {"deletePalette", QStringLiteral("Delete Palette Brand"), QAccessible::Button},
        {"copyPaletteCSS", QStringLiteral("Copy CSS of Brand"), QAccessible::Button},
        {"exportPalette", QStringLiteral("Export Brand…"), QAccessible::ButtonMenu},
        {"segment_0", QStringLiteral("H (Y px)"), QAccessible::RadioButton},
        {"eyedropperTool", QStringLiteral("Pick Screen Color (Ctrl+Alt+C)"), QAccessible::Button},
        {"menuButton", QStringLiteral("Menu"), QAccessible::ButtonMenu},
    };
    // findChild returns the first widget with that object name. Segmented controls share names
    // such as "segment_0", so this row depends on which of them comes first in the studio.
    for (const auto& row : named) {
        SCOPED_TRACE(row.objectName);
        auto* widget = studio.findChild<QWidget*>(QString::fromLatin1(row.objectName));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(accessible(widget)->text(QAccessible::Name), row.name);
        EXPECT_EQ(accessible(widget)->role(), row.role);
    }
    const QList<QPushButton*> swatches = studio.findChildren<QPushButton*>(QStringLiteral("swatch"));
    // The indexing below needs three swatches, so a wrong count ends the test here.
    ASSERT_EQ(swatches.size(), 3);
    // The place is counted from one: index 1 holds the second configured colour and reads "swatch
    // 2 of 3".
    EXPECT_EQ(accessible(swatches[1])->text(QAccessible::Name), QStringLiteral("#0F172A, swatch 2 of 3"));
    auto* horizontal = studio.findChild<QAbstractButton*>(QStringLiteral("segment_0"));
    auto* vertical = studio.findChild<QAbstractButton*>(QStringLiteral("segment_1"));
    EXPECT_TRUE(accessible(horizontal)->state().checked);
    EXPECT_FALSE(accessible(vertical)->state().checked);
    // The choice is exclusive: pressing one segment must also clear the other, so both states are
    // checked before and after.
    vertical->click();
    EXPECT_TRUE(accessible(vertical)->state().checked);
    EXPECT_FALSE(accessible(horizontal)->state().checked);
    QAccessibleInterface* gridTool = accessible(studio.findChild<QWidget*>(QStringLiteral("gridTool")));
    EXPECT_TRUE(gridTool->state().checkable);
    EXPECT_FALSE(gridTool->state().checked);
    // Switched on through the view model, so the button has to follow a change it did not make
    // itself.
    vm.overlays().toggleGuideGrid(true);
    EXPECT_TRUE(gridTool->state().checked);

    // Sliders in their labels' units; one arrow moves one unit.
    const struct
    {
        const char* objectName;
        DesignStudioTab tab;
        // In the units of the label, not those of the settings: a stored opacity of 0.24 is 24
        // here, with limits of 8 and 75.
        double value, minimum, maximum, step;
    } sliders[] = {
        {"columnsSlider", DesignStudioTab::screenColorLab, 12, 2, 24, 1},
        {"opacitySlider", DesignStudioTab::screenColorLab, 24, 8, 75, 1},
        {"slider_0", DesignStudioTab::mockupStudio, 10, 4, 22, 1},
    };
    for (const auto& row : sliders) {
        SCOPED_TRACE(row.objectName);
        // The slider's tab is opened first, and the events are processed so that its page is in
        // place before the slider is looked up and sent keys.
        vm.setSelectedTab(row.tab);
        QApplication::processEvents();
        auto* owner = studio.findChild<ZorvValueSlider*>(QString::fromLatin1(row.objectName));
        ASSERT_NE(owner, nullptr);
        QAccessibleInterface* slider = accessible(owner->slider());
        ASSERT_NE(slider->valueInterface(), nullptr);
        EXPECT_FALSE(slider->text(QAccessible::Name).isEmpty());
        // Half a unit is allowed for the value, which may be rounded; the limits and the step have
        // to match exactly, apart from floating-point noise.
        EXPECT_NEAR(slider->valueInterface()->currentValue().toDouble(), row.value, 0.5);
        EXPECT_NEAR(slider->valueInterface()->minimumValue().toDouble(), row.minimum, 1e-9);
        EXPECT_NEAR(slider->valueInterface()->maximumValue().toDouble(), row.maximum, 1e-9);
        EXPECT_NEAR(slider->valueInterface()->minimumStepSize().toDouble(), row.step, 1e-9);
        const QString shown = owner->valueLabel()->text();
        QTest::keyClick(owner->slider(), Qt::Key_Right);
        EXPECT_NE(owner->valueLabel()->text(), shown) << "one arrow press changes what the label shows";
        // With 12 columns the value must come within 0.6 of 13. A slider that ignored the key
        // would still be at 12, a full unit off, and fail.
        EXPECT_NEAR(slider->valueInterface()->currentValue().toDouble(), row.value + row.step, 0.6);
    }

    // The toast: an alert, with the copied value in what it says.
    vm.setSelectedTab(DesignStudioTab::screenColorLab);
    // This click copies #0F172A and also makes it the current colour. The toast, the HEX reading
    // and the contrast verdicts below depend on it, so it must come before them.
    swatches[1]->click();
    QAccessibleInterface* toast = accessible(studio.toast());
    EXPECT_EQ(toast->role(), QAccessible::AlertMessage);
    EXPECT_TRUE(toast->text(QAccessible::Name).contains(QStringLiteral("#0F172A")))
        << toast->text(QAccessible::Name).toStdString();
    EXPECT_FALSE(toast->state().invisible);

    // Colour readings with their row's name, and contrast verdicts in words.
    EXPECT_EQ(accessible(studio.findChild<QLabel*>(QStringLiteral("format_HEX")))->text(QAccessible::Name),
              QStringLiteral("HEX: #0F172A"));
    // The description of the field gives the colour in other notations as well, starting with the
    // hex value and then oklch.
    const QString heard =
        accessible(studio.findChild<QLineEdit*>(QStringLiteral("hexField")))->text(QAccessible::Description);
    EXPECT_TRUE(heard.startsWith(QStringLiteral("#0F172A, oklch("))) << heard.toStdString();
    EXPECT_TRUE(accessible(studio.findChild<QLineEdit*>(QStringLiteral("backgroundField")))
                    ->text(QAccessible::Description)
                    .startsWith(QStringLiteral("Contrast ")));
    // Against #0F172A white has a contrast of about 17.8 to 1 and black about 1.2 to 1. The AAA
    // level for normal text asks for 7 to 1, so the first passes and the second fails.
    for (const auto& [background, verdict] :
         {std::pair{"#FFFFFF", "AAA Normal: passes"}, std::pair{"#000000", "AAA Normal: fails"}}) {
        vm.colors().updateCompareBackground(QString::fromLatin1(background));
        EXPECT_EQ(accessible(studio.findChild<QLabel*>(QStringLiteral("badge_2")))->text(QAccessible::Name),
                  QString::fromLatin1(verdict))
            << background;
    }
}

// The keys of a tabbed window switch tabs and leave the focus on the opened tab; Tab goes round
// every tab's controls and comes back; Return presses the focused button, and Return or Alt+Down
// opens the menu button's menu.
TEST_F(AccessibilityTest, KeysSwitchTabsWalkThemAndPressTheFocusedButton)
{
    DesignStudioViewModel& vm = start();
    MainDesignStudioView studio(vm);
    QMenu menu;
    menu.addAction(QStringLiteral("Settings"));
    studio.header()->setMenu(&menu);
    studio.resize(1240, 790);
    studio.show();
    QApplication::setActiveWindow(&studio);
    // Without an active window there is no focus widget, and the key presses below would have
    // nowhere to go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&studio));
    studio.header()->tabButton(DesignStudioTab::screenColorLab)->setFocus();

    const struct
    {
        // Each row starts from the tab the row before it opened, so the order matters. Ctrl+Tab
        // goes from the first tab to the second, Ctrl+PageDown to the third, and the next two rows
        // go back to the first. Shift+Tab is sent as Key_Backtab, which is how Qt reports it.
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        DesignStudioTab opened;
    } switches[] = {
        {Qt::Key_Tab, Qt::ControlModifier, DesignStudioTab::fontManager},
        {Qt::Key_PageDown, Qt::ControlModifier, DesignStudioTab::assetLibrary},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, DesignStudioTab::fontManager},
        {Qt::Key_PageUp, Qt::ControlModifier, DesignStudioTab::screenColorLab},
        {Qt::Key_PageUp, Qt::ControlModifier, DesignStudioTab::settingsLogs}, // round from the first
        {Qt::Key_Tab, Qt::ControlModifier, DesignStudioTab::screenColorLab},
        {Qt::Key_4, Qt::AltModifier, DesignStudioTab::mockupStudio},
        {Qt::Key_1, Qt::AltModifier, DesignStudioTab::screenColorLab},
    };
    for (const auto& row : switches) {
        SCOPED_TRACE(QKeySequence(row.modifiers | row.key).toString().toStdString());
        // Sent to whichever widget has the focus, as a real key press would be, so each row also
        // tests the focus left by the one before.
        QTest::keyClick(QApplication::focusWidget(), row.key, row.modifiers);
        EXPECT_EQ(vm.selectedTab(), row.opened);
        EXPECT_EQ(QApplication::focusWidget(), studio.header()->tabButton(row.opened));
    }

    // Tab goes through every shown control of each tab and comes back where it started.
    for (DesignStudioTab tab : DesignStudioTabCases::allCases) {
        SCOPED_TRACE(DesignStudioTabCases::rawValue(tab).toStdString());
        vm.setSelectedTab(tab);
        harness.drain();
        QWidget* start = studio.header()->tabButton(tab);
        start->setFocus();
        QList<QWidget*> visited;
        // The focus begins on the start button, so the test for having come round is held back
        // until one stop has been visited. The limit of 400 ends the loop if Tab is trapped.
        for (int i = 0; i < 400 && (visited.isEmpty() || QApplication::focusWidget() != start); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        EXPECT_EQ(QApplication::focusWidget(), start) << "no trap: Tab comes round";
        // Guards against a walk that comes round at once because the tab's controls were skipped.
        EXPECT_GT(visited.size(), 8);
        for (QWidget* stop : visited) {
            EXPECT_TRUE(stop->isVisible()) << stop->metaObject()->className();
            EXPECT_EQ(qobject_cast<QScrollArea*>(stop), nullptr) << "a scroll area is no Tab stop";
        }
        // Controls made after the ones below them still come where they stand.
        const auto at = [&](const QString& name) { return visited.indexOf(studio.findChild<QWidget*>(name)); };
        // The first chain belongs to the colour lab and the second to the font manager. Neighbours
        // in a chain need not be adjacent Tab stops; they only have to come in this order.
        const std::vector<std::vector<QString>> inReadingOrder = {
            {QStringLiteral("exportSwatches"), QStringLiteral("swatch"), QStringLiteral("paletteName"),
             QStringLiteral("importPalette"), QStringLiteral("copyPaletteCSS")},
            {QStringLiteral("newCollection"), QStringLiteral("collection_all"), QStringLiteral("fontFamilyList")},
        };
        for (const auto& order : inReadingOrder) {
            // indexOf gives -1 for a control the walk did not visit, so a missing first name marks
            // the chain as belonging to another tab.
            if (at(order.front()) < 0) {
                continue; // another tab's
            }
            for (std::size_t i = 1; i < order.size(); ++i) {
                // If a later name was not visited its index is -1, and a comparison such as 5 < -1
                // fails, so a missing control is reported as well as a misplaced one.
                EXPECT_LT(at(order[i - 1]), at(order[i]))
                    << order[i - 1].toStdString() << " before " << order[i].toStdString();
            }
        }
    }

    // Return presses the focused button.
    vm.setSelectedTab(DesignStudioTab::screenColorLab);
    QWidget* gridTool = studio.findChild<QWidget*>(QStringLiteral("gridTool"));
    gridTool->setFocus();
    QTest::keyClick(gridTool, Qt::Key_Return);
    // Waits for the state, since the press may take effect only after events have been processed.
    ASSERT_TRUE(pumpUntil([&] { return vm.overlays().isGuideGridActive(); }));

    // Return and Alt+Down open the menu button's menu.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        QWidget* menuButton = studio.header()->menuButton();
        menuButton->setFocus();
        bool opened = false;
        // Scheduled before the key press because an open menu may run its own event loop and hold
        // keyClick until it closes. The timer fires inside that loop, notes whether the menu is
        // visible and closes it.
        QTimer::singleShot(50, &menu, [&] {
            opened = menu.isVisible();
            menu.close();
        });
        QTest::keyClick(menuButton, key, modifiers);
        // The menu must be closed before the next round, which uses the same one.
        ASSERT_TRUE(pumpUntil([&] { return !menu.isVisible(); })) << int(key);
        EXPECT_TRUE(opened) << int(key);
    }
}

// For looking at: the keyboard focus in the font list and the asset grid, in both languages.
TEST_F(AccessibilityTest, SnapshotsOfTheKeyboardFocus)
{
    const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS");
    // Without the variable the test is skipped, so an ordinary run writes no files.
    if (dir.isEmpty()) {
        GTEST_SKIP() << "set ZORV_VIEW_SNAPSHOTS to a folder to write them";
    }
    DesignStudioViewModel& vm = start();
    // Six assets use the hues from 0 to 300, giving the grid tiles of clearly different colours.
    importAssets(vm, 6);
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        vm.setLanguage(language);
        MainDesignStudioView studio(vm);
        zorvApplyGlassLook(&studio);
        studio.resize(1240, 790);
        studio.show();
        QApplication::setActiveWindow(&studio);
        for (DesignStudioTab tab : DesignStudioTabCases::allCases) {
            vm.setSelectedTab(tab);
            harness.drain();
            if (tab != DesignStudioTab::fontManager && tab != DesignStudioTab::assetLibrary) {
                // Gives pending painting and animations time to settle before the picture is
                // taken.
                QTest::qWait(100);
                studio.grab().save(QDir(dir).filePath(QStringLiteral("tab-%1-%2-%3x.png")
                                                          .arg(DesignStudioTabCases::rawValue(tab), language.rawValue())
                                                          .arg(studio.devicePixelRatioF())));
                continue;
            }
            // The two branches are different classes, so both are cast to the QListView they
            // share; the keys below then work for either.
            QListView* list = tab == DesignStudioTab::fontManager
                                  ? static_cast<QListView*>(studio.findChild<FontFamilyListView*>())
                                  : static_cast<QListView*>(studio.findChild<AssetGridView*>());
            list->setFocus();
            list->setCurrentIndex(list->model()->index(0, 0));
            // Space chooses row 0, then Ctrl with an arrow moves the focus on to row 1. The
            // picture thus shows the chosen row and the focused row apart, which would look alike
            // if they were the same.
            QTest::keyClick(list, Qt::Key_Space);
            QTest::keyClick(list, tab == DesignStudioTab::fontManager ? Qt::Key_Down : Qt::Key_Right,
                            Qt::ControlModifier);
            QTest::qWait(200);
            harness.drain();
            studio.grab().save(QDir(dir).filePath(QStringLiteral("focus-%1-%2-%3x.png")
                                                      .arg(DesignStudioTabCases::rawValue(tab), language.rawValue())
                                                      .arg(studio.devicePixelRatioF())));
        }
    }
    // The focus path through the colour lab: each Tab stop numbered where it is.
    for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
        vm.setLanguage(language);
        MainDesignStudioView studio(vm);
        zorvApplyGlassLook(&studio);
        studio.resize(1240, 1500); // tall enough that nothing scrolls while the focus moves
        studio.show();
        QApplication::setActiveWindow(&studio);
        vm.setSelectedTab(DesignStudioTab::screenColorLab);
        harness.drain();
        QWidget* start = studio.header()->tabButton(DesignStudioTab::screenColorLab);
        start->setFocus();
        // Rectangles are kept in the coordinates of the studio, because the drawing is done on a
        // picture of the whole view. The tab button is the first stop.
        QList<QRect> stops{QRect(start->mapTo(&studio, QPoint(0, 0)), start->size())};
        // Ends when the focus comes back to the tab button or is lost; 200 is the limit if neither
        // happens.
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            if (!focused || focused == start) {
                break;
            }
            stops << QRect(focused->mapTo(&studio, QPoint(0, 0)), focused->size());
        }
        // Taken after the walk, so the picture shows the last state of the page. The image keeps
        // the device pixel ratio of the grab, so the painter can use the widget coordinates
        // collected above at any scale.
        QImage image = studio.grab().toImage();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        for (int i = 0; i < stops.size(); ++i) {
            const QRect& stop = stops[i];
            painter.setPen(QPen(QColor(56, 232, 255), 1.5));
            painter.setBrush(Qt::NoBrush);
            // An outline is drawn one pixel beyond the right and bottom of its rectangle, so the
            // size is reduced by one to stay on the control's edge.
            painter.drawRect(stop.adjusted(0, 0, -1, -1));
            // The first stop has none before it; from the second on a line joins it to the
            // previous one, which makes jumps in the order easy to see.
            if (i > 0) {
                painter.drawLine(stops[i - 1].center(), stop.center());
            }
            // The badge sits over the top left corner: for a stop at (100, 50) it starts at (94,
            // 44) and is 20 by 14.
            const QRect badge(stop.topLeft() - QPoint(6, 6), QSize(20, 14));
            painter.setBrush(QColor(56, 232, 255));
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(badge, 4, 4);
            painter.setPen(Qt::black);
            // Numbered from one, so the tab button where the walk starts carries 1.
            painter.drawText(badge, Qt::AlignCenter, QString::number(i + 1));
        }
        painter.end();
        image.save(QDir(dir).filePath(QStringLiteral("focus-path-screenColorLab-%1-%2x.png")
                                          .arg(language.rawValue())
                                          .arg(studio.devicePixelRatioF())));
    }
    // At 1.5× a 1440 × 900 screen leaves 960 × 600; a 1366 × 768 screen at 1× with larger text
    // (QT_FONT_DPI) is the other tight case: every tab at both sizes.
    for (const QSize size : {QSize(960, 600), QSize(1366, 768)}) {
        for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
            vm.setLanguage(language);
            // Uses the real window rather than the bare studio view, since these pictures are
            // about how the window fits a small screen.
            DesignStudioWindow studio(vm);
            studio.show();
            studio.resize(size); // after the show, which fits the minimum to the (small) screen
            for (DesignStudioTab tab : DesignStudioTabCases::allCases) {
                vm.setSelectedTab(tab);
                harness.drain();
                QTest::qWait(100);
                // The width, 960 or 1366, goes into the name so that the pictures of the two sizes
                // do not overwrite each other.
                studio.grab().save(QDir(dir).filePath(QStringLiteral("fit%1-%2-%3-%4x.png")
                                                          .arg(size.width())
                                                          .arg(DesignStudioTabCases::rawValue(tab), language.rawValue())
                                                          .arg(studio.devicePixelRatioF())));
            }
        }
    }
    // The loops above end in Turkish, so the language is put back to English.
    vm.setLanguage(ZorvLanguage::en);
}

// Choosing a detail mode from the keyboard rebuilds the font page; the focus stays on that mode's
// button rather than falling to the start of the window.
TEST_F(AccessibilityTest, TheFocusStaysOnTheModeButtonWhenTheFontPageRebuilds)
{
    DesignStudioViewModel& vm = start();
    MainDesignStudioView studio(vm);
    studio.resize(1240, 790);
    studio.show();
    QApplication::setActiveWindow(&studio);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&studio));
    vm.setSelectedTab(DesignStudioTab::fontManager);
    harness.drain();
    // A family has to be chosen before the mode buttons of its detail page are looked up.
    vm.fonts().setSelectedFontFamilyName(QStringLiteral("Atlas Sans"));
    // Ends with 0 so that each step is a change when the page opens in mode 0. Choosing the mode
    // already shown need not rebuild the page, and the last expectation would then fail.
    for (const int mode : {1, 2, 0}) {
        SCOPED_TRACE(mode);
        // Looked up again in each round, because the rebuild replaces the buttons and a pointer
        // from the round before would be out of date.
        auto* modes = studio.findChild<QWidget*>(QStringLiteral("detailModes"));
        ASSERT_NE(modes, nullptr);
        // Searched inside "detailModes" because other segmented controls in the studio use the
        // same "segment_" names.
        auto* button = modes->findChild<QAbstractButton*>(QStringLiteral("segment_%1").arg(mode));
        ASSERT_NE(button, nullptr);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        // Lets a rebuild that was queued by the key press finish before the focus is read.
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // Name and parent together identify the button, since "segment_1" alone could belong to
        // another control.
        EXPECT_EQ(focused->objectName(), QStringLiteral("segment_%1").arg(mode));
        EXPECT_EQ(focused->parentWidget()->objectName(), QStringLiteral("detailModes"));
        // Compares addresses only, as the old button may be gone by now. If they were equal the
        // page would not have been rebuilt, and the checks above would prove nothing.
        EXPECT_NE(focused, button) << "a button of the new page";
    }
}
