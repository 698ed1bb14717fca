// The ruler's edge caliper on synthetic frames: rectangles, anti-aliased edges, gradients and
// noise, at 1x, 2x and 1.5x, with the distances worked out by hand.

#include "ZorvDesignCore/Engine/ScreenEdgeFinder.h"

#include <QImage>

#include <gtest/gtest.h>
#include <random>

using namespace ColorAndGeometryEngine;

namespace {

const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(220, 40, 60);
const QRgb navy = qRgb(20, 30, 90);

// A frame of `logical` size at `ratio`, filled with `background`.
QImage frame(QSize logical, double ratio, QRgb background = white)
{
    QImage image(qRound(logical.width() * ratio), qRound(logical.height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    return image;
}

void fillDevice(QImage& image, QRect device, QRgb color)
{
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            image.setPixel(x, y, color);
        }
    }
}

// A logical rectangle on whole device pixels.
void fillLogical(QImage& image, QRectF logical, QRgb color)
{
    const double r = image.devicePixelRatio();
    fillDevice(image,
               QRect(qRound(logical.left() * r), qRound(logical.top() * r), qRound(logical.width() * r),
                     qRound(logical.height() * r)),
               color);
}

QRgb mix(QRgb a, QRgb b, double t)
{
    auto channel = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

EdgeDistances distances(double left, double right, double up, double down, bool lf, bool rf, bool uf, bool df)
{
    EdgeDistances d;
    d.left = left;
    d.right = right;
    d.up = up;
    d.down = down;
    d.leftFound = lf;
    d.rightFound = rf;
    d.upFound = uf;
    d.downFound = df;
    return d;
}

void expectDistances(const std::optional<EdgeDistances>& found, const EdgeDistances& expected)
{
    ASSERT_TRUE(found.has_value());
    // Exact: the device distances are whole and the ratio divides them without rounding here.
    EXPECT_DOUBLE_EQ(found->left, expected.left);
    EXPECT_DOUBLE_EQ(found->right, expected.right);
    EXPECT_DOUBLE_EQ(found->up, expected.up);
    EXPECT_DOUBLE_EQ(found->down, expected.down);
    EXPECT_EQ(found->leftFound, expected.leftFound);
    EXPECT_EQ(found->rightFound, expected.rightFound);
    EXPECT_EQ(found->upFound, expected.upFound);
    EXPECT_EQ(found->downFound, expected.downFound);
}

const double ratios[] = {1.0, 2.0, 1.5};

} // namespace

TEST(ScreenEdgeFinder, MeasuresARectangleFromInsideAndOutsideAtEveryScale)
{
    struct Case
    {
        const char* name;
        QPointF point;
        EdgeDistances expected;
    };
    // A 100 x 50 rectangle at (40, 20) on a 200 x 100 frame.
    const Case cases[] = {
        {"centre", {90, 45}, distances(50, 50, 25, 25, true, true, true, true)},
        {"off centre", {41, 69}, distances(1, 99, 49, 1, true, true, true, true)},
        {"on its top-left pixel", {40, 20}, distances(0, 100, 0, 50, true, true, true, true)},
        {"outside, left of it", {10, 30}, distances(10, 30, 30, 70, false, true, false, false)},
        {"outside, below it", {90, 80}, distances(90, 110, 10, 20, false, false, true, false)},
    };
    for (double ratio : ratios) {
        QImage image = frame({200, 100}, ratio);
        fillLogical(image, QRectF(40, 20, 100, 50), red);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << ratio << "x");
            expectDistances(findEdges(image, c.point, defaultEdgeTolerance), c.expected);
            const auto found = findEdges(image, c.point, defaultEdgeTolerance);
            EXPECT_DOUBLE_EQ(found->horizontal(), c.expected.left + c.expected.right);
            EXPECT_DOUBLE_EQ(found->vertical(), c.expected.up + c.expected.down);
        }
    }
}

TEST(ScreenEdgeFinder, AntiAliasedEdgesStopAtTheFirstPixelBeyondTheTolerance)
{
    // At 2x: the rectangle covers device columns 80..279; column 79 is a half-blended edge pixel
    // and column 280 a faint one (#FEFEFE-like) that stays within the tolerance.
    QImage image = frame({200, 100}, 2);
    fillDevice(image, QRect(80, 40, 200, 100), red);
    const QRgb half = mix(white, red, 0.5);
    const QRgb faint = mix(white, red, 0.01);
    fillDevice(image, QRect(79, 40, 1, 100), half);
    fillDevice(image, QRect(280, 40, 1, 100), faint);
    ASSERT_GT(oklabDeltaE(half, white), defaultEdgeTolerance);
    ASSERT_GT(oklabDeltaE(half, red), defaultEdgeTolerance);
    ASSERT_LT(oklabDeltaE(faint, white), defaultEdgeTolerance);

    struct Case
    {
        const char* name;
        QPointF point;
        double left, right;
        bool leftFound, rightFound;
    };
    const Case cases[] = {
        // From white at logical 10 (device 20): the blended column 79 is the edge, half a pixel in.
        {"white left of it", {10, 40}, 10, 29.5, false, true},
        // Inside: the blended column differs from red too; the faint one differs from red.
        {"inside", {100, 40}, 60, 40, true, true},
        // Right of it, on white: the faint column is like white, so the red is the edge.
        {"white right of it", {180, 40}, 40, 20, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = findEdges(image, c.point, defaultEdgeTolerance);
        ASSERT_TRUE(d.has_value());
        EXPECT_DOUBLE_EQ(d->left, c.left);
        EXPECT_DOUBLE_EQ(d->right, c.right);
        EXPECT_EQ(d->leftFound, c.leftFound);
        EXPECT_EQ(d->rightFound, c.rightFound);
    }
}

TEST(ScreenEdgeFinder, AGradientIsComparedWithThePointersColourNotTheNeighbours)
{
    // Ten-pixel bands of grey, each a little lighter; a neighbour-to-neighbour test would run the
    // whole frame.
    for (double ratio : ratios) {
        SCOPED_TRACE(testing::Message() << ratio << "x");
        QImage image = frame({100, 20}, ratio);
        auto band = [](int k) { return qRgb(100 + 3 * k, 100 + 3 * k, 100 + 3 * k); };
        for (int k = 0; k < 10; ++k) {
            fillLogical(image, QRectF(10 * k, 0, 10, 20), band(k));
        }
        // A tolerance that takes one band either side of band 5 and not two.
        const double tolerance = (oklabDeltaE(band(5), band(6)) + oklabDeltaE(band(5), band(7))) / 2;
        ASSERT_LT(oklabDeltaE(band(5), band(4)), tolerance);
        ASSERT_GT(oklabDeltaE(band(5), band(3)), tolerance);
        ASSERT_LT(oklabDeltaE(band(5), band(6)), tolerance);
        ASSERT_GT(oklabDeltaE(band(5), band(7)), tolerance);
        expectDistances(findEdges(image, {55, 5}, tolerance), distances(15, 15, 5, 15, true, true, false, false));
        // Tolerance 0: every other band is an edge; 100 takes black and white alike.
        expectDistances(findEdges(image, {55, 5}, 0), distances(5, 5, 5, 15, true, true, false, false));
        expectDistances(findEdges(image, {55, 5}, 100), distances(55, 45, 5, 15, false, false, false, false));
    }
}

TEST(ScreenEdgeFinder, NoiseWithinTheToleranceDoesNotMoveTheEdges)
{
    for (double ratio : ratios) {
        SCOPED_TRACE(testing::Message() << ratio << "x");
        QImage image = frame({160, 120}, ratio);
        std::mt19937 random(53);
        std::uniform_int_distribution<int> jitter(-2, 2);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int g = 200 + jitter(random);
                image.setPixel(x, y, qRgb(g, g, g + jitter(random)));
            }
        }
        fillLogical(image, QRectF(50, 30, 60, 40), navy);
        expectDistances(findEdges(image, {20, 50}, defaultEdgeTolerance),
                        distances(20, 30, 50, 70, false, true, false, false));
        expectDistances(findEdges(image, {80, 50}, defaultEdgeTolerance),
                        distances(30, 30, 20, 20, true, true, true, true));
    }
}

TEST(ScreenEdgeFinder, APointOffTheFrameOrNoFrameFindsNothing)
{
    const QImage image = frame({40, 30}, 2);
    EXPECT_FALSE(findEdges(image, {-0.5, 10}, 5).has_value());
    EXPECT_FALSE(findEdges(image, {40, 10}, 5).has_value());
    EXPECT_FALSE(findEdges(image, {10, 30}, 5).has_value());
    EXPECT_TRUE(findEdges(image, {39.5, 29.5}, 5).has_value());
    EXPECT_FALSE(findEdges(QImage(), {1, 1}, 5).has_value());
}

TEST(ScreenEdgeFinder, TheDeltaEIsOKLabTimesAHundred)
{
    EXPECT_NEAR(oklabDeltaE(qRgb(0, 0, 0), qRgb(255, 255, 255)), 100, 0.01);
    EXPECT_DOUBLE_EQ(oklabDeltaE(red, red), 0);
    // Pure red is about 0.628 L, 0.225 a, 0.126 b from black.
    EXPECT_NEAR(oklabDeltaE(qRgb(0, 0, 0), qRgb(255, 0, 0)), 67.9, 0.1);
}

TEST(ScreenEdgeFinder, BoundsSnapToTheContentInsideARoughDrag)
{
    struct Case
    {
        const char* name;
        QRectF rough;
        std::optional<QRectF> expected;
    };
    // A button at (40, 20) 60 x 24 with its label, and a line at (130, 70) 40 x 2.
    const Case cases[] = {
        {"loose drag around the button", {30, 12, 85, 44}, QRectF(40, 20, 60, 24)},
        {"drag dragged up and left", {115, 56, -85, -44}, QRectF(40, 20, 60, 24)},
        {"drag inside the button snaps to the label", {45, 24, 50, 16}, QRectF(60, 28, 20, 8)},
        {"thin line", {120, 60, 60, 30}, QRectF(130, 70, 40, 2)},
        {"empty background", {120, 10, 60, 30}, std::nullopt},
        {"drag past the frame is clipped", {120, 60, 200, 200}, QRectF(130, 70, 40, 2)},
        {"drag off the frame", {300, 300, 10, 10}, std::nullopt},
    };
    for (double ratio : ratios) {
        QImage image = frame({200, 100}, ratio);
        fillLogical(image, QRectF(40, 20, 60, 24), red);
        fillLogical(image, QRectF(60, 28, 20, 8), white);
        fillLogical(image, QRectF(130, 70, 40, 2), navy);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << ratio << "x");
            EXPECT_EQ(snapBounds(image, c.rough, defaultEdgeTolerance), c.expected);
        }
    }
}

TEST(ScreenEdgeFinder, BoundsKeepHalfPixelsAt2xAndSkipFaintHalos)
{
    // A box on odd device bounds (logical 40.5 to 80.5) with a faint one-pixel halo around it.
    QImage image = frame({120, 80}, 2);
    const QRgb faint = mix(white, navy, 0.01);
    ASSERT_LT(oklabDeltaE(faint, white), defaultEdgeTolerance);
    fillDevice(image, QRect(80, 40, 82, 42), faint);
    fillDevice(image, QRect(81, 41, 80, 40), navy);
    EXPECT_EQ(snapBounds(image, {20, 10, 90, 60}, defaultEdgeTolerance), QRectF(40.5, 20.5, 40, 20));
    // With no tolerance the halo is content.
    EXPECT_EQ(snapBounds(image, {20, 10, 90, 60}, 0), QRectF(40, 20, 41, 21));
}

TEST(ScreenEdgeFinder, TheBorderColourIsTheMostCommonOneOnTheDragsBorder)
{
    // The drag's left side runs through a tall navy bar: white still wins the border, so the bar
    // (where inside the drag) and the button are the content.
    QImage image = frame({200, 100}, 1);
    fillLogical(image, QRectF(0, 0, 20, 100), navy);
    fillLogical(image, QRectF(60, 30, 40, 20), red);
    EXPECT_EQ(snapBounds(image, {10, 10, 120, 70}, defaultEdgeTolerance), QRectF(10, 10, 90, 70));
    // Inside the bar alone, navy is the border and nothing differs from it.
    EXPECT_EQ(snapBounds(image, {2, 2, 10, 10}, defaultEdgeTolerance), std::nullopt);
}
