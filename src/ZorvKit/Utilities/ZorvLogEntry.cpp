/*
 * Converts log entries to JSON and back, and to one line of text for people. Both forms get the
 * level's name from rawValue, which fromRawValue searches in reverse.
 */
#include "ZorvLogEntry.h"

#include "ZorvKit/Utilities/ZorvEnumCases.h"
#include "ZorvStrictJson.h"

namespace ZorvLogLevelCases {

QString rawValue(ZorvLogLevel level)
{
    switch (level) {
    case ZorvLogLevel::debug:
        return QStringLiteral("debug");
    case ZorvLogLevel::info:
        return QStringLiteral("info");
    case ZorvLogLevel::warn:
        return QStringLiteral("warn");
    case ZorvLogLevel::error:
        break;
    }
    return QStringLiteral("error");
}

std::optional<ZorvLogLevel> fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}

// For display only: fromRawValue matches case, so "WARN" would not be read back as a level.
QString label(ZorvLogLevel level)
{
    return rawValue(level).toUpper();
}

} // namespace ZorvLogLevelCases

QJsonObject ZorvLogEntry::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("timestamp"), timestamp},
            {QStringLiteral("level"), ZorvLogLevelCases::rawValue(level)},
            {QStringLiteral("category"), category},
            {QStringLiteral("message"), message},
            {QStringLiteral("version"), version},
            {QStringLiteral("build"), build}};
}

std::optional<ZorvLogEntry> ZorvLogEntry::fromJson(const QJsonObject& object)
{
    ZorvStrictJson::Reader reader(object);
    ZorvLogEntry entry;
    entry.id = reader.string(QStringLiteral("id"));
    entry.timestamp = reader.string(QStringLiteral("timestamp"));
    // Kept optional until the end, because a well-formed string may still name no known level.
    const auto level = ZorvLogLevelCases::fromRawValue(reader.string(QStringLiteral("level")));
    entry.category = reader.string(QStringLiteral("category"));
    entry.message = reader.string(QStringLiteral("message"));
    entry.version = reader.string(QStringLiteral("version"));
    entry.build = reader.string(QStringLiteral("build"));
    // Checked once after all fields were asked for; one bad field rejects the whole entry, so no
    // half-filled one gets out.
    if (!reader.ok() || !level) {
        return std::nullopt;
    }
    entry.level = *level;
    return entry;
}

// Gives "[TIMESTAMP] [WARN] [v1.2#34] [CATEGORY] MESSAGE" for version 1.2, build 34. The message
// goes in unescaped, so its own line breaks remain.
QString ZorvLogEntry::plainTextLine() const
{
    return QLatin1Char('[') + timestamp + QStringLiteral("] [") + ZorvLogLevelCases::label(level) +
           QStringLiteral("] [v") + version + QLatin1Char('#') + build + QStringLiteral("] [") + category +
           QStringLiteral("] ") + message;
}
