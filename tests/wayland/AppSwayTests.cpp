// The real zorvdesign in a headless sway session, as a user of sway runs it: the studio a native
// Wayland window (Xwayland is there, and left alone), the grid and the ruler layer-shell surfaces,
// and the global shortcuts sway key bindings that run zorvdesign-cli. Keys are typed with wtype (a virtual keyboard),
// screens read with grim.

#include "AppSessionHelpers.h"
#include "ProbeWindow.h"
#include "ScreenComparison.h"
#include "SwayTree.h"
#include "TrayPopoverChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace {

int sway(const QString& command)
{
    return run(QStringLiteral("swaymsg"), {command});
}

QImage screenshot(const QTemporaryDir& dir)
{
    static int count = 0;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("shot-%1.png").arg(++count));
    if (run(QStringLiteral("grim"), {path}) != 0) {
        return {};
    }
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(AppOnSway, RunsNativelyWithLayerShellOverlaysAndSwayBindings)
{
    if (qEnvironmentVariableIsEmpty("SWAYSOCK")) {
        GTEST_SKIP() << "needs sway (run through run-in-sway.sh)";
    }
    for (const char* tool : {"wtype", "grim", "Xwayland"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
        }
    }
    QTemporaryDir dir;
    // sway's own children know its Xwayland display.
    const QString displayFile = QDir(dir.path()).filePath(QStringLiteral("display"));
    ASSERT_EQ(sway(QStringLiteral("exec 'echo $DISPLAY > %1'").arg(displayFile)), 0);
    QString display;
    ASSERT_TRUE(waitFor([&] {
        QFile file(displayFile);
        display = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
        return !display.isEmpty();
    }));

    QProcess app;
    ASSERT_TRUE(startApplication(
        app, {{QStringLiteral("DISPLAY"), display}, {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")}}));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Display back end: native Wayland on a wlroots compositor"))));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Screen grid: layer-shell surfaces"))));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Laser ruler: layer-shell surfaces, one per output"))));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Eyedropper: frozen outputs on layer-shell surfaces"))));
    EXPECT_TRUE(waitFor(
        logged(QStringLiteral("Global shortcuts: none on a wlroots compositor; bind in the desktop or compositor: "
                              "Ctrl+Alt+R: "))));
    ASSERT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); }));
    // The studio window is closed to the tray (its toasts would change the screen), and the empty
    // desktop, once it stops changing, is what the overlays are measured against.
    const QString title = QStringLiteral("ZorvDesign — by Corvane");
    ASSERT_TRUE(waitFor([&] { return swayTree().contains(title); })) << "the studio window opens";
    EXPECT_EQ(swayNode(QJsonDocument::fromJson(swayTree().toUtf8()).object(), title)
                  .value(QStringLiteral("shell"))
                  .toString(),
              QStringLiteral("xdg_shell"))
        << "a native window, not one through Xwayland";
    // At scale 2 the studio's text is drawn at the output's own resolution, not doubled from
    // half of it as sway shows an Xwayland window.
    const int scale =
        qEnvironmentVariableIntValue("ZORV_SWAY_SCALE") > 0 ? qEnvironmentVariableIntValue("ZORV_SWAY_SCALE") : 1;
    if (scale == 2) {
        QImage studioShot;
        ASSERT_TRUE(waitFor([&] {
            QThread::msleep(300);
            const QImage now = screenshot(dir);
            const bool still = !studioShot.isNull() && changedSamples(studioShot, now) == 0;
            studioShot = now;
            return still;
        })) << "the studio is painted";
        const QRect content = swayContentRect(swayNode(title));
        const QImage window = studioShot.copy(QRect(content.topLeft() * 2, content.size() * 2));
        keep(window, QStringLiteral("sway-app-studio-2x.png"));
        const double doubled = pixelDoubledShare(window);
        std::cout << "sway at scale 2: " << int(doubled * 100) << "% of the studio's edges repeat their neighbour"
                  << std::endl;
        EXPECT_LT(doubled, 0.6) << "drawn in device pixels, not pixel-doubled";
    }
    sway(QStringLiteral("[title=\"^ZorvDesign\"] kill"));
    ASSERT_TRUE(waitFor([&] { return !swayTree().contains(title); })) << "and closes to the tray";
    QImage before = screenshot(dir);
    ASSERT_FALSE(before.isNull());
    ASSERT_TRUE(waitFor([&] {
        const QImage now = screenshot(dir);
        const bool still = changedSamples(before, now) == 0;
        before = now;
        return still;
    }));

    // The grid, asked for from the command line, is drawn by sway over everything.
    const QString cli = QStringLiteral(ZORV_CLI_PATH);
    ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://guides/show")}), 0);
    EXPECT_TRUE(waitFor([&] { return changedSamples(before, screenshot(dir)) > 1000; })) << "the grid shows";
    QThread::msleep(300);
    keep(screenshot(dir), QStringLiteral("sway-app-grid.png"));
    ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://guides/hide")}), 0);
    EXPECT_TRUE(waitFor([&] { return changedSamples(before, screenshot(dir)) == 0; })) << "the grid goes";

    // A native window has the focus, as another application would (tiled, as sway places one).
    ProbeWindow probe(ProbeWindow::Placement::windowed);
    ASSERT_TRUE(probe.waitUntilShown()) << qPrintable(probe.errors());
    ASSERT_TRUE(waitFor([&] {
        const QJsonObject node =
            swayNode(QJsonDocument::fromJson(swayTree().toUtf8()).object(), QStringLiteral("zorvdesign probe"));
        return node.value(QStringLiteral("focused")).toBool();
    })) << "the probe has the focus";
    before = screenshot(dir);

    // The binding Settings shows for sway, typed on a keyboard with the probe focused: the ruler
    // comes up as layer-shell surfaces, and the probe never sees the R.
    ASSERT_EQ(sway(QStringLiteral("bindsym Ctrl+Alt+r exec %1 open zorvdesign://ruler/toggle").arg(cli)), 0);
    ASSERT_EQ(run(QStringLiteral("wtype"), {QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("-M"),
                                            QStringLiteral("alt"), QStringLiteral("r"), QStringLiteral("-m"),
                                            QStringLiteral("alt"), QStringLiteral("-m"), QStringLiteral("ctrl")}),
              0);
    EXPECT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Laser Ruler Active"); }))
        << "the key binding fired";
    EXPECT_TRUE(waitFor([&] { return changedSamples(before, screenshot(dir)) > 1000; })) << "the ruler dims the screen";
    QThread::msleep(300);
    keep(screenshot(dir), QStringLiteral("sway-app-ruler.png"));

    ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://ruler/hide")}), 0);
    EXPECT_EQ(probe.count(QStringLiteral("key R")), 0) << "sway kept the bound key";

    // With the probe focused, `zorvdesign-cli open` brings the studio back. sway's default
    // (focus_on_window_activation urgent) may leave the focus where it is and mark it urgent.
    {
        ASSERT_EQ(run(cli, {QStringLiteral("open")}), 0);
        QJsonObject studio;
        ASSERT_TRUE(waitFor([&] {
            studio = swayNode(QJsonDocument::fromJson(swayTree().toUtf8()).object(), title);
            return !studio.isEmpty() && (studio.value(QStringLiteral("focused")).toBool() ||
                                         studio.value(QStringLiteral("urgent")).toBool());
        })) << "the studio comes back, focused or marked urgent";
        std::cout << "sway: zorvdesign-cli open brought the studio back "
                  << (studio.value(QStringLiteral("focused")).toBool() ? "focused" : "marked urgent") << std::endl;
    }

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
}

// A panel on the session bus clicks the tray item: the popover and the menu are drawn by sway
// beside the point it reports, as layer-shell surfaces of the native studio.
TEST(AppOnSway, TrayPopoverAndMenuOpenAtThePanelsPoint)
{
    if (qEnvironmentVariableIsEmpty("SWAYSOCK")) {
        GTEST_SKIP() << "needs sway (run through run-in-sway.sh)";
    }
    if (QStandardPaths::findExecutable(QStringLiteral("grim")).isEmpty()) {
        GTEST_SKIP() << "grim is not installed (scripts/install-deps.sh installs it)";
    }
    TestStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start());
    QTemporaryDir dir;
    QProcess app;
    ASSERT_TRUE(startApplication(app, {{QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")}}));
    const QString title = QStringLiteral("ZorvDesign — by Corvane");
    ASSERT_TRUE(waitFor([&] { return swayTree().contains(title); })) << "the studio window opens";
    sway(QStringLiteral("[title=\"^ZorvDesign\"] kill"));
    ASSERT_TRUE(waitFor([&] { return !swayTree().contains(title); })) << "and closes to the tray";
    VirtualPointer pointer;
    ASSERT_TRUE(pointer.isValid()) << "sway offers a virtual pointer";
    pointer.setLayoutSize(800, 600);
    const int scale =
        qEnvironmentVariableIntValue("ZORV_SWAY_SCALE") > 0 ? qEnvironmentVariableIntValue("ZORV_SWAY_SCALE") : 1;
    expectTrayPopoverAtHostPoints(
        watcher, pointer, [&] { return screenshot(dir); }, scale, QStringLiteral("sway"));
    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
}
