/*
 * Looks up axes by tag and writes chosen settings as CSS. declarations joins the output of
 * variationSettings and featureSettings and leaves out an empty one. Both walk a std::map, so tags
 * come out in sorted order and equal settings give equal text.
 */
#include "FontDesignSpace.h"

#include <QStringList>

#include <cmath>

const FontVariationAxis* FontDesignSpace::axis(const QString& tag) const
{
    for (const FontVariationAxis& candidate : axes) {
        if (candidate.tag == tag) {
            return &candidate;
        }
    }
    return nullptr;
}

std::optional<double> FontDesignSpace::startValue(const QString& tag) const
{
    for (std::size_t i = 0; i < axes.size(); ++i) {
        if (axes[i].tag == tag) {
            // The coordinates run parallel to axes by index; where they are too short, the axis
            // default stands in.
            return i < startCoordinates.size() ? startCoordinates[i] : axes[i].defaultValue;
        }
    }
    return std::nullopt;
}

namespace FontVariationCSS {

QString number(double value)
{
    const double rounded = std::round(value * 100) / 100;
    // -0 would print as "-0".
    QString text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
    // Two decimals are always printed, so the point stops this loop: "650.00" shrinks to "650."
    // and then "650", keeping its own zero, and "-7.50" to "-7.5".
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

QString variationSettings(const FontVariationSettings& settings)
{
    QStringList parts;
    for (const auto& [tag, value] : settings.axisValues) {
        // Both values go into one arg call, so a percent sign in a tag is not taken for a
        // placeholder.
        parts.append(QStringLiteral("\"%1\" %2").arg(tag, number(value)));
    }
    return parts.join(QStringLiteral(", "));
}

QString featureSettings(const FontVariationSettings& settings)
{
    QStringList parts;
    for (const auto& [tag, on] : settings.features) {
        parts.append(QStringLiteral("\"%1\" %2").arg(tag, on ? QStringLiteral("1") : QStringLiteral("0")));
    }
    return parts.join(QStringLiteral(", "));
}

QString declarations(const FontVariationSettings& settings)
{
    QStringList lines;
    if (const QString axes = variationSettings(settings); !axes.isEmpty()) {
        lines.append(QStringLiteral("font-variation-settings: ") + axes + QLatin1Char(';'));
    }
    if (const QString features = featureSettings(settings); !features.isEmpty()) {
        lines.append(QStringLiteral("font-feature-settings: ") + features + QLatin1Char(';'));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace FontVariationCSS
