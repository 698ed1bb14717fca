/*
 * Builds activity tiles, judges whether they are still current, and converts them to and from
 * JSON. A sender creates one with make() and writes it with toJson(); a reader restores it with
 * fromJson(), which yields a complete tile or nothing, and can then ask isFresh() whether the
 * sender is still running and the timestamp is near enough.
 */
#include "ZorvLiveActivityTile.h"

#include "ZorvKit/Utilities/ZorvEnumCases.h"
#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>

QString ZorvLiveActivityTile::toneRawValue(Tone tone)
{
    switch (tone) {
    case Tone::neutral:
        return QStringLiteral("neutral");
    case Tone::active:
        return QStringLiteral("active");
    case Tone::success:
        return QStringLiteral("success");
    case Tone::warning:
        return QStringLiteral("warning");
    case Tone::danger:
        break;
    }
    // Danger leaves the switch to end here, so the function returns a text on every path.
    return QStringLiteral("danger");
}

std::optional<ZorvLiveActivityTile::Tone> ZorvLiveActivityTile::toneFromRawValue(const QString& raw)
{
    // Searches with toneRawValue itself, so writing and parsing share one set of names; a new tone
    // must also be added to allTones to be readable.
    return ZorvEnumCases::caseNamed(allTones, toneRawValue, raw);
}

ZorvLiveActivityTile ZorvLiveActivityTile::make(ZorvSuiteApp app, const QDateTime& timestamp, std::int32_t senderPID,
                                                const QString& titleEN, const QString& titleTR,
                                                const QString& primaryMetric,
                                                const std::optional<QString>& secondaryMetric,
                                                std::optional<double> progress,
                                                const std::optional<QString>& symbolName, Tone tone, int priority)
{
    if (progress) {
        // NaN is handled apart because clamp would let it through: its comparisons with both
        // limits are false. Otherwise 1.4 becomes 1 and -0.2 becomes 0.
        progress = std::isnan(*progress) ? 0.0 : std::clamp(*progress, 0.0, 1.0);
    }
    // Aggregate initialisation: the values must stay in the order in which the header declares the
    // fields.
    return {app,
            timestamp,
            senderPID,
            titleEN,
            titleTR,
            primaryMetric,
            secondaryMetric,
            progress,
            symbolName.value_or(app.symbolName()),
            tone,
            priority};
}

bool ZorvLiveActivityTile::isFresh(const QDateTime& now, double maxAgeSeconds) const
{
    // The absolute value treats a timestamp ahead of now like one behind it: 2500 ms either way is
    // an age of 2.5 seconds.
    const double age = std::abs(static_cast<double>(timestamp.msecsTo(now)) / 1000.0);
    return age <= maxAgeSeconds && senderPID > 0 && isProcessAlive(senderPID);
}

bool ZorvLiveActivityTile::isProcessAlive(qint64 pid)
{
    // Zero and negative numbers address process groups in kill(), and a value above INT32_MAX
    // would change in the cast to pid_t.
    if (pid <= 0 || pid > INT32_MAX) {
        return false;
    }
    // Signal 0 delivers nothing and only checks the target. errno is read only after a failure,
    // where a process that no longer exists gives ESRCH and therefore false.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

QJsonObject ZorvLiveActivityTile::toJson() const
{
    QJsonObject object{
        {QStringLiteral("app"), app.rawValue()},
        {QStringLiteral("timestamp"), ZorvStrictJson::isoDateText(timestamp)},
        {QStringLiteral("senderPID"), senderPID},
        {QStringLiteral("titleEN"), titleEN},
        {QStringLiteral("titleTR"), titleTR},
        {QStringLiteral("primaryMetric"), primaryMetric},
        {QStringLiteral("symbolName"), symbolName},
        {QStringLiteral("tone"), toneRawValue(tone)},
        {QStringLiteral("priority"), priority},
    };
    // Absent optional values are left out of the object instead of being written as null; fromJson
    // accepts either form.
    if (secondaryMetric) {
        object.insert(QStringLiteral("secondaryMetric"), *secondaryMetric);
    }
    if (progress) {
        object.insert(QStringLiteral("progress"), *progress);
    }
    return object;
}

std::optional<ZorvLiveActivityTile> ZorvLiveActivityTile::fromJson(const QJsonObject& object)
{
    // Required fields are all read first and the reader's verdict is checked once, before any
    // value is relied on.
    ZorvStrictJson::Reader reader(object);
    ZorvLiveActivityTile tile;
    const auto app = ZorvSuiteApp::fromRawValue(reader.string(QStringLiteral("app")));
    tile.timestamp = reader.date(QStringLiteral("timestamp"));
    const std::int64_t pid = reader.integer(QStringLiteral("senderPID"));
    tile.titleEN = reader.string(QStringLiteral("titleEN"));
    tile.titleTR = reader.string(QStringLiteral("titleTR"));
    tile.primaryMetric = reader.string(QStringLiteral("primaryMetric"));
    tile.symbolName = reader.string(QStringLiteral("symbolName"));
    const auto tone = toneFromRawValue(reader.string(QStringLiteral("tone")));
    const std::int64_t priority = reader.integer(QStringLiteral("priority"));
    // The range checks come before the narrowing casts below, so an oversized PID or priority
    // rejects the tile instead of wrapping to another number.
    if (!reader.ok() || !app || !tone || pid < INT32_MIN || pid > INT32_MAX || priority < INT32_MIN ||
        priority > INT32_MAX) {
        return std::nullopt;
    }
    tile.app = *app;
    tile.senderPID = static_cast<std::int32_t>(pid);
    tile.tone = *tone;
    tile.priority = static_cast<int>(priority);
    const QJsonValue secondary = object.value(QStringLiteral("secondaryMetric"));
    // Missing and null both mean no value, while a value of another type rejects the whole tile;
    // progress follows the same rule.
    if (!secondary.isUndefined() && !secondary.isNull()) {
        if (!secondary.isString()) {
            return std::nullopt;
        }
        tile.secondaryMetric = secondary.toString();
    }
    const QJsonValue progress = object.value(QStringLiteral("progress"));
    if (!progress.isUndefined() && !progress.isNull()) {
        if (!progress.isDouble()) {
            return std::nullopt;
        }
        tile.progress = progress.toDouble();
    }
    return tile;
}
