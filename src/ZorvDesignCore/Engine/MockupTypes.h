#pragma once

// What a mockup is made of: device frames, backdrops, canvas presets, the render configuration
// and the compositor's errors.

#include "DesignRGBColor.h"
#include "MockupBackdrop.h"

#include <QJsonObject>
#include <QPointF>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

// New cases go last: stored presets name frames by raw value, the studio lists them in this order.
enum class MockupDeviceFrame
{
    macBookPro,
    iPhonePro,
    iPadPro,
    glassBrowser,
    floatingCard,
    lightBrowser,
    darkBrowser,
    terminal
};
enum class MockupBackgroundPreset
{
    deepCrimson,
    deepViolet,
    deepEmerald,
    deepCobalt,
    midnightInk,
    sunsetCoral,
    arcticGlass
};
enum class MockupCanvasPreset
{
    widescreen16x9,
    square1x1,
    portrait4x5,
    appStoreDesktop,
    twitterCard
};

namespace MockupDeviceFrameCases {
inline constexpr std::array<MockupDeviceFrame, 8> allCases{
    MockupDeviceFrame::macBookPro,   MockupDeviceFrame::iPhonePro,    MockupDeviceFrame::iPadPro,
    MockupDeviceFrame::glassBrowser, MockupDeviceFrame::floatingCard, MockupDeviceFrame::lightBrowser,
    MockupDeviceFrame::darkBrowser,  MockupDeviceFrame::terminal};
QString rawValue(MockupDeviceFrame frame);
std::optional<MockupDeviceFrame> fromRawValue(const QString& raw);
QString titleEN(MockupDeviceFrame frame);
QString titleTR(MockupDeviceFrame frame);
QString symbolName(MockupDeviceFrame frame);
// Frames with a title bar that shows `windowTitle`.
bool showsWindowTitle(MockupDeviceFrame frame);
} // namespace MockupDeviceFrameCases

namespace MockupBackgroundPresetCases {
inline constexpr std::array<MockupBackgroundPreset, 7> allCases{
    MockupBackgroundPreset::deepCrimson, MockupBackgroundPreset::deepViolet,  MockupBackgroundPreset::deepEmerald,
    MockupBackgroundPreset::deepCobalt,  MockupBackgroundPreset::midnightInk, MockupBackgroundPreset::sunsetCoral,
    MockupBackgroundPreset::arcticGlass};
QString rawValue(MockupBackgroundPreset preset);
std::optional<MockupBackgroundPreset> fromRawValue(const QString& raw);
QString title(MockupBackgroundPreset preset);
// Top-left first; channels as written (exact doubles, not clamped hex).
std::array<DesignRGBColor, 3> gradientRGBStops(MockupBackgroundPreset preset);
QString accentHex(MockupBackgroundPreset preset);
bool isLightBackdrop(MockupBackgroundPreset preset);
} // namespace MockupBackgroundPresetCases

namespace MockupCanvasPresetCases {
inline constexpr std::array<MockupCanvasPreset, 5> allCases{
    MockupCanvasPreset::widescreen16x9, MockupCanvasPreset::square1x1, MockupCanvasPreset::portrait4x5,
    MockupCanvasPreset::appStoreDesktop, MockupCanvasPreset::twitterCard};
QString rawValue(MockupCanvasPreset preset);
std::optional<MockupCanvasPreset> fromRawValue(const QString& raw);
QString title(MockupCanvasPreset preset);
QSize pixelSize(MockupCanvasPreset preset);
} // namespace MockupCanvasPresetCases

struct MockupRenderConfig
{
    MockupDeviceFrame deviceFrame = MockupDeviceFrame::macBookPro;
    MockupBackgroundPreset backgroundPreset = MockupBackgroundPreset::deepCrimson;
    MockupCanvasPreset canvasPreset = MockupCanvasPreset::widescreen16x9;
    double paddingRatio = 0.1;
    double cornerRadius = 18;
    double shadowDepth = 0.65;
    QString headline = QStringLiteral("Designed with ZorvDesign");
    QString subtitle = QStringLiteral("Precision Pixel Ruler · OKLCH Color Lab · HiDPI Mockups");
    QString windowTitle = QStringLiteral("corvane.com/zorvdesign");
    double tiltDegrees = 4.5;
    // Optional in the JSON: a preset without them renders as it always did.
    MockupBackdrop backdrop;
    // The drop shadow's offset in preset pixels, y down; without it the offset follows the depth.
    std::optional<QPointF> shadowOffset;

    // Every key required except "backdrop" and "shadowOffset", which are written only when set;
    // a wrong type or an unknown case fails the whole document.
    QJsonObject toJson() const;
    static std::optional<MockupRenderConfig> fromJson(const QJsonObject& object);

    // Compares member by member with exact doubles, so a configuration holding a value that is not
    // a number is unequal even to itself.
    bool operator==(const MockupRenderConfig&) const = default;
};

enum class MockupCompositorError
{
    contextCreationFailed,
    pngEncodingFailed
};

QString errorDescription(MockupCompositorError error);
