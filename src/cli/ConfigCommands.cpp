// url parse, config defaults|load|save

#include "CliCommand.h"
#include "ZorvDesignCore/Models/DesignURLCommand.h"
#include "ZorvDesignCore/Services/DesignSettingsStore.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"

#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace Cli {
namespace {

// Handlers for printing, loading and saving the design configuration, and for reading a command
// out of an address. Loading and showing defaults both end in printConfig, which writes either a
// readable summary or the JSON that the settings store encodes. Saving runs the other way:
// standard input is read under a size limit, decoded, and handed to a store for writing. The store
// is built from the --dir option, and an absent option is passed on as an empty optional. Each
// handler returns the exit status, and the table at the end ties the handlers to their words,
// options and argument counts.
std::optional<QString> directoryOption(const Invocation& invocation)
{
    return invocation.option(QStringLiteral("dir"));
}

// The summary is one-way: custom guides appear as a count only, so this text cannot be fed back to
// configSave. The JSON form is the one for that.
void printConfigSummary(const Invocation& invocation, const DesignAppConfig& config)
{
    const DesignGridConfig& grid = config.grid;
    QTextStream& out = invocation.out;
    out << "Grid: " << grid.columns << " columns, gutter " << grid.gutterPx << " px, margin " << grid.marginPx
        << " px, opacity " << grid.opacity << ", tint " << grid.tintHex << '\n';
    out << "Columns shown: " << (grid.showColumns ? "yes" : "no")
        << ", baseline grid: " << (grid.showBaselineGrid ? "yes" : "no") << " every " << grid.baselineStepPx
        << " px, custom guides: " << grid.customGuides.size() << '\n';
    out << "Ruler: accent " << config.rulerAccentHex << ", snap to 8 pt " << (config.rulerSnapTo8pt ? "on" : "off")
        << '\n';
    out << "Recent swatches: " << config.recentSwatches.join(QStringLiteral(" ")) << '\n';
    for (const DesignPalette& palette : config.savedPalettes) {
        out << "Palette \"" << palette.name << "\": " << palette.hexColors.join(QStringLiteral(" ")) << '\n';
    }
    out << "Favourite fonts: " << config.favoriteFonts.join(QStringLiteral(", ")) << '\n';
    for (const FontCollection& collection : config.fontCollections) {
        out << "Collection \"" << collection.name << "\": " << collection.familyNames.join(QStringLiteral(", "))
            << '\n';
    }
    out << "Hide from taskbar: " << (config.hideDockIcon ? "yes" : "no")
        << ", start in system tray only: " << (config.startInMenuBarOnly ? "yes" : "no") << '\n';
}

// The summary branch cannot fail, while the JSON branch can: encode gives nothing when a number
// has no JSON form, and the command then fails before anything is written to the output.
int printConfig(const Invocation& invocation, const DesignAppConfig& config)
{
    if (!invocation.json()) {
        printConfigSummary(invocation, config);
        return success;
    }
    const auto data = DesignSettingsStore::encode(config);
    if (!data) {
        return invocation.fail(QStringLiteral("the configuration holds a number JSON cannot represent"));
    }
    // The encoded bytes go out as they are, with no newline added here.
    invocation.out << QString::fromUtf8(*data);
    return success;
}

int urlParse(const Invocation& invocation)
{
    // Taking first() relies on the table asking for exactly one positional argument; an empty list
    // has no first element.
    const auto command = DesignURLCommand::parse(QUrl(invocation.positionals.first()));
    if (!command) {
        // The message goes to the error stream, so a script capturing the output gets an empty
        // result along with the failure status.
        invocation.err << "zorvdesign-cli: no zorvdesign command in " << invocation.positionals.first() << '\n';
        return failure;
    }
    invocation.out << command->rawValue() << '\n';
    return success;
}

int configDefaults(const Invocation& invocation)
{
    return printConfig(invocation, DesignAppConfig::defaults());
}

int configLoad(const Invocation& invocation)
{
    // load() hands back a configuration rather than an optional, so a failure status can come only
    // from the JSON encoding in printConfig.
    return printConfig(invocation, DesignSettingsStore(directoryOption(invocation)).load());
}

int configSave(const Invocation& invocation)
{
    // Settings are a few kilobytes; the limit keeps a stray device or a huge pipe from filling memory.
    const auto input = ZorvBoundedFile::readDescriptor(STDIN_FILENO, 4 * 1024 * 1024, QStringLiteral("standard input"));
    if (!input) {
        return invocation.fail(input.error().message);
    }
    // Decoding comes before the store is built and saved to, so input that is not a complete
    // document ends the command without a call to save.
    const auto config = DesignSettingsStore::decode(*input);
    if (!config) {
        return invocation.fail(QStringLiteral(
            "standard input is not a complete configuration document (every key is required; see config defaults "
            "--json)"));
    }
    DesignSettingsStore store(directoryOption(invocation));
    if (!store.save(*config)) {
        return invocation.fail(QStringLiteral("could not write %1").arg(store.fileURL()));
    }
    // The confirmation goes to the error stream, which leaves the regular output empty after a
    // successful save.
    invocation.err << "Saved " << store.fileURL() << '\n';
    return success;
}

} // namespace

// Each entry gives the group, the verb, the usage text, the help text, the plain flags, the
// options that take a value, the lowest and highest positional counts, and the handler. An option
// a handler reads has to be listed here too: json stands among the flags, dir among the options
// with a value.
std::vector<Command> configCommands()
{
    const QStringList json{QStringLiteral("json")};
    const QStringList dir{QStringLiteral("dir")};
    return {
        {QStringLiteral("url"),
         QStringLiteral("parse"),
         QStringLiteral("URL"),
         QStringLiteral("Print the command a zorvdesign:// URL asks for (exit 1 when it asks for none)."),
         {},
         {},
         1,
         1,
         urlParse},
        {QStringLiteral("config"),
         QStringLiteral("defaults"),
         QStringLiteral("[--json]"),
         QStringLiteral("Print the default configuration (--json: the settings-file form)."),
         json,
         {},
         0,
         0,
         configDefaults},
        {QStringLiteral("config"), QStringLiteral("load"), QStringLiteral("[--dir DIR] [--json]"),
         QStringLiteral("Print the stored configuration, or the defaults when there is none."), json, dir, 0, 0,
         configLoad},
        {QStringLiteral("config"),
         QStringLiteral("save"),
         QStringLiteral("[--dir DIR] < config.json"),
         QStringLiteral("Save a configuration JSON document read from standard input (clamped into its limits)."),
         {},
         dir,
         0,
         0,
         configSave},
    };
}

} // namespace Cli
