// The studio as a keyboard and a screen reader meet it: lists that choose from the keys and report
// their selection, every focusable control named with a specific role, and the toast announced.

#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetGridModel.h"
#include "ZorvDesignApp/Views/Assets/AssetGridView.h"
#include "ZorvDesignApp/Views/Assets/AssetLibraryTabView.h"
#include "ZorvDesignApp/Views/Fonts/FontFamilyListView.h"
#include "ZorvDesignApp/Views/Fonts/FontManagerTabView.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "support/DesignStudioFakes.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records the accessibility events the widgets send while it lives.
class AccessibleEventLog
{
public:
    AccessibleEventLog()
    {
        s_log = this;
        QAccessible::setActive(true);
        m_previous = QAccessible::installUpdateHandler(&AccessibleEventLog::record);
    }
    ~AccessibleEventLog()
    {
        QAccessible::installUpdateHandler(m_previous);
        s_log = nullptr;
    }
    int count(QAccessible::Event type, QObject* object) const
    {
        return static_cast<int>(std::count_if(m_events.begin(), m_events.end(), [&](const auto& entry) {
            return entry.first == type && entry.second == object;
        }));
    }
    void clear() { m_events.clear(); }

private:
    static void record(QAccessibleEvent* event)
    {
        if (s_log) {
            s_log->m_events.emplace_back(event->type(), event->object());
        }
    }
    static inline AccessibleEventLog* s_log = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
    std::vector<std::pair<QAccessible::Event, QObject*>> m_events;
};

FontFaceInfo regularFace(const QString& postScript, const QString& style)
{
    FontFaceInfo info;
    info.postScriptName = postScript;
    info.styleName = style;
    return info;
}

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

class AccessibilityTest : public ::testing::Test
{
protected:
    void SetUp() override { ZorvLanguage::setCurrent(ZorvLanguage::en); }

    DesignStudioViewModel& start()
    {
        harness.fontCatalogLoader = [] { return threeFamilies(); };
        return harness.start();
    }

    void importAssets(DesignStudioViewModel& vm, int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = QDir(harness.folder.path()).filePath(QStringLiteral("asset-%1.png").arg(i));
            QImage image(24, 16, QImage::Format_RGB32);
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
        return -2;
    }
    const QList<QAccessibleInterface*> cells = table->tableInterface()->selectedCells();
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
    for (QWidget* tab : {static_cast<QWidget*>(&fonts), static_cast<QWidget*>(&assets)}) {
        tab->resize(1100, 700);
        tab->show();
    }
    harness.drain();
    vm.fonts().setSelectedFontFamilyName(std::nullopt);
    vm.assets().setSelectedAssetID(std::nullopt);

    struct Case
    {
        const char* name;
        QListView* list;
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
        AccessibleEventLog events;
        QApplication::setActiveWindow(c.list->window());
        c.list->setFocus();
        c.list->setCurrentIndex(c.list->model()->index(0, 0));
        EXPECT_EQ(c.chosenRow(), -1) << "giving the list the focus chooses nothing";

        pressKey(c.list, Qt::Key_Space);
        EXPECT_EQ(c.chosenRow(), 0);
        EXPECT_EQ(accessibleSelectedRow(c.list), 0);
        pressKey(c.list, c.list == fonts.familyList() ? Qt::Key_Down : Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(c.chosenRow(), 0) << "Ctrl with an arrow moves the focus alone";
        pressKey(c.list, Qt::Key_Return);
        EXPECT_EQ(c.chosenRow(), 1);
        EXPECT_EQ(accessibleSelectedRow(c.list), 1);
        pressKey(c.list, c.list == fonts.familyList() ? Qt::Key_Down : Qt::Key_Right);
        EXPECT_EQ(c.chosenRow(), 2) << "an arrow chooses the row it moves to";
        // Events flow only where a platform bridge is active (xcb with AT-SPI), not offscreen.
        if (QAccessible::isActive()) {
            EXPECT_GE(events.count(QAccessible::SelectionAdd, c.list), 3);
        }

        // A click, then the assistive client's own action on a cell.
        const QRect first = c.list->visualRect(c.list->model()->index(0, 0));
        QTest::mouseClick(c.list->viewport(), Qt::LeftButton, {}, first.center() + QPoint(-first.width() / 4, 0));
        EXPECT_EQ(c.chosenRow(), 0);
        EXPECT_EQ(accessibleSelectedRow(c.list), 0);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(c.list);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->state().selected);
        ASSERT_NE(cell->actionInterface(), nullptr);
        cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QApplication::processEvents();
        EXPECT_EQ(c.chosenRow(), 1);
        EXPECT_TRUE(table->tableInterface()->cellAt(1, 0)->state().selected);
        EXPECT_EQ(accessibleSelectedRow(c.list), 1) << "one row stays selected";
        // The choice made elsewhere (a search result, a URL) shows in the list as well.
        if (c.list == fonts.familyList()) {
            vm.fonts().setSelectedFontFamilyName(QStringLiteral("Cell Mono"));
        } else {
            vm.assets().setSelectedAssetID(c.list->model()->index(2, 0).data(AssetGridModel::IdRole).toUuid());
        }
        EXPECT_EQ(accessibleSelectedRow(c.list), 2);
    }
}
