/*
 * Runs the system's mount and umount commands to keep a small tmpfs over a temporary directory;
 * the mount's result decides whether later steps remount or unmount it.
 */
#include "TinyFilesystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>

TinyFilesystem::TinyFilesystem()
{
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=64k"), QStringLiteral("tmpfs"), m_dir.path()});
    m_mounted = mount.waitForFinished(5000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

TinyFilesystem::~TinyFilesystem()
{
    // This body runs before m_dir is destroyed, so unmounting precedes QTemporaryDir's removal of
    // the directory.
    if (m_mounted) {
        QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
}

void TinyFilesystem::fill() const
{
    QFile filler(QDir(m_dir.path()).filePath(QStringLiteral("filler")));
    // Unbuffered, so a full disk shows in write() itself, as a short count or -1, which ends the
    // loop.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return;
    }
    const QByteArray block(1024, '\0');
    while (filler.write(block) == block.size()) {
    }
}

bool TinyFilesystem::makeReadOnly() const
{
    return m_mounted && QProcess::execute(QStringLiteral("mount"),
                                          {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir.path()}) == 0;
}
