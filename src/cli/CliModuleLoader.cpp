/*
 * Finds the commands module on disk, loads it and hands out its table. loadModule() walks a list
 * of candidate paths until one library exports the entry point and reports the expected table
 * version. The outcome, a table or a failure text, stays in function statics, so later calls
 * repeat it without searching again, even after a failure.
 */
#include "CliModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace Cli {

ZorvExpected<const ModuleTable*, QString> loadModule()
{
    static const ModuleTable* table = nullptr;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        QStringList candidates;
        if (const QString override = qEnvironmentVariable("ZORV_CLI_MODULE"); !override.isEmpty()) {
            candidates.append(override);
        }
        // Beside the image codec module: ../lib in the build tree, ../<libdir>/zorvdesign/modules
        // when installed. Found from the program itself, since the application may not exist yet.
        const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        const QDir programs = program.isEmpty() ? QDir::current() : QFileInfo(program).dir();
        for (const char* relative : {ZORV_CLI_MODULE_INSTALLED_DIR, "../lib"}) {
            candidates.append(
                programs.filePath(QString::fromLatin1(relative) + QStringLiteral("/libzorvdesigncli.so")));
        }
        for (const QString& candidate : candidates) {
            if (!QFileInfo::exists(candidate)) {
                continue;
            }
            // The QLibrary goes out of scope each round, but its destructor does not unload the
            // library, so the table pointer stays valid.
            QLibrary module(candidate);
            using Entry = const ModuleTable* (*)();
            const auto entry = reinterpret_cast<Entry>(module.resolve("zorv_cli_module"));
            const ModuleTable* loaded = entry ? entry() : nullptr;
            if (loaded && loaded->version == ModuleTable::currentVersion) {
                table = loaded; // stays loaded for the process
                break;
            }
            // A later candidate overwrites this text, so the message describes the last file that
            // existed but could not be used.
            failure = entry ? QStringLiteral("%1 is of another version").arg(candidate) : module.errorString();
        }
        if (!table && failure.isEmpty()) {
            failure = QStringLiteral("libzorvdesigncli.so not found beside the program");
        }
    }
    if (!table) {
        return failure;
    }
    return table;
}

} // namespace Cli
