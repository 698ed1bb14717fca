/*
 * Shared plumbing for the command handlers. An Invocation carries the parsed arguments and both
 * streams; handlers read options from it, write results through it and return what fail or usage
 * gives back, so one statement reports the problem and sets the exit code. Error text goes through
 * printableLines and then printable before it reaches the terminal.
 */
#include "CliCommand.h"

#include "ZorvKit/Utilities/ZorvBoundedFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace Cli {

// When an option is repeated the last one wins: values 4 and then 9 give 9. An empty list counts
// as absent, so last() never runs on one.
std::optional<QString> Invocation::option(const QString& name) const
{
    const auto it = options.constFind(name);
    if (it == options.constEnd() || it->isEmpty()) {
        return std::nullopt;
    }
    return it->last();
}

void Invocation::printJson(const QJsonValue& value) const
{
    // A value that is neither array nor object becomes an empty object, since toObject() has
    // nothing to convert.
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out << QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}

namespace {

// Messages keep their line breaks; what the user typed or a file named is escaped.
QString printableLines(const QString& message)
{
    // Split first, because printable would turn each line feed into \x0A. A carriage return is not
    // a separator here and comes out as \x0D.
    QStringList lines = message.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line = printable(line);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

int Invocation::fail(const QString& message) const
{
    err << "zorvdesign-cli: " << printableLines(message) << '\n';
    return failure;
}

int Invocation::usage(const QString& message) const
{
    err << "zorvdesign-cli: " << printableLines(message) << '\n';
    return usageError;
}

std::optional<QString> Invocation::undecodablePositional(qsizetype index) const
{
    // The bounds test must come before at(). An index outside the list is treated like valid text:
    // nothing to report.
    if (index < 0 || index >= rawPositionals.size() || ZorvBoundedFile::strictUtf8(rawPositionals.at(index))) {
        return std::nullopt;
    }
    return ZorvBoundedFile::escapedBytes(rawPositionals.at(index));
}

namespace {

QString upperHex(int value, int width)
{
    // Pads with zeros but never shortens: 7 at width 2 gives "07", 0x202E at width 4 gives "202E".
    return QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString printable(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // Works on UTF-16 units. Surrogate halves lie outside the tested ranges, so characters beyond
    // the basic plane pass through unchanged.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        const bool bidi = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F;
        if (control) {
            result += QStringLiteral("\\x") + upperHex(u, 2);
        } else if (bidi) {
            result += QStringLiteral("\\u") + upperHex(u, 4);
        } else {
            result += c;
        }
    }
    return result;
}

QString Command::usageLine() const
{
    QString line = QStringLiteral("zorvdesign-cli ") + group;
    if (!name.isEmpty()) {
        line += QLatin1Char(' ') + name;
    }
    if (!arguments.isEmpty()) {
        line += QLatin1Char(' ') + arguments;
    }
    return line;
}

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<qint64> parseInteger(const QString& text)
{
    bool ok = false;
    // Base 10 only. "1.5" and numbers beyond 64 bits fail the conversion and give nothing.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace Cli
