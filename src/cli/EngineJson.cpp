/*
 * Builds the JSON objects behind --json, one overload of toJson for each engine record. Records
 * that contain others call the overload for the inner type, so a colour or contrast report has the
 * same shape alone and nested. Nothing is computed here: values are read from fields or from the
 * record's own formatting methods. The keys are what scripts read, so renaming one changes the
 * tool's output.
 */
#include "EngineJson.h"

namespace EngineJson {

// Not to be confused with the member toJson() it starts from, which supplies the base fields.
QJsonObject toJson(const DesignRGBColor& color)
{
    // insert replaces an existing key, so a base field sharing a name with one added below would
    // lose its value.
    QJsonObject object = color.toJson();
    object.insert(QStringLiteral("r255"), color.r255());
    object.insert(QStringLiteral("g255"), color.g255());
    object.insert(QStringLiteral("b255"), color.b255());
    object.insert(QStringLiteral("hexString"), color.hexString());
    object.insert(QStringLiteral("rgbCSS"), color.rgbCSS());
    object.insert(QStringLiteral("swiftUICode"), color.swiftUICode());
    return object;
}

// Raw numbers sit beside the ready CSS string, so a reader need not parse the text to get at the
// values.
QJsonObject toJson(const HSLColor& color)
{
    return {{QStringLiteral("hue"), color.hue},
            {QStringLiteral("saturation"), color.saturation},
            {QStringLiteral("lightness"), color.lightness},
            {QStringLiteral("cssString"), color.cssString()}};
}

QJsonObject toJson(const HSBColor& color)
{
    return {{QStringLiteral("hue"), color.hue},
            {QStringLiteral("saturation"), color.saturation},
            {QStringLiteral("brightness"), color.brightness},
            {QStringLiteral("formatted"), color.formatted()}};
}

QJsonObject toJson(const OKLCHColor& color)
{
    return {{QStringLiteral("l"), color.l},
            {QStringLiteral("c"), color.c},
            {QStringLiteral("h"), color.h},
            {QStringLiteral("cssString"), color.cssString()}};
}

// Carries both the unrounded ratio and its display text. Comparisons belong on ratio or the pass
// flags, as the text is meant for showing.
QJsonObject toJson(const WCAGContrastReport& report)
{
    return {{QStringLiteral("ratio"), report.ratio},
            {QStringLiteral("aaNormal"), report.aaNormal},
            {QStringLiteral("aaLarge"), report.aaLarge},
            {QStringLiteral("aaaNormal"), report.aaaNormal},
            {QStringLiteral("aaaLarge"), report.aaaLarge},
            {QStringLiteral("formattedRatio"), report.formattedRatio()},
            {QStringLiteral("gradeLabel"), report.gradeLabel()}};
}

// Nested under "apca" by colorContrast, next to the fields of the WCAG report.
QJsonObject toJson(const APCAContrastReport& report)
{
    return {{QStringLiteral("lc"), report.lc},
            {QStringLiteral("formattedLc"), report.formattedLc()},
            {QStringLiteral("bodyText"), report.bodyText},
            {QStringLiteral("largeText"), report.largeText},
            {QStringLiteral("nonText"), report.nonText}};
}

QJsonObject toJson(const TailwindTokenMatch& match)
{
    return {{QStringLiteral("token"), match.token},
            {QStringLiteral("referenceHex"), match.referenceHex},
            {QStringLiteral("distance"), match.distance}};
}

// The fullest record. Its hex and rgbCSS strings appear at the top level and the rgb object holds
// its own derived strings as well, so some text occurs twice.
QJsonObject toJson(const ColorInspectionResult& result)
{
    // QJsonObject keeps its keys sorted, so the order of the entries here does not show in the
    // output.
    return {{QStringLiteral("rgb"), toJson(result.rgb)},
            {QStringLiteral("hex"), result.hex},
            {QStringLiteral("rgbCSS"), result.rgbCSS},
            {QStringLiteral("hsl"), toJson(result.hsl)},
            {QStringLiteral("hsb"), toJson(result.hsb)},
            {QStringLiteral("oklch"), toJson(result.oklch)},
            {QStringLiteral("swiftUICode"), result.swiftUICode},
            {QStringLiteral("tailwindMatch"), toJson(result.tailwindMatch)},
            {QStringLiteral("relativeLuminance"), result.relativeLuminance},
            {QStringLiteral("contrastOnWhite"), toJson(result.contrastOnWhite)},
            {QStringLiteral("contrastOnBlack"), toJson(result.contrastOnBlack)}};
}

QJsonObject toJson(const AspectRatioSummary& summary)
{
    // The cast selects the qint64 constructor of QJsonValue, so the terms of the ratio are stored
    // as whole numbers.
    return {{QStringLiteral("numerator"), static_cast<qint64>(summary.numerator)},
            {QStringLiteral("denominator"), static_cast<qint64>(summary.denominator)},
            {QStringLiteral("commonName"), summary.commonName ? QJsonValue(*summary.commonName) : QJsonValue()},
            {QStringLiteral("formatted"), summary.formatted()},
            {QStringLiteral("compact"), summary.compact()}};
}

// The ratio becomes a nested object through the overload above. The snapped sizes are cast for the
// same reason as the ratio's terms, while the other measures keep the type of their field.
// QJsonDocument writes a double that is not finite as null.
QJsonObject toJson(const PixelMeasurement& m)
{
    return {{QStringLiteral("dx"), m.dx},
            {QStringLiteral("dy"), m.dy},
            {QStringLiteral("width"), m.width},
            {QStringLiteral("height"), m.height},
            {QStringLiteral("hypotenuse"), m.hypotenuse},
            {QStringLiteral("angleDegrees"), m.angleDegrees},
            {QStringLiteral("aspectRatio"), toJson(m.aspectRatio)},
            {QStringLiteral("goldenRatioWidth"), m.goldenRatioWidth},
            {QStringLiteral("goldenRatioHeight"), m.goldenRatioHeight},
            {QStringLiteral("isAlignedTo8ptGrid"), m.isAlignedTo8ptGrid},
            {QStringLiteral("snapped8ptWidth"), static_cast<qint64>(m.snapped8ptWidth)},
            {QStringLiteral("snapped8ptHeight"), static_cast<qint64>(m.snapped8ptHeight)},
            {QStringLiteral("pixelSummary"), m.pixelSummary()},
            {QStringLiteral("cssDimensionsSnippet"), m.cssDimensionsSnippet()}};
}

} // namespace EngineJson
