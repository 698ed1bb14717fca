// measure, ratio, spacing

#include "CliCommand.h"
#include "EngineJson.h"
#include "ZorvDesignCore/Engine/Measurement.h"
#include "ZorvKit/Utilities/ZorvNumberFormat.h"

#include <QRegularExpression>

#include <cmath>

namespace Cli {
namespace {

using namespace ColorAndGeometryEngine;

// Far beyond any screen, and small enough that every derived size is an exact whole number.
constexpr double maxCoordinate = 1e7;
// An integer limit, so the comparison with a parsed side stays exact. Even the product of two
// sides at the limit is 10^18, which still fits a signed 64-bit number (about 9.2 × 10^18).
constexpr qint64 maxRatioSide = 1000000000;
// Applies to both signs, since spacingCommand compares the absolute value; negative spacing is
// allowed.
constexpr double maxSpacing = 1e6;

// The four arguments become two points in the order X1 Y1 X2 Y2, so "0 0 30 40" measures from (0,
// 0) to (30, 40). The first bad argument ends the command, and the message quotes it when it is
// not a number.
int measureCommand(const Invocation& invocation)
{
    // Left uninitialised on purpose of the loop below: it either fills all four slots or returns,
    // so measure never sees an unset value.
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const auto number = parseNumber(invocation.positionals.at(i));
        if (!number) {
            return invocation.usage(QStringLiteral("\"%1\" is not a number").arg(invocation.positionals.at(i)));
        }
        // The limits themselves are allowed: 10000000 passes and 10000001 does not.
        if (std::abs(*number) > maxCoordinate) {
            return invocation.usage(QStringLiteral("coordinates must be between -10000000 and 10000000"));
        }
        values[i] = *number;
    }
    const PixelMeasurement m = measure(QPointF(values[0], values[1]), QPointF(values[2], values[3]));
    // JSON hands over the measurement record itself, while the text form below rounds distance,
    // angle and golden-ratio sizes to one decimal.
    if (invocation.json()) {
        invocation.printJson(EngineJson::toJson(m));
        return success;
    }
    using ZorvNumberFormat::fixed;
    invocation.out << m.pixelSummary() << '\n'
                   << "Ratio     " << m.aspectRatio.formatted() << '\n'
                   << "Distance  " << fixed(m.hypotenuse, 1) << " px at " << fixed(m.angleDegrees, 1) << "°\n"
                   << "Golden    " << fixed(m.goldenRatioWidth, 1) << " wide at this height, "
                   << fixed(m.goldenRatioHeight, 1) << " high at this width\n"
                   << "8pt grid  "
                   << (m.isAlignedTo8ptGrid
                           ? QStringLiteral("aligned")
                           : QStringLiteral("snap to %1 × %2").arg(m.snapped8ptWidth).arg(m.snapped8ptHeight))
                   << "\n\n"
                   << m.cssDimensionsSnippet() << '\n';
    return success;
}

// Both sides must parse before the range check, which dereferences them. Zero and negative sides
// within the range are passed on as typed, so simplifyAspectRatio has to cope with them.
int ratioCommand(const Invocation& invocation)
{
    const auto width = parseInteger(invocation.positionals.at(0));
    const auto height = parseInteger(invocation.positionals.at(1));
    if (!width || !height) {
        return invocation.usage(QStringLiteral("width and height must be whole numbers"));
    }
    // Compared, not negated: the most negative integer has no positive twin.
    const auto outside = [](qint64 side) { return side < -maxRatioSide || side > maxRatioSide; };
    // The check comes before the reduction, so simplifyAspectRatio is not handed a side beyond a
    // thousand million in either direction.
    if (outside(*width) || outside(*height)) {
        return invocation.usage(QStringLiteral("width and height must be between -1000000000 and 1000000000"));
    }
    const AspectRatioSummary summary = simplifyAspectRatio(*width, *height);
    if (invocation.json()) {
        invocation.printJson(EngineJson::toJson(summary));
        return success;
    }
    invocation.out << summary.formatted() << '\n';
    return success;
}

// The number is checked first, then the property name, and both must pass before any CSS is
// printed.
int spacingCommand(const Invocation& invocation)
{
    const auto value = parseNumber(invocation.positionals.at(0));
    if (!value) {
        return invocation.usage(QStringLiteral("\"%1\" is not a number").arg(invocation.positionals.at(0)));
    }
    if (std::abs(*value) > maxSpacing) {
        return invocation.usage(QStringLiteral("the value must be between -1000000 and 1000000"));
    }
    // gap stands in when --property is absent, and this default goes through the same pattern
    // check as a given name.
    const QString property = invocation.option(QStringLiteral("property")).value_or(QStringLiteral("gap"));
    // Echoed into CSS: only an identifier (or a custom property), never a way out of the declaration.
    static const QRegularExpression identifier(QStringLiteral("^(--[A-Za-z0-9_-]+|-?[A-Za-z_][A-Za-z0-9_-]*)$"));
    // Names such as margin-top, -webkit-box-flex and --space-2 match. A name with a leading digit
    // such as 2col does not, nor does "gap: 0", because colons and spaces are outside the allowed
    // characters.
    if (!identifier.match(property).hasMatch()) {
        return invocation.usage(QStringLiteral("--property must be a CSS property name such as gap or margin-top"));
    }
    invocation.out << cssSpacingToken(*value, property) << '\n';
    return success;
}

} // namespace

// The handlers index their positionals directly, so the counts here are what keeps at() within
// bounds: four for measure, two for ratio, one for spacing. Changing a handler's arguments means
// changing its pair of counts as well.
std::vector<Command> geometryCommands()
{
    const QStringList json{QStringLiteral("json")};
    return {
        {QStringLiteral("measure"),
         {},
         QStringLiteral("X1 Y1 X2 Y2 [--json]"),
         QStringLiteral("Measure from one point to another (y grows upwards): size, distance, angle, ratio, 8pt grid."),
         json,
         {},
         4,
         4,
         measureCommand},
        {QStringLiteral("ratio"),
         {},
         QStringLiteral("W H [--json]"),
         QStringLiteral("Reduce a width and height to an aspect ratio and name it when it is a common one."),
         json,
         {},
         2,
         2,
         ratioCommand},
        {QStringLiteral("spacing"),
         {},
         QStringLiteral("VALUE [--property NAME]"),
         QStringLiteral("A CSS spacing declaration with its rem and 8pt-grid notes (property: gap)."),
         {},
         {QStringLiteral("property")},
         1,
         1,
         spacingCommand},
    };
}

} // namespace Cli
