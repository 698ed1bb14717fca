// The compositor as pixels: sizes, layout, where each frame lands, shadows, captions, PNG.

#include "ZorvDesignCore/Engine/MockupCompositorEngine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

using namespace MockupCompositorEngine;

namespace {

// A failed render records a test failure and returns a null image, so the calling test runs on.
// The result is converted to RGB32, which lets the tests compare two images with == whatever
// format each of them arrived in. Leaving source out differs from passing a null QImage(), which
// has its own test below.
QImage render(const MockupRenderConfig& config, const std::optional<QImage>& source = std::nullopt,
              std::optional<int> preview = std::nullopt)
{
    auto image = renderCGImage(source, config, preview);
    EXPECT_TRUE(image.hasValue());
    return image.hasValue() ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// The pixel under a point given in bottom-left coordinates.
QColor at(const QImage& image, double x, double y)
{
    // Image rows count from the top, so y is flipped and must lie above 0 and at most at the
    // height. In a 1080 high image y 1080 reads row 0 and y 0.5 reads row 1079, but y 0 would ask
    // for row 1080, one past the last.
    return image.pixelColor(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(image.height() - y)));
}

int luminance(const QColor& c)
{
    // The weights add up to 10000, so white gives 255. They are applied to the stored channel
    // values as they are, and the integer division rounds down.
    return (c.red() * 2126 + c.green() * 7152 + c.blue() * 722) / 10000;
}

// Takes colours as fractions of 1 but the tolerance in 8-bit steps: 0.07 becomes 17.85, and a
// tolerance of 3 then accepts 15 to 20.
void expectNear(const QColor& actual, double r, double g, double b, int tolerance, const char* what)
{
    EXPECT_NEAR(actual.red(), r * 255, tolerance) << what;
    EXPECT_NEAR(actual.green(), g * 255, tolerance) << what;
    EXPECT_NEAR(actual.blue(), b * 255, tolerance) << what;
}

// The base for tests that compare a frame's edge with the backdrop beside it, where a shadow would
// darken the outer sample. The other settings keep their defaults, which the positions worked out
// below rely on.
MockupRenderConfig withoutShadow(MockupDeviceFrame frame)
{
    MockupRenderConfig config;
    config.deviceFrame = frame;
    config.shadowDepth = 0;
    return config;
}

struct SizeCase
{
    MockupCanvasPreset preset;
    std::optional<int> maximum;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of SizeCase.
void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << MockupCanvasPresetCases::rawValue(c.preset).toStdString() << " max "
        << (c.maximum ? std::to_string(*c.maximum) : std::string("none"));
}

class OutputSizes : public ::testing::TestWithParam<SizeCase>
{
};

} // namespace

TEST_P(OutputSizes, PresetSizeOrReducedPreview)
{
    const SizeCase& c = GetParam();
    MockupRenderConfig config;
    config.canvasPreset = c.preset;
    EXPECT_EQ(outputSize(c.preset, c.maximum), QSize(c.width, c.height));
    const QImage image = render(config, std::nullopt, c.maximum);
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
}

// The longer side is brought down to the limit and the other follows: 1920×1080 at 1200 scales by
// 0.625 to 1200×675, and 1440×1800 by 2/3 to 960×1200. A limit above the preset's size, 2000 for
// the 1600 square, enlarges nothing. In the last row 100 would give about 100×56, so both sides
// rise to 120 and the 16:9 shape is given up.
INSTANTIATE_TEST_SUITE_P(Table, OutputSizes,
                         ::testing::Values(SizeCase{MockupCanvasPreset::widescreen16x9, std::nullopt, 1920, 1080},
                                           SizeCase{MockupCanvasPreset::widescreen16x9, 1200, 1200, 675},
                                           SizeCase{MockupCanvasPreset::square1x1, std::nullopt, 1600, 1600},
                                           SizeCase{MockupCanvasPreset::square1x1, 2000, 1600, 1600},
                                           SizeCase{MockupCanvasPreset::portrait4x5, std::nullopt, 1440, 1800},
                                           SizeCase{MockupCanvasPreset::portrait4x5, 1200, 960, 1200},
                                           SizeCase{MockupCanvasPreset::appStoreDesktop, std::nullopt, 2880, 1800},
                                           SizeCase{MockupCanvasPreset::appStoreDesktop, 1200, 1200, 750},
                                           SizeCase{MockupCanvasPreset::twitterCard, std::nullopt, 1600, 900},
                                           SizeCase{MockupCanvasPreset::twitterCard, 1200, 1200, 675},
                                           // Never below 120 on either side.
                                           SizeCase{MockupCanvasPreset::twitterCard, 100, 120, 120}));

TEST(MockupLayout, MarginsCaptionsAndStage)
{
    MockupRenderConfig config;
    MockupLayout geometry = layout(config);
    EXPECT_EQ(geometry.scale, 1);
    EXPECT_DOUBLE_EQ(geometry.padX, 192);
    EXPECT_DOUBLE_EQ(geometry.padY, 108);
    EXPECT_DOUBLE_EQ(geometry.captionHeight, 54 + 14 + 24 + 24);
    EXPECT_DOUBLE_EQ(geometry.stage.x(), 192);
    EXPECT_DOUBLE_EQ(geometry.stage.y(), 0.85 * 108);
    EXPECT_DOUBLE_EQ(geometry.stage.width(), 1536);
    // The stage gives up 1.45 times padY: 0.85 of it below, which is its y, and the remaining 0.6
    // above. That leaves 1080 - 156.6 - 116 = 807.4, so the stage runs from 91.8 to 899.2, the
    // figures the frame tests start from.
    EXPECT_DOUBLE_EQ(geometry.stage.height(), 1080 - 1.45 * 108 - 116);

    EXPECT_DOUBLE_EQ(layout(config, 1200).scale, 0.625);

    // The ratio is held to a range: 0 acts as 0.04, giving 76.8 and 43.2, while 0.3 is cut to 0.26
    // across but 0.24 down, giving 499.2 and 259.2.
    config.paddingRatio = 0;
    geometry = layout(config);
    EXPECT_DOUBLE_EQ(geometry.padX, 0.04 * 1920);
    EXPECT_DOUBLE_EQ(geometry.padY, 0.04 * 1080);
    config.paddingRatio = 0.3;
    geometry = layout(config);
    EXPECT_DOUBLE_EQ(geometry.padX, 0.26 * 1920);
    EXPECT_DOUBLE_EQ(geometry.padY, 0.24 * 1080);

    config.paddingRatio = 0.1;
    // A headline of nothing but white space counts as missing, so with the subtitle cleared the
    // stage gets the captions' height back.
    config.headline = QStringLiteral("  \n");
    config.subtitle.clear();
    geometry = layout(config);
    EXPECT_EQ(geometry.captionHeight, 0);
    EXPECT_DOUBLE_EQ(geometry.stage.height(), 1080 - 1.45 * 108);
    config.headline = QStringLiteral("Only a headline");
    EXPECT_DOUBLE_EQ(layout(config).captionHeight, 54 + 14 + 18);
}

TEST(MockupFrames, LaptopLidLandsWhereTheGeometrySays)
{
    const QImage image = render(withoutShadow(MockupDeviceFrame::macBookPro));
    const QRectF stage = layout(MockupRenderConfig{}).stage;
    const double k = 320.0 / 207.0;
    // The height decides here: 0.932 × 807.4 makes a lid about 752.5 high and 1163.3 wide, under
    // the width limit of 1351.7. The deck adds about 51.2, and centring both in the stage puts y0
    // near 93.7.
    const double lidWidth = std::min(0.932 * stage.height() * k, 0.88 * stage.width());
    const double lidHeight = lidWidth / k;
    const double deckHeight = std::max(0.068 * lidHeight, 14.0);
    const double y0 = stage.y() + (stage.height() - (lidHeight + deckHeight)) / 2;
    const QRectF lid(960 - lidWidth / 2, y0 + deckHeight, lidWidth, lidHeight);
    const double middle = lid.center().y();

    // Inside the bezel: the lid's colour; just outside: the backdrop, much lighter.
    expectNear(at(image, lid.x() + 10, middle), 0.07, 0.075, 0.095, 3, "left bezel");
    expectNear(at(image, lid.right() - 10, middle), 0.07, 0.075, 0.095, 3, "right bezel");
    // The rectangle is in bottom-left coordinates, so bottom(), its largest y, is the edge seen at
    // the top.
    expectNear(at(image, 960, lid.bottom() - 6), 0.07, 0.075, 0.095, 3, "top bezel");
    EXPECT_GT(luminance(at(image, lid.x() - 6, middle)), luminance(at(image, lid.x() + 10, middle)) + 15);
    // Inside the screen: the sample desktop (its background is a dark violet, not the lid's grey-blue).
    const QColor screen = at(image, lid.x() + 60, middle);
    EXPECT_GT(screen.red(), screen.blue() - 10);
    // The deck under the lid: a light grey gradient.
    EXPECT_GT(luminance(at(image, 960 - lidWidth / 2 - 20, y0 + deckHeight / 2)), 80);
}

TEST(MockupFrames, PhoneBodyLandsWhereTheGeometrySays)
{
    const QImage image = render(withoutShadow(MockupDeviceFrame::iPhonePro));
    const QRectF stage = layout(MockupRenderConfig{}).stage;
    const double height = std::min(stage.width() / (45.0 / 97.0), stage.height());
    const double width = height * 45.0 / 97.0;
    const QRectF body(stage.center().x() - width / 2, stage.center().y() - height / 2, width, height);

    expectNear(at(image, body.x() + 8, body.center().y()), 0.08, 0.085, 0.105, 3, "left bezel");
    expectNear(at(image, body.right() - 8, body.center().y()), 0.08, 0.085, 0.105, 3, "right bezel");
    EXPECT_GT(luminance(at(image, body.x() - 8, body.center().y())), 40) << "backdrop left of the body";
    // The island: near black under the screen's top edge.
    const double bezel = std::max(0.042 * width, 6.0);
    // The body is 807.4 high and about 374.6 wide, so the bezel comes to 15.7 pixels and the gap
    // under it to 13.5. That puts the island's top near y 870; the 6 pixel minimums do not apply
    // at this size.
    const double islandTop = body.bottom() - bezel - std::max(0.036 * width, 6.0);
    expectNear(at(image, body.center().x(), islandTop - 4), 0.03, 0.03, 0.04, 3, "island");
}

TEST(MockupFrames, ShadowDepthBelowTheThresholdDrawsNoShadow)
{
    for (MockupDeviceFrame frame : MockupDeviceFrameCases::allCases) {
        MockupRenderConfig none = withoutShadow(frame);
        MockupRenderConfig tiny = none;
        tiny.shadowDepth = 0.01;
        MockupRenderConfig some = none;
        some.shadowDepth = 0.65;
        const QImage withoutAny = render(none, std::nullopt, 600);
        // Compared pixel for pixel, so even a shadow too faint to see would fail this check. The
        // next one shows that the frame draws a shadow at all, without which this one would prove
        // little.
        EXPECT_EQ(render(tiny, std::nullopt, 600), withoutAny) << MockupDeviceFrameCases::rawValue(frame).toStdString();
        EXPECT_NE(render(some, std::nullopt, 600), withoutAny) << MockupDeviceFrameCases::rawValue(frame).toStdString();
    }
}

TEST(MockupFrames, PhoneShadowDarkensBelowTheBody)
{
    MockupRenderConfig config = withoutShadow(MockupDeviceFrame::iPhonePro);
    const QRectF stage = layout(config).stage;
    const double height = std::min(stage.width() / (45.0 / 97.0), stage.height());
    // The phone fills the stage's height, so its lower edge is at 91.8 and the sample at 79.8.
    // Both renders are read at this same point, which takes the backdrop's own shade out of the
    // comparison.
    const double below = stage.center().y() - height / 2 - 12;
    const int plain = luminance(at(render(config), stage.center().x(), below));
    config.shadowDepth = 1;
    const int shadowed = luminance(at(render(config), stage.center().x(), below));
    EXPECT_LT(shadowed, plain - 10);
}

TEST(MockupFrames, TiltIsClampedTo14Degrees)
{
    MockupRenderConfig config;
    config.deviceFrame = MockupDeviceFrame::floatingCard;
    auto tilted = [&](double degrees) {
        config.tiltDegrees = degrees;
        return render(config, std::nullopt, 500);
    };
    EXPECT_EQ(tilted(30), tilted(14));
    EXPECT_EQ(tilted(-30), tilted(-14));
    // Without this a renderer that ignored the tilt would pass the two checks above.
    EXPECT_NE(tilted(14), tilted(10));
}

TEST(MockupFrames, TallScreenshotsAreFramedAtTheClampedAspect)
{
    QImage tall(400, 2000, QImage::Format_RGB32);
    tall.fill(QColor(250, 250, 250));
    MockupRenderConfig config = withoutShadow(MockupDeviceFrame::glassBrowser);
    const QRectF stage = layout(config).stage;
    const QImage browser = render(config, tall);
    const double titleBar = 48;
    // The screenshot's aspect is 0.2, which under a 48 pixel title bar would make a window only
    // about 152 pixels wide. Held to 1.1 it is 1.1 × 759.4, about 835, so the sample 6 pixels
    // inside the edge reads the screenshot only if the clamp is applied.
    const double width = std::min(1.1 * std::max(stage.height() - titleBar, 60.0), stage.width());
    const double middle = stage.center().y() - 40;
    // Inside the window the near-white screenshot; outside the backdrop.
    EXPECT_GT(luminance(at(browser, stage.center().x() - width / 2 + 6, middle)), 230);
    EXPECT_LT(luminance(at(browser, stage.center().x() - width / 2 - 6, middle)), 150);

    config.deviceFrame = MockupDeviceFrame::floatingCard;
    config.tiltDegrees = 0;
    const QImage card = render(config, tall);
    // The card's aspect stops at 0.6: 0.6 × 726.7 gives about 436 pixels instead of 145. The tilt
    // is set to 0 above because this left edge is only right for an upright card.
    const double cardWidth = std::min(0.6 * 0.9 * stage.height(), 0.9 * stage.width());
    EXPECT_GT(luminance(at(card, stage.center().x() - cardWidth / 2 + 6, stage.center().y())), 230);
    EXPECT_LT(luminance(at(card, stage.center().x() - cardWidth / 2 - 6, stage.center().y())), 150);
}

TEST(MockupCaptions, DarkOnArcticGlassAndLightElsewhere)
{
    MockupRenderConfig config = withoutShadow(MockupDeviceFrame::iPhonePro);
    // The headline's glyphs sit in the band between its baseline and its cap height.
    const double baseline = 1080 - 0.62 * 108 - 54;
    auto extremes = [&](const QImage& image) {
        int darkest = 255;
        int brightest = 0;
        for (double y = baseline + 4; y < baseline + 34; y += 2) {
            for (double x = 500; x < 1420; x += 1) {
                const int l = luminance(at(image, x, y));
                darkest = std::min(darkest, l);
                brightest = std::max(brightest, l);
            }
        }
        return std::pair(darkest, brightest);
    };
    const auto [darkOnCrimson, brightOnCrimson] = extremes(render(config));
    EXPECT_GE(brightOnCrimson, 235);
    config.backgroundPreset = MockupBackgroundPreset::arcticGlass;
    const auto [darkOnArctic, brightOnArctic] = extremes(render(config));
    // The darkest pixel decides here, since a light backdrop is bright whatever the text colour;
    // on crimson the brightest one does.
    EXPECT_LE(darkOnArctic, 45);
    EXPECT_GE(brightOnArctic, 200) << "the backdrop itself is light";
}

TEST(MockupCaptions, ALongHeadlineShrinksToFitInsteadOfBeingCut)
{
    MockupRenderConfig config = withoutShadow(MockupDeviceFrame::iPhonePro);
    config.headline = QString(QStringLiteral("Wide headline that keeps going ")).repeated(6);
    config.subtitle.clear();
    const QImage image = render(config);
    const double padX = 192;
    int left = 1920;
    int right = 0;
    for (int y = 60; y < 140; ++y) {
        for (int x = 0; x < 1920; ++x) {
            if (luminance(image.pixelColor(x, y)) > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GE(left, 0.75 * padX - 2);
    EXPECT_LE(right, 1920 - 0.75 * padX + 2);
    // Also catches missing text: with no bright pixel left stays 1920 and right stays 0, which
    // passes both limits above but gives a span of -1920. The text may use 1632 pixels, from 144
    // to 1776, and has to cover more than 1592 of them.
    EXPECT_GT(right - left, 1920 - 1.5 * padX - 40) << "it still spans the available width";
}

TEST(MockupContent, TheSampleScreenStandsInForAMissingSource)
{
    MockupRenderConfig config;
    config.backgroundPreset = MockupBackgroundPreset::deepEmerald;
    // Size and accent have to match what the compositor picks for this background preset, as the
    // two renders are compared pixel for pixel.
    const auto sample = renderBuiltInSampleCanvas(1280, 800, QStringLiteral("#47E6C1"));
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->size(), QSize(1280, 800));
    EXPECT_EQ(render(config, std::nullopt, 700), render(config, *sample, 700));
    // A bad accent falls back to crimson rather than failing.
    EXPECT_EQ(*renderBuiltInSampleCanvas(1280, 800, QStringLiteral("nope")),
              *renderBuiltInSampleCanvas(1280, 800, QStringLiteral("#FF6B9D")));
    EXPECT_FALSE(renderBuiltInSampleCanvas(0, 800, QStringLiteral("#FF6B9D")).has_value());
}

TEST(MockupContent, AnEmptySourceLeavesADarkScreen)
{
    // QImage() is a source that is present but null: it gets the plain screen colour, not the
    // sample that std::nullopt would bring.
    const QImage image = render(withoutShadow(MockupDeviceFrame::iPadPro), QImage());
    const QRectF stage = layout(MockupRenderConfig{}).stage;
    expectNear(at(image, stage.center().x(), stage.center().y()), 0.06, 0.07, 0.10, 2, "screen");
}

TEST(MockupPng, ExportIsLosslessAndThePresetSize)
{
    MockupRenderConfig config;
    config.canvasPreset = MockupCanvasPreset::twitterCard;
    const auto png = renderPNGData(std::nullopt, config);
    ASSERT_TRUE(png.hasValue());
    EXPECT_TRUE(png->startsWith("\x89PNG\r\n\x1a\n"));
    const QImage decoded = QImage::fromData(*png, "png");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), QSize(1600, 900));
    // Holds only if rendering the same configuration twice gives the same pixels, since the PNG
    // came from a separate render.
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), render(config));
}

// The backdrop's glow is filled right to its centre: the disc inside its start circle once stayed
// unpainted and showed as a dark dot on every mockup.
TEST(MockupBackdrop, TheGlowHasNoHoleAtItsCentre)
{
    const QImage image = render(MockupRenderConfig()); // with captions the device sits below the glow's centre
    const double w = image.width();
    const double h = image.height();
    // The glow's centre (bottom-left coordinates) and a point 60 pixels away, outside the disc at any scale.
    const QColor centre = at(image, 0.24 * w, 0.84 * h);
    const QColor beside = at(image, 0.24 * w + 60, 0.84 * h);
    EXPECT_LE(std::abs(luminance(centre) - luminance(beside)), 6) // the glow fades by about 3; the hole was 25
        << "centre " << luminance(centre) << " beside " << luminance(beside);
}
