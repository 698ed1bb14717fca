#pragma once

// The XDG folders every file-backed service starts from, each with the conventional fallback when
// the platform reports none. They honour XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME.

#include <QString>

namespace ZorvPaths {

QString dataHome();   // normally ~/.local/share
QString configHome(); // normally ~/.config
QString cacheHome();  // normally ~/.cache

// A path below the data home, e.g. dataPath("Corvane/ZorvDesign").
QString dataPath(const QString& relative);

} // namespace ZorvPaths
