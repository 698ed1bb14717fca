#pragma once

// The panels as QFileDialog windows opened with open(): window-modal on the studio window, never
// the static application-modal getters. Each opens where the last accepted one was, else in
// Pictures, else at home (never the process's working folder).

#include "DesignFileDialogs.h"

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
    void openFile(const QString& title, const QStringList& nameFilters, std::function<void(const QString&)> done) override;
    void openFolder(const QString& title, std::function<void(const QString&)> done) override;
    void saveFile(const QString& title, const QString& nameFilter, const QString& proposedName,
                  std::function<void(const QString&)> done) override;

private:
    QFileDialog* makeDialog(const QString& title);
    void show(QFileDialog* dialog, std::function<void(const QStringList&)> done);

    QPointer<QWidget> m_parent;
    // Shared with the open panels, which may outlive a call.
    std::shared_ptr<QString> m_lastFolder = std::make_shared<QString>();
};
