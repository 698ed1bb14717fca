// palette export|import: saved palettes to and from the files other design tools use.

#include "CliCommand.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvDesignCore/Engine/PaletteFiles.h"
#include "ZorvDesignCore/Models/DesignConfigCoding.h"
#include "ZorvDesignCore/Services/DesignSettingsStore.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"

#include <QFileInfo>
#include <QJsonObject>

#include <cstdio>
#include <unistd.h>

namespace Cli {
namespace {

// Built from the case list and used in the messages and the help text alike, so a new format shows
// up in all of them.
QString formatList()
{
    QStringList names;
    for (PaletteFileFormat format : PaletteFileFormatCases::allCases()) {
        names.append(PaletteFileFormatCases::rawValue(format));
    }
    return names.join(QLatin1Char('|'));
}

// Settles the format first, then gets a name and colours from either the command line or the saved
// settings, and turns them into bytes once. Those bytes go unchanged to a file or to standard
// output.
int paletteExport(const Invocation& invocation)
{
    const auto formatText = invocation.option(QStringLiteral("format"));
    if (!formatText) {
        return invocation.usage(QStringLiteral("palette export needs --format %1").arg(formatList()));
    }
    const auto format = PaletteFileFormatCases::fromRawValue(*formatText);
    if (!format) {
        return invocation.usage(QStringLiteral("unknown format %1 (use %2)").arg(printable(*formatText), formatList()));
    }
    const auto savedName = invocation.option(QStringLiteral("name"));
    const auto colorList = invocation.option(QStringLiteral("colors"));
    // Equal means both options were given or neither was; exactly one is wanted.
    if (savedName.has_value() == colorList.has_value()) {
        return invocation.usage(QStringLiteral("give either --name SAVED or --colors HEX,HEX…"));
    }
    // This name goes into the file for --colors, where there is no saved palette to take one from.
    QString name = QStringLiteral("Palette");
    QStringList colors;
    if (colorList) {
        // Empty parts are skipped, so a trailing comma is harmless. One bad colour ends the
        // command before anything is written.
        for (const QString& part : colorList->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto color = DesignRGBColor::fromHex(part);
            if (!color) {
                return invocation.usage(QStringLiteral("not a colour: %1").arg(printable(part.trimmed())));
            }
            colors.append(color->hexString());
        }
        // Reached by a list such as ",", which has no parts left after the empty ones are skipped.
        if (colors.isEmpty()) {
            return invocation.usage(QStringLiteral("--colors needs at least one colour"));
        }
    } else {
        const DesignAppConfig config = DesignSettingsStore(invocation.option(QStringLiteral("dir"))).load();
        // The newest first, as the studio lists them, so a repeated name means the latest.
        const auto found = std::find_if(config.savedPalettes.begin(), config.savedPalettes.end(),
                                        [&](const DesignPalette& palette) { return palette.name == *savedName; });
        // The search stops at the first match, which is the latest palette of that name since
        // paletteImport inserts at the front. When there is none, the saved names are listed so
        // the user can correct the spelling.
        if (found == config.savedPalettes.end()) {
            QStringList names;
            for (const DesignPalette& palette : config.savedPalettes) {
                names.append(QLatin1Char('"') + printable(palette.name) + QLatin1Char('"'));
            }
            return invocation.fail(QStringLiteral("no saved palette is named \"%1\" (saved: %2)")
                                       .arg(printable(*savedName), names.isEmpty() ? QStringLiteral("none")
                                                                                   : names.join(QStringLiteral(", "))));
        }
        name = found->name;
        colors = found->hexColors;
    }
    const QByteArray data = PaletteFiles::exportPalette(name, colors, *format);
    auto output = invocation.option(QStringLiteral("o"));
    if (!output) {
        output = invocation.option(QStringLiteral("output"));
    }
    if (output) {
        // -o comes before --output when both are given. The note below goes to stderr, as standard
        // output is kept for palette data.
        if (const auto written = ZorvBoundedFile::write(*output, data); !written) {
            return invocation.fail(written.error().message);
        }
        invocation.err << "Wrote " << printable(*output) << '\n';
        return success;
    }
    // Refused only when standard output is a terminal; into a pipe or a redirected file the binary
    // format is fine, and the other formats may be printed to a terminal.
    if (*format == PaletteFileFormat::ase && ::isatty(STDOUT_FILENO)) {
        return invocation.usage(QStringLiteral("an .ase file is binary: give -o FILE or redirect standard output"));
    }
    // Bytes as they are (an .ase file is binary); a write that fails shows when the tool ends.
    invocation.out.flush();
    // Goes past the text stream, which would encode the bytes as text, so the stream is flushed
    // first to keep the order. The explicit length lets zero bytes through.
    std::fwrite(data.constData(), 1, std::size_t(data.size()), stdout);
    return success;
}

// Reads and parses the file before the settings are opened, so a file that cannot be imported
// leaves them untouched. Success is reported only after the save went through.
int paletteImport(const Invocation& invocation)
{
    // There is always a first word, because the command table asks for exactly one.
    const QString path = invocation.positionals.first();
    const auto data = ZorvBoundedFile::read(path, PaletteFiles::maxFileBytes);
    if (!data) {
        return invocation.fail(data.error().message);
    }
    // The file's name without its last ending goes along with the data: brand.v2.gpl passes
    // "brand.v2".
    const auto imported = PaletteFiles::importPalette(*data, QFileInfo(path).completeBaseName());
    if (!imported) {
        return invocation.fail(QStringLiteral("cannot import %1: %2")
                                   .arg(printable(QFileInfo(path).fileName()), printable(imported.error().message)));
    }
    DesignSettingsStore store(invocation.option(QStringLiteral("dir")));
    // The palettes are part of the whole configuration, so all of it is loaded, changed and saved
    // back; saving a fresh one would lose the other settings.
    DesignAppConfig config = store.load();
    // A new id each time, so importing the same file twice gives two separate entries. The fields
    // are set by position and must follow the order of the struct.
    const DesignPalette palette{QUuid::createUuid(), imported->name, imported->hexColors,
                                QDateTime::currentDateTimeUtc()};
    // Put at the front to keep the newest first, the order paletteExport relies on for repeated
    // names.
    config.savedPalettes.insert(config.savedPalettes.begin(), palette);
    if (!store.save(config)) {
        return invocation.fail(QStringLiteral("could not write %1").arg(store.fileURL()));
    }
    if (invocation.json()) {
        // The palette as the configuration encodes it, with the recognised file format added for
        // the reader; that key is not saved.
        QJsonObject object = DesignConfigCoding::encode(palette);
        object.insert(QStringLiteral("format"), PaletteFileFormatCases::rawValue(imported->format));
        invocation.printJson(object);
        return success;
    }
    invocation.out << "Imported palette \"" << printable(palette.name) << "\" (" << palette.hexColors.size()
                   << (palette.hexColors.size() == 1 ? " colour" : " colours") << ")\n"
                   << palette.hexColors.join(QLatin1Char(' ')) << '\n';
    return success;
}

} // namespace

// The format list is filled into the usage line when the table is built. Export takes no plain
// words and import exactly one, which paletteImport counts on.
std::vector<Command> paletteCommands()
{
    return {
        {QStringLiteral("palette"),
         QStringLiteral("export"),
         QStringLiteral("--format %1 (--name SAVED | --colors HEX,HEX…) [-o FILE] [--dir DIR]").arg(formatList()),
         QStringLiteral("Write a saved palette, or the given colours, as a palette file (standard output without -o)."),
         {},
         {QStringLiteral("format"), QStringLiteral("name"), QStringLiteral("colors"), QStringLiteral("o"),
          QStringLiteral("output"), QStringLiteral("dir")},
         0,
         0,
         paletteExport},
        {QStringLiteral("palette"),
         QStringLiteral("import"),
         QStringLiteral("FILE [--dir DIR] [--json]"),
         QStringLiteral("Save the palette of a .gpl, .ase or Design Tokens JSON file as the newest saved palette, and "
                        "print it."),
         {QStringLiteral("json")},
         {QStringLiteral("dir")},
         1,
         1,
         paletteImport},
    };
}

} // namespace Cli
