// color palette: the one colour command that decodes images, so it lives with the commands that
// need Qt Gui.

#include "CliCommand.h"
#include "ZorvDesignCore/Engine/DominantPalette.h"
#include "ZorvImageCore/ZorvImageDecoder.h"

#include <QJsonArray>

#include <algorithm>

namespace Cli {
namespace {

using namespace ColorAndGeometryEngine;

// Checks --max before decoding, so a bad number is reported without reading the image.
int colorPalette(const Invocation& invocation)
{
    int maxColors = 6;
    if (const auto text = invocation.option(QStringLiteral("max"))) {
        const auto number = parseInteger(*text);
        if (!number) {
            return invocation.usage(QStringLiteral("--max needs a whole number"));
        }
        // Clamped while still 64 bits wide, because the cast alone could wrap: 4294967298 would
        // become 2, but here becomes 1000. Values below -1 become -1, and extractDominantPalette()
        // receives whatever is left.
        maxColors = static_cast<int>(std::clamp<qint64>(*number, -1, 1000));
    }
    const QString path = invocation.positionals.at(0);
    const auto image = ZorvImageDecoder::decodeImage(path);
    if (!image) {
        return invocation.fail(QStringLiteral("cannot read %1 as an image").arg(path));
    }
    QStringList hexes;
    for (const DesignRGBColor& color : extractDominantPalette(*image, maxColors)) {
        hexes.append(color.hexString());
    }
    // Both outputs keep the order the engine returned. With no colours the JSON is an empty array,
    // the text is empty, and the command still succeeds.
    if (invocation.json()) {
        invocation.printJson(QJsonArray::fromStringList(hexes));
        return success;
    }
    for (const QString& hex : hexes) {
        invocation.out << hex << '\n';
    }
    return success;
}

} // namespace

// The command belongs to the group "color" like those in colorCommands(), but the module lists it
// under the section "color-image", which keeps the two sources apart.
std::vector<Command> colorImageCommands()
{
    return {
        {QStringLiteral("color"),
         QStringLiteral("palette"),
         QStringLiteral("IMAGE [--max N] [--json]"),
         QStringLiteral("The dominant colours of an image, most frequent first (default 6, at most 12)."),
         {QStringLiteral("json")},
         {QStringLiteral("max")},
         1,
         1,
         colorPalette},
    };
}

} // namespace Cli
