#include "DesignConfigSaver.h"

#include "ZorvDesignApp/Platform/DesignTimerSource.h"
#include "ZorvDesignCore/Services/DesignSettingsStore.h"

#include <QPointer>

DesignConfigSaver::DesignConfigSaver(std::shared_ptr<const DesignSettingsStore> store, DesignTimerSource& timers,
                                     QObject* parent)
    : QObject(parent), m_store(std::move(store)), m_timers(timers)
{
    // One writer thread keeps the writes in the order they were asked for: the newest lands last.
    m_writer.setMaxThreadCount(1);
    m_writer.setExpiryTimeout(5000);
}

DesignConfigSaver::~DesignConfigSaver()
{
    m_debounce.reset();
    m_writer.waitForDone();
}

void DesignConfigSaver::saveNow(const DesignAppConfig& config, Done done)
{
    if (m_pending) {
        m_debounce.reset();
        m_pending.reset();
        Done earlier = std::exchange(m_pendingDone, {});
        if (earlier) {
            done = [earlier, later = std::move(done)](bool saved) {
                earlier(saved);
                if (later) {
                    later(saved);
                }
            };
        }
    }
    ++m_writesStarted;
    // The destructor waits for the writer, so `this` outlives every write; the posted result is
    // dropped by Qt when the saver is gone by the time it would run.
    m_writer.start([this, store = m_store, config, done = std::move(done)] {
        const bool saved = store->save(config);
        if (!done) {
            return;
        }
        QMetaObject::invokeMethod(
            this, [done, saved] { done(saved); }, Qt::QueuedConnection);
    });
}

void DesignConfigSaver::saveDebounced(const DesignAppConfig& config, Done done)
{
    m_pending = config;
    m_pendingDone = std::move(done);
    QPointer<DesignConfigSaver> self(this);
    m_debounce = m_timers.startSingleShot(debounceMilliseconds, [self] {
        if (self) {
            self->firePending();
        }
    });
}

void DesignConfigSaver::firePending()
{
    if (!m_pending) {
        return;
    }
    m_debounce.reset();
    const DesignAppConfig config = *std::exchange(m_pending, std::nullopt);
    saveNow(config, std::exchange(m_pendingDone, {}));
}

void DesignConfigSaver::flush()
{
    firePending();
    m_writer.waitForDone();
}

void DesignConfigSaver::waitForWrites()
{
    m_writer.waitForDone();
}
