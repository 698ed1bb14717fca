/*
 * Resolves the per-user data, config and cache folders and creates private folders. The three home
 * functions share one lookup with a fallback below the home folder, and dataPath builds on
 * dataHome; none of them creates anything, so callers that write must run makePrivatePath first.
 */
#include "ZorvPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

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

bool makePrivatePath(const QString& path)
{
    // Cleaning drops a trailing slash; without that, the parent of "/a/b/" would come out as
    // "/a/b" itself and the recursion would stop short.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir()) {
        return true;
    }
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makePrivatePath(parent)) {
        return false;
    }
    // Another process may create it between the check and here; that is as good.
    return ::mkdir(QFile::encodeName(clean).constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(clean).isDir());
}

} // namespace ZorvPaths
