#include "ZorvFileLock.h"

#include "ZorvFileOwner.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

ZorvFileLock::ZorvFileLock(const QString& dataPath)
{
    const QByteArray lockPath = QFile::encodeName(dataPath + QStringLiteral(".lock"));
    const auto owner = ZorvFileOwner::requiredIn(QFileInfo(dataPath).absolutePath());
    // Never through a link in another user's folder: root would otherwise make or take (and give
    // them) whatever file the link leads to.
    const int noLink = owner ? O_NOFOLLOW : 0;
    int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | noLink | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // Made by root in a user's folder, it stays that user's: else their own changes could
        // never lock again.
        [[maybe_unused]] const auto given = ZorvFileOwner::give(fd, owner, QFile::decodeName(lockPath));
    }
    if (fd < 0) {
        // An existing lock file in a folder we may not write still serves for locking.
        fd = ::open(lockPath.constData(), O_RDONLY | noLink | O_CLOEXEC);
    }
    const auto fail = [&] {
        m_failure =
            QStringLiteral("%1: %2").arg(QFile::decodeName(lockPath), QString::fromLocal8Bit(std::strerror(errno)));
    };
    if (fd < 0) {
        fail();
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        fail();
        ::close(fd);
        return;
    }
    m_fd = fd;
}

ZorvFileLock::~ZorvFileLock()
{
    if (m_fd >= 0) {
        ::close(m_fd); // closing the last descriptor releases the lock
    }
}

std::optional<ZorvFileStamp> ZorvFileStamp::of(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return ZorvFileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                         static_cast<std::int64_t>(info.st_size),
                         static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}
