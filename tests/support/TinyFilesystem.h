#pragma once

// A 64 KiB tmpfs mounted for one test, to run a disk out of space. Needs the right to mount
// (root in CI); `isMounted()` is false elsewhere and the test says it skipped.

#include <QString>
#include <QTemporaryDir>

class TinyFilesystem
{
public:
    TinyFilesystem();
    ~TinyFilesystem();
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Fills what is left with one file, so the next write fails.
    void fill() const;
    // Remounts the file system read-only (which even root cannot write to).
    bool makeReadOnly() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
