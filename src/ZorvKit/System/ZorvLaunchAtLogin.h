#pragma once

// Starting the application when the user logs in, through an XDG autostart entry
// (~/.config/autostart/com.corvane.zorvdesign.desktop).

#include <QString>

namespace ZorvLaunchAtLogin {

QString entryPath();
// True exactly when our entry exists and is not hidden.
bool isEnabled();
// Writes or removes the entry; false when that failed. `executable` defaults to this program.
bool setEnabled(bool enabled, const QString& executable = {});

} // namespace ZorvLaunchAtLogin
