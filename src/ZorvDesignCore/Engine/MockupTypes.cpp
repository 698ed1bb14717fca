/*
 * Turns the mockup enums into stored names, display texts, colours and pixel sizes through
 * constant tables, and converts a render configuration to and from JSON. Each table is indexed by
 * the integer value of its enum, so its rows must follow the enum's order. The raw names join the
 * two directions: toJson writes them and fromJson looks them up, so renaming one makes documents
 * that hold the old name fail to load. fromJson starts from a default configuration, collects all
 * the values, and returns the result only after the checks at its end.
 */
#include "MockupTypes.h"

#include "ZorvKit/Utilities/ZorvEnumCases.h"
#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <cmath>

namespace {

// One row per background preset. The stops are three gradient colours, each an RGB triple with
// channels from 0 to 1.
struct BackdropRow
{
    const char* raw;
    const char* title;
    double stops[3][3];
    const char* accent;
};

// The cast is not range checked, so a new enum case needs its row here at the same position.
// deepCobalt has the value 3 and therefore reads the fourth row.
const BackdropRow& backdrop(MockupBackgroundPreset preset)
{
    static constexpr BackdropRow rows[] = {
        {"deepCrimson", "Deep Crimson", {{0.52, 0.14, 0.30}, {0.29, 0.086, 0.204}, {0.11, 0.04, 0.10}}, "#FF6B9D"},
        {"deepViolet", "Deep Violet", {{0.34, 0.19, 0.58}, {0.20, 0.12, 0.38}, {0.09, 0.06, 0.20}}, "#A98BFF"},
        {"deepEmerald", "Deep Emerald", {{0.10, 0.44, 0.38}, {0.06, 0.25, 0.24}, {0.03, 0.11, 0.13}}, "#47E6C1"},
        {"deepCobalt", "Deep Cobalt", {{0.14, 0.36, 0.62}, {0.08, 0.21, 0.39}, {0.04, 0.10, 0.21}}, "#5CC4FF"},
        {"midnightInk", "Midnight Ink", {{0.16, 0.17, 0.22}, {0.09, 0.10, 0.14}, {0.04, 0.05, 0.07}}, "#94A3B8"},
        {"sunsetCoral", "Sunset Coral", {{0.82, 0.28, 0.44}, {0.48, 0.16, 0.36}, {0.16, 0.08, 0.20}}, "#FB7185"},
        {"arcticGlass", "Arctic Glass", {{0.94, 0.96, 0.99}, {0.86, 0.90, 0.96}, {0.78, 0.84, 0.93}}, "#0F172A"},
    };
    return rows[static_cast<int>(preset)];
}

struct CanvasRow
{
    // The name stored in JSON, independent of the title, which can be reworded without touching
    // stored documents.
    const char* raw;
    const char* title;
    int width;
    int height;
};

// Looks up by position, as backdrop() does. Each title repeats the ratio and size as text, so a
// change to width or height has to be made in the title too: portrait4x5 has the value 2 and gives
// 1440 by 1800, as its title says.
const CanvasRow& canvas(MockupCanvasPreset preset)
{
    static constexpr CanvasRow rows[] = {
        {"widescreen16x9", "16:9 (1920×1080)", 1920, 1080},   {"square1x1", "1:1 (1600×1600)", 1600, 1600},
        {"portrait4x5", "4:5 (1440×1800)", 1440, 1800},       {"appStoreDesktop", "App Store (2880×1800)", 2880, 1800},
        {"twitterCard", "X / Twitter (1600×900)", 1600, 900},
    };
    return rows[static_cast<int>(preset)];
}

struct FrameRow
{
    const char* raw;
    const char* titleEN;
    const char* titleTR;
    const char* symbol;
};

// Looks up by position, as backdrop() does. Several frames may share a symbol, as the three
// browser windows do, so a symbol does not identify a frame; the raw name does.
const FrameRow& frame(MockupDeviceFrame value)
{
    static constexpr FrameRow rows[] = {
        {"macBookPro", "MacBook Pro", "MacBook Pro", "laptopcomputer"},
        {"iPhonePro", "iPhone Pro", "iPhone Pro", "iphone"},
        {"iPadPro", "iPad Pro", "iPad Pro", "ipad.landscape"},
        {"glassBrowser", "macOS Glass Browser", "macOS Cam Tarayıcı", "macwindow"},
        {"floatingCard", "Floating 3D Card", "Yüzen 3D Kart", "rectangle.portrait.on.rectangle.portrait.angled"},
        {"lightBrowser", "Light Browser Window", "Açık Tarayıcı Penceresi", "macwindow"},
        {"darkBrowser", "Dark Browser Window", "Koyu Tarayıcı Penceresi", "macwindow"},
        {"terminal", "Terminal Window", "Terminal Penceresi", "terminal"},
    };
    return rows[static_cast<int>(value)];
}

} // namespace

namespace MockupDeviceFrameCases {
QString rawValue(MockupDeviceFrame value)
{
    return QString::fromLatin1(frame(value).raw);
}
// The candidates come from allCases, so a new case has to be added to that array as well as to the
// enum and the table. An unknown name gives an empty result, which fromJson turns into a failed
// load.
std::optional<MockupDeviceFrame> fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}
QString titleEN(MockupDeviceFrame value)
{
    return QString::fromUtf8(frame(value).titleEN);
}
QString titleTR(MockupDeviceFrame value)
{
    // The Turkish titles hold letters outside Latin-1, such as the dotless i in "Tarayıcı", so
    // they have to be decoded as UTF-8.
    return QString::fromUtf8(frame(value).titleTR);
}
QString symbolName(MockupDeviceFrame value)
{
    return QString::fromLatin1(frame(value).symbol);
}
bool showsWindowTitle(MockupDeviceFrame value)
{
    return value == MockupDeviceFrame::glassBrowser || value == MockupDeviceFrame::lightBrowser ||
           value == MockupDeviceFrame::darkBrowser || value == MockupDeviceFrame::terminal;
}
} // namespace MockupDeviceFrameCases

namespace MockupBackgroundPresetCases {
QString rawValue(MockupBackgroundPreset preset)
{
    return QString::fromLatin1(backdrop(preset).raw);
}
std::optional<MockupBackgroundPreset> fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}
QString title(MockupBackgroundPreset preset)
{
    // Latin-1 is enough while these titles stay plain ASCII.
    return QString::fromLatin1(backdrop(preset).title);
}
// Copies the three table triples into colours in the order they are written, without rounding or
// clamping.
std::array<DesignRGBColor, 3> gradientRGBStops(MockupBackgroundPreset preset)
{
    const auto& stops = backdrop(preset).stops;
    return {DesignRGBColor(stops[0][0], stops[0][1], stops[0][2]),
            DesignRGBColor(stops[1][0], stops[1][1], stops[1][2]),
            DesignRGBColor(stops[2][0], stops[2][1], stops[2][2])};
}
QString accentHex(MockupBackgroundPreset preset)
{
    return QString::fromLatin1(backdrop(preset).accent);
}
// arcticGlass is the one preset with bright stops: its lowest channel is 0.78, while the last stop
// of every other preset stays at or below 0.21.
bool isLightBackdrop(MockupBackgroundPreset preset)
{
    return preset == MockupBackgroundPreset::arcticGlass;
}
} // namespace MockupBackgroundPresetCases

namespace MockupCanvasPresetCases {
QString rawValue(MockupCanvasPreset preset)
{
    return QString::fromLatin1(canvas(preset).raw);
}
std::optional<MockupCanvasPreset> fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}
QString title(MockupCanvasPreset preset)
{
    // The titles contain the multiplication sign, which takes two bytes in UTF-8 and would show as
    // two wrong characters if read as Latin-1.
    return QString::fromUtf8(canvas(preset).title);
}
QSize pixelSize(MockupCanvasPreset preset)
{
    return {canvas(preset).width, canvas(preset).height};
}
} // namespace MockupCanvasPresetCases

// Writes enums by raw name instead of number, so stored documents do not depend on the numeric
// values.
QJsonObject MockupRenderConfig::toJson() const
{
    QJsonObject object{
        {QStringLiteral("deviceFrame"), MockupDeviceFrameCases::rawValue(deviceFrame)},
        {QStringLiteral("backgroundPreset"), MockupBackgroundPresetCases::rawValue(backgroundPreset)},
        {QStringLiteral("canvasPreset"), MockupCanvasPresetCases::rawValue(canvasPreset)},
        {QStringLiteral("paddingRatio"), paddingRatio},
        {QStringLiteral("cornerRadius"), cornerRadius},
        {QStringLiteral("shadowDepth"), shadowDepth},
        {QStringLiteral("headline"), headline},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("windowTitle"), windowTitle},
        {QStringLiteral("tiltDegrees"), tiltDegrees},
    };
    // Left out while unset, so presets of plain configurations stay byte for byte what they were.
    if (backdrop != MockupBackdrop{}) {
        // Inside this member function `backdrop` is the configuration's field, which hides the
        // table lookup of the same name.
        object.insert(QStringLiteral("backdrop"), backdrop.toJson());
    }
    // Tests whether an offset is present, not its value: an explicit offset of (0, 0) is written
    // and stays distinct from no offset at all.
    if (shadowOffset) {
        object.insert(QStringLiteral("shadowOffset"),
                      QJsonObject{{QStringLiteral("x"), shadowOffset->x()}, {QStringLiteral("y"), shadowOffset->y()}});
    }
    return object;
}

std::optional<MockupRenderConfig> MockupRenderConfig::fromJson(const QJsonObject& object)
{
    // The required reads below are not checked one by one; reader.ok() is asked once, after the
    // last of them.
    ZorvStrictJson::Reader reader(object);
    MockupRenderConfig config;
    // The three enum results stay optional until the final check, because an unknown name leaves
    // them empty.
    const auto frameCase = MockupDeviceFrameCases::fromRawValue(reader.string(QStringLiteral("deviceFrame")));
    const auto backdropCase =
        MockupBackgroundPresetCases::fromRawValue(reader.string(QStringLiteral("backgroundPreset")));
    const auto canvasCase = MockupCanvasPresetCases::fromRawValue(reader.string(QStringLiteral("canvasPreset")));
    config.paddingRatio = reader.number(QStringLiteral("paddingRatio"));
    config.cornerRadius = reader.number(QStringLiteral("cornerRadius"));
    config.shadowDepth = reader.number(QStringLiteral("shadowDepth"));
    config.headline = reader.string(QStringLiteral("headline"));
    config.subtitle = reader.string(QStringLiteral("subtitle"));
    config.windowTitle = reader.string(QStringLiteral("windowTitle"));
    config.tiltDegrees = reader.number(QStringLiteral("tiltDegrees"));
    // Asking for the key first is what makes it optional: without it the default backdrop stays. A
    // backdrop that is present but cannot be parsed fails the whole document instead of falling
    // back to the default.
    if (object.contains(QStringLiteral("backdrop"))) {
        const auto backdrop = MockupBackdrop::fromJson(reader.object(QStringLiteral("backdrop")));
        if (!backdrop) {
            return std::nullopt;
        }
        config.backdrop = *backdrop;
    }
    if (object.contains(QStringLiteral("shadowOffset"))) {
        // The nested object gets its own reader, so its ok() has to be checked separately from the
        // outer one.
        ZorvStrictJson::Reader offset(reader.object(QStringLiteral("shadowOffset")));
        const QPointF point(offset.number(QStringLiteral("x")), offset.number(QStringLiteral("y")));
        // Both coordinates must be present as numbers and finite, so that no infinity or NaN
        // reaches the shadow geometry.
        if (!offset.ok() || !std::isfinite(point.x()) || !std::isfinite(point.y())) {
            return std::nullopt;
        }
        config.shadowOffset = point;
    }
    // Has to come before the assignments below, since dereferencing an empty optional is undefined
    // behaviour.
    if (!reader.ok() || !frameCase || !backdropCase || !canvasCase) {
        return std::nullopt;
    }
    config.deviceFrame = *frameCase;
    config.backgroundPreset = *backdropCase;
    config.canvasPreset = *canvasCase;
    return config;
}

QString errorDescription(MockupCompositorError error)
{
    switch (error) {
    case MockupCompositorError::contextCreationFailed:
        return QStringLiteral("Could not allocate HiDPI bitmap context.");
    case MockupCompositorError::pngEncodingFailed:
        // Leaves the switch for the shared return below, so the function returns a text on every
        // path. With no default label, compilers can warn when a new error has no case.
        break;
    }
    return QStringLiteral("Could not encode rendered mockup to lossless PNG data.");
}
