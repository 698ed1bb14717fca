/*
 * Writes preference values on the pool so that the last set handed over is the one stored,
 * whatever order the tasks run in. Each call replaces the whole pending set and takes a number; a
 * task writes only while its number is the latest. The destructor writes a set still outstanding
 * itself, on its own thread.
 */
#include "NewestPreferenceWrites.h"

#include "DesignBackgroundWork.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <atomic>
#include <cstdint>
#include <mutex>

struct NewestPreferenceWrites::Issued
{
    std::mutex mutex;
    std::uint64_t count = 0;
    std::uint64_t written = 0;
    Values newest;

    // With the mutex held.
    void writeNewest()
    {
        const auto defaults = ZorvUserDefaults::open();
        for (const auto& [key, value] : newest) {
            defaults->setValue(key, value);
        }
        defaults->sync();
        written = count;
    }
};

NewestPreferenceWrites::NewestPreferenceWrites(DesignBackgroundWork& background)
    : m_background(background), m_issued(std::make_shared<Issued>())
{
}

NewestPreferenceWrites::~NewestPreferenceWrites()
{
    const std::lock_guard lock(m_issued->mutex);
    if (m_issued->written != m_issued->count) {
        m_issued->writeNewest();
    }
}

void NewestPreferenceWrites::write(Values values)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(m_issued->mutex);
        number = ++m_issued->count;
        m_issued->newest = std::move(values);
    }
    // The task shares ownership of the state and does not use this object, so it may run after the
    // destructor.
    m_background.run([issued = m_issued, number](const std::atomic<bool>&) {
        const std::lock_guard lock(issued->mutex);
        if (number != issued->count || issued->written == number) {
            return; // a newer choice is on its way, or already written
        }
        issued->writeNewest();
    });
}
