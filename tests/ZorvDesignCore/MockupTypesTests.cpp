/*
 * Pins the tables behind the mockup pickers and the JSON form of a render configuration. The table
 * tests walk the allCases lists and compare whole strings, so order counts as much as text. The
 * JSON tests start from toJson() of a configuration built here, load it back with fromJson(), and
 * in the strictness tests spoil one thing at a time in a copy. Since the unspoiled document loads,
 * each refusal can be put down to that one change.
 */
#include "ZorvDesignCore/Engine/MockupTypes.h"

#include <QJsonArray>

#include <gtest/gtest.h>

TEST(MockupTypes, TablesInPickerOrder)
{
    QStringList frames;
    for (MockupDeviceFrame frame : MockupDeviceFrameCases::allCases) {
        frames.append(MockupDeviceFrameCases::rawValue(frame) + QLatin1Char('=') +
                      MockupDeviceFrameCases::titleEN(frame));
    }
    EXPECT_EQ(frames, (QStringList{"macBookPro=MacBook Pro", "iPhonePro=iPhone Pro", "iPadPro=iPad Pro",
                                   "glassBrowser=macOS Glass Browser", "floatingCard=Floating 3D Card",
                                   "lightBrowser=Light Browser Window", "darkBrowser=Dark Browser Window",
                                   "terminal=Terminal Window"}));
    EXPECT_EQ(MockupDeviceFrameCases::titleTR(MockupDeviceFrame::terminal), QStringLiteral("Terminal Penceresi"));
    EXPECT_EQ(MockupDeviceFrameCases::titleTR(MockupDeviceFrame::glassBrowser), QStringLiteral("macOS Cam Tarayıcı"));

    QStringList canvases;
    for (MockupCanvasPreset preset : MockupCanvasPresetCases::allCases) {
        // Title and size come from two functions; side by side they show that the 1440×1800 in the
        // 4:5 title is also what pixelSize() returns.
        const QSize size = MockupCanvasPresetCases::pixelSize(preset);
        canvases.append(QStringLiteral("%1 %2x%3")
                            .arg(MockupCanvasPresetCases::title(preset))
                            .arg(size.width())
                            .arg(size.height()));
    }
    EXPECT_EQ(canvases,
              (QStringList{"16:9 (1920×1080) 1920x1080", "1:1 (1600×1600) 1600x1600", "4:5 (1440×1800) 1440x1800",
                           "App Store (2880×1800) 2880x1800", "X / Twitter (1600×900) 1600x900"}));

    EXPECT_EQ(MockupBackgroundPresetCases::allCases.size(), 7u);
    EXPECT_EQ(MockupBackgroundPresetCases::accentHex(MockupBackgroundPreset::deepCobalt), QStringLiteral("#5CC4FF"));
    EXPECT_EQ(MockupBackgroundPresetCases::gradientRGBStops(MockupBackgroundPreset::deepCrimson)[1].blue, 0.204);
    // Exactly one backdrop counts as light, so adding another light one means changing this check.
    for (MockupBackgroundPreset preset : MockupBackgroundPresetCases::allCases) {
        EXPECT_EQ(MockupBackgroundPresetCases::isLightBackdrop(preset), preset == MockupBackgroundPreset::arcticGlass);
    }
}

TEST(MockupTypes, ConfigurationJsonIsStrict)
{
    MockupRenderConfig config;
    EXPECT_EQ(config.windowTitle, QStringLiteral("corvane.com/zorvdesign"));
    config.deviceFrame = MockupDeviceFrame::floatingCard;
    config.tiltDegrees = -7.25;
    const QJsonObject object = config.toJson();
    // Unset options write no key, so a configuration without a backdrop of its own or a shadow
    // offset has just the ten required ones.
    EXPECT_EQ(object.keys().size(), 10);
    EXPECT_EQ(MockupRenderConfig::fromJson(object), config);

    // Removes one key at a time from a fresh copy: a missing key is an error, not a reason to fall
    // back to the default.
    for (const QString& key : object.keys()) {
        QJsonObject missing = object;
        missing.remove(key);
        EXPECT_FALSE(MockupRenderConfig::fromJson(missing).has_value()) << key.toStdString();
    }
    QJsonObject unknownFrame = object;
    unknownFrame.insert(QStringLiteral("deviceFrame"), QStringLiteral("pixel9"));
    EXPECT_FALSE(MockupRenderConfig::fromJson(unknownFrame).has_value());
    QJsonObject wrongType = object;
    // A number written as text is refused, not converted.
    wrongType.insert(QStringLiteral("shadowDepth"), QStringLiteral("0.5"));
    EXPECT_FALSE(MockupRenderConfig::fromJson(wrongType).has_value());
}

TEST(MockupTypes, BackdropAndShadowOffsetAreOptionalAndRoundTrip)
{
    // A preset written before backdrops existed: exactly the ten keys, and it loads as it was.
    const QJsonObject older = MockupRenderConfig{}.toJson();
    ASSERT_EQ(older.keys().size(), 10);
    const auto loaded = MockupRenderConfig::fromJson(older);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->backdrop.kind, MockupBackdropKind::preset);
    EXPECT_FALSE(loaded->shadowOffset.has_value());

    MockupRenderConfig config;
    // Gradient values are set below although the kind is picture, so the round trip carries the
    // fields of both kinds, along with a negative angle and a negative x offset.
    config.backdrop.kind = MockupBackdropKind::picture;
    config.backdrop.gradientColors = {QStringLiteral("#112233"), QStringLiteral("#FFFFFF")};
    config.backdrop.gradientAngle = -30;
    config.backdrop.picturePath = QStringLiteral("beach.jpg");
    config.backdrop.pictureBlur = 24;
    config.shadowOffset = QPointF(-12, 40);
    const QJsonObject object = config.toJson();
    // The ten required keys plus backdrop and shadowOffset.
    EXPECT_EQ(object.keys().size(), 12);
    EXPECT_EQ(object[QStringLiteral("backdrop")][QStringLiteral("kind")].toString(), QStringLiteral("picture"));
    EXPECT_EQ(MockupRenderConfig::fromJson(object), config);
}

TEST(MockupTypes, AMalformedBackdropFailsTheDocument)
{
    MockupRenderConfig config;
    // The kind has to differ from preset: a default configuration writes no backdrop, and the
    // cases below edit the one found in this document.
    config.backdrop.kind = MockupBackdropKind::gradient;
    const QJsonObject good = config.toJson();
    ASSERT_TRUE(MockupRenderConfig::fromJson(good).has_value());

    // Edits a copy of the nested object and puts it back, as changing the copy alone would leave
    // the document as it was; good stays untouched for the next case. An undefined value stands
    // for removing the key.
    const auto withBackdrop = [&](const QString& key, const QJsonValue& value) {
        QJsonObject backdrop = good[QStringLiteral("backdrop")].toObject();
        if (value.isUndefined()) {
            backdrop.remove(key);
        } else {
            backdrop.insert(key, value);
        }
        QJsonObject object = good;
        object.insert(QStringLiteral("backdrop"), backdrop);
        return object;
    };
    // Limits are tried just outside: one and four colours are refused where two load in the test
    // above, and blur fails at -1 and at one past maximumBlur.
    const struct
    {
        const char* what;
        QJsonObject document;
    } cases[] = {
        {"one stop", withBackdrop("colors", QJsonArray{"#FFFFFF"})},
        {"four stops", withBackdrop("colors", QJsonArray{"#FFFFFF", "#000000", "#FF0000", "#00FF00"})},
        {"not a colour", withBackdrop("colors", QJsonArray{"#FFFFFF", "teal-ish"})},
        {"negative blur", withBackdrop("blur", -1)},
        {"blur beyond the maximum", withBackdrop("blur", MockupBackdrop::maximumBlur + 1)},
        {"unknown kind", withBackdrop("kind", "video")},
        {"missing angle", withBackdrop("angle", QJsonValue::Undefined)},
        {"angle as text", withBackdrop("angle", "90")},
        {"backdrop not an object",
         [&] {
             QJsonObject o = good;
             o.insert(QStringLiteral("backdrop"), QStringLiteral("gradient"));
             return o;
         }()},
        {"offset without y",
         [&] {
             QJsonObject o = good;
             // Half a point is refused; y is not taken as 0.
             o.insert(QStringLiteral("shadowOffset"), QJsonObject{{QStringLiteral("x"), 3}});
             return o;
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(MockupRenderConfig::fromJson(c.document).has_value()) << c.what;
    }
}

TEST(MockupTypes, ErrorDescriptions)
{
    EXPECT_EQ(errorDescription(MockupCompositorError::contextCreationFailed),
              QStringLiteral("Could not allocate HiDPI bitmap context."));
    EXPECT_EQ(errorDescription(MockupCompositorError::pngEncodingFailed),
              QStringLiteral("Could not encode rendered mockup to lossless PNG data."));
}
