// The real zorvdesign beside a headless GNOME Shell. Asked to run through mutter's Xwayland
// (QT_QPA_PLATFORM=xcb), with the ruler and the grid as X11 windows (mutter offers no layer shell), the
// portal eyedropper and no global shortcut until GNOME's keyboard shortcuts hold one. The ruler is
// driven with xdotool (XTEST, inside Xwayland) and read back as its window's own picture: GNOME
// Shell lets no test take screenshots.

#include "AppSessionHelpers.h"
#include "GnomeShellSession.h"
#include "ProbeWindow.h"
#include "ScreenComparison.h"
#include "support/TestStatusNotifierWatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iostream>
#include <string>

namespace {

// The application's top-level X11 window of the given size at the origin, if any.
QString topLevelWindow(QSize size)
{
    const QRegularExpression line(
        QStringLiteral(R"(^\s*(0x[0-9a-f]+) "ZorvDesign": \("zorvdesign" "ZorvDesign"\)\s+)") +
            QRegularExpression::escape(QStringLiteral("%1x%2+0+0").arg(size.width()).arg(size.height())),
        QRegularExpression::MultilineOption);
    const auto match =
        line.match(output(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}));
    return match.hasMatch() ? match.captured(1) : QString();
}

// The application's top-level X11 window that covers the whole 800 x 600 monitor, if any.
QString fullScreenWindow()
{
    static const QRegularExpression line(
        QStringLiteral(R"(^\s*(0x[0-9a-f]+) "ZorvDesign": \("zorvdesign" "ZorvDesign"\)\s+800x600\+0\+0)"),
        QRegularExpression::MultilineOption);
    const auto match =
        line.match(output(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}));
    return match.hasMatch() ? match.captured(1) : QString();
}

bool isViewable(const QString& window)
{
    return output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window})
        .contains(QStringLiteral("Map State: IsViewable"));
}

QImage windowPicture(const QTemporaryDir& dir, const QString& window, const QString& name)
{
    const QString path = QDir(dir.path()).filePath(name + QStringLiteral(".png"));
    if (run(QStringLiteral("import"), {QStringLiteral("-window"), window, path}) != 0) {
        return {};
    }
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Where a window's own picture is drawn: its transparent pixels read back black.
QRect drawnBounds(const QImage& picture)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qRed(row[x]) + qGreen(row[x]) + qBlue(row[x]) > 24) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Why a whole-application GNOME test cannot run here: no GNOME Shell session with Xwayland, or a
// desktop tool it reads the screen with; empty when it can.
std::string missingForGnomeTest(std::initializer_list<const char*> tools)
{
    if (qEnvironmentVariable("ZORV_TEST_COMPOSITOR") != QLatin1String("gnome") ||
        qEnvironmentVariableIsEmpty("DISPLAY")) {
        return "needs GNOME Shell (run through run-in-gnome.sh)";
    }
    for (const char* tool : tools) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            return std::string(tool) + " is not installed (scripts/install-deps.sh installs it)";
        }
    }
    return {};
}

} // namespace

TEST(AppOnGnome, RunsThroughXwaylandWhenAskedWithX11OverlaysAndSaysWhatGnomeLacks)
{
    if (const std::string missing = missingForGnomeTest({"xdotool", "xwininfo", "xprop", "xclip", "import"});
        !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    QTemporaryDir dir;
    QProcess app;
    ASSERT_TRUE(startApplication(app, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}));
    EXPECT_TRUE(waitFor(
        logged(QStringLiteral("Display back end: X11 through Xwayland on GNOME, as QT_QPA_PLATFORM=xcb asks"))));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Screen grid: X11 windows; clicks on it do not reach Wayland windows"))));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Laser ruler: an X11 window through Xwayland"))));
    EXPECT_TRUE(waitFor(logged(QStringLiteral(
        "Eyedropper: the Screenshot portal's frozen screen, the color picker portal when it is refused"))));
    const QString cli = QStringLiteral(ZORV_CLI_PATH);
    EXPECT_TRUE(waitFor(
        logged(QStringLiteral("Global shortcuts: none on GNOME; bind in the desktop or compositor: Ctrl+Alt+R: %1 open "
                              "zorvdesign://ruler/toggle")
                   .arg(cli))))
        << "a new home holds no GNOME keyboard shortcut of ours";
    ASSERT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); }));

    // The ruler covers the monitor as an X11 window above the rest, and measures a drag.
    ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://ruler/show")}), 0);
    EXPECT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Laser Ruler Active"); }));
    QString ruler;
    ASSERT_TRUE(waitFor([&] {
        ruler = fullScreenWindow();
        return !ruler.isEmpty() && isViewable(ruler);
    })) << "the ruler covers the whole monitor";
    QThread::msleep(300);
    const QImage shown = windowPicture(dir, ruler, QStringLiteral("shown"));
    ASSERT_EQ(shown.size(), QSize(800, 600));
    ASSERT_EQ(run(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150"),
                   QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("300"),
                   QStringLiteral("220"), QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("300"),
                   QStringLiteral("mouseup"), QStringLiteral("1")}),
              0);
    // C copies what was measured, through Xwayland's clipboard.
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("c")}), 0);
    QString copied;
    EXPECT_TRUE(waitFor([&] {
        copied = output(QStringLiteral("xclip"),
                        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        return copied.startsWith(QStringLiteral("width: 200px;\nheight: 150px;"));
    })) << qPrintable(copied);
    const QImage measuring = windowPicture(dir, ruler, QStringLiteral("measuring"));
    EXPECT_GT(changedSamples(shown, measuring), 500) << "the selection and its card are drawn";
    if (const QString keep = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !keep.isEmpty()) {
        measuring.save(QDir(keep).filePath(QStringLiteral("gnome-app-ruler.png")));
    }
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}), 0);
    EXPECT_TRUE(waitFor([] { return liveTileTitle() != QStringLiteral("Laser Ruler Active"); })) << "Esc dismisses it";
    EXPECT_TRUE(waitFor([&] { return !isViewable(ruler); }));

    // The grid is drawn, and says once that Wayland windows get no clicks through it.
    const QString notice = QStringLiteral("The grid does not pass clicks to Wayland windows");
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://guides/show")}), 0);
        EXPECT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Screen Grid Active"); }));
        ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://guides/hide")}), 0);
        EXPECT_TRUE(waitFor([] { return liveTileTitle() != QStringLiteral("Screen Grid Active"); }));
    }
    EXPECT_EQ(timesLogged(notice), 1);

    // With a native window focused, `zorvdesign-cli open` brings the minimised studio back. mutter
    // keeps a minimised window mapped and marks it hidden.
    QString studio;
    ASSERT_TRUE(waitFor([&] {
        studio = output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("^ZorvDesign")})
                     .trimmed();
        return !studio.isEmpty() && !studio.contains(QLatin1Char('\n'));
    })) << "the studio is the one window of ours shown";
    const auto hidden = [&] {
        return output(QStringLiteral("xprop"), {QStringLiteral("-id"), studio, QStringLiteral("_NET_WM_STATE")})
            .contains(QStringLiteral("_NET_WM_STATE_HIDDEN"));
    };
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), studio}), 0);
    ASSERT_TRUE(waitFor(hidden)) << "and minimised";
    ProbeWindow probe(ProbeWindow::Placement::windowed);
    ASSERT_TRUE(probe.waitUntilShown()) << qPrintable(probe.errors());
    // A headless mutter has no keyboard, so the probe hears of no focus; mutter gives it anyway.
    probe.waitForLine(QStringLiteral("focus in"), 500);
    // Measured, not required: without an activation token from a launcher, mutter's focus-stealing
    // prevention may keep the window where it is and only mark it as wanting attention.
    ASSERT_EQ(run(cli, {QStringLiteral("open")}), 0);
    const bool restored = waitFor([&] { return !hidden(); }, 3000);
    const bool focused =
        restored &&
        waitFor(
            [&] { return output(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed() == studio; },
            3000);
    std::cout << "GNOME: zorvdesign-cli open, with a native window focused and no activation token, "
              << (focused    ? "brought the studio back focused"
                  : restored ? "brought the studio back without the focus"
                             : "left the studio minimised")
              << std::endl;

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
}

// Left to itself on GNOME, the studio is a native Wayland client, drawn at the monitor's own
// resolution; mutter has no layer shell, so the ruler is an override-redirect X11 window of its
// own through Xwayland, over the whole monitor and the top bar, at the monitor's scale. It takes
// the pointer and the keyboard (xdotool's XTEST input, inside Xwayland), measures a drag in
// logical pixels and goes on Esc. With QT_QPA_PLATFORM=wayland and no Xwayland, ordinary windows.
TEST(AppOnGnome, RunsNativelyByDefaultWithTheRulerOverTheTopBarThroughXwayland)
{
    if (const std::string missing = missingForGnomeTest({"xdotool", "xwininfo", "xclip"}); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const int scale = std::max(1, qEnvironmentVariableIntValue("ZORV_GNOME_SCALE"));
    QTemporaryDir dir;
    {
        QProcess app;
        ASSERT_TRUE(startApplication(app));
        EXPECT_TRUE(waitFor(logged(QStringLiteral("Display back end: native Wayland on GNOME, its overlays X11 windows "
                                                  "of their own through Xwayland (GNOME offers no layer shell)"))));
        EXPECT_TRUE(waitFor(logged(QStringLiteral(
            "Laser ruler: X11 windows of its own through Xwayland, over every window and the top bar"))));
        EXPECT_TRUE(waitFor(logged(
            QStringLiteral("Screen grid: X11 windows through Xwayland; clicks on it do not reach Wayland windows"))));
        EXPECT_TRUE(waitFor(logged(QStringLiteral(
            "Eyedropper: the Screenshot portal's frozen screen, the color picker portal when it is refused"))));
        ASSERT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); }));
        ASSERT_TRUE(leaveOverview());
        QImage bare;
        ASSERT_TRUE(waitFor(
            [&] {
                const QImage previous = bare;
                QThread::msleep(300);
                bare = shellScreenshot(dir, QStringLiteral("bare"));
                return !previous.isNull() && changedSamples(previous, bare) == 0;
            },
            20000));

        const QString cli = QStringLiteral(ZORV_CLI_PATH);
        ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://ruler/show")}), 0);
        EXPECT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Laser Ruler Active"); }));
        const QSize pixels(800 * scale, 600 * scale);
        QString ruler;
        ASSERT_TRUE(waitFor([&] {
            ruler = topLevelWindow(pixels);
            return !ruler.isEmpty() && isViewable(ruler);
        })) << "the ruler covers the whole monitor in X11 pixels";
        const QString info = output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), ruler});
        EXPECT_TRUE(info.contains(QStringLiteral("Override Redirect State: yes"))) << qPrintable(info);
        EXPECT_TRUE(info.contains(QStringLiteral("Depth: 32"))) << qPrintable(info);

        // In X11 pixels: the drag is 200 x 150 logical pixels at any scale.
        const auto at = [scale](int logical) { return QString::number(logical * scale); };
        ASSERT_EQ(run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), at(200), at(150), QStringLiteral("mousedown"), QStringLiteral("1"),
                       QStringLiteral("mousemove"), at(300), at(220), QStringLiteral("mousemove"), at(400), at(300),
                       QStringLiteral("mouseup"), QStringLiteral("1")}),
                  0);
        QImage measuring;
        ASSERT_TRUE(waitFor([&] {
            QThread::msleep(200);
            measuring = shellScreenshot(dir, QStringLiteral("measuring"));
            return changedSamples(bare, measuring) > 500;
        })) << "the selection and its card are drawn";
        keep(measuring, QStringLiteral("gnome-native-ruler-%1x.png").arg(scale));
        // Above the top bar: the ruler's dimming covers the shell's own panel too.
        const QRect topBar(0, 0, pixels.width(), 20 * scale);
        EXPECT_GT(changedSamples(bare.copy(topBar), measuring.copy(topBar)), 50) << "the top bar is under the ruler";
        if (scale > 1) {
            EXPECT_LT(pixelDoubledShare(measuring.copy(QRect(QPoint(380, 280) * scale, QSize(200, 120) * scale))), 0.9)
                << "drawn at the monitor's own resolution, not doubled";
        }
        // C copies what was measured; GNOME hands the native studio's clipboard to Xwayland.
        ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("c")}), 0);
        QString copied;
        EXPECT_TRUE(waitFor([&] {
            copied = output(QStringLiteral("xclip"),
                            {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
            return copied.startsWith(QStringLiteral("width: 200px;\nheight: 150px;"));
        })) << qPrintable(copied);
        ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}), 0);
        EXPECT_TRUE(waitFor([] { return liveTileTitle() != QStringLiteral("Laser Ruler Active"); }))
            << "Esc dismisses it";
        EXPECT_TRUE(waitFor([&] { return topLevelWindow(pixels).isEmpty(); })) << "and its window goes";
        app.terminate();
        EXPECT_TRUE(app.waitForFinished(10000));
    }
    if (scale > 1) {
        return;
    }
    // Without Xwayland's display the overlays are what a native client can have: ordinary windows.
    QProcess app;
    ASSERT_TRUE(startApplication(
        app, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland")}, {QStringLiteral("DISPLAY"), QString()}}));
    EXPECT_TRUE(
        waitFor(logged(QStringLiteral("Display back end: native Wayland on GNOME, as QT_QPA_PLATFORM=wayland asks"))));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Laser ruler: an ordinary Wayland window; the compositor offers no layer "
                                              "shell and DISPLAY names no Xwayland"))));
    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
}

// Natively on GNOME the tray popover and menu open at the point a panel reports (GNOME's
// AppIndicator extension tells the stage's, which is Xwayland's, in pixels): override-redirect
// X11 windows of our own over the monitor and the top bar, the popover or menu drawn beside the
// point, taking the pointer. Without the extension no one owns the watcher's name, so the test
// panel takes it. Read back from the X server; clicks are xdotool's, inside Xwayland.
TEST(AppOnGnome, RunsNativelyWithTheTrayPopoverAndMenuAtThePanelsPoint)
{
    if (const std::string missing = missingForGnomeTest({"xdotool", "xwininfo", "import"}); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const int s = std::max(1, qEnvironmentVariableIntValue("ZORV_GNOME_SCALE"));
    const QSize pixels(800 * s, 600 * s);
    TestStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start()) << "the shell owns the watcher's name only with the AppIndicator extension";
    QTemporaryDir dir;
    QProcess app;
    ASSERT_TRUE(startApplication(app));
    ASSERT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); }));
    ASSERT_TRUE(leaveOverview());
    ASSERT_TRUE(waitFor([&] { return !watcher.items().isEmpty(); })) << "the item registers with the watcher";

    const auto px = [s](int logical) { return QString::number(logical * s); };
    const auto click = [&](int x, int y) {
        return run(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), px(x), px(y), QStringLiteral("click"), QStringLiteral("1")});
    };
    // The overlay window shown, and where in it something is drawn (logical pixels).
    QString window;
    const auto shownAt = [&](const QString& name, QRect* drawn) {
        return waitFor([&] {
            window = topLevelWindow(pixels);
            if (window.isEmpty() || !isViewable(window)) {
                return false;
            }
            QThread::msleep(150);
            const QRect bounds = drawnBounds(windowPicture(dir, window, name));
            *drawn = QRect(bounds.topLeft() / s, bounds.size() / s);
            return !bounds.isEmpty();
        });
    };
    const auto gone = [&] { return waitFor([&] { return topLevelWindow(pixels).isEmpty(); }); };
    const QPoint topBar(400, 10);

    // The point stands for an icon from 11 before it to 12 after; the popover keeps 6 from that,
    // centred on it.
    ASSERT_TRUE(watcher.click(QStringLiteral("Activate"), topBar * s));
    QRect popover;
    ASSERT_TRUE(shownAt(QStringLiteral("popover"), &popover)) << "the popover's window covers the monitor";
    const QString info = output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    EXPECT_TRUE(info.contains(QStringLiteral("Override Redirect State: yes"))) << qPrintable(info);
    EXPECT_LE(std::abs(popover.top() - 29), 1) << popover.y();
    EXPECT_LE(std::abs(popover.center().x() - 400), 2) << popover.x() << " " << popover.width();
    EXPECT_GT(popover.height(), 200);
    keep(shellScreenshot(dir, QStringLiteral("popover-shown")), QStringLiteral("gnome-popover-top-%1x.png").arg(s));

    // A click outside closes it, and goes nowhere else (the overview stays shut).
    ASSERT_EQ(click(100, 500), 0);
    EXPECT_TRUE(gone()) << "a click outside closes it";
    EXPECT_FALSE(overviewActive());

    // Clicks reach its controls: the grid's button (the second tool row) shows the grid and
    // leaves the popover open.
    ASSERT_TRUE(watcher.click(QStringLiteral("Activate"), topBar * s));
    ASSERT_TRUE(shownAt(QStringLiteral("popover-again"), &popover));
    // Its header, left of the status: the grid's column labels cross it unless the popover is on top.
    const QRect header =
        QRect(popover.left() + 10, popover.top() + 5, 200, 24).intersected(QRect(QPoint(), pixels / s));
    const QRect headerPixels(header.topLeft() * s, header.size() * s);
    const QImage withoutGrid = shellScreenshot(dir, QStringLiteral("popover-no-grid")).copy(headerPixels);
    ASSERT_EQ(click(popover.left() + 150, popover.top() + 109), 0);
    EXPECT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Screen Grid Active"); }))
        << "the click reached the grid's button";
    QThread::msleep(500);
    EXPECT_FALSE(topLevelWindow(pixels).isEmpty()) << "the popover stays";
    const QImage withGrid = shellScreenshot(dir, QStringLiteral("popover-grid"));
    keep(withGrid, QStringLiteral("gnome-popover-grid-%1x.png").arg(s));
    int covered = 0;
    for (int y = 0; y < withoutGrid.height(); ++y) {
        for (int x = 0; x < withoutGrid.width(); ++x) {
            covered += channelDistance(withoutGrid.pixel(x, y),
                                       withGrid.pixel(headerPixels.left() + x, headerPixels.top() + y)) > 60;
        }
    }
    EXPECT_LT(covered, 20 * s * s) << "the grid's windows, mapped after the popover's, stay under it";
    ASSERT_EQ(click(100, 500), 0);
    EXPECT_TRUE(waitFor([&] {
        return output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).isEmpty();
    })) << "a click outside closes it";
    EXPECT_EQ(liveTileTitle(), QStringLiteral("Screen Grid Active")) << "and goes nowhere else";

    // The middle click's menu opens below the point from the icon's left edge, 4 pixels down, and
    // its second item hides the grid.
    ASSERT_TRUE(watcher.click(QStringLiteral("SecondaryActivate"), topBar * s));
    QRect menu;
    ASSERT_TRUE(waitFor([&] {
        // The grid's windows cover the monitor too: the menu's is the one drawn beside the point.
        const QRegularExpression line(
            QStringLiteral(R"(^\s*(0x[0-9a-f]+) "ZorvDesign": \("zorvdesign" "ZorvDesign"\)\s+%1x%2\+0\+0)")
                .arg(pixels.width())
                .arg(pixels.height()),
            QRegularExpression::MultilineOption);
        auto matches = line.globalMatch(
            output(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}));
        while (matches.hasNext()) {
            const QString id = matches.next().captured(1);
            if (!isViewable(id)) {
                continue;
            }
            const QRect bounds = drawnBounds(windowPicture(dir, id, QStringLiteral("menu")));
            const QRect logical(bounds.topLeft() / s, bounds.size() / s);
            if (!bounds.isEmpty() && std::abs(logical.top() - 27) <= 1 && std::abs(logical.left() - 389) <= 2) {
                window = id;
                menu = logical;
                return true;
            }
        }
        return false;
    })) << "the menu is drawn below the point";
    EXPECT_GT(menu.height(), 100);
    keep(shellScreenshot(dir, QStringLiteral("menu-shown")), QStringLiteral("gnome-menu-top-%1x.png").arg(s));
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), px(menu.left() + 60), px(menu.top() + 30)}),
              0);
    ASSERT_EQ(click(menu.left() + 60, menu.top() + 37), 0);
    EXPECT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); }))
        << "the menu item hid the grid";
    EXPECT_TRUE(gone()) << "and the menu went with the grid";

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
}
