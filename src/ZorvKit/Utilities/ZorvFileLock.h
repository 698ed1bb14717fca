#pragma once

// Cross-process coordination for files that several processes rewrite (the running app and
// any number of command-line calls): an advisory lock on a lock file beside the data file, and
// a stamp that tells whether the file was replaced since it was last read.

#include <QString>

#include <cstdint>
#include <optional>

class ZorvFileLock
{
public:
    // Blocks until the exclusive lock on `dataPath` + ".lock" is held. When the lock file cannot
    // be opened or locked (another user's file, a read-only folder) the guard holds nothing and
    // says why: a change must not go ahead unlocked.
    explicit ZorvFileLock(const QString& dataPath);
    ~ZorvFileLock();

    ZorvFileLock(const ZorvFileLock&) = delete;
    ZorvFileLock& operator=(const ZorvFileLock&) = delete;

    bool isLocked() const { return m_fd >= 0; }
    // Why the lock is not held, as "PATH: reason"; empty when it is.
    const QString& failure() const { return m_failure; }

private:
    int m_fd = -1;
    QString m_failure;
};

// Identity of one version of a file. Saves replace the file by renaming a new one over it, so
// any save changes the inode, and the time and size catch an in-place rewrite.
struct ZorvFileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    // Nothing when the file does not exist or cannot be examined.
    static std::optional<ZorvFileStamp> of(const QString& path);

    bool operator==(const ZorvFileStamp&) const = default;
};
