/*
 * Formats colour readings as text and grades contrast ratios against fixed thresholds.
 */
#include "ColorRecords.h"

#include "ZorvKit/Utilities/ZorvNumberFormat.h"

using ZorvNumberFormat::fixed;

QString HSLColor::cssString() const
{
    return QStringLiteral("hsl(%1, %2%, %3%)").arg(fixed(hue, 0), fixed(saturation, 0), fixed(lightness, 0));
}

QString HSBColor::formatted() const
{
    return QStringLiteral("hsb(%1°, %2%, %3%)").arg(fixed(hue, 0), fixed(saturation, 0), fixed(brightness, 0));
}

QString OKLCHColor::cssString() const
{
    // Lightness is stored from 0 to 1 but written as a percentage, hence the factor of 100.
    return QStringLiteral("oklch(%1% %2 %3)").arg(fixed(l * 100, 2), fixed(c, 4), fixed(h, 1));
}

WCAGContrastReport WCAGContrastReport::forRatio(double ratio)
{
    // Positional, in field order: AA normal, AA large, AAA normal, AAA large.
    return {ratio, ratio >= 4.5, ratio >= 3.0, ratio >= 7.0, ratio >= 4.5};
}

QString WCAGContrastReport::formattedRatio() const
{
    return fixed(ratio, 2) + QStringLiteral(":1");
}

QString WCAGContrastReport::gradeLabel() const
{
    // Tested from the strictest level down, because a ratio of 7 sets the lower flags too.
    if (aaaNormal) {
        return QStringLiteral("AAA");
    }
    if (aaNormal) {
        return QStringLiteral("AA");
    }
    if (aaLarge) {
        return QStringLiteral("AA Large");
    }
    return QStringLiteral("Fail");
}
