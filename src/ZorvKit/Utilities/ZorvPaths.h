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

// Creates `path` and any missing parents with mode 0700 (the app's folders hold every imported
// path and name); folders that exist keep their mode. True when the folder exists afterwards.
bool makePrivatePath(const QString& path);

} // namespace ZorvPaths
