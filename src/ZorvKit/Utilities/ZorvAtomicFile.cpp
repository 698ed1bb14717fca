#include "ZorvAtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZorvAtomicFile {
namespace {

QString failedAt(const QString& path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Written for another user (root in their folder): the new file is made in the folder itself and
// renamed over the name, never over wherever a link they left there leads (QSaveFile follows
// links to replace their target).
ZorvExpected<void, QString> replaceForOwner(const QString& path, const std::function<bool(const Sink&)>& produce,
                                            const Options& options)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat existing
    {
    };
    const bool exists = ::lstat(name.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        return QStringLiteral("%1 is not a plain file, so it is not replaced for its folder's owner").arg(path);
    }
    QByteArray temporary = name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failedAt(path);
    }
    const auto abandon = [&](const QString& reason) {
        ::close(fd);
        ::unlink(temporary.constData());
        return ZorvExpected<void, QString>(reason);
    };
    const mode_t mode = options.access == Access::ownerOnly ? 0600 : exists ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) {
        return abandon(failedAt(path));
    }
    if (const auto given = ZorvFileOwner::give(fd, options.owner, path); !given) {
        return abandon(given.error());
    }
    bool ok = true;
    const Sink sink = [&](QByteArrayView piece) {
        qsizetype done = 0;
        while (ok && done < piece.size()) {
            const ssize_t n = ::write(fd, piece.data() + done, std::size_t(piece.size() - done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            ok = n > 0;
            done += ok ? n : 0;
        }
        return ok;
    };
    if (!produce(sink)) {
        return abandon(ok ? QStringLiteral("abandoned") : failedAt(path));
    }
    if (!ok || ::fsync(fd) != 0) {
        return abandon(failedAt(path));
    }
    if (options.beforeCommit && !options.beforeCommit()) {
        return abandon(QStringLiteral("abandoned"));
    }
    if (::rename(temporary.constData(), name.constData()) != 0) {
        return abandon(failedAt(path));
    }
    ::close(fd);
    return {};
}

} // namespace

ZorvExpected<void, QString> replace(const QString& path, const std::function<bool(const Sink&)>& produce,
                                    const Options& options)
{
    if (options.owner) {
        return replaceForOwner(path, produce, options);
    }
    QSaveFile file(path);
    // Unbuffered, so a failed write is seen here: a buffered one only fails at close, after which
    // QSaveFile would still put the cut-off file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    const auto abandon = [&file](const QString& reason) {
        file.cancelWriting();
        return ZorvExpected<void, QString>(reason);
    };
    // Set on the temporary file before any byte is in it, so no one else can open it meanwhile.
    if (options.access == Access::ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return abandon(file.errorString());
    }
    if (const auto given = ZorvFileOwner::give(file.handle(), options.owner, path); !given) {
        return abandon(given.error());
    }
    bool ok = true;
    const Sink sink = [&](QByteArrayView piece) {
        ok = ok && file.write(piece.data(), piece.size()) == piece.size();
        return ok;
    };
    if (!produce(sink)) {
        return abandon(ok ? QStringLiteral("abandoned") : file.errorString());
    }
    if (!ok || !file.flush()) {
        return abandon(file.errorString());
    }
    if (options.beforeCommit && !options.beforeCommit()) {
        return abandon(QStringLiteral("abandoned"));
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

bool write(const QString& path, const std::function<bool(const Sink&)>& produce, Access access)
{
    return replace(path, produce, Options{access, std::nullopt, {}}).hasValue();
}

bool write(const QString& path, const QByteArray& data, Access access)
{
    return write(
        path, [&data](const Sink& sink) { return sink(data); }, access);
}

} // namespace ZorvAtomicFile
