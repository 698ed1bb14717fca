#pragma once

// The view model's background tasks, tracked so quitting can ask them to stop and wait a
// bounded time for them. They run on pools of their own, never on Qt's global pool: Qt splits
// smooth scaling and raster fills onto that pool and waits for it while painting, so a long
// task parked there can freeze the UI thread. Long library work (imports, reprints) has its own
// lane, so a preview render or a similarity search never queues behind two imports. Tasks own
// what they use; the tracker's state is shared with them.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QThreadPool;

class DesignBackgroundWork
{
public:
    using Task = std::function<void(const std::atomic<bool>& stopping)>;
    enum class Lane
    {
        interactive,
        bulk
    };

    DesignBackgroundWork();
    ~DesignBackgroundWork();

    void run(Task task, Lane lane = Lane::interactive);
    // Asks every task to stop and waits up to `milliseconds` for them; true when none runs.
    bool stopAndWait(int milliseconds);
    // Waits up to `milliseconds` for every task to end, without asking; true when none runs.
    bool waitForIdle(int milliseconds);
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
    std::unique_ptr<QThreadPool> m_interactive;
    std::unique_ptr<QThreadPool> m_bulk;
};
