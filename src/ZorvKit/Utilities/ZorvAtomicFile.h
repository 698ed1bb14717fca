#pragma once

// Replaces a file with new contents atomically, or not at all: every byte must be written and
// flushed before the new file takes the old one's place. A full disk leaves the old file whole.

#include "ZorvExpected.h"
#include "ZorvFileOwner.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace ZorvAtomicFile {

// Receives the new contents piece by piece; returns false once a write has failed.
using Sink = std::function<bool(QByteArrayView)>;

// Who may read the new file. Private files (the catalog, the settings) are the owner's alone
// whatever mode an older version left them in; others keep the mode of the file they replace.
enum class Access
{
    shared,
    ownerOnly
};

struct Options
{
    Access access = Access::shared;
    // The new file's owner (ZorvFileOwner::requiredIn); nothing: whoever writes it.
    std::optional<ZorvFileOwner::Owner> owner;
    // Runs once every byte is written and flushed, just before the new file takes the old one's
    // place; returning false abandons it.
    std::function<bool()> beforeCommit;
};

// False (and the old file untouched) when any part of the write fails.
bool write(const QString& path, const QByteArray& data, Access access = Access::shared);
// The same for contents too large to build in memory first: `produce` writes them to the sink
// and returns false to abandon the file.
bool write(const QString& path, const std::function<bool(const Sink&)>& produce, Access access = Access::shared);
// The same, saying why it failed.
ZorvExpected<void, QString> replace(const QString& path, const std::function<bool(const Sink&)>& produce,
                                    const Options& options);

} // namespace ZorvAtomicFile
