#pragma once

// Reading and writing files a user names, with limits that hold whatever the file is: only
// regular files are read (a link is followed to its target, which must be one), the size limit is
// checked while reading rather than trusted from the reported size, and every write is checked
// through to its close. Devices, FIFOs and sockets behind an ordinary-looking name fail at once
// with a message instead of hanging, or reading for ever.

#include "ZorvExpected.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

struct ZorvFileError
{
    QString message; // for people: names the file and what is wrong with it
};

namespace ZorvBoundedFile {

// Success when `path` names a regular file (after links); otherwise why it may not be read.
ZorvExpected<void, ZorvFileError> checkRegularFile(const QString& path);
// The whole file, when it is a regular file of at most `maxBytes`.
ZorvExpected<QByteArray, ZorvFileError> read(const QString& path, qint64 maxBytes);
// Everything readable from a descriptor (standard input), at most `maxBytes`; `name` is used in
// messages ("standard input").
ZorvExpected<QByteArray, ZorvFileError> readDescriptor(int fd, qint64 maxBytes, const QString& name);
// Writes `data` to `path`: atomically when it is (or will be) a regular file, directly when it
// names a device or pipe such as /dev/stdout. Fails when any byte or the close fails.
ZorvExpected<void, ZorvFileError> write(const QString& path, const QByteArray& data);
// "12 MB" style, for limit messages.
QString describeLimit(qint64 bytes);
// The text of bytes that are valid UTF-8; nothing for any other bytes (never replacement characters).
std::optional<QString> strictUtf8(QByteArrayView bytes);
// Bytes for a message: printable ASCII as it is, every other byte as \xHH.
QString escapedBytes(QByteArrayView bytes);

} // namespace ZorvBoundedFile
