// The grid as a layer-shell surface in a real (headless) sway: it is drawn above everything over
// the whole output, pixel for pixel as the X11 grid's painter draws it at the output's scale, and
// it goes away when hidden. Screenshots are taken with grim.

#include "CompositorScreenshots.h"
#include "ProbeWindow.h"
#include "WaylandInput.h"
#include "ZorvDesignApp/Overlays/GuideGridPainter.h"
#include "ZorvDesignApp/Platform/WaylandLayerGridOverlay.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Lets the compositor show what was committed before a screenshot is taken.
void settle(WaylandLayerGridOverlay& grid)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) {
        grid.waitUntilDrawn(50);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

} // namespace

TEST(WaylandLayerGrid, DrawnOverTheWholeOutputAtItsScaleAndGoneWhenHidden)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "needs a Wayland compositor (run through run-in-sway.sh or run-in-kwin.sh)";
    }
    const double scale = testOutputScale();
    QTemporaryDir dir;
    auto grid = WaylandLayerGridOverlay::create();
    ASSERT_TRUE(grid) << "sway offers the layer shell";
    EXPECT_EQ(grid->outputCount(), 1);
    EXPECT_TRUE(grid->passesClicksToEveryWindow());

    const QImage before = settledCompositorScreenshot(dir, QStringLiteral("before"));
    ASSERT_EQ(before.size(), testDeviceSize(QSize(800, 600)));

    DesignGridConfig config;
    config.showBaselineGrid = true;
    grid->show(config);
    ASSERT_TRUE(grid->waitUntilDrawn(5000));
    settle(*grid);
    const QImage shown = compositorScreenshot(dir, QStringLiteral("shown"));
    ASSERT_EQ(shown.size(), before.size());
    if (const QString keep = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !keep.isEmpty()) {
        shown.save(
            QDir(keep).filePath(QStringLiteral("wayland-grid-%1-%2.png").arg(testCompositorName(), testScaleName())));
    }

    // What the painter draws over the empty desktop, at the output's scale.
    QImage expected = before;
    {
        QImage overlay(before.size(), QImage::Format_ARGB32_Premultiplied);
        overlay.fill(Qt::transparent);
        overlay.setDevicePixelRatio(scale);
        QPainter painter(&overlay);
        GuideGridPainter::paint(painter, QSizeF(800, 600), config.clamped());
        painter.end();
        overlay.setDevicePixelRatio(1);
        QPainter over(&expected);
        over.drawImage(0, 0, overlay);
    }
    int differing = 0;
    int changed = 0;
    for (int y = 0; y < shown.height(); y += 7) {
        for (int x = 0; x < shown.width(); x += 3) {
            differing += channelDistance(shown.pixel(x, y), expected.pixel(x, y)) > 3;
            changed += channelDistance(shown.pixel(x, y), before.pixel(x, y)) > 3;
        }
    }
    EXPECT_GT(changed, 1000) << "the grid shows";
    EXPECT_EQ(differing, 0) << "as the painter draws it";

    // Each column's edges are hairlines of whole device pixels (one at 150 % as at 100 %), on a row
    // clear of the baseline grid and the badges: a pixel unlike both sides of the edge is the line.
    const GuideGridPainter::ColumnLayout layout = GuideGridPainter::columns(800, config.clamped());
    ASSERT_FALSE(layout.lefts.empty());
    int row = testDevicePixel(QPointF(0, 300)).y();
    while (channelDistance(shown.pixel(2, row), before.pixel(2, row)) > 3) {
        ++row;
    }
    const int lineWidth = std::max(1, int(std::lround(0.75 * scale)));
    for (const double left : layout.lefts) {
        for (const double edge : {left, left + layout.width}) {
            const int x = testDevicePixel(QPointF(edge, 0)).x();
            const QRgb outside = shown.pixel(x - 4, row);
            const QRgb inside = shown.pixel(x + 4, row);
            int line = 0;
            for (int at = x - 3; at <= x + 3; ++at) {
                line += channelDistance(shown.pixel(at, row), outside) > 3 &&
                        channelDistance(shown.pixel(at, row), inside) > 3;
            }
            EXPECT_EQ(line, lineWidth) << "the edge at " << edge << " on device row " << row;
        }
    }

    const int committed = grid->framesCommitted();
    DesignGridConfig fewer = config;
    fewer.columns = 4;
    grid->update(fewer);
    EXPECT_GT(grid->framesCommitted(), committed) << "a setting redraws at once";

    grid->hide();
    settle(*grid);
    const QImage hidden = compositorScreenshot(dir, QStringLiteral("hidden"));
    int left = 0;
    for (int y = 0; y < hidden.height(); y += 7) {
        for (int x = 0; x < hidden.width(); x += 3) {
            left += channelDistance(hidden.pixel(x, y), before.pixel(x, y)) > 3;
        }
    }
    EXPECT_EQ(left, 0) << "hidden means gone";
}

// A click on the grid reaches the native window under it, whatever the compositor stacks above.
TEST(WaylandLayerGrid, ClicksGoThroughToTheNativeWindowBelow)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        GTEST_SKIP() << "needs a Wayland compositor (run through run-in-sway.sh or run-in-kwin.sh)";
    }
    // The virtual pointer first: a seat gains its pointer when it appears, and the probe must
    // have bound it before the first press.
    VirtualPointer pointer;
    ASSERT_TRUE(pointer.isValid());
    ProbeWindow probe;
    ASSERT_TRUE(probe.waitUntilShown()) << qPrintable(probe.errors());
    pumpEvents(300);
    pointer.click(400, 300);
    ASSERT_TRUE(probe.waitForLine(QStringLiteral("press"))) << "the probe takes clicks without the grid";

    auto grid = WaylandLayerGridOverlay::create();
    ASSERT_TRUE(grid);
    grid->show(DesignGridConfig());
    ASSERT_TRUE(grid->waitUntilDrawn(5000));
    settle(*grid);
    if (const QString keep = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !keep.isEmpty()) {
        QTemporaryDir dir;
        compositorScreenshot(dir, QStringLiteral("probe"))
            .save(QDir(keep).filePath(
                QStringLiteral("wayland-grid-over-probe-%1-%2.png").arg(testCompositorName(), testScaleName())));
    }
    // In a column and in a gutter: the grid draws both, and neither takes the click.
    pointer.click(90, 200);
    pointer.click(112, 420);
    pumpEvents(300);
    EXPECT_EQ(probe.count(QStringLiteral("press")), 3) << "both clicks went through the grid";
    grid->hide();
}
