#pragma once

// What an application is doing right now, as a small tile that siblings can show.

#include "ZorvSuiteApp.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

struct ZorvLiveActivityTile
{
    enum class Tone
    {
        neutral,
        active,
        success,
        warning,
        danger
    };
    static constexpr std::array<Tone, 5> allTones{Tone::neutral, Tone::active, Tone::success, Tone::warning,
                                                  Tone::danger};
    static QString toneRawValue(Tone tone);
    static std::optional<Tone> toneFromRawValue(const QString& raw);

    ZorvSuiteApp app;
    QDateTime timestamp;
    std::int32_t senderPID = 0;
    QString titleEN;
    QString titleTR;
    QString primaryMetric;
    std::optional<QString> secondaryMetric;
    std::optional<double> progress; // 0…1
    QString symbolName;
    Tone tone = Tone::neutral;
    int priority = 0;

    // Clamps progress into 0…1 and uses the app's symbol when none is given.
    static ZorvLiveActivityTile make(ZorvSuiteApp app, const QDateTime& timestamp, std::int32_t senderPID,
                                     const QString& titleEN, const QString& titleTR, const QString& primaryMetric,
                                     const std::optional<QString>& secondaryMetric, std::optional<double> progress,
                                     const std::optional<QString>& symbolName, Tone tone, int priority);

    QString id() const { return app.rawValue(); }
    // Within maxAgeSeconds of now (either way), from a positive PID whose process is alive.
    bool isFresh(const QDateTime& now, double maxAgeSeconds) const;
    // Signal 0 succeeds, or fails only for lack of permission (someone else's live process).
    static bool isProcessAlive(qint64 pid);

    QJsonObject toJson() const;
    static std::optional<ZorvLiveActivityTile> fromJson(const QJsonObject& object);

    bool operator==(const ZorvLiveActivityTile&) const = default;
};
