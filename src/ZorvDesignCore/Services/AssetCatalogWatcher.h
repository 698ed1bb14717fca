#pragma once

// Tells when the asset catalog file may have been replaced, or its journal appended to, by another
// process (a command-line import while the app runs). Saves replace the file by rename, which a watch on the file alone
// loses after the first time, so the folder is watched too; a burst of events is reported once.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class AssetCatalogWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int settleMilliseconds = 150;

    explicit AssetCatalogWatcher(const QString& catalogFile, QObject* parent = nullptr);

Q_SIGNALS:
    // The file may differ from what was last read; whoever listens checks and reloads.
    void changed();

private:
    void rewatch();

    QString m_catalogFile;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
