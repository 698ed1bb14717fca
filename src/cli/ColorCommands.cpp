// color inspect|contrast|token|from-oklch (palette decodes images: ColorPaletteCommand.cpp)

#include "CliCommand.h"
#include "EngineJson.h"
#include "ZorvDesignCore/Engine/APCAContrast.h"
#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvDesignCore/Engine/ColorMatching.h"
#include "ZorvKit/Utilities/ZorvNumberFormat.h"

#include <QJsonArray>

namespace Cli {
namespace {

using namespace ColorAndGeometryEngine;
using ZorvNumberFormat::fixed;

// Parses one colour and, when that fails, has already written the message to stderr. Callers
// therefore just return failure on an empty result; a second message would repeat the error.
std::optional<DesignRGBColor> colorArgument(const Invocation& invocation, const QString& text)
{
    const auto color = DesignRGBColor::fromHex(text);
    if (!color) {
        invocation.fail(QStringLiteral("\"%1\" is not a colour (use #RGB, #RRGGBB or #RRGGBBAA)").arg(text));
    }
    return color;
}

QString contrastLine(const WCAGContrastReport& report)
{
    return report.formattedRatio() + QStringLiteral(" ") + report.gradeLabel();
}

// Reading positional 0 without a size check relies on the minimum of one positional declared for
// this command in colorCommands(). The same holds for the other handlers and their own minimums.
int colorInspect(const Invocation& invocation)
{
    const auto color = colorArgument(invocation, invocation.positionals.at(0));
    if (!color) {
        return failure;
    }
    const ColorInspectionResult result = inspect(*color);
    // The JSON branch returns before any text is written, so stdout holds one document and nothing
    // else.
    if (invocation.json()) {
        invocation.printJson(EngineJson::toJson(result));
        return success;
    }
    QTextStream& out = invocation.out;
    // The labels are padded by hand to eleven columns, so a new row needs the same width to line
    // up. The four-decimal rounding applies to this text only; the JSON is built from the result
    // itself.
    out << "HEX        " << result.hex << '\n'
        << "RGB        " << result.rgbCSS << '\n'
        << "HSL        " << result.hsl.cssString() << '\n'
        << "HSB        " << result.hsb.formatted() << '\n'
        << "OKLCH      " << result.oklch.cssString() << '\n'
        << "SwiftUI    " << result.swiftUICode << '\n'
        << "Tailwind   " << result.tailwindMatch.token << " (" << result.tailwindMatch.referenceHex << ", distance "
        << fixed(result.tailwindMatch.distance, 4) << ")\n"
        << "Luminance  " << fixed(result.relativeLuminance, 4) << '\n'
        << "On white   " << contrastLine(result.contrastOnWhite) << '\n'
        << "On black   " << contrastLine(result.contrastOnBlack) << '\n';
    return success;
}

int colorContrast(const Invocation& invocation)
{
    // The colours are checked one after the other, so with two bad ones only the first is
    // reported.
    const auto foreground = colorArgument(invocation, invocation.positionals.at(0));
    if (!foreground) {
        return failure;
    }
    const auto background = colorArgument(invocation, invocation.positionals.at(1));
    if (!background) {
        return failure;
    }
    const WCAGContrastReport report = wcagContrast(*foreground, *background);
    // APCA reads the first colour as text and the second as its background.
    const bool withAPCA = invocation.flag(QStringLiteral("apca"));
    // Computed whether or not --apca was given; the flag only decides if the result is shown. The
    // argument order matters here, since swapping text and background gives a different Lc.
    const APCAContrastReport apca = apcaContrast(*foreground, *background);
    if (invocation.json()) {
        QJsonObject object = EngineJson::toJson(report);
        if (withAPCA) {
            // Nested under its own key, so the WCAG fields stay at the top level and look the same
            // with or without --apca.
            object.insert(QStringLiteral("apca"), EngineJson::toJson(apca));
        }
        invocation.printJson(object);
        return success;
    }
    auto mark = [](bool passes) { return passes ? "pass" : "fail"; };
    invocation.out << contrastLine(report) << '\n'
                   << "AA normal   " << mark(report.aaNormal) << '\n'
                   << "AA large    " << mark(report.aaLarge) << '\n'
                   << "AAA normal  " << mark(report.aaaNormal) << '\n'
                   << "AAA large   " << mark(report.aaaLarge) << '\n';
    // The pass marks come from apcaContrast(), while the 75, 60 and 45 beside them are plain text.
    // Changing a threshold in the engine means changing these labels too.
    if (withAPCA) {
        invocation.out << "APCA        " << apca.formattedLc() << '\n'
                       << "Body text   " << mark(apca.bodyText) << " (|Lc| 75)\n"
                       << "Large text  " << mark(apca.largeText) << " (|Lc| 60)\n"
                       << "Non-text    " << mark(apca.nonText) << " (|Lc| 45)\n";
    }
    return success;
}

int colorToken(const Invocation& invocation)
{
    const auto color = colorArgument(invocation, invocation.positionals.at(0));
    if (!color) {
        return failure;
    }
    const TailwindTokenMatch match = nearestTailwindToken(*color);
    if (invocation.json()) {
        invocation.printJson(EngineJson::toJson(match));
        return success;
    }
    invocation.out << match.token << ' ' << match.referenceHex << " (distance " << fixed(match.distance, 4) << ")\n";
    return success;
}

// Turns three numbers into a colour. Text that is not a number ends in usage(), unlike a bad
// colour in the other handlers, which ends in fail().
int colorFromOKLCH(const Invocation& invocation)
{
    double values[3];
    for (int i = 0; i < 3; ++i) {
        const auto number = parseNumber(invocation.positionals.at(i));
        if (!number) {
            return invocation.usage(QStringLiteral("\"%1\" is not a number").arg(invocation.positionals.at(i)));
        }
        // Filled in command line order, so "0.7 0.1 200" gives lightness 0.7, chroma 0.1 and hue
        // 200. All three slots are set before fromOKLCH() reads them, because the loop returns on
        // the first bad one.
        values[i] = *number;
    }
    const DesignRGBColor color = fromOKLCH({values[0], values[1], values[2]});
    if (invocation.json()) {
        invocation.printJson(EngineJson::toJson(color));
        return success;
    }
    invocation.out << color.hexString() << '\n';
    return success;
}

} // namespace

// Each entry is an aggregate, so its values must follow the field order of Command: group, name,
// arguments, summary, flags, valued options, minimum and maximum positionals, handler. The two
// counts are both ints, so swapping them would still compile. A flag that a handler asks for, such
// as "apca", has to be listed under the same spelling.
std::vector<Command> colorCommands()
{
    const QStringList json{QStringLiteral("json")};
    const QString group = QStringLiteral("color");
    std::vector<Command> commands{
        {group,
         QStringLiteral("inspect"),
         QStringLiteral("TEXT [--json]"),
         QStringLiteral("Inspect a colour as HEX, RGB, HSL, HSB and OKLCH, with its Tailwind token and contrast."),
         json,
         {},
         1,
         1,
         colorInspect},
        {group,
         QStringLiteral("contrast"),
         QStringLiteral("FG BG [--apca] [--json]"),
         QStringLiteral("WCAG 2.1 contrast of two colours; --apca adds the APCA Lc of FG as text on BG."),
         {QStringLiteral("json"), QStringLiteral("apca")},
         {},
         2,
         2,
         colorContrast},
        {group,
         QStringLiteral("token"),
         QStringLiteral("TEXT [--json]"),
         QStringLiteral("The nearest Tailwind colour token."),
         json,
         {},
         1,
         1,
         colorToken},
        {group,
         QStringLiteral("from-oklch"),
         QStringLiteral("L C H [--json]"),
         QStringLiteral("The sRGB colour of OKLCH lightness (0-1), chroma and hue (degrees), clipped to gamut."),
         json,
         {},
         3,
         3,
         colorFromOKLCH},
    };
    // Adds format, simulate and scale after the four above, so the caller gets seven commands
    // under one group. The temporary vector lives until the loop ends, which makes moving its
    // elements out sound.
    for (Command& command : colorFormatCommands()) {
        commands.push_back(std::move(command));
    }
    return commands;
}

} // namespace Cli
