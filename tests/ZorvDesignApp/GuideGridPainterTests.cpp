// The grid drawn offscreen and probed where the geometry puts things.

#include "ZorvDesignApp/Overlays/GuideGridPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage render(const DesignGridConfig& grid, QSize size = QSize(1440, 900), double ratio = 1)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    GuideGridPainter::paint(painter, QSizeF(size), grid);
    painter.end();
    return image;
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

DesignGridConfig columnsOnly()
{
    DesignGridConfig grid;
    grid.showBaselineGrid = false;
    return grid;
}

DesignGridConfig baselineOnly()
{
    DesignGridConfig grid;
    grid.showColumns = false;
    return grid;
}

DesignGuideLine guide(DesignGuideAxis axis, double position, const QString& color = QStringLiteral("#47E6C1"))
{
    return {QUuid::createUuid(), axis, position, color};
}

// The darkest-to-brightest spread along a column of pixels: a dashed line alternates.
// Pixels of a vertical line run near x (a 1.25-point line centred on a pixel edge covers two
// columns partly).
int countOpaque(const QImage& image, int x, int fromY, int toY)
{
    int count = 0;
    for (int y = fromY; y < toY; ++y) {
        count += std::max(alphaAt(image, x - 1, y), alphaAt(image, x, y)) > 100 ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(GuideGridPainter, DefaultColumnsOnA1440PointScreen)
{
    const auto layout = GuideGridPainter::columns(1440, DesignGridConfig{});
    ASSERT_EQ(layout.lefts.size(), 12u);
    EXPECT_DOUBLE_EQ(layout.width, 91);
    EXPECT_DOUBLE_EQ(layout.lefts.front(), 64);
    EXPECT_DOUBLE_EQ(layout.lefts.back(), 1285);
    EXPECT_DOUBLE_EQ(layout.lefts.back() + layout.width, 1376);

    const QImage image = render(columnsOnly());
    const int y = 500;
    EXPECT_EQ(alphaAt(image, 40, y), 0) << "margin";
    EXPECT_GT(alphaAt(image, 64, y), alphaAt(image, 70, y)) << "the column's left edge is stroked";
    EXPECT_GT(alphaAt(image, 70, y), 0) << "inside the first column";
    EXPECT_EQ(alphaAt(image, 165, y), 0) << "gutter between columns one and two";
    EXPECT_GT(alphaAt(image, 1290, y), 0) << "inside the twelfth column";
    // Edges sit on whole device pixels: a line at x covers the pixel column from x to x + 1.
    EXPECT_GT(alphaAt(image, 1376, y), alphaAt(image, 1370, y)) << "the last column's right edge";
    EXPECT_EQ(alphaAt(image, 1380, y), 0);

    // The first column's number badge hangs near the top (bottom edge 54 points below it).
    int strongest = 0;
    for (int yy = 36; yy < 54; ++yy) {
        for (int xx = 105; xx <= 114; ++xx) {
            strongest = std::max(strongest, alphaAt(image, xx, yy));
        }
    }
    EXPECT_GT(strongest, 170);
    EXPECT_LT(alphaAt(image, 110, 60), 120) << "below the badge only the column fill";
}

TEST(GuideGridPainter, OneColumnSubtractsNoGutterAndATooWideMarginDrawsNoColumns)
{
    DesignGridConfig one = columnsOnly();
    one.columns = 1;
    one.gutterPx = 96;
    const auto layout = GuideGridPainter::columns(1440, one.clamped());
    ASSERT_EQ(layout.lefts.size(), 1u);
    EXPECT_DOUBLE_EQ(layout.width, 1440 - 128);

    DesignGridConfig squeezed;
    squeezed.marginPx = 400;
    squeezed.columns = 24;
    squeezed.gutterPx = 96;
    EXPECT_TRUE(GuideGridPainter::columns(1440, squeezed.clamped()).lefts.empty());
    squeezed.customGuides.push_back(guide(DesignGuideAxis::vertical, 700));
    const QImage image = render(squeezed);
    EXPECT_EQ(alphaAt(image, 410, 500), 0) << "no column fill";
    EXPECT_GT(countOpaque(image, 700, 200, 400), 60) << "guides still drawn";
    EXPECT_GT(alphaAt(image, 5, 7) + alphaAt(image, 5, 8), 0) << "the baseline grid is still drawn";
}

TEST(GuideGridPainter, BaselineGridIsAnchoredAtTheTop)
{
    const QImage image = render(baselineOnly()); // 900 is not a multiple of 8
    // Lines at 8, 16, … points from the top edge.
    EXPECT_GT(alphaAt(image, 10, 7) + alphaAt(image, 10, 8), 0);
    EXPECT_GT(alphaAt(image, 10, 15) + alphaAt(image, 10, 16), 0);
    EXPECT_EQ(alphaAt(image, 10, 4), 0);
    EXPECT_EQ(alphaAt(image, 10, 12), 0);
    EXPECT_EQ(alphaAt(image, 10, 899), 0);
}

TEST(GuideGridPainter, GuidesTheirBadgesAndOffscreenOnes)
{
    DesignGridConfig grid = baselineOnly();
    grid.showBaselineGrid = false;
    grid.customGuides = {guide(DesignGuideAxis::vertical, 300), guide(DesignGuideAxis::horizontal, 120)};
    const QImage image = render(grid);
    // Dashed 6 on, 4 off: roughly 60% of a run of pixels.
    const int on = countOpaque(image, 300, 300, 500);
    EXPECT_GT(on, 100);
    EXPECT_LT(on, 140);
    int horizontal = 0;
    for (int x = 400; x < 600; ++x) {
        horizontal += std::max(alphaAt(image, x, 120), alphaAt(image, x, 119)) > 100 ? 1 : 0;
    }
    EXPECT_GT(horizontal, 100) << "120 points from the top";
    // Badges: "X 300px" to the right of the line with its bottom 84 points from the top; "Y 120px" at x 12.
    EXPECT_GT(alphaAt(image, 308, 80), 200);
    EXPECT_GT(alphaAt(image, 14, 114), 200);

    DesignGridConfig withOffscreen = grid;
    withOffscreen.customGuides.push_back(guide(DesignGuideAxis::vertical, 2000));
    withOffscreen.customGuides.push_back(guide(DesignGuideAxis::horizontal, -5));
    EXPECT_EQ(render(withOffscreen), image) << "guides off this screen draw nothing";
    // The same guide at 2000 is drawn on a wider screen.
    EXPECT_GT(countOpaque(render(withOffscreen, QSize(2560, 900)), 2000, 300, 500), 100);
}

TEST(GuideGridPainter, AnUnparsableGuideColourIsCrimson)
{
    DesignGridConfig grid = baselineOnly();
    grid.showBaselineGrid = false;
    grid.customGuides = {guide(DesignGuideAxis::vertical, 300, QStringLiteral("not a colour"))};
    const QImage image = render(grid).convertToFormat(QImage::Format_ARGB32);
    QColor line = Qt::transparent;
    for (int y = 300; y < 320 && line.alpha() < 100; ++y) {
        line = image.pixelColor(300, y);
    }
    EXPECT_NEAR(line.red(), 255, 4);
    EXPECT_NEAR(line.green(), 107, 4);
    EXPECT_NEAR(line.blue(), 157, 4);
}

// Hairlines land on one row of device pixels at their full alpha, at ratio 1 and 2: a 0.5-point
// baseline at ratio 1 once spread over two rows at a quarter of its alpha each.
TEST(GuideGridPainter, HairlinesAreSharpAtRatioOneAndTwo)
{
    DesignGridConfig grid = baselineOnly();
    grid.opacity = 0.24;
    grid.baselineStepPx = 8;
    const int expected = qRound(0.24 * 0.45 * 255); // 0.108
    for (const double ratio : {1.0, 2.0}) {
        const QImage image = render(grid, QSize(200, 100), ratio);
        // The first baseline is 8 points below the top edge; find the rows it covers.
        std::vector<int> covered;
        for (int row = 0; row < int(12 * ratio); ++row) {
            if (alphaAt(image, int(50 * ratio), row) > 0) {
                covered.push_back(row);
            }
        }
        ASSERT_EQ(covered.size(), 1u) << "ratio " << ratio;
        EXPECT_NEAR(alphaAt(image, int(50 * ratio), covered.front()), expected, 2) << "ratio " << ratio;
    }
}
