#pragma once

// Writes the configuration off the UI thread, one write at a time in the order asked, and folds a
// burst of edits (a slider drag) into one write 300 ms after the last of them.

#include "ZorvDesignCore/Models/DesignConfig.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

class DesignSettingsStore;
class DesignTimerHandle;
class DesignTimerSource;

class DesignConfigSaver : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(bool saved)>;
    static constexpr int debounceMilliseconds = 300;

    DesignConfigSaver(std::shared_ptr<const DesignSettingsStore> store, DesignTimerSource& timers,
                      QObject* parent = nullptr);
    ~DesignConfigSaver() override;

    // Queues a write of `config`; `done` runs on the main thread with the result while this saver
    // exists. A pending debounced write is folded into this one (its `done` runs too).
    void saveNow(const DesignAppConfig& config, Done done = {});
    // Writes `config` once no further call came for 300 ms; only the last `done` of a burst runs.
    void saveDebounced(const DesignAppConfig& config, Done done = {});
    // Starts a pending debounced write now and waits until every queued write has finished.
    void flush();
    // Waits for queued writes (results still arrive through the event loop).
    void waitForWrites();
    int writesStarted() const { return m_writesStarted; }

private:
    void firePending();

    std::shared_ptr<const DesignSettingsStore> m_store;
    DesignTimerSource& m_timers;
    QThreadPool m_writer;
    std::unique_ptr<DesignTimerHandle> m_debounce;
    std::optional<DesignAppConfig> m_pending;
    Done m_pendingDone;
    int m_writesStarted = 0;
};
