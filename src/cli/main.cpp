// zorvdesign-cli: the scriptable face of the ZorvDesign engines.

#include "CliCommandGroups.h"
#include "CliModule.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>

using namespace Cli;

namespace {

// The offscreen platform complains about a missing XDG_RUNTIME_DIR it never uses; keep stderr for
// what the user needs to read.
void quietMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Matching the start of the text drops this one notice, whatever follows it; other messages go
    // on to stderr.
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) {
        return;
    }
    // The installed handler replaces Qt's own, so the message pattern has to be applied here for
    // prefixes set by the program or QT_MESSAGE_PATTERN to appear.
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Every command in help order. Without the module, only those built into the tool.
std::vector<Command> allCommands(const ModuleTable* module)
{
    using Group = std::vector<Command> (*)();
    // This table only maps a group's name to the function that builds its commands. The order in
    // help comes from commandGroups, so reordering these entries changes nothing, while a built-in
    // group missing here adds no commands and raises no error.
    static const std::pair<std::string_view, Group> ours[] = {
        {"color", colorCommands}, {"palette", paletteCommands}, {"geometry", geometryCommands},
        {"font", fontCommands},   {"kit", kitCommands},
    };
    std::vector<Command> commands;
    for (const CommandGroup& group : commandGroups) {
        // A module group is skipped while the module is not loaded, which is how main gets the
        // built-in list alone by passing null.
        if (group.home == CommandHome::module) {
            if (module) {
                module->commands(group.name.data(), commands);
            }
            continue;
        }
        for (const auto& [name, make] : ours) {
            if (name == group.name) {
                std::vector<Command> more = make();
                std::move(more.begin(), more.end(), std::back_inserter(commands));
            }
        }
    }
    return commands;
}

// Whether the words name a command built into the tool (help always lists the module's too).
bool runsWithoutModule(const std::vector<Command>& builtIn, const QStringList& words)
{
    // With no words dispatch prints the full help, which needs the module's commands, so the
    // answer is no.
    if (words.isEmpty()) {
        return false;
    }
    // value(1) gives an empty string when there is one word, so a group of two-word commands named
    // alone matches nothing here. The module is then loaded before dispatch reports the mistake.
    const QString second = words.value(1);
    if (second == u"--help" || second == u"-h") {
        return false;
    }
    return std::any_of(builtIn.begin(), builtIn.end(), [&](const Command& command) {
        return command.group == words.first() && (command.name.isEmpty() || command.name == second);
    });
}

// An empty group prints the commands of all groups; otherwise the lines are limited to that group.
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

// A lone "-" is too short to be an option and stays an argument, while "--" counts as an option
// word so that runCommand can see it and end the options.
bool isOptionWord(const QString& word)
{
    // "-100" and "-.5" are numbers, not options.
    if (word.size() < 2 || !word.startsWith(QLatin1Char('-'))) {
        return false;
    }
    const QChar next = word.at(1);
    return !(next.isDigit() || next == QLatin1Char('.'));
}

// Sorts the words into positionals, flags and valued options, checks them against what the command
// declares, and runs it only when they fit. The words and rawWords must start at the same
// argument, since one index reads both.
int runCommand(const Command& command, const QStringList& words, const QList<QByteArray>& rawWords, QTextStream& out,
               QTextStream& err)
{
    Invocation invocation{{}, {}, {}, {}, out, err};
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (optionsEnded || !isOptionWord(word)) {
            invocation.positionals.append(word);
            // The raw bytes are kept beside the decoded text because decoding can lose bytes that
            // are not valid in the locale. value(i) yields an empty array if the raw list is
            // shorter.
            invocation.rawPositionals.append(rawWords.value(i));
            continue;
        }
        // Only the first "--" is swallowed. After it optionsEnded is tested first, so a second
        // "--" or a word such as "-x" becomes a positional.
        if (word == u"--") {
            optionsEnded = true;
            continue;
        }
        // Words are read from left to right, so help is reached only if no earlier option was
        // rejected. It returns before the count of arguments is checked.
        if (word == u"-h" || word == u"--help") {
            out << "Usage: " << command.usageLine() << '\n' << command.summary << '\n';
            return success;
        }
        // Assumes two dashes; the one-dash case is corrected below. For "--size=a=b" the name
        // becomes "size" and the value "a=b", since only the first equals sign splits.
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
            // Short options cannot be bundled or carry a value inline: "-o" passes, "-ab" and
            // "-o=x" are refused.
            if (name.size() != 1 || hasInlineValue) {
                return invocation.usage(QStringLiteral("unknown option %1\nUsage: %2").arg(word, command.usageLine()));
            }
        }
        // A flag given a value, as in "--flag=x", does not match here and is refused as unknown
        // unless the name is also a valued option.
        if (command.flags.contains(name) && !hasInlineValue) {
            invocation.flags.append(name);
        } else if (command.valued.contains(name)) {
            if (!hasInlineValue && i + 1 >= words.size()) {
                return invocation.usage(QStringLiteral("option --%1 needs a value").arg(name));
            }
            // The ++i consumes the next word as the value even if it starts with a dash. Repeating
            // an option appends to what it already holds.
            invocation.options[name].append(hasInlineValue ? inlineValue : words.at(++i));
        } else {
            return invocation.usage(QStringLiteral("unknown option %1\nUsage: %2").arg(word, command.usageLine()));
        }
    }
    const int count = static_cast<int>(invocation.positionals.size());
    // A negative maxPositionals means there is no upper limit.
    if (count < command.minPositionals || (command.maxPositionals >= 0 && count > command.maxPositionals)) {
        return invocation.usage(QStringLiteral("wrong number of arguments\nUsage: %1").arg(command.usageLine()));
    }
    return command.run(invocation);
}

// Everything written to standard output must arrive: a full disk or a closed pipe is a failure.
int finishOutput(QTextStream& out, int code)
{
    // The order matters: the text stream empties into the C buffer, fflush sends that to the
    // system, and fclose reports errors that appear only on closing. Standard output is closed
    // afterwards, so this must be the last use of it.
    out.flush();
    const bool streamFailed = out.status() != QTextStream::Ok;
    // Clearing errno keeps an error left by some earlier call from being reported as the cause.
    errno = 0;
    const bool flushFailed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    // Saved before fclose, which may overwrite errno; the flush error, being the earlier cause, is
    // preferred in the message.
    const int flushError = errno;
    const bool closeFailed = std::fclose(stdout) != 0;
    const int closeError = errno;
    if (streamFailed || flushFailed || closeFailed) {
        const int error = flushError ? flushError : closeError;
        const QByteArray reason = error ? QByteArray(std::strerror(error))
                                  : out.device() && !out.device()->errorString().isEmpty()
                                      ? out.device()->errorString().toLocal8Bit()
                                      : QByteArray("write failed");
        std::fprintf(stderr, "zorvdesign-cli: cannot write to standard output: %s\n", reason.constData());
        // Lost output turns a success into a failure, but a code that already reports a problem is
        // kept.
        return code == success ? failure : code;
    }
    return code;
}

// Picks the command from the leading words and hands the rest to runCommand. Each word removed
// from words is removed from rawWords too, or positionals would be paired with the wrong bytes.
int dispatch(const std::vector<Command>& commands, QStringList words, QList<QByteArray> rawWords, QTextStream& out,
             QTextStream& err)
{
    if (words.isEmpty() || words.first() == u"--help" || words.first() == u"-h" || words.first() == u"help") {
        // Help that was asked for is a result and goes to standard output; help shown because
        // nothing was given goes to stderr with a usage error.
        printHelp(words.isEmpty() ? err : out, commands);
        return words.isEmpty() ? usageError : success;
    }
    const QString group = words.takeFirst();
    rawWords.removeFirst();
    const bool groupKnown =
        std::any_of(commands.begin(), commands.end(), [&](const Command& c) { return c.group == group; });
    if (!groupKnown) {
        err << "zorvdesign-cli: unknown command " << printable(group) << "\n";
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
        // A command with an empty name takes the group as soon as it is reached, and the remaining
        // words are its arguments. A named command listed after it in the same group would not be
        // reached.
        if (command.name.isEmpty()) {
            return runCommand(command, words, rawWords, out, err);
        }
        if (!words.isEmpty() && words.first() == command.name) {
            return runCommand(command, words.mid(1), rawWords.mid(1), out, err);
        }
    }
    // Reached when the group exists but its second word is absent or matches no command; the help
    // that follows is limited to that group.
    err << "zorvdesign-cli: unknown " << group << " command"
        << (words.isEmpty() ? QString() : QLatin1Char(' ') + printable(words.first())) << "\n";
    printHelp(err, commands, group);
    return usageError;
}

} // namespace

// Only drawing text needs the GUI application (fonts come with a platform plugin); everything else
// starts on a plain core application, several times faster.
bool needsGuiApplication(int argc, char* argv[])
{
    // The raw arguments are read because this is decided before an application object exists. An
    // index past the end gives an empty view, which equals neither word.
    const auto word = [&](int i) { return i < argc ? QByteArrayView(argv[i]) : QByteArrayView(); };
    return word(1) == "mockup" && word(2) == "render";
}

int main(int argc, char* argv[])
{
    // Text and images are drawn off screen; the tool never opens a window, whatever the session.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the module is loaded and the application is built, so messages from startup
    // pass through the filter too.
    qInstallMessageHandler(quietMessageHandler);
    // Drawing needs the module's GUI application; without the module the command fails below, saying why.
    const auto drawing =
        needsGuiApplication(argc, argv) ? loadModule() : ZorvExpected<const ModuleTable*, QString>(nullptr);
    // A failed load leaves this null without a message; a plain core application is then built and
    // the load is tried again below, where the error can be reported.
    const ModuleTable* module = drawing ? *drawing : nullptr;
    const std::unique_ptr<QCoreApplication> app(module ? module->guiApplication(argc, argv)
                                                       : new QCoreApplication(argc, argv));
    // Qt builds its standard per-application settings and data locations from these two names, so
    // changing them changes where those are looked for.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("ZorvDesign"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The application has taken its own options out of argv, so the two lists stay in step.
    const QStringList words = QCoreApplication::arguments().mid(1);
    QList<QByteArray> rawWords;
    for (int i = 1; i < argc; ++i) {
        rawWords.append(QByteArray(argv[i]));
    }
    // Starts with the built-in commands so that running one of them does not load the module.
    // Help, unknown words and module commands go on to load it.
    std::vector<Command> commands = allCommands(nullptr);
    if (!runsWithoutModule(commands, words)) {
        const auto loaded = loadModule();
        if (!loaded) {
            err << "zorvdesign-cli: cannot load its commands module: " << loaded.error() << '\n';
            err.flush();
            return finishOutput(out, failure);
        }
        module = *loaded;
        // The list is rebuilt rather than extended, so the module's groups fall into their places
        // in the help order.
        commands = allCommands(module);
    }
    const int code = dispatch(commands, words, rawWords, out, err);
    // finishOutput writes to stderr directly, so the buffered text must go out first to keep the
    // messages in order.
    err.flush();
    return finishOutput(out, code);
}
