/*
 * Keeps the ruler's unit and rem base in memory, read once from the preferences; a setter that
 * changes its value stores both and then signals, so listeners read the new state.
 */
#include "RulerUnitSetting.h"

#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <algorithm>
#include <cmath>

RulerUnitSetting::RulerUnitSetting(DesignBackgroundWork& background, QObject* parent)
    : QObject(parent), m_writes(background)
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
    // NaN or infinity keeps the present base, so the test below returns with no write and no
    // signal; 100 becomes 64.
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
    m_writes.write({{unitKey, rulerUnitSymbol(m_unit)}, {remBaseKey, m_remBase}});
}
