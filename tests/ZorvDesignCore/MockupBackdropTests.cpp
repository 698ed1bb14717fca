// Backdrops beyond the presets as pixels: angled gradients of the user's colours, a picture
// filling the canvas (sharp or blurred), transparency kept into the PNG, the shadow's offset and
// the window frames.

#include "ZorvDesignCore/Engine/MockupCompositorEngine.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace MockupCompositorEngine;

namespace BackdropTest {

QImage render(const MockupRenderConfig& config)
{
    auto image = renderCGImage(std::nullopt, config);
    EXPECT_TRUE(image.hasValue());
    return image.hasValue() ? image->convertToFormat(QImage::Format_ARGB32) : QImage();
}

MockupRenderConfig gradient(QStringList colours, double angle)
{
    MockupRenderConfig config;
    config.backdrop.kind = MockupBackdropKind::gradient;
    config.backdrop.gradientColors = std::move(colours);
    config.backdrop.gradientAngle = angle;
    return config;
}

int luminance(const QColor& c)
{
    return (c.red() * 2126 + c.green() * 7152 + c.blue() * 722) / 10000;
}

} // namespace BackdropTest

using BackdropTest::gradient;

// Edge midpoints (top-left pixels) lie outside the stage and the captions on the 16:9 canvas.
TEST(MockupCustomBackdrop, GradientRunsAlongItsAngle)
{
    const struct
    {
        double angle;
        QPoint first; // where the first stop shows
        QPoint last;
    } cases[] = {
        {90, {1, 540}, {1918, 540}},  // left to right
        {0, {960, 1078}, {960, 1}},   // bottom to top
        {270, {1918, 540}, {1, 540}}, // right to left
        {180, {960, 1}, {960, 1078}}, // top to bottom
    };
    for (const auto& c : cases) {
        const QImage image =
            BackdropTest::render(gradient({QStringLiteral("#FF0000"), QStringLiteral("#0000FF")}, c.angle));
        const QColor first = image.pixelColor(c.first);
        const QColor last = image.pixelColor(c.last);
        EXPECT_GT(first.red(), 240) << c.angle;
        EXPECT_LT(first.blue(), 15) << c.angle;
        EXPECT_GT(last.blue(), 240) << c.angle;
        EXPECT_LT(last.red(), 15) << c.angle;
    }
    // A third stop lands halfway along the line.
    const QImage three = BackdropTest::render(
        gradient({QStringLiteral("#FF0000"), QStringLiteral("#00FF00"), QStringLiteral("#0000FF")}, 90));
    EXPECT_GT(three.pixelColor(960, 1078).green(), 240);
    // Light stops turn the captions dark, as on the light preset.
    const QImage light = BackdropTest::render(gradient({QStringLiteral("#FFFFFF"), QStringLiteral("#EEF2FF")}, 135));
    int darkest = 255;
    for (int x = 600; x < 1320; ++x) {
        darkest = std::min(darkest, BackdropTest::luminance(light.pixelColor(x, 95)));
    }
    EXPECT_LT(darkest, 80);
}

TEST(MockupCustomBackdrop, TransparentExportsAPngWithAlpha)
{
    MockupRenderConfig config;
    config.backdrop.kind = MockupBackdropKind::transparent;
    config.canvasPreset = MockupCanvasPreset::twitterCard;
    const auto png = renderPNGData(std::nullopt, config);
    ASSERT_TRUE(png.hasValue());
    EXPECT_EQ(static_cast<unsigned char>(png->at(25)), 6) << "IHDR colour type RGBA";
    const QImage decoded = QImage::fromData(*png, "png").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(decoded.pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(decoded.pixelColor(800, 500).alpha(), 255) << "the device stays opaque";
}

class MockupPictureBackdrop : public ::testing::Test
{
protected:
    // Left half red, right half blue; 2:1, so a 16:9 canvas crops its sides.
    void SetUp() override
    {
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int y = 0; y < 200; ++y) {
            for (int x = 200; x < 400; ++x) {
                picture.setPixel(x, y, qRgb(0, 0, 255));
            }
        }
        path = QDir(dir.path()).filePath(QStringLiteral("halves.png"));
        ASSERT_TRUE(picture.save(path));
    }
    MockupRenderConfig withPicture(double blur) const
    {
        MockupRenderConfig config;
        config.backdrop.kind = MockupBackdropKind::picture;
        config.backdrop.picturePath = path;
        config.backdrop.pictureBlur = blur;
        return config;
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(MockupPictureBackdrop, FillsTheCanvasSharpOrBlurred)
{
    const QImage sharp = BackdropTest::render(withPicture(0));
    EXPECT_EQ(sharp.pixelColor(1, 1078), QColor(255, 0, 0));
    EXPECT_EQ(sharp.pixelColor(1918, 1078), QColor(0, 0, 255));
    EXPECT_EQ(sharp.pixelColor(940, 1078), QColor(255, 0, 0)) << "a sharp seam";

    const QImage blurred = BackdropTest::render(withPicture(80));
    const QColor seam = blurred.pixelColor(940, 1078);
    EXPECT_GT(seam.red(), 60);
    EXPECT_GT(seam.blue(), 60);
    // Far from the seam the colour holds right to the canvas edge: no fade towards black.
    EXPECT_GT(blurred.pixelColor(1, 1078).red(), 245);
    EXPECT_GT(blurred.pixelColor(0, 0).red(), 245);
    EXPECT_GT(blurred.pixelColor(1919, 0).blue(), 245);
}

TEST_F(MockupPictureBackdrop, AnUnreadablePictureFallsBackToThePreset)
{
    MockupRenderConfig missing = withPicture(0);
    missing.backdrop.picturePath = QDir(dir.path()).filePath(QStringLiteral("gone.png"));
    EXPECT_EQ(BackdropTest::render(missing), BackdropTest::render(MockupRenderConfig{}));
    // A pipe would block the render thread on open: it is no picture.
    const QString fifo = QDir(dir.path()).filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    missing.backdrop.picturePath = fifo;
    EXPECT_EQ(BackdropTest::render(missing), BackdropTest::render(MockupRenderConfig{}));
}

TEST(MockupShadowOffset, UnsetKeepsTheDepthsOffsetAndASetOneMovesTheShadow)
{
    MockupRenderConfig legacy;
    legacy.deviceFrame = MockupDeviceFrame::iPadPro;
    legacy.shadowDepth = 0.65;
    MockupRenderConfig explicitOffset = legacy;
    explicitOffset.shadowOffset = QPointF(0, 26 * 0.65);
    EXPECT_EQ(BackdropTest::render(legacy), BackdropTest::render(explicitOffset));

    // The tablet's right edge, a little outside it, at mid height.
    const QRectF stage = layout(legacy).stage;
    const double width = std::min(stage.height() * 4 / 3, stage.width());
    const QPoint beside(static_cast<int>(stage.center().x() + width / 2 + 30),
                        static_cast<int>(1080 - stage.center().y()));
    MockupRenderConfig right = legacy;
    right.shadowDepth = 1;
    right.shadowOffset = QPointF(80, 0);
    MockupRenderConfig left = right;
    left.shadowOffset = QPointF(-80, 0);
    EXPECT_LT(BackdropTest::luminance(BackdropTest::render(right).pixelColor(beside)) + 8,
              BackdropTest::luminance(BackdropTest::render(left).pixelColor(beside)));
}

TEST(MockupWindowFrames, TitleBarsAreLightDarkAndTerminal)
{
    const struct
    {
        MockupDeviceFrame frame;
        double titleBar;
        bool light;
    } cases[] = {
        {MockupDeviceFrame::lightBrowser, 52, true},
        {MockupDeviceFrame::darkBrowser, 52, false},
        {MockupDeviceFrame::terminal, 40, false},
    };
    for (const auto& c : cases) {
        MockupRenderConfig config;
        config.deviceFrame = c.frame;
        config.backdrop.kind = MockupBackdropKind::transparent;
        config.shadowDepth = 0;
        const QRectF stage = layout(config).stage;
        // The sample screen is 1.6:1; the window is the screen plus its title bar, centred.
        const double width = std::min(1.6 * (stage.height() - c.titleBar), stage.width());
        const double top = stage.center().y() + (width / 1.6 + c.titleBar) / 2;
        const QImage image = BackdropTest::render(config);
        const QColor bar = image.pixelColor(static_cast<int>(stage.center().x() + 0.4 * width),
                                            static_cast<int>(1080 - (top - c.titleBar / 2)));
        EXPECT_EQ(bar.alpha(), 255) << MockupDeviceFrameCases::rawValue(c.frame).toStdString();
        EXPECT_EQ(BackdropTest::luminance(bar) > 180, c.light)
            << MockupDeviceFrameCases::rawValue(c.frame).toStdString() << " " << BackdropTest::luminance(bar);
        EXPECT_EQ(
            image.pixelColor(static_cast<int>(stage.center().x() + 0.4 * width), static_cast<int>(1080 - (top + 8)))
                .alpha(),
            0)
            << "nothing above the window";
    }
}
