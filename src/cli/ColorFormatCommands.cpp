// color format|simulate|scale: the eyedropper's copy formats, colour-vision simulation and tint
// scales, as the colour lab makes them.

#include "CliCommand.h"
#include "EngineJson.h"
#include "ZorvDesignCore/Engine/ColorCopyFormat.h"
#include "ZorvDesignCore/Engine/ColorCopyTemplate.h"
#include "ZorvDesignCore/Engine/ColorScale.h"
#include "ZorvDesignCore/Engine/ColorVisionSimulation.h"

#include <QJsonArray>
#include <QJsonObject>

namespace Cli {
namespace {

// Reads the first positional as a colour. On an empty result the message is already on stderr, so
// callers only return failure.
std::optional<DesignRGBColor> hexArgument(const Invocation& invocation)
{
    const QString text = invocation.positionals.at(0);
    const auto color = DesignRGBColor::fromHex(text);
    if (!color) {
        invocation.fail(QStringLiteral("\"%1\" is not a colour (use #RGB, #RRGGBB or #RRGGBBAA)").arg(text));
    }
    return color;
}

// Settles which format applies before it looks at the colour, so a wrong option is reported ahead
// of a wrong colour. Only then does it render, either through a parsed template or through a named
// format.
int colorFormat(const Invocation& invocation)
{
    const auto templateText = invocation.option(QStringLiteral("template"));
    const auto formatName = invocation.option(QStringLiteral("format"));
    // "--format custom --template TEXT" passes, since both say the same thing; "--template" beside
    // another format name is refused here, even if that name is unknown.
    if (templateText && formatName && *formatName != QStringLiteral("custom")) {
        return invocation.usage(QStringLiteral("give --format or --template, not both"));
    }
    // Stands when neither option is given.
    ColorCopyFormat format = ColorCopyFormat::hexUpper;
    if (formatName) {
        const auto named = ColorCopyFormats::fromName(*formatName);
        if (!named) {
            return invocation.usage(QStringLiteral("\"%1\" is not a format (use %2)")
                                        .arg(*formatName, ColorCopyFormats::names().join(QStringLiteral(", "))));
        }
        format = *named;
    }
    // A template alone selects the custom format, so --format custom is optional beside it. After
    // this step the format is customTemplate exactly when templateText holds a value, which is
    // what makes dereferencing it below sound.
    if (templateText) {
        format = ColorCopyFormat::customTemplate;
    } else if (format == ColorCopyFormat::customTemplate) {
        return invocation.usage(QStringLiteral("--format custom needs --template TEXT"));
    }
    const auto color = hexArgument(invocation);
    if (!color) {
        return failure;
    }
    QString formatted;
    if (format == ColorCopyFormat::customTemplate) {
        // The parse result holds either a template or an error, so the error case must return
        // before std::get takes the template out.
        const auto parsed = ColorCopyTemplate::parse(*templateText);
        if (const auto* error = std::get_if<ColorCopyTemplate::Error>(&parsed)) {
            return invocation.fail(error->message());
        }
        formatted = std::get<ColorCopyTemplate>(parsed).render(*color);
    } else {
        formatted = ColorCopyFormats::format(*color, format);
    }
    if (invocation.json()) {
        QJsonObject object{{QStringLiteral("hexString"), color->hexString()},
                           {QStringLiteral("format"), ColorCopyFormats::name(format)},
                           {QStringLiteral("formatted"), formatted}};
        // The template is echoed only when one was given, so its key is absent for named formats.
        if (templateText) {
            object.insert(QStringLiteral("template"), *templateText);
        }
        invocation.printJson(object);
        return success;
    }
    invocation.out << formatted << '\n';
    return success;
}

// Joins the type names with a bar for both the usage line and the error message, so a type added
// to allCases() shows up in both.
QString typeNames()
{
    QStringList names;
    for (ColorVisionDeficiency type : ColorVisionSimulation::allCases()) {
        names.append(ColorVisionSimulation::name(type));
    }
    return names.join(QLatin1Char('|'));
}

// Starts from the JSON of the simulated colour and adds the type, so an entry can be told apart
// from its neighbours in the array.
QJsonObject simulationJson(const DesignRGBColor& color, ColorVisionDeficiency type)
{
    QJsonObject object = EngineJson::toJson(ColorVisionSimulation::simulate(color, type));
    object.insert(QStringLiteral("type"), ColorVisionSimulation::name(type));
    return object;
}

// One type, or all four when none is named.
int colorSimulate(const Invocation& invocation)
{
    // Starts with every type and narrows to one when --type names it, so the text loop below
    // serves both cases.
    std::vector<ColorVisionDeficiency> types = ColorVisionSimulation::allCases();
    const auto typeName = invocation.option(QStringLiteral("type"));
    if (typeName) {
        const auto type = ColorVisionSimulation::fromName(*typeName);
        if (!type) {
            return invocation.usage(QStringLiteral("\"%1\" is not a type (use %2)").arg(*typeName, typeNames()));
        }
        types = {*type};
    }
    const auto color = hexArgument(invocation);
    if (!color) {
        return failure;
    }
    if (invocation.json()) {
        // The shape follows whether --type was given, not how many types there are: one object
        // with it, an array without it. Scripts can rely on that shape even if the list of types
        // changes.
        if (typeName) {
            invocation.printJson(simulationJson(*color, types.front()));
            return success;
        }
        QJsonArray all;
        for (ColorVisionDeficiency type : types) {
            all.append(simulationJson(*color, type));
        }
        invocation.printJson(all);
        return success;
    }
    for (ColorVisionDeficiency type : types) {
        const QString hex = ColorVisionSimulation::simulate(*color, type).hexString();
        // With --type the line is the bare hex value, ready to be piped on; without it each line
        // needs the name to say which type it belongs to.
        if (typeName) {
            invocation.out << hex << '\n';
        } else {
            invocation.out << ColorVisionSimulation::name(type).leftJustified(9) << hex << '\n';
        }
    }
    return success;
}

int colorScale(const Invocation& invocation)
{
    const auto color = hexArgument(invocation);
    if (!color) {
        return failure;
    }
    // The input colour sits on one of the steps. The text output marks that step with "(input)",
    // and the JSON gives it both as isInput on the step and as inputStep at the top.
    const ColorScale scale = ColorScales::scale(*color);
    if (invocation.json()) {
        QJsonArray steps;
        for (const ColorScaleStep& step : scale.steps) {
            // Each step is the colour's own JSON object with further keys added. An insert
            // replaces a key that is already there, so a new key must not reuse one that
            // EngineJson writes.
            QJsonObject object = EngineJson::toJson(step.color);
            object.insert(QStringLiteral("name"), step.name);
            object.insert(QStringLiteral("oklch"), EngineJson::toJson(step.oklch));
            object.insert(QStringLiteral("contrastOnWhite"), EngineJson::toJson(step.contrastOnWhite));
            object.insert(QStringLiteral("contrastOnBlack"), EngineJson::toJson(step.contrastOnBlack));
            object.insert(QStringLiteral("isInput"), step.isInput);
            steps.append(object);
        }
        invocation.printJson(QJsonObject{{QStringLiteral("input"), EngineJson::toJson(scale.input)},
                                         {QStringLiteral("inputStep"), scale.steps.at(scale.inputIndex).name},
                                         {QStringLiteral("steps"), steps}});
        return success;
    }
    for (const ColorScaleStep& step : scale.steps) {
        // Names are padded to five columns, so "50" gets three spaces and "950" two. The ratio and
        // grade on white are joined before padding, so the pair fills 17 columns as one cell and
        // "black" starts at the same place in each row.
        invocation.out << QString::number(step.name).leftJustified(5) << step.color.hexString() << "  "
                       << step.oklch.cssString().leftJustified(28) << "white "
                       << (step.contrastOnWhite.formattedRatio() + QLatin1Char(' ') + step.contrastOnWhite.gradeLabel())
                              .leftJustified(17)
                       << "black " << step.contrastOnBlack.formattedRatio() << ' ' << step.contrastOnBlack.gradeLabel()
                       << (step.isInput ? "  (input)" : "") << '\n';
    }
    return success;
}

} // namespace

std::vector<Command> colorFormatCommands()
{
    const QString group = QStringLiteral("color");
    // The help text is built from the engine's own lists, so a new format, placeholder or type
    // appears without an edit here. The braces come from the join: names a and b between "{" and
    // "}" with "} {" in the middle give "{a} {b}". Options read with option() belong in the second
    // list, those read with flag() in the first.
    return {
        {group,
         QStringLiteral("format"),
         QStringLiteral("HEX [--format NAME | --template TEXT] [--json]"),
         QStringLiteral("The colour as the eyedropper copies it: --format ") +
             ColorCopyFormats::names().join(QLatin1Char('|')) + QStringLiteral(" (default hex), or --template with {") +
             ColorCopyTemplate::placeholderNames().join(QStringLiteral("} {")) +
             QStringLiteral("}, decimals as {L:.2}, braces doubled."),
         {QStringLiteral("json")},
         {QStringLiteral("format"), QStringLiteral("template")},
         1,
         1,
         colorFormat},
        {group,
         QStringLiteral("simulate"),
         QStringLiteral("HEX [--type ") + typeNames() + QStringLiteral("] [--json]"),
         QStringLiteral("The colour as seen with protanopia, deuteranopia or tritanopia (Machado, Oliveira and "
                        "Fernandes 2009, full severity) or achromatopsia; all four without --type."),
         {QStringLiteral("json")},
         {QStringLiteral("type")},
         1,
         1,
         colorSimulate},
        {group,
         QStringLiteral("scale"),
         QStringLiteral("HEX [--json]"),
         QStringLiteral("An 11-step tint and shade scale (50 to 950), even in OKLCH lightness, with the input on its "
                        "nearest step and each step's contrast on white and black."),
         {QStringLiteral("json")},
         {},
         1,
         1,
         colorScale},
    };
}

} // namespace Cli
