// The eyedropper on GNOME with its loupe, beside the real zorvdesign, a native Wayland probe
// window, and the real desktop portal with GNOME's back end (started by the bus): with the grant
// already in the permission store, Ctrl+Alt+C's command freezes the desktop from the Screenshot
// portal, the loupe is shown over it on the studio's own X11 window through Xwayland (the studio
// itself native), a click picks the probe's exact colour, and
// the portal's file is gone. Without the grant the colour picker portal picks (GNOME Shell's own
// picker, clicked through mutter's pointer).

#include "AppSessionHelpers.h"
#include "GnomeShellSession.h"
#include "ProbeWindow.h"
#include "ScreenComparison.h"

#include <QDBusReply>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <iostream>

namespace {

int scale()
{
    return std::max(1, qEnvironmentVariableIntValue("ZORV_GNOME_SCALE"));
}

bool setScreenshotPermission(const QString& value)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                                                       QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                                                       QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                                                       QStringLiteral("SetPermission"));
    call << QStringLiteral("screenshot") << true << QStringLiteral("screenshot") << QString() << QStringList{value};
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

// Our top-level X11 window covering the whole monitor, override-redirect (no window manager's
// frame, above the top bar): the frozen screen with the loupe.
bool loupeShown()
{
    const QString size = QStringLiteral("%1x%2+0+0").arg(800 * scale()).arg(600 * scale());
    const QRegularExpression line(
        QStringLiteral(R"(^\s*(0x[0-9a-f]+) "ZorvDesign": \("zorvdesign" "ZorvDesign"\)\s+)") +
            QRegularExpression::escape(size),
        QRegularExpression::MultilineOption);
    const auto match =
        line.match(output(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}));
    if (!match.hasMatch()) {
        return false;
    }
    const QString info = output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), match.captured(1)});
    return info.contains(QStringLiteral("IsViewable")) && info.contains(QStringLiteral("Override Redirect State: yes"));
}

// Pictures the portal left in its home (the session's runtime folder here).
QStringList portalPictures()
{
    QStringList found;
    QDirIterator it(qEnvironmentVariable("XDG_RUNTIME_DIR"), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QStringLiteral("/.")) && !path.contains(QStringLiteral("/zorv-shot"))) {
            found.append(path);
        }
    }
    return found;
}

// What the application logged about picking, for a failure's message.
std::string pickLog()
{
    std::string text;
    for (const ZorvLogEntry& entry :
         ZorvAppLogger(QStringLiteral("ZorvDesign")).recentEntries(500, ZorvLogLevel::debug)) {
        if (entry.category == u"color") {
            text += entry.message.toStdString() + "\n";
        }
    }
    return text;
}

QString clipboard()
{
    return output(QStringLiteral("xclip"),
                  {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")})
        .trimmed();
}

} // namespace

TEST(GnomeShellEyedropper, FreezesTheScreenshotPortalsFrameWithTheLoupeAndPicksTheProbesColour)
{
    if (qEnvironmentVariable("ZORV_TEST_COMPOSITOR") != QLatin1String("gnome")) {
        GTEST_SKIP() << "needs GNOME Shell (run through run-in-gnome.sh)";
    }
    for (const char* tool :
         {"xwininfo", "xclip", "/usr/libexec/xdg-desktop-portal", "/usr/libexec/xdg-desktop-portal-gnome"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() &&
            !QFileInfo(QString::fromLatin1(tool)).isExecutable()) {
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
        }
    }
    const int ratio = scale();
    QTemporaryDir dir(QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("zorv-shot-XXXXXX")));
    ASSERT_TRUE(setScreenshotPermission(QStringLiteral("yes"))) << "the permission store holds the grant";

    QProcess app;
    ASSERT_TRUE(startApplication(app));
    ASSERT_TRUE(waitFor(logged(QStringLiteral("Eyedropper: the Screenshot portal's frozen screen"))));
    ASSERT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); }));
    ASSERT_TRUE(leaveOverview());
    // Settled: the overview and the shell's first notification gone, two pictures alike.
    QImage bare;
    const auto settle = [&] {
        bare = QImage();
        return waitFor(
            [&] {
                const QImage previous = bare;
                QThread::msleep(300);
                bare = shellScreenshot(dir, QStringLiteral("bare"));
                return !previous.isNull() && changedSamples(previous, bare) == 0;
            },
            20000);
    };
    // The native studio's window is on screen before the probe comes, which then goes above it.
    ASSERT_TRUE(settle());
    // A window of its own above the studio, on the desktop.
    ProbeWindow front(ProbeWindow::Placement::windowed);
    ASSERT_TRUE(front.waitUntilShown()) << qPrintable(front.errors());
    ASSERT_TRUE(settle());
    keep(bare, QStringLiteral("gnome-eyedropper-bare-%1x.png").arg(ratio));
    // The probe's colour on screen, in logical pixels.
    QRect probe;
    for (int y = 0; y < bare.height(); y += ratio) {
        for (int x = 0; x < bare.width(); x += ratio) {
            if (bare.pixelColor(x, y) == QColor(0x33, 0x66, 0xCC)) {
                probe |= QRect(x / ratio, y / ratio, 1, 1);
            }
        }
    }
    ASSERT_GT(probe.width(), 100) << "the probe is on screen";
    const QStringList before = portalPictures();
    MutterPointer pointer(QSize(800, 600), ratio);
    ASSERT_TRUE(pointer.isValid()) << qPrintable(pointer.error());

    const QString cli = QStringLiteral(ZORV_CLI_PATH);
    // Just inside the probe's edge, then a point of another colour: the frame lands on the screen
    // pixel for pixel. The first call also starts the portal and its back end.
    const QImage settled = shellScreenshot(dir, QStringLiteral("settled"));
    QPoint beside(-1, -1);
    // The desktop's corners first: the studio's swatches take the first pick's colour.
    for (const QPoint candidate : {QPoint(10, 590), QPoint(790, 590), QPoint(probe.center().x(), probe.bottom() + 20),
                                   QPoint(probe.right() + 20, probe.center().y())}) {
        if (beside.x() < 0 && QRect(0, 0, 800, 600).contains(candidate) &&
            settled.pixelColor(candidate * ratio) != QColor(0x33, 0x66, 0xCC)) {
            beside = candidate;
        }
    }
    ASSERT_GE(beside.x(), 0);
    const QPoint targets[] = {QPoint(probe.right() - 1, probe.center().y()), beside};
    for (int round = 0; round < 2; ++round) {
        const QPoint at = targets[round];
        pointer.moveTo(at.x(), at.y());
        // The screen as the portal is about to see it (windows settle after the bare picture).
        const QImage now = shellScreenshot(dir, QStringLiteral("now"));
        const QString expected = now.pixelColor(at * ratio).name(QColor::HexRgb).toUpper();
        EXPECT_EQ(expected == QStringLiteral("#3366CC"), round == 0) << qPrintable(expected);
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://color/pick")}), 0);
        ASSERT_TRUE(waitFor([] { return loupeShown(); }, 20000)) << "the frozen screen and its loupe are shown\n"
                                                                 << pickLog();
        std::cout << "GNOME at scale " << ratio << ": zorvdesign://color/pick to the loupe on screen, "
                  << (round ? "again" : "first") << ": " << timer.elapsed() << " ms" << std::endl;
        // Xwayland learns where the pointer is when it moves over our window.
        pointer.moveTo(at.x(), at.y());
        QThread::msleep(300);
        const QImage loupe = shellScreenshot(dir, QStringLiteral("loupe"));
        EXPECT_GT(changedSamples(bare, loupe), 200) << "the loupe is drawn over the frozen frame";
        if (round == 0) {
            keep(loupe, QStringLiteral("gnome-eyedropper-loupe-%1x.png").arg(ratio));
        }
        EXPECT_EQ(portalPictures(), before) << "the portal's file is deleted as soon as it is read";
        pointer.click();
        EXPECT_TRUE(waitFor([] { return !loupeShown(); }));
        EXPECT_TRUE(waitFor([&] { return clipboard() == expected; }))
            << qPrintable(clipboard()) << " for " << qPrintable(expected);
        run(QStringLiteral("xclip"),
            {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("/dev/null")});
    }
    EXPECT_EQ(timesLogged(QStringLiteral("Eyedropper: GNOME asks once")), 0) << "the grant was there";
    EXPECT_EQ(timesLogged(QStringLiteral("Eyedropper: Screenshots are not allowed")), 0);

    // Refused: GNOME Shell's own picker picks, and the app says once why the loupe is missing.
    ASSERT_TRUE(setScreenshotPermission(QStringLiteral("no")));
    ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://color/pick")}), 0);
    ASSERT_TRUE(
        waitFor(logged(QStringLiteral("Eyedropper: Screenshots are not allowed, so GNOME's own picker picks"))));
    QThread::msleep(500);
    EXPECT_FALSE(loupeShown());
    pointer.moveTo(probe.center().x(), probe.center().y());
    pointer.click();
    EXPECT_TRUE(waitFor([] { return clipboard() == QStringLiteral("#3366CC"); })) << qPrintable(clipboard());

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
}
