#include "ZorvFileOwner.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ZorvFileOwner {

std::optional<Owner> requiredIn(const QString& folder)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || info.st_uid == ::geteuid()) {
        return std::nullopt;
    }
    return Owner{info.st_uid, info.st_gid};
}

ZorvExpected<void, QString> give(int fd, const std::optional<Owner>& owner, const QString& path)
{
    if (!owner) {
        return {};
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (info.st_uid == owner->uid && info.st_gid == owner->gid) {
        return {};
    }
    // Only a file of its own is given away: one with another name too (a hard link someone made
    // to a file not theirs) is not.
    if (!S_ISREG(info.st_mode) || info.st_nlink != 1) {
        return QStringLiteral("%1 is not a plain file of one name, so it is not given to its folder's owner").arg(path);
    }
    if (::fchown(fd, owner->uid, owner->gid) != 0) {
        return QStringLiteral("%1 cannot be given to its folder's owner (uid %2): %3")
            .arg(path)
            .arg(owner->uid)
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return {};
}

} // namespace ZorvFileOwner
