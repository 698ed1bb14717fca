/*
 * Builds the display text of a measurement: the ratio with or without its common name, the pixel
 * size, and a CSS snippet that combines them. The snippet is in rem when a positive base is set
 * and in whole pixels otherwise.
 */
#include "MeasurementRecords.h"

#include "DesignRGBColor.h"
#include "RulerUnits.h"
#include "ZorvKit/Utilities/ZorvNumberFormat.h"

QString AspectRatioSummary::formatted() const
{
    const QString exact = QStringLiteral("%1:%2").arg(numerator).arg(denominator);
    return commonName ? exact + QStringLiteral(" (") + *commonName + QLatin1Char(')') : exact;
}

QString AspectRatioSummary::compact() const
{
    return commonName.value_or(QStringLiteral("%1:%2").arg(numerator).arg(denominator));
}

QString PixelMeasurement::pixelSummary() const
{
    return QStringLiteral("%1 × %2 px").arg(roundHalfAwayFromZero(width)).arg(roundHalfAwayFromZero(height));
}

QString PixelMeasurement::cssDimensionsSnippet() const
{
    // The snapped size is shown only when the sides are off the grid.
    const QString alignment = isAlignedTo8ptGrid
                                  ? QStringLiteral("8pt aligned")
                                  : QStringLiteral("snap %1×%2px").arg(snapped8ptWidth).arg(snapped8ptHeight);
    // A base of zero or less is treated like no base, and the pixel form is used.
    if (cssRemBase && *cssRemBase > 0) {
        // Sizes to a thousandth of a rem, the pixels they stand for in the comment.
        const RulerUnitScale scale{*cssRemBase, std::nullopt};
        return QStringLiteral("width: %1rem;\nheight: %2rem;\n/* %3 · %4 · %5 · 1rem = %6px */")
            .arg(scale.number(width, RulerUnit::rem), scale.number(height, RulerUnit::rem), pixelSummary(),
                 aspectRatio.compact(), alignment, scale.number(*cssRemBase, RulerUnit::px));
    }
    // Each arg call fills the lowest markers still open, so the two sides take %1 and %2 and the
    // last call takes %3 to %5.
    return QStringLiteral("width: %1px;\nheight: %2px;\n/* %3 · %4 · dist %5px */")
        .arg(roundHalfAwayFromZero(width))
        .arg(roundHalfAwayFromZero(height))
        .arg(aspectRatio.compact(), alignment, ZorvNumberFormat::fixed(hypotenuse, 1));
}
