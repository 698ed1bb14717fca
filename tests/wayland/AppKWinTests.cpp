// The real zorvdesign in a headless KWin session, as a Plasma user runs it: the studio a native
// Wayland window, with the grid and the ruler as layer-shell
// surfaces and the global shortcuts registered with KWin's
// own shortcut service, while a native window has the focus. Keys are pressed through KWin's fake
// input, screens read through its screenshot service, windows found with KWin scripts.

#include "AppSessionHelpers.h"
#include "CompositorScreenshots.h"
#include "KWinScripting.h"
#include "ProbeWindow.h"
#include "TrayPopoverChecks.h"
#include "WaylandInput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <gtest/gtest.h>
#include <iostream>

TEST(AppOnKWin, RunsNativelyWithLayerShellOverlaysAndKWinShortcuts)
{
    if (!testCompositorIsKWin()) {
        GTEST_SKIP() << "needs KWin (run through run-in-kwin.sh with ZORV_KWIN_SHORTCUTS=1)";
    }
    QTemporaryDir dir;
    QProcess app;
    ASSERT_TRUE(startApplication(app, {{QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")},
                                       {QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE")}}));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Display back end: native Wayland on KDE Plasma"))));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Screen grid: layer-shell surfaces"))));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Laser ruler: layer-shell surfaces, one per output"))));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Eyedropper: frozen outputs on layer-shell surfaces, through KWin's "
                                              "screenshots, else the desktop's color picker portal"))));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Global shortcuts: KDE's shortcut service (kglobalaccel)"))));
    ASSERT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); }));

    // The studio is minimised (its toasts would change the screen), and the empty desktop, once it
    // stops changing, is what the overlays are measured against.
    const QString title = QStringLiteral("ZorvDesign");
    ASSERT_TRUE(waitFor([&] { return !kwinScript(kwinForWindows(title, QStringLiteral("w.caption"))).isEmpty(); }))
        << "the studio window opens";
    EXPECT_EQ(kwinScript(kwinForWindows(title, QStringLiteral("w.resourceClass"))),
              QStringLiteral("com.corvane.zorvdesign"))
        << "a native window, named by its desktop file, not an X11 class";
    if (!qEnvironmentVariableIsEmpty("ZORV_VIEW_SNAPSHOTS")) {
        QImage studioShot;
        waitFor([&] {
            QThread::msleep(300);
            const QImage now = compositorScreenshot(dir, QStringLiteral("studio"));
            const bool still = !studioShot.isNull() && changedSamples(studioShot, now) == 0;
            studioShot = now;
            return still;
        });
        keep(studioShot, QStringLiteral("kwin-app-studio-%1x.png")
                             .arg(qEnvironmentVariable("ZORV_SWAY_SCALE", QStringLiteral("1"))));
    }
    EXPECT_EQ(kwinScript(kwinForWindows(title, QStringLiteral("w.minimized = true"))), QStringLiteral("true"));
    // A native window has the focus, as another application would.
    VirtualPointer input;
    ASSERT_TRUE(input.isValid()) << "KWin offers fake input";
    ProbeWindow probe;
    ASSERT_TRUE(probe.waitUntilShown()) << qPrintable(probe.errors());
    input.click(400, 300);
    ASSERT_TRUE(probe.waitForLine(QStringLiteral("focus in"))) << "the probe takes the focus";
    QImage before = compositorScreenshot(dir, QStringLiteral("before"));
    ASSERT_FALSE(before.isNull());
    ASSERT_TRUE(waitFor([&] {
        QThread::msleep(500);
        const QImage now = compositorScreenshot(dir, QStringLiteral("before"));
        const bool still = changedSamples(before, now) == 0;
        before = now;
        return still;
    }));

    const QString cli = QStringLiteral(ZORV_CLI_PATH);
    ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://guides/show")}), 0);
    EXPECT_TRUE(waitFor([&] {
        return changedSamples(before, compositorScreenshot(dir, QStringLiteral("grid"))) > 1000;
    })) << "the grid shows";
    QThread::msleep(300);
    keep(compositorScreenshot(dir, QStringLiteral("grid")), QStringLiteral("kwin-app-grid.png"));
    ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://guides/hide")}), 0);
    EXPECT_TRUE(waitFor([&] { return changedSamples(before, compositorScreenshot(dir, QStringLiteral("gone"))) == 0; }))
        << "the grid goes";

    // Ctrl+Alt+R on the keyboard with the probe focused: KWin's shortcut service runs the ruler,
    // and the probe never sees the R.
    VirtualPointer& keyboard = input;
    keyboard.chord({KEY_LEFTCTRL, KEY_LEFTALT, KEY_R});
    EXPECT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Laser Ruler Active"); }))
        << "the shortcut fired";
    EXPECT_TRUE(waitFor([&] {
        return changedSamples(before, compositorScreenshot(dir, QStringLiteral("ruler"))) > 1000;
    })) << "the ruler dims the screen";
    QThread::msleep(300);
    keep(compositorScreenshot(dir, QStringLiteral("ruler")), QStringLiteral("kwin-app-ruler.png"));
    keyboard.key(KEY_ESC);
    EXPECT_TRUE(waitFor([] { return liveTileTitle() != QStringLiteral("Laser Ruler Active"); })) << "Esc dismisses it";
    EXPECT_EQ(probe.count(QStringLiteral("key R")), 0) << "the shortcut's key stayed with KWin";

    // With the probe focused, `zorvdesign-cli open` brings the minimised studio back.
    ASSERT_EQ(run(cli, {QStringLiteral("open")}), 0);
    EXPECT_TRUE(waitFor([&] { return kwinScript(kwinForWindows(title, QStringLiteral("w.minimized"))) == u"false"; }))
        << "the studio is shown again";
    const bool focused =
        waitFor([&] { return kwinScript(kwinForWindows(title, QStringLiteral("w.active"))) == u"true"; }, 3000);
    std::cout << "KWin: zorvdesign-cli open brought the studio back " << (focused ? "focused" : "without the focus")
              << std::endl;

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
}

// A panel on the session bus clicks the tray item: the popover and the menu are drawn by KWin
// beside the point it reports, as layer-shell surfaces of the native studio.
TEST(AppOnKWin, TrayPopoverAndMenuOpenAtThePanelsPoint)
{
    if (!testCompositorIsKWin()) {
        GTEST_SKIP() << "needs KWin (run through run-in-kwin.sh)";
    }
    TestStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start());
    QTemporaryDir dir;
    QProcess app;
    ASSERT_TRUE(startApplication(app, {{QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")},
                                       {QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE")}}));
    const QString title = QStringLiteral("ZorvDesign");
    ASSERT_TRUE(waitFor([&] { return !kwinScript(kwinForWindows(title, QStringLiteral("w.caption"))).isEmpty(); }))
        << "the studio window opens";
    EXPECT_EQ(kwinScript(kwinForWindows(title, QStringLiteral("w.minimized = true"))), QStringLiteral("true"));
    VirtualPointer pointer;
    ASSERT_TRUE(pointer.isValid()) << "KWin offers fake input";
    const int scale =
        qEnvironmentVariableIntValue("ZORV_SWAY_SCALE") > 0 ? qEnvironmentVariableIntValue("ZORV_SWAY_SCALE") : 1;
    expectTrayPopoverAtHostPoints(
        watcher, pointer, [&] { return compositorScreenshot(dir, QStringLiteral("tray")); }, scale,
        QStringLiteral("kwin"));
    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
}
