// zorvdesign-cli: the scriptable face of the ZorvDesign engines.

#include "CliCommand.h"

#include <QGuiApplication>

#include <cstdio>

using namespace Cli;

namespace {

// The offscreen platform complains about a missing XDG_RUNTIME_DIR it never uses; keep stderr for
// what the user needs to read.
void quietMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

std::vector<Command> allCommands()
{
    std::vector<Command> commands;
    for (auto group : {configCommands, colorCommands, geometryCommands, fontCommands, mockupCommands, kitCommands, suiteCommands, assetCommands, openCommands}) {
        for (Command& command : group()) {
            commands.push_back(std::move(command));
        }
    }
    return commands;
}

void printHelp(QTextStream& stream, const std::vector<Command>& commands, const QString& group = {})
{
    stream << "Usage: zorvdesign-cli GROUP [COMMAND] [ARGUMENTS] [OPTIONS]\n"
              "Exit status: 0 success, 1 the operation failed, 2 usage error.\n\n";
    for (const Command& command : commands) {
        if (group.isEmpty() || command.group == group) {
            stream << "  " << command.usageLine() << "\n      " << command.summary << '\n';
        }
    }
}

bool isOptionWord(const QString& word)
{
    // "-100" and "-.5" are numbers, not options.
    if (word.size() < 2 || !word.startsWith(QLatin1Char('-'))) {
        return false;
    }
    const QChar next = word.at(1);
    return !(next.isDigit() || next == QLatin1Char('.'));
}

int runCommand(const Command& command, const QStringList& words, QTextStream& out, QTextStream& err)
{
    Invocation invocation{{}, {}, {}, out, err};
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (optionsEnded || !isOptionWord(word)) {
            invocation.positionals.append(word);
            continue;
        }
        if (word == u"--") {
            optionsEnded = true;
            continue;
        }
        if (word == u"-h" || word == u"--help") {
            out << "Usage: " << command.usageLine() << '\n' << command.summary << '\n';
            return success;
        }
        QString name = word.mid(2);
        QString inlineValue;
        const bool hasInlineValue = name.contains(QLatin1Char('='));
        if (hasInlineValue) {
            inlineValue = name.section(QLatin1Char('='), 1);
            name = name.section(QLatin1Char('='), 0, 0);
        }
        // Single-letter options ("-o FILE") are spelled with one dash.
        if (!word.startsWith(u"--")) {
            name = word.mid(1);
            if (name.size() != 1 || hasInlineValue) {
                return invocation.usage(QStringLiteral("unknown option %1\nUsage: %2").arg(word, command.usageLine()));
            }
        }
        if (command.flags.contains(name) && !hasInlineValue) {
            invocation.flags.append(name);
        } else if (command.valued.contains(name)) {
            if (!hasInlineValue && i + 1 >= words.size()) {
                return invocation.usage(QStringLiteral("option --%1 needs a value").arg(name));
            }
            invocation.options[name].append(hasInlineValue ? inlineValue : words.at(++i));
        } else {
            return invocation.usage(QStringLiteral("unknown option %1\nUsage: %2").arg(word, command.usageLine()));
        }
    }
    const int count = static_cast<int>(invocation.positionals.size());
    if (count < command.minPositionals || (command.maxPositionals >= 0 && count > command.maxPositionals)) {
        return invocation.usage(QStringLiteral("wrong number of arguments\nUsage: %1").arg(command.usageLine()));
    }
    return command.run(invocation);
}

} // namespace

int main(int argc, char* argv[])
{
    // Text and images are drawn off screen; the tool never opens a window, whatever the session.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessageHandler);
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("ZorvDesign"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::vector<Command> commands = allCommands();
    QStringList words = QCoreApplication::arguments().mid(1);

    if (words.isEmpty() || words.first() == u"--help" || words.first() == u"-h" || words.first() == u"help") {
        printHelp(words.isEmpty() ? err : out, commands);
        return words.isEmpty() ? usageError : success;
    }
    const QString group = words.takeFirst();
    const bool groupKnown =
        std::any_of(commands.begin(), commands.end(), [&](const Command& c) { return c.group == group; });
    if (!groupKnown) {
        err << "zorvdesign-cli: unknown command " << group << "\n";
        printHelp(err, commands);
        return usageError;
    }
    if (!words.isEmpty() && (words.first() == u"--help" || words.first() == u"-h")) {
        printHelp(out, commands, group);
        return success;
    }
    // A two-word command is chosen by its second word; a one-word command has an empty name.
    for (const Command& command : commands) {
        if (command.group != group) {
            continue;
        }
        if (command.name.isEmpty()) {
            return runCommand(command, words, out, err);
        }
        if (!words.isEmpty() && words.first() == command.name) {
            return runCommand(command, words.mid(1), out, err);
        }
    }
    err << "zorvdesign-cli: unknown " << group << " command" << (words.isEmpty() ? QString() : QLatin1Char(' ') + words.first())
        << "\n";
    printHelp(err, commands, group);
    return usageError;
}
