/*
 * Fixes the tables behind the mockup settings and the way a configuration is stored as JSON. The
 * table tests walk allCases and compare whole lists, so a changed order, name or size shows up at
 * once. The JSON test writes one configuration, reads it back, then damages copies of the object
 * and expects each to be refused.
 */
#include "ZorvDesignCore/Engine/MockupTypes.h"

#include <gtest/gtest.h>

TEST(MockupTypes, TablesInPickerOrder)
{
    QStringList frames;
    for (MockupDeviceFrame frame : MockupDeviceFrameCases::allCases) {
        frames.append(MockupDeviceFrameCases::rawValue(frame) + QLatin1Char('=') + MockupDeviceFrameCases::titleEN(frame));
    }
    EXPECT_EQ(frames, (QStringList{"macBookPro=MacBook Pro", "iPhonePro=iPhone Pro", "iPadPro=iPad Pro",
                                   "glassBrowser=macOS Glass Browser", "floatingCard=Floating 3D Card"}));
    EXPECT_EQ(MockupDeviceFrameCases::titleTR(MockupDeviceFrame::glassBrowser), QStringLiteral("macOS Cam Tarayıcı"));

    QStringList canvases;
    for (MockupCanvasPreset preset : MockupCanvasPresetCases::allCases) {
        const QSize size = MockupCanvasPresetCases::pixelSize(preset);
        // The title already states the dimensions, so printing pixelSize beside it exposes any
        // disagreement between the two.
        canvases.append(QStringLiteral("%1 %2x%3").arg(MockupCanvasPresetCases::title(preset)).arg(size.width()).arg(size.height()));
    }
    EXPECT_EQ(canvases, (QStringList{"16:9 (1920×1080) 1920x1080", "1:1 (1600×1600) 1600x1600",
                                     "4:5 (1440×1800) 1440x1800", "App Store (2880×1800) 2880x1800",
                                     "X / Twitter (1600×900) 1600x900"}));

    EXPECT_EQ(MockupBackgroundPresetCases::allCases.size(), 7u);
    EXPECT_EQ(MockupBackgroundPresetCases::accentHex(MockupBackgroundPreset::deepCobalt), QStringLiteral("#5CC4FF"));
    EXPECT_EQ(MockupBackgroundPresetCases::gradientRGBStops(MockupBackgroundPreset::deepCrimson)[1].blue, 0.204);
    for (MockupBackgroundPreset preset : MockupBackgroundPresetCases::allCases) {
        // The light backdrop is the same preset for which the compositor tests expect dark caption
        // text.
        EXPECT_EQ(MockupBackgroundPresetCases::isLightBackdrop(preset), preset == MockupBackgroundPreset::arcticGlass);
    }
}

TEST(MockupTypes, ConfigurationJsonIsStrict)
{
    MockupRenderConfig config;
    EXPECT_EQ(config.windowTitle, QStringLiteral("corvane.com/zorvdesign"));
    config.deviceFrame = MockupDeviceFrame::floatingCard;
    // Exactly representable in binary, so the round trip can be compared for equality.
    config.tiltDegrees = -7.25;
    const QJsonObject object = config.toJson();
    // A new field changes this count, and the loop below then requires it to be present too.
    EXPECT_EQ(object.keys().size(), 10);
    EXPECT_EQ(MockupRenderConfig::fromJson(object), config);

    for (const QString& key : object.keys()) {
        // A fresh copy per key, so each attempt lacks exactly one entry; a missing value is
        // refused, not replaced by its default.
        QJsonObject missing = object;
        missing.remove(key);
        EXPECT_FALSE(MockupRenderConfig::fromJson(missing).has_value()) << key.toStdString();
    }
    QJsonObject unknownFrame = object;
    unknownFrame.insert(QStringLiteral("deviceFrame"), QStringLiteral("pixel9"));
    EXPECT_FALSE(MockupRenderConfig::fromJson(unknownFrame).has_value());
    QJsonObject wrongType = object;
    // A number written as a string is not converted.
    wrongType.insert(QStringLiteral("shadowDepth"), QStringLiteral("0.5"));
    EXPECT_FALSE(MockupRenderConfig::fromJson(wrongType).has_value());
}

TEST(MockupTypes, ErrorDescriptions)
{
    EXPECT_EQ(errorDescription(MockupCompositorError::contextCreationFailed),
              QStringLiteral("Could not allocate HiDPI bitmap context."));
    EXPECT_EQ(errorDescription(MockupCompositorError::pngEncodingFailed),
              QStringLiteral("Could not encode rendered mockup to lossless PNG data."));
}
