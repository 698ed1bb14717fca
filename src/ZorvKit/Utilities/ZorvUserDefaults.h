#pragma once

// The suite's small key-value preferences (the macOS "standard user defaults"): QSettings in INI
// form under ~/.config/Corvane/ZorvDesign.conf, keys spelled as the suite names them.

#include <QSettings>
#include <QString>

#include <memory>

namespace ZorvUserDefaults {

// Reverse-DNS prefix shared by the suite's keys, notification names and log subsystem.
inline const QString suiteIdentifierPrefix = QStringLiteral("com.corvane");

// A fresh handle each time: QSettings is cheap and not meant to be shared across threads.
std::unique_ptr<QSettings> open();

} // namespace ZorvUserDefaults
