#include "ZorvHelpedMap.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace ZorvHelpedMap {

namespace {

struct Shared
{
    std::size_t count = 0;
    std::atomic<std::size_t> next = 0;
    std::mutex mutex;
    std::condition_variable idle;
    int helping = 0; // helpers that joined and have not left
    // Valid while the caller waits; a helper reads it only after joining, which the caller's wait covers.
    const std::function<void(std::size_t)>* work = nullptr;

    void drain()
    {
        for (std::size_t index = next++; index < count; index = next++) {
            (*work)(index);
        }
    }
};

} // namespace

void forEachIndex(QThreadPool& helpers, std::size_t count, const std::function<void(std::size_t)>& work)
{
    if (count == 0) {
        return;
    }
    auto shared = std::make_shared<Shared>();
    shared->count = count;
    shared->work = &work;
    const std::size_t wanted = std::min<std::size_t>(count - 1, std::size_t(std::max(0, helpers.maxThreadCount())));
    for (std::size_t i = 0; i < wanted; ++i) {
        helpers.start([shared] {
            {
                const std::lock_guard lock(shared->mutex);
                // Started after every index was taken: the caller may be gone, and so may `work`.
                if (shared->next.load() >= shared->count) {
                    return;
                }
                ++shared->helping;
            }
            shared->drain();
            const std::lock_guard lock(shared->mutex);
            if (--shared->helping == 0) {
                shared->idle.notify_all();
            }
        });
    }
    shared->drain();
    std::unique_lock lock(shared->mutex);
    shared->idle.wait(lock, [&] { return shared->helping == 0; });
}

} // namespace ZorvHelpedMap
