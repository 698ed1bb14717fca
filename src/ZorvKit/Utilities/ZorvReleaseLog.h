#pragma once

// The release history: one JSON object per line, appended oldest first, read newest first, with
// summaries and bullet points in the interface language.

#include "ZorvKit/Localization/ZorvLanguage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct ZorvReleaseLogRecord
{
    QString timestamp;
    QString app;
    QString fromVersion;
    QString toVersion;
    qint64 fromBuild = 0;
    qint64 toBuild = 0;
    QString bumpKind;
    QString section;
    QString summary;
    QStringList details;
    QMap<QString, QString> summaryI18n;     // JSON "summary_i18n"
    QMap<QString, QStringList> detailsI18n; // JSON "details_i18n"
    QString gitCommit;

    QString id() const;
    QString shortDate() const;
    QString localizedSummary(ZorvLanguage language) const;
    QStringList localizedDetails(ZorvLanguage language) const;

    // Every key optional; a present key of the wrong type fails the record.
    static std::optional<ZorvReleaseLogRecord> fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    bool operator==(const ZorvReleaseLogRecord&) const = default;
};

namespace ZorvReleaseLogReader {

// A release log is a few hundred kilobytes; a file beyond this is not one.
inline constexpr qint64 maxFileBytes = 64LL * 1024 * 1024;
// The records of a release log's text, newest first; `parsed` counts the lines that decoded,
// whatever their app.
std::vector<ZorvReleaseLogRecord> parse(const QByteArray& data, const std::optional<QString>& app = std::nullopt,
                                        int* parsed = nullptr);

// Newest first; lines that do not decode are skipped; `app` filters ignoring case.
std::vector<ZorvReleaseLogRecord> load(const QString& path, const std::optional<QString>& app = std::nullopt);
// The release log shipped with the application (compiled in, or installed beside it).
std::vector<ZorvReleaseLogRecord> loadBundled(const std::optional<QString>& app = std::nullopt);

} // namespace ZorvReleaseLogReader
