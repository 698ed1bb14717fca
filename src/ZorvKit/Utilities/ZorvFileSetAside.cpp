#include "ZorvFileSetAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ZorvFileSetAside {

std::optional<QString> setAside(const QString& path, const QDateTime& now, int keepCount)
{
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QStringLiteral(".corrupt-");
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));

    QString target = info.dir().filePath(prefix + stamp);
    // Two failures within one second must not replace the earlier copy.
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = info.dir().filePath(prefix + stamp + QLatin1Char('-') + QString::number(n));
    }
    if (!QFile::rename(path, target)) {
        return std::nullopt;
    }

    // Timestamps sort as text, so the newest copies come last.
    const QStringList copies =
        info.dir().entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name);
    const int excess = copies.size() - std::max(keepCount, 1);
    for (int i = 0; i < excess; ++i) {
        QFile::remove(info.dir().filePath(copies.at(i)));
    }
    return target;
}

} // namespace ZorvFileSetAside
