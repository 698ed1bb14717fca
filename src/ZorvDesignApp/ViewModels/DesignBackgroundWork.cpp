#include "DesignBackgroundWork.h"

#include "ZorvKit/Utilities/ZorvBackgroundPriority.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>

DesignBackgroundWork::DesignBackgroundWork()
    : m_state(std::make_shared<State>()), m_interactive(std::make_unique<QThreadPool>()),
      m_bulk(std::make_unique<QThreadPool>())
{
    m_interactive->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    // Two imports side by side; a third, or a reprint, waits its turn. Each spreads its probes
    // over the probe pool, so more would only compete for the same cores.
    m_bulk->setMaxThreadCount(2);
}

DesignBackgroundWork::~DesignBackgroundWork()
{
    // Asked to stop, tasks end between files, and the owner has already waited for them a
    // bounded time. One still inside a slow decode must not hold up quitting: its pool is let go
    // (the task owns everything it uses) rather than joined without a bound.
    m_state->stopping = true;
    if (!waitForIdle(0)) {
        (void)m_interactive.release();
        (void)m_bulk.release();
    }
}

void DesignBackgroundWork::run(Task task, Lane lane)
{
    {
        const std::lock_guard lock(m_state->mutex);
        ++m_state->running;
    }
    QThreadPool& pool = lane == Lane::bulk ? *m_bulk : *m_interactive;
    pool.start([state = m_state, task = std::move(task)] {
        ZorvBackgroundPriority::lowerCurrentThread();
        if (!state->stopping) {
            task(state->stopping);
        }
        const std::lock_guard lock(state->mutex);
        if (--state->running == 0) {
            state->idle.notify_all();
        }
    });
}

bool DesignBackgroundWork::stopAndWait(int milliseconds)
{
    m_state->stopping = true;
    return waitForIdle(milliseconds);
}

bool DesignBackgroundWork::waitForIdle(int milliseconds)
{
    std::unique_lock lock(m_state->mutex);
    return m_state->idle.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [this] { return m_state->running == 0; });
}

int DesignBackgroundWork::running() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->running;
}
