// Settings on GNOME's Wayland session says whether GNOME Shell draws the grid through the
// screen grid extension, offers to enable it when it is installed but off, and says so when GNOME
// does not enable it. GNOME Shell's extension service is a stand-in on a private bus. Set
// ZORV_VIEW_SNAPSHOTS to keep pictures.

#include "ZorvDesignApp/Platform/GnomeShellGridExtension.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/Views/Settings/GridExtensionPanel.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "support/DesignStudioFakes.h"
#include "support/EventPump.h"
#include "support/FakeGnomeShell.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(GridExtensionPanel, SaysWhetherGnomeShellDrawsTheGridAndOffersToEnableIt)
{
    using State = OverlaysViewModel::GridExtensionState;
    const QString importsForm = GnomeShellGridExtension::importsFormUuid;
    const QString moduleForm = GnomeShellGridExtension::moduleFormUuid;
    // The status is the exact English text. The enabled case has to stay first, because the end of
    // the disabled case compares the label with cases[0].
    const struct Case
    {
        const char* what;
        QHash<QString, int> states;
        State state;
        QString status;
    } cases[] = {
        {"enabled",
         {{importsForm, 1}, {moduleForm, 4}},
         State::enabled,
         QStringLiteral(
             "Screen grid: GNOME Shell draws it through the ZorvDesign Screen Grid extension, so clicks pass "
             "through it to every window.")},
        {"disabled",
         {{importsForm, 6}, {moduleForm, 4}},
         State::disabled,
         QStringLiteral(
             "Screen grid: the ZorvDesign Screen Grid extension is installed but not enabled. Enabled, it lets "
             "clicks pass through the grid to Wayland windows.")},
        {"missing",
         {},
         State::notInstalled,
         QStringLiteral(
             "Screen grid: the ZorvDesign Screen Grid extension is not installed (it comes with the ZorvDesign "
             "package), so clicks on the grid do not reach Wayland windows.")},
    };
    FakeGnomeShell shell;
    FakeGnomeShellExtensions extensions;
    ASSERT_TRUE(shell.ownsName() && extensions.ownsName());
    for (const Case& c : cases) {
        for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
            // Set on each pass before the extension object that asks for them is made. The
            // disabled case switches importsForm to 1 midway in English, and the pass after it has
            // to begin from 6 again.
            shell.states = c.states;
            DesignStudioHarness local;
            local.environment().session.wayland = true;
            local.environment().session.desktop = ZorvDesktopSession::Desktop::gnome;
            local.environment().session.currentDesktop = QStringLiteral("GNOME");
            // The session and the extension must be in the environment before start() builds the
            // view model from it.
            local.environment().gnomeShellGridExtension = std::make_shared<GnomeShellGridExtension>();
            ZorvLanguage::setCurrent(language);
            DesignStudioViewModel& vm = local.start();
            // Waits for any state but none, so a wrong one is reported by value in the next check
            // instead of as a timeout.
            ASSERT_TRUE(pumpUntil([&] { return vm.overlays().gridExtensionState() != State::none; }));
            EXPECT_EQ(vm.overlays().gridExtensionState(), c.state) << c.what;
            MainDesignStudioView view(vm);
            zorvApplyGlassLook(&view);
            view.resize(1240, 900);
            vm.setSelectedTab(DesignStudioTab::settingsLogs);
            view.show();
            auto* panel = view.findChild<GridExtensionPanel*>();
            ASSERT_TRUE(panel);
            // Asks whether the panel would show along with the view, which does not depend on the
            // window system having put the window on screen yet.
            EXPECT_TRUE(panel->isVisibleTo(&view)) << c.what;
            // The button is offered in the disabled case alone: an enabled extension needs none,
            // and a missing one cannot be enabled.
            EXPECT_EQ(panel->enableButton()->isVisibleTo(panel), c.state == State::disabled) << c.what;
            // The expected texts exist in English only; the Turkish pass still checks the state,
            // the panel and the button.
            if (language == ZorvLanguage::en) {
                EXPECT_EQ(panel->statusLabel()->text(), c.status) << c.what;
            }
            // An unset variable reads as empty and saves nothing. The case, language and pixel
            // ratio are all in the name, so pictures from different passes or scales do not
            // overwrite each other.
            if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
                QApplication::processEvents(); // laid out under the glass style, as a shown window is
                view.grab().save(QDir(dir).filePath(QStringLiteral("settings-grid-extension-%1-%2-%3x.png")
                                                        .arg(QString::fromUtf8(c.what), language.rawValue())
                                                        .arg(view.devicePixelRatioF())));
            }
            if (c.state == State::disabled && language == ZorvLanguage::en) {
                // The shell turns it down: the toast says so.
                extensions.onEnable = [](const QString&) { return false; };
                panel->enableButton()->click();
                EXPECT_TRUE(pumpUntil(
                    [&] { return vm.toastMessage() == QStringLiteral("GNOME did not enable the grid extension"); },
                    10000));
                // One click makes exactly one request. It names importsForm, at 6 here, and not
                // moduleForm, which is at 4.
                EXPECT_EQ(extensions.enabled, QStringList{importsForm}) << "the form this shell runs";
                // Enabled: the card follows the shell's signal.
                extensions.onEnable = [&](const QString& uuid) {
                    // The state signal is sent from within the call, before the request is
                    // answered with true. The new text and the hidden button come from that
                    // signal.
                    shell.change(uuid, 1);
                    return true;
                };
                panel->enableButton()->click();
                EXPECT_TRUE(pumpUntil([&] { return !panel->enableButton()->isVisibleTo(panel); }, 10000));
                EXPECT_EQ(panel->statusLabel()->text(), cases[0].status);
                extensions.enabled.clear();
            }
        }
    }
    // The language is set for the whole process and the loop ends on Turkish, so it is put back
    // for the tests that follow.
    ZorvLanguage::setCurrent(ZorvLanguage::en);
}

TEST(GridExtensionPanel, IsHiddenOffGnome)
{
    // The environment is left as the harness makes it, with no GNOME Wayland session set and no
    // extension handed in.
    DesignStudioHarness local;
    DesignStudioViewModel& vm = local.start();
    MainDesignStudioView view(vm);
    vm.setSelectedTab(DesignStudioTab::settingsLogs);
    view.show();
    auto* panel = view.findChild<GridExtensionPanel*>();
    // The panel is built on other desktops too and merely hidden, so it has to be found before its
    // visibility can be asked.
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisibleTo(&view));
}
