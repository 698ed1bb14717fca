#include "RulerUnitSetting.h"

#include "DesignBackgroundWork.h"
#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

// Writes may run on the pool in any order: each carries its number and only the newest reaches
// the file.
struct RulerUnitSetting::Writes
{
    std::mutex mutex;
    std::uint64_t issued = 0;
};

RulerUnitSetting::RulerUnitSetting(DesignBackgroundWork& background, QObject* parent)
    : QObject(parent), m_background(background), m_writes(std::make_shared<Writes>())
{
    const auto defaults = ZorvUserDefaults::open();
    m_unit = rulerUnitFromSymbol(defaults->value(unitKey).toString()).value_or(RulerUnit::px);
    bool ok = false;
    const double base = defaults->value(remBaseKey).toDouble(&ok);
    m_remBase =
        ok && std::isfinite(base) && base >= minRemBase && base <= maxRemBase ? base : RulerUnitScale::defaultRemBase;
}

void RulerUnitSetting::setUnit(RulerUnit unit)
{
    if (m_unit == unit) {
        return;
    }
    m_unit = unit;
    store();
    Q_EMIT changed();
}

void RulerUnitSetting::setRemBase(double pixels)
{
    const double base = std::isfinite(pixels) ? std::clamp(pixels, minRemBase, maxRemBase) : m_remBase;
    if (m_remBase == base) {
        return;
    }
    m_remBase = base;
    store();
    Q_EMIT changed();
}

void RulerUnitSetting::store()
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(m_writes->mutex);
        number = ++m_writes->issued;
    }
    m_background.run(
        [writes = m_writes, number, unit = rulerUnitSymbol(m_unit), base = m_remBase](const std::atomic<bool>&) {
            const std::lock_guard lock(writes->mutex);
            if (number != writes->issued) {
                return; // a newer choice is on its way, or already written
            }
            const auto defaults = ZorvUserDefaults::open();
            defaults->setValue(unitKey, unit);
            defaults->setValue(remBaseKey, base);
            defaults->sync();
        });
}
