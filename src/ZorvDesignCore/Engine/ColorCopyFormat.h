#pragma once

// The text the eyedropper copies for a colour: one of the fixed formats designers paste into CSS,
// Tailwind, SwiftUI, Android or Flutter, or a template of the user's own (ColorCopyTemplate.h).

#include "DesignRGBColor.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class ColorCopyFormat
{
    hexUpper,       // "#FF6B9D"
    hexLower,       // "#ff6b9d"
    hexUpperBare,   // "FF6B9D"
    hexLowerBare,   // "ff6b9d"
    rgbModern,      // "rgb(255 107 157)"
    rgbLegacy,      // "rgb(255, 107, 157)"
    hslModern,      // "hsl(340 100% 71%)"
    hslLegacy,      // "hsl(340, 100%, 71%)"
    oklch,          // "oklch(72.34% 0.1854 1.8)"
    tailwindToken,  // "pink-400"
    swiftUI,        // "Color(red: 1.000, green: 0.420, blue: 0.616)"
    androidHex,     // "#FFFF6B9D" (#AARRGGBB)
    androidColor,   // "Color(0xFFFF6B9D)" (Kotlin Compose, Flutter)
    customTemplate, // the user's template
};

namespace ColorCopyFormats {

// Every format, in the order a picker lists them.
const std::vector<ColorCopyFormat>& allCases();
// The stable name stored in the preferences and taken by `--format` ("hex", "rgb-legacy"…).
QString name(ColorCopyFormat format);
std::optional<ColorCopyFormat> fromName(const QString& name);
QStringList names();

// The text of a fixed format; the custom template falls back to upper-case HEX here (the
// template's own rendering lives in ColorCopyTemplate).
QString format(const DesignRGBColor& color, ColorCopyFormat format);

} // namespace ColorCopyFormats
