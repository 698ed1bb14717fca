/*
 * Reads and writes files named by path and turns each failure into a sentence for the user. A read
 * opens the path, checks the descriptor's type and reported size, then goes through a counting
 * loop that descriptor reads share. A write goes to the atomic writer for a regular or new file,
 * and to a plain write loop for other kinds. The text helpers keep no state and serve messages and
 * decoding.
 */
#include "ZorvBoundedFile.h"

#include "ZorvAtomicFile.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZorvBoundedFile {
namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return QStringLiteral("a folder");
    }
    if (S_ISFIFO(mode)) {
        return QStringLiteral("a pipe");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QStringLiteral("a device");
    }
    if (S_ISSOCK(mode)) {
        return QStringLiteral("a socket");
    }
    return QStringLiteral("not a regular file");
}

// The fallback text of kindOf is recognised by its leading "not", so a new kind there must not
// start with that word; otherwise the message loses its "is a ..." half.
ZorvFileError notRegular(const QString& path, mode_t mode)
{
    const QString kind = kindOf(mode);
    return {kind.startsWith(u"not") ? QStringLiteral("%1 is not a regular file").arg(path)
                                    : QStringLiteral("%1 is %2, not a regular file").arg(path, kind)};
}

ZorvFileError tooLarge(const QString& name, qint64 maxBytes)
{
    return {QStringLiteral("%1 is larger than %2").arg(name, describeLimit(maxBytes))};
}

// Reads until the end, or one byte past the limit.
ZorvExpected<QByteArray, ZorvFileError> readAll(int fd, qint64 maxBytes, const QString& name)
{
    QByteArray data;
    char buffer[64 * 1024];
    for (;;) {
        // One byte beyond the limit is asked for, to tell a full file from an oversized one. With
        // a limit of 100, a 100-byte file leaves room for 1 and the next read returns 0, the end;
        // a 101st byte makes the size 101 and is refused. Room stays at least 1, so a 0 from read
        // means the end and not an empty request.
        const qint64 room = maxBytes + 1 - data.size();
        const ssize_t got = ::read(fd, buffer, static_cast<size_t>(std::min<qint64>(room, sizeof buffer)));
        if (got < 0) {
            // A signal arrived before any byte was read; nothing is lost by asking again.
            if (errno == EINTR) {
                continue;
            }
            return ZorvFileError{QStringLiteral("cannot read %1: %2").arg(name, systemError(errno))};
        }
        if (got == 0) {
            return data;
        }
        data.append(buffer, got);
        if (data.size() > maxBytes) {
            return tooLarge(name, maxBytes);
        }
    }
}

} // namespace

// Picks the largest unit that divides the count exactly, so the text never rounds: 12582912 gives
// "12 MB", 1572864 gives "1536 KB", and 1536 gives "1536 bytes".
QString describeLimit(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) {
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    }
    if (bytes >= 1024 && bytes % 1024 == 0) {
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    }
    return QStringLiteral("%1 bytes").arg(bytes);
}

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    // Stateless, because these bytes are the whole text: a sequence cut off at the end is an
    // error, not a start kept for a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

QString escapedBytes(QByteArrayView bytes)
{
    QString escaped;
    for (const char byte : bytes) {
        // Unsigned first: where char is signed, 0xE9 would be negative and print as a long hex
        // number.
        const auto b = static_cast<unsigned char>(byte);
        // The backslash is escaped too (as \x5C), so a literal "\x41" in the input cannot be
        // confused with an escape. The padding below turns a line feed's "A" into \x0A.
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            escaped += QLatin1Char(static_cast<char>(b));
        } else {
            escaped += QStringLiteral("\\x") + QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        }
    }
    return escaped;
}

ZorvExpected<void, ZorvFileError> checkRegularFile(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return ZorvFileError{errno == ENOENT ? QStringLiteral("%1 does not exist").arg(path)
                                             : QStringLiteral("cannot read %1: %2").arg(path, systemError(errno))};
    }
    if (!S_ISREG(info.st_mode)) {
        return notRegular(path, info.st_mode);
    }
    return {};
}

ZorvExpected<QByteArray, ZorvFileError> read(const QString& path, qint64 maxBytes)
{
    // Non-blocking, so opening a FIFO does not wait for a writer; the type is checked on the
    // descriptor itself, so the file cannot be swapped between the check and the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return ZorvFileError{errno == ENOENT ? QStringLiteral("%1 does not exist").arg(path)
                                             : QStringLiteral("cannot read %1: %2").arg(path, systemError(errno))};
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const mode_t mode = info.st_mode;
        ::close(fd);
        return notRegular(path, mode);
    }
    // An early refusal that saves reading a big file. The count in readAll still decides, since a
    // file can grow or report a size smaller than its content.
    if (info.st_size > maxBytes) {
        ::close(fd);
        return tooLarge(path, maxBytes);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto data = readAll(fd, maxBytes, path);
    ::close(fd);
    return data;
}

// The descriptor remains the caller's: it is neither closed here nor checked for its type.
ZorvExpected<QByteArray, ZorvFileError> readDescriptor(int fd, qint64 maxBytes, const QString& name)
{
    return readAll(fd, maxBytes, name);
}

ZorvExpected<void, ZorvFileError> write(const QString& path, const QByteArray& data)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info
    {
    };
    // Any stat failure counts as "does not exist", so an unreachable path goes to the atomic
    // writer and its failure is reported from there.
    const bool exists = ::stat(encoded.constData(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        return ZorvFileError{QStringLiteral("cannot write %1: it is a folder").arg(path)};
    }
    if (!exists || S_ISREG(info.st_mode)) {
        // Cleared so that a reason found afterwards comes from this write; if it is still 0, the
        // generic "write failed" is used instead of an unrelated older error.
        errno = 0;
        if (!ZorvAtomicFile::write(path, data)) {
            const int error = errno;
            return ZorvFileError{QStringLiteral("cannot write %1: %2")
                                     .arg(path, error ? systemError(error) : QStringLiteral("write failed"))};
        }
        return {};
    }
    // A device or a pipe (/dev/stdout): written in place, every byte and the close checked.
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return ZorvFileError{QStringLiteral("cannot write %1: %2").arg(path, systemError(errno))};
    }
    qint64 written = 0;
    // A pipe or device may take fewer bytes than offered: if 4 of 10 go through, the next round
    // offers the remaining 6 from offset 4.
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Kept before close, which may set errno itself.
            const int error = errno;
            ::close(fd);
            return ZorvFileError{QStringLiteral("cannot write %1: %2").arg(path, systemError(error))};
        }
        written += n;
    }
    if (::close(fd) != 0) {
        return ZorvFileError{QStringLiteral("cannot write %1: %2").arg(path, systemError(errno))};
    }
    return {};
}

} // namespace ZorvBoundedFile
