// The studio and the popover in the languages served by the packs shipped in resources/: every tab
// shows the pack's texts, Arabic right to left. Set ZORV_VIEW_SNAPSHOTS to a folder to keep a
// picture of each tab, the popover and Settings.

#include "ZorvDesignApp/ViewModels/DesignStudioViewModel.h"
#include "ZorvDesignApp/Views/Popover/DesignPopoverWindow.h"
#include "ZorvDesignApp/Views/Popover/MenuBarDesignPopoverView.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvDesignApp/Views/Studio/StudioHeaderBar.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvLayoutDirection.h"
#include "ZorvKit/Design/ZorvVersionAndLogsView.h"
#include "support/DesignStudioFakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

namespace {

struct LanguageRow
{
    ZorvLanguage language;
    const char* fontsTab;
    const char* settingsTab;
};

const char* tabName(DesignStudioTab tab)
{
    switch (tab) {
    case DesignStudioTab::screenColorLab:
        return "color";
    case DesignStudioTab::fontManager:
        return "fonts";
    case DesignStudioTab::assetLibrary:
        return "assets";
    case DesignStudioTab::mockupStudio:
        return "mockups";
    case DesignStudioTab::settingsLogs:
        return "settings";
    }
    return "";
}

// With snapshots on, names the visible labels and buttons narrower than their text, for a translator
// to shorten (the studio elides some on purpose, with the whole text as a tooltip).
void reportSqueezed(QWidget* root, const QString& where)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root) || widget->width() <= 0) {
            continue;
        }
        QString text;
        int needed = 0;
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap() && !label->text().isEmpty()) {
            text = label->text();
            needed = label->fontMetrics().horizontalAdvance(text);
            needed = needed > label->contentsRect().width() ? needed : 0;
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty()) {
            text = button->text();
            needed = button->sizeHint().width() > button->width() ? button->sizeHint().width() : 0;
        }
        if (needed > 0) {
            std::cerr << where.toStdString() << ": " << text.toStdString() << " needs " << needed << ", has "
                      << widget->width() << "\n";
        }
    }
}

} // namespace

TEST(StudioLanguages, EveryTabAndThePopoverShowThePacksTexts)
{
    const LanguageRow rows[] = {
        {ZorvLanguage::fr, "Polices", "Paramètres"},      {ZorvLanguage::es, "Tipografías", "Configuración"},
        {ZorvLanguage::de, "Schriften", "Einstellungen"}, {ZorvLanguage::ja, "フォント", "設定"},
        {ZorvLanguage::ar, "الخطوط", "الإعدادات"},        {ZorvLanguage::ru, "Шрифты", "Настройки"},
    };
    DesignStudioHarness harness;
    harness.fontCatalogLoader = [] { return std::vector<FontFamilyRecord>{}; };
    DesignStudioViewModel& vm = harness.start();
    const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS");
    for (const LanguageRow& row : rows) {
        SCOPED_TRACE(row.language.rawValue().toStdString());
        vm.setLanguage(row.language);
        zorvApplyLayoutDirection(row.language);
        MainDesignStudioView view(vm);
        zorvApplyGlassLook(&view);
        view.resize(1240, 790);
        view.show();
        QApplication::processEvents();
        EXPECT_EQ(view.header()->tabButton(DesignStudioTab::fontManager)->text(), QString::fromUtf8(row.fontsTab));
        EXPECT_EQ(view.header()->tabButton(DesignStudioTab::settingsLogs)->text(), QString::fromUtf8(row.settingsTab));
        EXPECT_EQ(view.layoutDirection(), row.language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
        for (const DesignStudioTab tab :
             {DesignStudioTab::screenColorLab, DesignStudioTab::fontManager, DesignStudioTab::assetLibrary,
              DesignStudioTab::mockupStudio, DesignStudioTab::settingsLogs}) {
            vm.setSelectedTab(tab);
            vm.waitForBackgroundWork();
            QApplication::processEvents();
            if (tab == DesignStudioTab::mockupStudio) {
                // The canvas sizes are measurements, read left to right in every language: they
                // start with digits, which take the paragraph's direction without a mark.
                const auto* canvas = view.findChild<QComboBox*>(QStringLiteral("canvasPicker"));
                ASSERT_TRUE(canvas);
                EXPECT_TRUE(canvas->currentText().startsWith(QChar(0x200E))) << canvas->currentText().toStdString();
            }
            if (tab == DesignStudioTab::screenColorLab) {
                // Contrast grades read in the language too (the active colour fails on white).
                const auto* versus = view.findChild<QLabel*>(QStringLiteral("versusLine"));
                ASSERT_TRUE(versus);
                EXPECT_FALSE(versus->text().contains(QStringLiteral("Fail"))) << versus->text().toStdString();
                EXPECT_FALSE(versus->text().contains(QStringLiteral("vs White"))) << versus->text().toStdString();
            }
            if (!dir.isEmpty()) {
                reportSqueezed(&view, row.language.rawValue() + QLatin1Char(' ') + QLatin1String(tabName(tab)));
                view.grab().save(QDir(dir).filePath(QStringLiteral("studio-%1-%2-%3x.png")
                                                        .arg(QLatin1String(tabName(tab)), row.language.rawValue())
                                                        .arg(view.devicePixelRatioF())));
            }
        }
        // Made as the tray makes it: its panel is measured under the glass style from the start.
        DesignPopoverWindow window(vm, [] {});
        window.present(std::nullopt);
        QApplication::processEvents();
        MenuBarDesignPopoverView& popover = *window.view();
        EXPECT_EQ(popover.layoutDirection(), row.language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
        if (!dir.isEmpty()) {
            reportSqueezed(&popover, row.language.rawValue() + QStringLiteral(" popover"));
            window.grab().save(QDir(dir).filePath(
                QStringLiteral("popover-%1-%2x.png").arg(row.language.rawValue()).arg(popover.devicePixelRatioF())));
        }
    }
    vm.setLanguage(ZorvLanguage::en);
    zorvApplyLayoutDirection(ZorvLanguage::en);
    vm.setSelectedTab(DesignStudioTab::screenColorLab);
}

// Parts remade for a new language (the font collections' chips, the version and logs panel) leave
// the old ones waiting for deletion: hidden at once, so no frame draws both languages on each other.
TEST(StudioLanguages, PartsRemadeForANewLanguageDrawOnlyTheNewOnes)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    MainDesignStudioView view(vm);
    zorvApplyGlassLook(&view);
    view.resize(1240, 790);
    view.show();
    for (const DesignStudioTab tab : {DesignStudioTab::fontManager, DesignStudioTab::settingsLogs}) {
        vm.setSelectedTab(tab);
        vm.waitForBackgroundWork();
        QApplication::processEvents();
    }
    // Not hidden: drawn whenever its page is.
    const auto shown = [](const QList<QWidget*>& widgets) {
        return std::count_if(widgets.begin(), widgets.end(), [](QWidget* w) { return !w->isHidden(); });
    };
    const auto allChips = [&view] {
        const QList<QPushButton*> chips = view.findChildren<QPushButton*>(QStringLiteral("collection_all"));
        return QList<QWidget*>(chips.begin(), chips.end());
    };
    const auto panels = [&view] {
        const QList<ZorvVersionAndLogsView*> found = view.findChildren<ZorvVersionAndLogsView*>();
        return QList<QWidget*>(found.begin(), found.end());
    };
    ASSERT_EQ(shown(allChips()), 1);
    ASSERT_EQ(shown(panels()), 1);
    vm.setLanguage(ZorvLanguage::tr);
    QApplication::processEvents(); // shows the new ones; the old ones wait for the event loop's deletion
    EXPECT_EQ(shown(allChips()), 1);
    EXPECT_EQ(shown(panels()), 1);
    for (QWidget* chip : allChips()) {
        if (!chip->isHidden()) {
            EXPECT_EQ(static_cast<QPushButton*>(chip)->text(), QStringLiteral("Tüm Aileler"));
        }
    }
    vm.setLanguage(ZorvLanguage::en);
}
