#pragma once

// One command of zorvdesign-cli: its words, options, help and handler.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>
#include <vector>

namespace Cli {

enum ExitCode
{
    success = 0,
    failure = 1,
    usageError = 2
};

// Parsed arguments of one invocation, plus the output streams.
struct Invocation
{
    QStringList positionals;
    QList<QByteArray> rawPositionals;   // the bytes each positional was given as
    QMap<QString, QStringList> options; // valued options, each occurrence in order
    QStringList flags;                  // flags that were given, without "--"
    QTextStream& out;
    QTextStream& err;

    bool flag(const QString& name) const { return flags.contains(name); }
    std::optional<QString> option(const QString& name) const;
    bool json() const { return flag(QStringLiteral("json")); }

    // Writes one JSON document (an object or an array) to stdout.
    void printJson(const QJsonValue& value) const;
    // Reports a failed operation: message on stderr, nothing on stdout.
    int fail(const QString& message) const;
    // Reports bad input on the command line.
    int usage(const QString& message) const;
    // The bytes of a positional that is not valid UTF-8 (which no file name here can be opened
    // by), escaped for a message; nothing for a valid one.
    std::optional<QString> undecodablePositional(qsizetype index) const;
};

// User text (file and family names, tags) made safe for a terminal: control characters, including
// escape sequences, and bidirectional overrides become visible escapes such as \x1B and \u202E.
// JSON output does not use it: it stays exact.
QString printable(const QString& text);

struct Command
{
    QString group;      // "color"
    QString name;       // "inspect", or empty for one-word commands such as "measure"
    QString arguments;  // "TEXT [--json]"
    QString summary;    // one line for --help
    QStringList flags;  // options without a value, e.g. "json"
    QStringList valued; // options taking a value, e.g. "dir"
    int minPositionals = 0;
    int maxPositionals = 0; // -1: any number
    std::function<int(const Invocation&)> run;

    QString usageLine() const;
};

// Number arguments may be negative ("measure 0 0 100 -100"); nothing for text that is not a number.
std::optional<double> parseNumber(const QString& text);
std::optional<qint64> parseInteger(const QString& text);

std::vector<Command> configCommands();
std::vector<Command> colorCommands();
// Copy formats, colour-vision simulation and scales; colorCommands() lists them with its own.
std::vector<Command> colorFormatCommands();
std::vector<Command> colorImageCommands();
std::vector<Command> paletteCommands();
std::vector<Command> geometryCommands();
std::vector<Command> fontCommands();
std::vector<Command> mockupCommands();
std::vector<Command> kitCommands();
std::vector<Command> feedbackCommands();
std::vector<Command> suiteCommands();
std::vector<Command> assetCommands();
std::vector<Command> openCommands();

} // namespace Cli
