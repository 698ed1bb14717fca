#pragma once

// Live tiles on the suite telemetry bus, telling peers each time. The file is written and synced
// on a lane of its own, in the order asked, so the UI thread never waits for the disk; a tile
// overtaken by a newer one before its turn is never written. Destruction waits for the last.

#include "DesignLiveTilePublisher.h"

#include <QThreadPool>

#include <functional>
#include <mutex>
#include <optional>

class ZorvSuiteTelemetryBus;

class SuiteLiveTilePublisher : public DesignLiveTilePublisher
{
public:
    // The bus is the suite's own unless one is given; it must outlive this object.
    explicit SuiteLiveTilePublisher(const ZorvSuiteTelemetryBus* bus = nullptr);
    ~SuiteLiveTilePublisher() override;

    void publish(const ZorvLiveActivityTile& tile) override;
    void clear(ZorvSuiteApp app) override;

private:
    void enqueue(std::function<void()> write);

    const ZorvSuiteTelemetryBus& m_bus;
    std::mutex m_lock;
    std::optional<std::function<void()>> m_pending;
    bool m_queued = false;
    QThreadPool m_lane;
};
