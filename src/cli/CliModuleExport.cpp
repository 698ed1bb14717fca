// The entry point of the commands module (see CliModule.h).

#include "CliModule.h"

#include <QByteArrayView>
#include <QGuiApplication>

#include <utility>

namespace {

// The module's groups (CliCommandGroups.h).
void moduleCommands(const char* section, std::vector<Cli::Command>& into)
{
    using Section = std::vector<Cli::Command> (*)();
    // These names are the groups marked CommandHome::module in CliCommandGroups.h, so the two
    // lists must change together. A name not listed here appends nothing and reports nothing.
    static const std::pair<QByteArrayView, Section> sections[] = {
        {"config", Cli::configCommands}, {"color-image", Cli::colorImageCommands},
        {"mockup", Cli::mockupCommands}, {"feedback", Cli::feedbackCommands},
        {"suite", Cli::suiteCommands},   {"assets", Cli::assetCommands},
        {"open", Cli::openCommands},
    };
    for (const auto& [name, commands] : sections) {
        if (name == QByteArrayView(section)) {
            for (Cli::Command& command : commands()) {
                into.push_back(std::move(command));
            }
        }
    }
}

QCoreApplication* guiApplication(int& argc, char** argv)
{
    // QGuiApplication keeps referring to argc and argv, so both must outlive the object returned
    // here.
    return new QGuiApplication(argc, argv);
}

// The loader compares this first field with its own currentVersion before it uses either function
// pointer.
const Cli::ModuleTable table{Cli::ModuleTable::currentVersion, moduleCommands, guiApplication};

} // namespace

extern "C" Q_DECL_EXPORT const Cli::ModuleTable* zorv_cli_module()
{
    return &table;
}
