#pragma once

// The suite's preferences outlive a test in the same process: tests that choose a setting forget
// it before and after, so the next one starts from the default.

#include "ZorvKit/Utilities/ZorvUserDefaults.h"

#include <QString>

#include <initializer_list>

inline void forgetPreferences(std::initializer_list<QString> keys)
{
    const auto defaults = ZorvUserDefaults::open();
    for (const QString& key : keys) {
        defaults->remove(key);
    }
}
