/*
 * Opens file panels without blocking and reports the choice through a callback. Each public call
 * gets a dialog from makeDialog(), sets its mode and filters and hands it to show(). The panels
 * share the last folder, which is read when one is made and written when one is accepted.
 */
#include "QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

QFileDialog* QtFileDialogs::makeDialog(const QString& title)
{
    // m_parent reads as null once its window is destroyed, and a hidden window is not used as a
    // parent either.
    auto* dialog = new QFileDialog(m_parent && m_parent->isVisible() ? m_parent.data() : nullptr, title);
    // No pointer to the dialog is kept after show(), so it has to delete itself.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::NonModal);
    QString start = *m_lastFolder;
    // The remembered folder may have been removed since the last panel.
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    }
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        start = QDir::homePath();
    }
    dialog->setDirectory(start);
    return dialog;
}

void QtFileDialogs::show(QFileDialog* dialog, std::function<void(const QStringList&)> done)
{
    // finished() comes once, for an accepted and a cancelled panel alike.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, last = m_lastFolder, done = std::move(done)](int result) {
        // `last` is a shared pointer of the lambda's own, so the folder can be stored even if this
        // object is gone.
        const QStringList chosen = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
        if (!chosen.isEmpty()) {
            // The folder that holds what was chosen (a chosen folder's parent, so its siblings show).
            *last = QFileInfo(chosen.first()).absolutePath();
        }
        done(chosen);
    });
    dialog->open();
}

void QtFileDialogs::openFiles(const QString& title, const QStringList& nameFilters,
                              std::function<void(const QStringList&)> done)
{
    QFileDialog* dialog = makeDialog(title);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters(nameFilters);
    show(dialog, std::move(done));
}

void QtFileDialogs::openFile(const QString& title, const QStringList& nameFilters, std::function<void(const QString&)> done)
{
    QFileDialog* dialog = makeDialog(title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(nameFilters);
    // value(0) turns the empty list of a cancelled panel into an empty string.
    show(dialog, [done = std::move(done)](const QStringList& files) { done(files.value(0)); });
}

void QtFileDialogs::openFolder(const QString& title, std::function<void(const QString&)> done)
{
    QFileDialog* dialog = makeDialog(title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    show(dialog, [done = std::move(done)](const QStringList& files) { done(files.value(0)); });
}

void QtFileDialogs::saveFile(const QString& title, const QString& nameFilter, const QString& proposedName,
                             std::function<void(const QString&)> done)
{
    QFileDialog* dialog = makeDialog(title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(nameFilter);
    // A name typed without an ending gets the filter's: "Tailwind 3 theme (*.js)" gives "js".
    const qsizetype pattern = nameFilter.indexOf(QStringLiteral("(*."));
    // In that example "(*." is at 17, the search starts at 20 and finds ")" at 22, so two
    // characters are taken. With "(*.png *.jpg)" the space ends it at "png". A filter without
    // "(*." sets no suffix.
    const qsizetype end = nameFilter.indexOf(QRegularExpression(QStringLiteral("[ )]")), pattern + 3);
    dialog->setDefaultSuffix(pattern < 0 || end < 0 ? QString() : nameFilter.mid(pattern + 3, end - pattern - 3));
    dialog->selectFile(proposedName);
    show(dialog, [done = std::move(done)](const QStringList& files) { done(files.value(0)); });
}
