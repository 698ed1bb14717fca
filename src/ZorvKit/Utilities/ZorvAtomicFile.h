#pragma once

// Replaces a file with new contents atomically, or not at all: every byte must be written and
// flushed before the new file takes the old one's place. A full disk leaves the old file whole.

#include <QByteArray>
#include <QString>

namespace ZorvAtomicFile {

// False (and the old file untouched) when any part of the write fails.
bool write(const QString& path, const QByteArray& data);

} // namespace ZorvAtomicFile
