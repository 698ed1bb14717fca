/*
 * Turns a colour into the text of a chosen copy format and maps formats to and from their stable
 * names. One table, formatNames, feeds the list of cases, the list of names and the lookups in
 * both directions, so these agree with each other. format() then builds the text, taking
 * conversions from ColorAndGeometryEngine and the Tailwind token from its nearest-match search.
 */
#include "ColorCopyFormat.h"

#include "ColorConversions.h"
#include "ColorMatching.h"
#include "ZorvKit/Utilities/ZorvNumberFormat.h"

#include <array>
#include <utility>

namespace ColorCopyFormats {
namespace {

using ZorvNumberFormat::fixed;

// Row order is the order pickers and name lists show. A new format needs a row and a larger array
// size; a size without its row would leave an entry holding hexUpper and a null name. Changing a
// name makes stored preferences that use it unreadable by fromName.
constexpr std::array<std::pair<ColorCopyFormat, const char*>, 14> formatNames{{
    {ColorCopyFormat::hexUpper, "hex"},
    {ColorCopyFormat::hexLower, "hex-lower"},
    {ColorCopyFormat::hexUpperBare, "hex-bare"},
    {ColorCopyFormat::hexLowerBare, "hex-lower-bare"},
    {ColorCopyFormat::rgbModern, "rgb"},
    {ColorCopyFormat::rgbLegacy, "rgb-legacy"},
    {ColorCopyFormat::hslModern, "hsl"},
    {ColorCopyFormat::hslLegacy, "hsl-legacy"},
    {ColorCopyFormat::oklch, "oklch"},
    {ColorCopyFormat::tailwindToken, "tailwind"},
    {ColorCopyFormat::swiftUI, "swiftui"},
    {ColorCopyFormat::androidHex, "android-hex"},
    {ColorCopyFormat::androidColor, "android-color"},
    {ColorCopyFormat::customTemplate, "custom"},
}};

// Serves both HSL formats; only the separator differs, and it goes before the saturation and
// before the lightness. The hue check compares the rounded text, so 359.6 is caught as well.
QString hslText(const DesignRGBColor& color, const char* separator)
{
    const HSLColor hsl = ColorAndGeometryEngine::toHSL(color);
    // Rounded as the colour lab shows it; a hue that rounds up to 360 is 0.
    const QString hue = fixed(hsl.hue, 0) == QStringLiteral("360") ? QStringLiteral("0") : fixed(hsl.hue, 0);
    const QString sep = QString::fromLatin1(separator);
    return QStringLiteral("hsl(") + hue + sep + fixed(hsl.saturation, 0) + QStringLiteral("%") + sep +
           fixed(hsl.lightness, 0) + QStringLiteral("%)");
}

QString unitChannel(int value255)
{
    // Starts from the 8-bit channel, so the text describes the same colour as the HEX forms: 107 /
    // 255 = 0.4196 gives "0.420".
    return fixed(value255 / 255.0, 3);
}

} // namespace

const std::vector<ColorCopyFormat>& allCases()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<ColorCopyFormat> formats = [] {
        std::vector<ColorCopyFormat> all;
        for (const auto& entry : formatNames) {
            all.push_back(entry.first);
        }
        return all;
    }();
    return formats;
}

QString name(ColorCopyFormat format)
{
    for (const auto& entry : formatNames) {
        if (entry.first == format) {
            return QString::fromLatin1(entry.second);
        }
    }
    // Every enumerator has a row, so this is reached only by a value outside the enum.
    return QStringLiteral("hex");
}

std::optional<ColorCopyFormat> fromName(const QString& name)
{
    for (const auto& entry : formatNames) {
        // Case is ignored but nothing is trimmed: "HEX-Lower" matches, " hex" doesn't.
        if (name.compare(QLatin1String(entry.second), Qt::CaseInsensitive) == 0) {
            return entry.first;
        }
    }
    return std::nullopt;
}

QStringList names()
{
    QStringList all;
    for (const auto& entry : formatNames) {
        all.append(QString::fromLatin1(entry.second));
    }
    return all;
}

QString format(const DesignRGBColor& color, ColorCopyFormat format)
{
    // Drops the leading "#", so each format can add its own prefix or none.
    const QString upper = color.hexString().mid(1);
    const QString r = QString::number(color.r255()), g = QString::number(color.g255()),
                  b = QString::number(color.b255());
    // There is no default label, which lets the compiler warn when a new enumerator has no case.
    switch (format) {
    case ColorCopyFormat::hexLower:
        return QLatin1Char('#') + upper.toLower();
    case ColorCopyFormat::hexUpperBare:
        return upper;
    case ColorCopyFormat::hexLowerBare:
        return upper.toLower();
    case ColorCopyFormat::rgbModern:
        return QStringLiteral("rgb(%1 %2 %3)").arg(r, g, b);
    case ColorCopyFormat::rgbLegacy:
        return QStringLiteral("rgb(%1, %2, %3)").arg(r, g, b);
    case ColorCopyFormat::hslModern:
        return hslText(color, " ");
    case ColorCopyFormat::hslLegacy:
        return hslText(color, ", ");
    case ColorCopyFormat::oklch:
        return ColorAndGeometryEngine::toOKLCH(color).cssString();
    case ColorCopyFormat::tailwindToken:
        // The nearest token, not necessarily an equal one; the distance is dropped here, so the
        // text alone doesn't tell whether the match was exact.
        return ColorAndGeometryEngine::nearestTailwindToken(color).token;
    case ColorCopyFormat::swiftUI:
        return QStringLiteral("Color(red: %1, green: %2, blue: %3)")
            .arg(unitChannel(color.r255()), unitChannel(color.g255()), unitChannel(color.b255()));
    case ColorCopyFormat::androidHex:
        // Alpha comes first in this notation, and FF makes the colour fully opaque.
        return QStringLiteral("#FF") + upper;
    case ColorCopyFormat::androidColor:
        return QStringLiteral("Color(0xFF") + upper + QLatin1Char(')');
    // Both leave the switch for the upper-case HEX below.
    case ColorCopyFormat::hexUpper:
    case ColorCopyFormat::customTemplate:
        break;
    }
    return QLatin1Char('#') + upper;
}

} // namespace ColorCopyFormats
