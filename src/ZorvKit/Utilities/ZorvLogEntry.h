#pragma once

// One runtime-log event: its level and its JSON-lines form.

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

enum class ZorvLogLevel
{
    debug,
    info,
    warn,
    error
};

namespace ZorvLogLevelCases {
inline constexpr std::array<ZorvLogLevel, 4> allCases{ZorvLogLevel::debug, ZorvLogLevel::info, ZorvLogLevel::warn,
                                                      ZorvLogLevel::error};
QString rawValue(ZorvLogLevel level);
std::optional<ZorvLogLevel> fromRawValue(const QString& raw);
QString label(ZorvLogLevel level); // "DEBUG", "INFO", "WARN", "ERROR"
} // namespace ZorvLogLevelCases

struct ZorvLogEntry
{
    QString id;
    QString timestamp; // ISO 8601 UTC with milliseconds
    ZorvLogLevel level = ZorvLogLevel::info;
    QString category;
    QString message;
    QString version;
    QString build;

    QJsonObject toJson() const;
    // Every key required; an unknown level fails.
    static std::optional<ZorvLogEntry> fromJson(const QJsonObject& object);
    // "[timestamp] [LEVEL] [vVERSION#BUILD] [category] message"
    QString plainTextLine() const;

    bool operator==(const ZorvLogEntry&) const = default;
};
