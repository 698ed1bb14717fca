#include "AssetCatalogWatcher.h"

#include "AssetCatalogJournal.h"

#include <QDir>
#include <QFileInfo>

AssetCatalogWatcher::AssetCatalogWatcher(const QString& catalogFile, QObject* parent)
    : QObject(parent), m_catalogFile(catalogFile)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &AssetCatalogWatcher::changed);
    auto touched = [this] {
        rewatch();
        m_settle.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, touched);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, touched);
    rewatch();
}

void AssetCatalogWatcher::rewatch()
{
    // The folder may not exist before the first import; it is created then, so watch the
    // nearest one that exists until it does.
    QDir folder(QFileInfo(m_catalogFile).absolutePath());
    while (!folder.exists() && !folder.isRoot()) {
        folder.setPath(QFileInfo(folder.absolutePath()).absolutePath());
    }
    // Another process's change usually only appends to the journal, which the folder does not see.
    const QStringList wanted{QFileInfo(m_catalogFile).absolutePath(), folder.absolutePath(), m_catalogFile,
                             AssetCatalogJournal::pathFor(m_catalogFile)};
    for (const QString& path : wanted) {
        if (QFileInfo::exists(path) && !m_watcher.files().contains(path) && !m_watcher.directories().contains(path)) {
            m_watcher.addPath(path);
        }
    }
}
