// The grid drawn by GNOME Shell through the screen grid extension (its GNOME 43 form, installed
// for the user and enabled through gsettings by run-in-gnome.sh), beside the real zorvdesign: a
// native Wayland window below the shown grid gets the clicks, the lines land on the device pixels
// where the X11 painter puts them, hiding the grid removes what the shell drew, and the studio
// keeps its place in the stack.

#include "AppSessionHelpers.h"
#include "GnomeShellSession.h"
#include "ProbeWindow.h"
#include "ScreenComparison.h"
#include "ZorvDesignApp/Overlays/GuideGridPainter.h"
#include "ZorvDesignApp/Platform/GnomeShellGridExtension.h"
#include "ZorvDesignApp/Platform/GnomeShellGridPublisher.h"
#include "ZorvDesignCore/Models/DesignConfigCoding.h"

#include <QDBusReply>
#include <QJsonDocument>
#include <QPainter>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <iostream>

namespace {

// Compares two renderings of one grid configuration: a screenshot of the shell with the grid
// shown, and a picture painted in memory by the painter the X11 overlay uses. The test saves the
// grid, starts the application, covers the screen with a probe window in this colour and takes a
// bare picture as the baseline. Showing the grid must then change that picture, match the painted
// one and still let clicks reach the probe; hiding it must bring the baseline back. The steps
// build on each other, since the bare picture and the running press count are reused to the end.
const QColor probeColor(0x33, 0x66, 0xCC);

// An unset or non-integer variable reads as 0, which the lower bound turns into 1, so sizes
// multiplied by the result are never empty.
int scale()
{
    return std::max(1, qEnvironmentVariableIntValue("ZORV_GNOME_SCALE"));
}

// A failed call gives an empty map, whose "state" then reads as 0, just as for an extension the
// shell does not know.
QVariantMap extensionInfo(const QString& uuid)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
        QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("GetExtensionInfo"));
    call << uuid;
    const QDBusReply<QVariantMap> reply = QDBusConnection::sessionBus().call(call);
    return reply.isValid() ? reply.value() : QVariantMap();
}

// The grid the test gives the application: the defaults and one guide on each axis.
DesignGridConfig testGrid()
{
    // The horizontal guide's position is tied to isTextRow(), which leaves out the rows just above
    // 222 where its badge is drawn. Moving the guide means moving that range too.
    DesignGridConfig grid;
    grid.customGuides.push_back(
        DesignGuideLine{QUuid::createUuid(), DesignGuideAxis::vertical, 333, QStringLiteral("#47E6C1")});
    grid.customGuides.push_back(
        DesignGuideLine{QUuid::createUuid(), DesignGuideAxis::horizontal, 222, QStringLiteral("#FFB84D")});
    return grid;
}

bool saveGrid(const DesignGridConfig& grid)
{
    // The whole configuration is written, with everything but the grid at its defaults. Closing
    // the write channel gives the command the end of its input; the exit code then tells whether
    // it took the configuration.
    DesignAppConfig config = DesignAppConfig::defaults();
    config.grid = grid;
    QProcess cli;
    cli.start(QStringLiteral(ZORV_CLI_PATH), {QStringLiteral("config"), QStringLiteral("save")});
    cli.write(QJsonDocument(*DesignConfigCoding::encode(config)).toJson());
    cli.closeWriteChannel();
    return cli.waitForFinished(10000) && cli.exitCode() == 0;
}

// The X11 painter's grid over the probe's colour, at the monitor's scale.
QImage x11Grid(const DesignGridConfig& grid, int ratio)
{
    // The image is sized in device pixels while its ratio lets the painter work in logical ones:
    // at ratio 2 it is 1600 by 1200, still painted as 800 by 600.
    QImage image(800 * ratio, 600 * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(probeColor);
    QPainter painter(&image);
    GuideGridPainter::paint(painter, QSizeF(800, 600), grid);
    painter.end();
    return image;
}

// Rows where text is drawn: the column numbers and the guides' badges, in the shell's font and
// ours. Also the top bar, should the shell draw it over the probe.
bool isTextRow(int logicalY)
{
    // Takes logical rows, with the upper bounds excluded, so the guide's own line at 222 is
    // compared. At scale 2, device rows 390 to 443 are left out and row 444 counts again.
    return logicalY < 90 || (logicalY >= 195 && logicalY < 222);
}

// Tallies for the compared pixels only; the skipped text rows appear in none of them.
struct Difference
{
    int compared = 0;
    int differing = 0;
    int largest = 0;
};

Difference difference(const QImage& shot, const QImage& expected)
{
    Difference result;
    const int ratio = scale();
    for (int y = 0; y < std::min(shot.height(), expected.height()); ++y) {
        if (isTextRow(y / ratio)) {
            continue;
        }
        // Reading rows as QRgb needs 32-bit pixels in both pictures, which is why the screenshot
        // and the painted grid are both RGB32.
        const auto* a = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < std::min(shot.width(), expected.width()); ++x) {
            const int distance = channelDistance(a[x], b[x]);
            ++result.compared;
            // The comparison adds 0 or 1: a distance of 3 is tolerated, 4 counts as differing.
            result.differing += distance > 3;
            result.largest = std::max(result.largest, distance);
        }
    }
    return result;
}

// The property's text is compared as it stands, before and after, and never parsed.
QString activeWindow()
{
    return output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}).trimmed();
}

} // namespace

TEST(GnomeShellGrid, LetsClicksThroughToWaylandWindowsAndDrawsWhereTheX11PainterDoes)
{
    if (qEnvironmentVariable("ZORV_TEST_COMPOSITOR") != QLatin1String("gnome") ||
        qEnvironmentVariableIsEmpty("ZORV_GNOME_EXTENSION")) {
        GTEST_SKIP() << "needs GNOME Shell with the grid extension (run through run-in-gnome.sh)";
    }
    for (const char* tool : {"xprop"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
        }
    }
    const int ratio = scale();
    // This check comes first because it also proves that the shell answers; the 0 expected next
    // would come from a failed call too.
    ASSERT_EQ(extensionInfo(GnomeShellGridExtension::importsFormUuid).value(QStringLiteral("state")).toInt(), 1)
        << "GNOME Shell runs the extension's GNOME 43 form";
    EXPECT_EQ(extensionInfo(GnomeShellGridExtension::moduleFormUuid).value(QStringLiteral("state")).toInt(), 0)
        << "the module form is not installed here";
    QTemporaryDir dir;
    const DesignGridConfig grid = testGrid();
    // Saved before the application starts, so the grid is in place by the time it runs.
    ASSERT_TRUE(saveGrid(grid));

    QProcess app;
    ASSERT_TRUE(startApplication(app));
    ASSERT_TRUE(waitFor(
        logged(QStringLiteral("Screen grid: drawn by GNOME Shell's extension zorvdesign-grid-gnome43@corvane.com"))));
    ASSERT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); })) << "the studio is up";

    ProbeWindow probe;
    ASSERT_TRUE(probe.waitUntilShown()) << qPrintable(probe.errors());
    probe.waitForLine(QStringLiteral("focus in"), 1000);
    MutterPointer pointer(QSize(800, 600), ratio);
    ASSERT_TRUE(pointer.isValid()) << qPrintable(pointer.error());
    ASSERT_TRUE(leaveOverview());
    // Once the overview and the shell's first notification have gone, the probe fills the screen.
    QImage flat(800 * ratio, 600 * ratio, QImage::Format_RGB32);
    flat.fill(probeColor);
    QImage bare;
    // The result is kept and asserted only after the picture is stored, so a screen that never
    // settles still leaves a picture to look at.
    const bool settled = waitFor(
        [&] {
            bare = shellScreenshot(dir, QStringLiteral("bare"));
            return changedSamples(bare, flat) == 0;
        },
        20000);
    keep(bare, QStringLiteral("gnome-shell-grid-bare-%1x.png").arg(ratio));
    // A failed screenshot is a null image with no size, so this tells it apart from a screen
    // showing something else.
    ASSERT_EQ(bare.size(), flat.size()) << "the shell takes screenshots for the name gnome-screenshot owns";
    ASSERT_TRUE(settled) << "nothing but the probe on screen";

    // Inside the first column, away from every line; and the monitor's centre, where the native
    // studio sits below the probe.
    const QList<QPoint> targets{QPoint(80, 300), QPoint(400, 300)};
    int presses = 0;
    const auto clickReachesProbe = [&](QPoint at) {
        pointer.moveTo(at.x(), at.y());
        pointer.click();
        // Waits for the count to pass the last known one, so presses from earlier clicks cannot
        // satisfy it.
        const bool reached = waitFor([&] { return probe.count(QStringLiteral("press")) > presses; }, 3000);
        presses = probe.count(QStringLiteral("press"));
        const QString expected = QStringLiteral("press %1 %2").arg(at.x()).arg(at.y());
        // The newest press is the last line. If none has come, the index is -1 and the empty
        // default fails the comparison.
        EXPECT_EQ(probe.lines(QStringLiteral("press")).value(presses - 1, QString()), expected)
            << "the click lands where it was made";
        return reached;
    };
    for (const QPoint& at : targets) {
        EXPECT_TRUE(clickReachesProbe(at)) << "without the grid, at " << at.x() << "," << at.y();
    }
    // Read after the first clicks, so any focus change they cause is already part of the baseline.
    const QString activeBefore = activeWindow();

    const QString cli = QStringLiteral(ZORV_CLI_PATH);
    ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://guides/show")}), 0);
    ASSERT_TRUE(waitFor([] { return liveTileTitle() == QStringLiteral("Screen Grid Active"); }));
    QImage shown;
    ASSERT_TRUE(waitFor([&] {
        shown = shellScreenshot(dir, QStringLiteral("shown"));
        return changedSamples(bare, shown) > 1000;
    })) << "the shell draws the grid";
    // The wait above ends as soon as enough has changed, perhaps while the grid is still
    // appearing, so a second picture is taken for the comparison.
    QThread::msleep(300);
    shown = shellScreenshot(dir, QStringLiteral("shown"));
    keep(shown, QStringLiteral("gnome-shell-grid-%1x.png").arg(ratio));
    const QImage expected = x11Grid(grid, ratio);
    keep(expected, QStringLiteral("gnome-shell-grid-x11-painter-%1x.png").arg(ratio));
    const Difference drawn = difference(shown, expected);
    std::cout << "GNOME Shell's grid against the X11 painter at scale " << ratio << ": " << drawn.differing << " of "
              << drawn.compared << " pixels differ by more than 3, at most by " << drawn.largest << std::endl;
    // At scale 1, 483 of 600 rows are compared, 386400 pixels, so at most 385 may differ. With
    // nothing compared, 0 is not below 0 and the check fails.
    EXPECT_LT(drawn.differing, drawn.compared / 1000) << "lines and columns land on the X11 painter's pixels";

    for (const QPoint& at : targets) {
        EXPECT_TRUE(clickReachesProbe(at)) << "through the grid, at " << at.x() << "," << at.y();
    }
    EXPECT_EQ(activeWindow(), activeBefore) << "showing the grid focuses no window of ours";
    EXPECT_EQ(timesLogged(QStringLiteral("The grid does not pass clicks to Wayland windows")), 0);

    ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://guides/hide")}), 0);
    QImage hidden;
    // Zero changed samples are required here, with no tolerance for leftovers. The expectation
    // does not stop the test, so the last picture is kept either way.
    EXPECT_TRUE(waitFor([&] {
        hidden = shellScreenshot(dir, QStringLiteral("hidden"));
        return changedSamples(bare, hidden) == 0;
    })) << "hiding the grid removes what the shell drew";
    keep(hidden, QStringLiteral("gnome-shell-grid-hidden-%1x.png").arg(ratio));
    EXPECT_TRUE(clickReachesProbe(targets.front()));

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
}
