#pragma once

// Most commands need only Qt Core (and fontconfig) and start in a few milliseconds. Those that
// decode images, draw text or speak D-Bus are built into a module (libzorvdesigncli.so, beside the image
// codec module) that the tool loads only when one of them runs or help lists them, so the others
// never load Qt Gui and its dependencies.

#include "CliCommand.h"
#include "ZorvKit/Utilities/ZorvExpected.h"

class QCoreApplication;

namespace Cli {

struct ModuleTable
{
    static constexpr int currentVersion = 2;
    int version;
    // Appends the module's commands of one group (CliCommandGroups.h).
    void (*commands)(const char* section, std::vector<Command>& into);
    // A GUI application, for the commands that draw text (fonts come with a platform plugin).
    QCoreApplication* (*guiApplication)(int& argc, char** argv);
};

// The module, loaded on first use, or why it cannot be loaded.
ZorvExpected<const ModuleTable*, QString> loadModule();

} // namespace Cli

extern "C" const Cli::ModuleTable* zorv_cli_module();
