#include "DesignBackgroundWork.h"

#include <QThreadPool>

#include <chrono>

DesignBackgroundWork::DesignBackgroundWork() : m_state(std::make_shared<State>()) {}

void DesignBackgroundWork::run(Task task)
{
    {
        const std::lock_guard lock(m_state->mutex);
        ++m_state->running;
    }
    QThreadPool::globalInstance()->start([state = m_state, task = std::move(task)] {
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
    std::unique_lock lock(m_state->mutex);
    return m_state->idle.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_state->running == 0; });
}

int DesignBackgroundWork::running() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->running;
}
