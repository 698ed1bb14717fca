#pragma once

// The panels as QFileDialog windows opened with open(): window-modal on the studio window, never
// the static application-modal getters. Each kind of file keeps its own last folder (its name
// filters say the kind; a folder panel follows the last opening), else Pictures, else home (never
// the process's working folder), and a save is never proposed a folder it cannot write.

#include "DesignFileDialogs.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class QFileDialog;

class QtFileDialogs : public DesignFileDialogs
{
public:
    void setParentWindow(QWidget* window) override { m_parent = window; }
    void openFiles(const QString& title, const QStringList& nameFilters,
                   std::function<void(const QStringList&)> done) override;
    void openFile(const QString& title, const QStringList& nameFilters,
                  std::function<void(const QString&)> done) override;
    void openFolder(const QString& title, std::function<void(const QString&)> done) override;
    void saveFile(const QString& title, const QString& nameFilter, const QString& proposedName,
                  std::function<void(const QString&)> done) override;

private:
    struct LastFolders
    {
        QHash<QString, QString> byKind;
        QString lastOpened; // for a panel of a kind not used yet, and for folders
    };

    QFileDialog* makeDialog(const QString& title, const QString& kind, bool saving);
    void show(QFileDialog* dialog, const QString& kind, bool saving, std::function<void(const QStringList&)> done);

    QPointer<QWidget> m_parent;
    // Shared with the open panels, which may outlive a call.
    std::shared_ptr<LastFolders> m_lastFolders = std::make_shared<LastFolders>();
};
