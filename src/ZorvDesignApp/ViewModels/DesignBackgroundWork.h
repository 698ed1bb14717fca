#pragma once

// The view model's background tasks, tracked so quitting can ask them to stop and wait a
// bounded time for them. Tasks run on the global pool and own what they use; the tracker's
// state is shared with them, so it outlives the view model when a task does.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class DesignBackgroundWork
{
public:
    using Task = std::function<void(const std::atomic<bool>& stopping)>;

    DesignBackgroundWork();

    void run(Task task);
    // Asks every task to stop and waits up to `milliseconds` for them; true when none runs.
    bool stopAndWait(int milliseconds);
    int running() const;

private:
    struct State
    {
        std::atomic<bool> stopping = false;
        mutable std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
    };
    std::shared_ptr<State> m_state;
};
