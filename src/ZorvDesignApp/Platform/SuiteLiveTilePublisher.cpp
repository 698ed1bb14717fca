#include "SuiteLiveTilePublisher.h"

#include "ZorvKit/System/ZorvNotificationTransport.h"
#include "ZorvKit/System/ZorvSuiteTelemetryBus.h"

SuiteLiveTilePublisher::SuiteLiveTilePublisher(const ZorvSuiteTelemetryBus* bus)
    : m_bus(bus ? *bus : ZorvSuiteTelemetryBus::shared())
{
    m_lane.setMaxThreadCount(1);
    // The transport listens for peers' notifications on the thread that makes it: that must be
    // the UI thread, never the lane.
    ZorvNotificationTransport::shared();
}

SuiteLiveTilePublisher::~SuiteLiveTilePublisher()
{
    m_lane.waitForDone();
}

void SuiteLiveTilePublisher::publish(const ZorvLiveActivityTile& tile)
{
    enqueue([this, tile] { m_bus.publishLiveTile(tile, true); });
}

void SuiteLiveTilePublisher::clear(ZorvSuiteApp app)
{
    enqueue([this, app] { m_bus.clearLiveTile(app); });
}

void SuiteLiveTilePublisher::enqueue(std::function<void()> write)
{
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        // Only the newest state of the tile matters: a write still waiting is replaced.
        m_pending = std::move(write);
        if (m_queued) {
            return;
        }
        m_queued = true;
    }
    m_lane.start([this] {
        for (;;) {
            std::function<void()> next;
            {
                const std::lock_guard<std::mutex> locker(m_lock);
                if (!m_pending) {
                    m_queued = false;
                    return;
                }
                next = std::move(*m_pending);
                m_pending.reset();
            }
            next();
        }
    });
}
