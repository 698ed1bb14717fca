/*
 * Opens the suite's per-user INI settings, handing each caller a QSettings of its own.
 */
#include "ZorvUserDefaults.h"

namespace ZorvUserDefaults {

std::unique_ptr<QSettings> open()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvane"),
                                       QStringLiteral("ZorvDesign"));
}

} // namespace ZorvUserDefaults
