#include "CliCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace Cli {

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
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out << QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}

int Invocation::fail(const QString& message) const
{
    err << "zorvdesign-cli: " << message << '\n';
    return failure;
}

int Invocation::usage(const QString& message) const
{
    err << "zorvdesign-cli: " << message << '\n';
    return usageError;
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
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace Cli
