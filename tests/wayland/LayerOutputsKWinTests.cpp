// The overlays on two KWin outputs of different scales side by side, one fractional: 150 % at the
// left (1200 x 900 device pixels, 800 x 600 points) and 100 % to its right. The grid draws one
// device pixel hairlines on the fractional output and the eyedropper picks the pixel each output
// shows under the pointer. KWin's screenshot of the whole workspace is at 150 %, so the left
// output's part is its device pixels as they are.

#include "CompositorScreenshots.h"
#include "KWinOutputScales.h"
#include "WaylandInput.h"
#include "ZorvDesignApp/Overlays/GuideGridPainter.h"
#include "ZorvDesignApp/Platform/WaylandLayerColorSampler.h"
#include "ZorvDesignApp/Platform/WaylandLayerGridOverlay.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

TEST(WaylandLayerOutputs, AFractionalOutputBesideAWholeOneDrawsAndPicksDevicePixels)
{
    if (!testCompositorIsKWin() || qEnvironmentVariableIntValue("ZORV_KWIN_OUTPUTS") != 2) {
        GTEST_SKIP() << "needs KWin with two outputs (run-in-kwin.sh with ZORV_KWIN_OUTPUTS=2)";
    }
    ASSERT_TRUE(setKWinOutputs({{QPoint(0, 0), 1.5}, {QPoint(800, 0), 1.0}})) << "KWin takes the scales";
    pumpEvents(500);
    QTemporaryDir dir;

    auto grid = WaylandLayerGridOverlay::create();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->outputCount(), 2);
    DesignGridConfig config;
    config.opacity = 0.6;
    grid->show(config);
    ASSERT_TRUE(grid->waitUntilDrawn(5000));
    pumpEvents(300);
    const QImage screen = compositorScreenshot(dir, QStringLiteral("screen"));
    ASSERT_EQ(screen.size(), QSize(3000, 1350)) << "2000 x 900 points at 150 %";
    if (const QString keep = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !keep.isEmpty()) {
        screen.save(QDir(keep).filePath(QStringLiteral("wayland-grid-kwin-1.5x-beside-1x.png")));
    }

    // The left output's columns, for its 800 points: each edge one device pixel, a row clear of
    // the badges.
    const GuideGridPainter::ColumnLayout left = GuideGridPainter::columns(800, config.clamped());
    ASSERT_FALSE(left.lefts.empty());
    const int row = 450;
    for (const double column : left.lefts) {
        for (const double edge : {column, column + left.width}) {
            const int x = int(std::floor(edge * 1.5));
            const QRgb outside = screen.pixel(x - 4, row);
            const QRgb inside = screen.pixel(x + 4, row);
            int line = 0;
            for (int at = x - 3; at <= x + 3; ++at) {
                line += channelDistance(screen.pixel(at, row), outside) > 3 &&
                        channelDistance(screen.pixel(at, row), inside) > 3;
            }
            EXPECT_EQ(line, 1) << "the edge at " << edge;
        }
    }
    // The right output has its own columns, for its 1200 points.
    const GuideGridPainter::ColumnLayout right = GuideGridPainter::columns(1200, config.clamped());
    ASSERT_FALSE(right.lefts.empty());
    const QPoint inRightColumn(int(std::lround((800 + right.lefts[2] + right.width / 2) * 1.5)), row);
    const QPoint inRightMargin(int(std::lround((800 + 20) * 1.5)), row);
    EXPECT_GT(channelDistance(screen.pixel(inRightColumn), screen.pixel(inRightMargin)), 3)
        << "the grid on the right output";

    auto sampler = WaylandLayerColorSampler::create();
    ASSERT_TRUE(sampler);
    VirtualPointer pointer;
    ASSERT_TRUE(pointer.isValid());
    std::vector<ScreenColorSampler::Outcome> outcomes;
    const auto pickAt = [&](QPoint at) {
        pointer.moveTo(10, 10);
        sampler->pick([&outcomes](const ScreenColorSampler::Outcome& outcome) { outcomes.push_back(outcome); });
        ASSERT_TRUE(sampler->waitUntilDrawn(5000));
        pumpEvents(300);
        pointer.click(at.x(), at.y());
        pumpEvents(300);
    };
    // On the left output, the column's edge: the one device pixel under the point.
    const QPoint onEdge(int(left.lefts[1]), 300);
    pickAt(onEdge);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].color);
    const QRgb edgePixel = screen.pixel(int(std::floor(onEdge.x() * 1.5)), int(std::floor(onEdge.y() * 1.5)));
    EXPECT_EQ(outcomes[0].color->hexString(),
              DesignRGBColor::fromRGB255(qRed(edgePixel), qGreen(edgePixel), qBlue(edgePixel)).hexString());
    // On the right output, inside a column.
    const QPoint inColumn(int(800 + right.lefts[2] + right.width / 2), 300);
    pickAt(inColumn);
    ASSERT_EQ(outcomes.size(), 2u);
    ASSERT_TRUE(outcomes[1].color);
    const QRgb columnPixel = screen.pixel(int(std::lround(inColumn.x() * 1.5)), int(std::lround(inColumn.y() * 1.5)));
    EXPECT_EQ(outcomes[1].color->hexString(),
              DesignRGBColor::fromRGB255(qRed(columnPixel), qGreen(columnPixel), qBlue(columnPixel)).hexString());
    grid->hide();
}
