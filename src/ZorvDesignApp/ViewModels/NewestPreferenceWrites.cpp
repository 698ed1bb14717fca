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
};

NewestPreferenceWrites::NewestPreferenceWrites(DesignBackgroundWork& background)
    : m_background(background), m_issued(std::make_shared<Issued>())
{
}

void NewestPreferenceWrites::write(Values values)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(m_issued->mutex);
        number = ++m_issued->count;
    }
    m_background.run([issued = m_issued, number, values = std::move(values)](const std::atomic<bool>&) {
        const std::lock_guard lock(issued->mutex);
        if (number != issued->count) {
            return; // a newer choice is on its way, or already written
        }
        const auto defaults = ZorvUserDefaults::open();
        for (const auto& [key, value] : values) {
            defaults->setValue(key, value);
        }
        defaults->sync();
    });
}
