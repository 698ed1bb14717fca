#pragma once

// Live activity tiles: one JSON file per application under Corvane/SuiteTelemetry/LiveTiles, and a
// notification that tells readers something changed.

#include "ZorvLiveActivityTile.h"
#include "ZorvNotificationTransport.h"

#include <optional>
#include <vector>

class ZorvSuiteTelemetryBus
{
public:
    static ZorvSuiteTelemetryBus& shared();

    explicit ZorvSuiteTelemetryBus(const std::optional<QString>& baseDirectory = std::nullopt,
                                   ZorvNotificationTransport* transport = nullptr);

    QString baseDirectory() const { return m_baseDirectory; }
    QString tilesDirectory() const;
    QString tileFile(ZorvSuiteApp app) const;
    static QString telemetryUpdatedNotification();

    // Never reports errors; the notification is rung even when the write failed.
    void publishLiveTile(const ZorvLiveActivityTile& tile, bool notifyPeers) const;
    void clearLiveTile(ZorvSuiteApp app) const;
    // Fresh tiles, higher priority first, then newer first.
    std::vector<ZorvLiveActivityTile> readLiveTiles(const QDateTime& now, double maxAgeSeconds) const;

    // The tiles' own check (ZorvLiveActivityTile::isFresh), for callers that hold only the bus.
    static bool isPIDAlive(qint64 pid) { return ZorvLiveActivityTile::isProcessAlive(pid); }

private:
    QString m_baseDirectory;
    ZorvNotificationTransport* m_transport;
};
