#pragma once

// The panels as QFileDialog windows opened with open(): window-modal on the studio window, never
// the static application-modal getters.

#include "DesignFileDialogs.h"

#include <QPointer>
#include <QWidget>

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
};
