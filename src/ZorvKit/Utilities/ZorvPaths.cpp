#include "ZorvPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace ZorvPaths {
namespace {

QString location(QStandardPaths::StandardLocation kind, const char* fallback)
{
    const QString path = QStandardPaths::writableLocation(kind);
    return path.isEmpty() ? QDir::home().filePath(QLatin1String(fallback)) : path;
}

} // namespace

QString dataHome()
{
    return location(QStandardPaths::GenericDataLocation, ".local/share");
}

QString configHome()
{
    return location(QStandardPaths::GenericConfigLocation, ".config");
}

QString cacheHome()
{
    return location(QStandardPaths::GenericCacheLocation, ".cache");
}

QString dataPath(const QString& relative)
{
    return QDir(dataHome()).filePath(relative);
}

} // namespace ZorvPaths
