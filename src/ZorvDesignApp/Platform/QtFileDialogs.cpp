/*
 * Opens file panels without blocking and hands the choice to a callback. Each public method builds
 * a dialog with makeDialog, which picks the starting folder, sets its mode and filters, then
 * passes it to show, which remembers the folder of an accepted choice and calls back. Both steps
 * must get the same kind string, since it is the key under which that folder is stored and looked
 * up.
 */
#include "QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The filters are part of the key, so each set of file types has its own remembered folder; a
// folder panel passes none and uses the bare prefix.
QString openKind(const QStringList& nameFilters)
{
    return QStringLiteral("open:") + nameFilters.join(QStringLiteral(";;"));
}

// The different prefix keeps saving apart from opening, even with the same filter.
QString saveKind(const QString& nameFilter)
{
    return QStringLiteral("save:") + nameFilter;
}

} // namespace

QFileDialog* QtFileDialogs::makeDialog(const QString& title, const QString& kind, bool saving)
{
    auto* dialog = new QFileDialog(m_parent && m_parent->isVisible() ? m_parent.data() : nullptr, title);
    // The dialog deletes itself once closed, so callers neither keep nor free it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::NonModal);
    // A save starts only where it could write; an opening may start in any folder it can list.
    const auto usable = [saving](const QString& folder) {
        const QFileInfo info(folder);
        return !folder.isEmpty() && info.isDir() && (!saving || info.isWritable());
    };
    // The candidates run from most to least specific: the folder for this kind, the last one
    // opened from by any kind (openings only), Pictures, then home, which is taken unchecked. A
    // remembered folder that has since been removed fails the test and falls through.
    QString start = m_lastFolders->byKind.value(kind);
    if (!usable(start) && !saving) {
        start = m_lastFolders->lastOpened;
    }
    if (!usable(start)) {
        start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    }
    if (!usable(start)) {
        start = QDir::homePath();
    }
    dialog->setDirectory(start);
    return dialog;
}

// The handler captures the folder store and the callback but not this object, so it does not reach
// back into it when the panel finishes.
void QtFileDialogs::show(QFileDialog* dialog, const QString& kind, bool saving,
                         std::function<void(const QStringList&)> done)
{
    // finished() comes once, for an accepted and a cancelled panel alike.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, kind, saving, last = m_lastFolders, done = std::move(done)](int result) {
                         // Cancelling gives an empty list: no folder is remembered, but the
                         // callback still runs, so the caller learns that the panel is gone.
                         const QStringList chosen =
                             result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
                         if (!chosen.isEmpty()) {
                             // The folder that holds what was chosen (a chosen folder's parent, so its
                             // siblings show).
                             const QString folder = QFileInfo(chosen.first()).absolutePath();
                             last->byKind.insert(kind, folder);
                             if (!saving) {
                                 last->lastOpened = folder;
                             }
                         }
                         done(chosen);
                     });
    // This returns at once; the choice arrives later through the handler above.
    dialog->open();
}

void QtFileDialogs::openFiles(const QString& title, const QStringList& nameFilters,
                              std::function<void(const QStringList&)> done)
{
    QFileDialog* dialog = makeDialog(title, openKind(nameFilters), false);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters(nameFilters);
    show(dialog, openKind(nameFilters), false, std::move(done));
}

void QtFileDialogs::openFile(const QString& title, const QStringList& nameFilters,
                             std::function<void(const QString&)> done)
{
    QFileDialog* dialog = makeDialog(title, openKind(nameFilters), false);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(nameFilters);
    // On a cancelled panel value(0) gives an empty string where indexing would be out of range, so
    // an empty path means nothing was chosen.
    show(dialog, openKind(nameFilters), false,
         [done = std::move(done)](const QStringList& files) { done(files.value(0)); });
}

void QtFileDialogs::openFolder(const QString& title, std::function<void(const QString&)> done)
{
    QFileDialog* dialog = makeDialog(title, openKind({}), false);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    show(dialog, openKind({}), false, [done = std::move(done)](const QStringList& files) { done(files.value(0)); });
}

void QtFileDialogs::saveFile(const QString& title, const QString& nameFilter, const QString& proposedName,
                             std::function<void(const QString&)> done)
{
    QFileDialog* dialog = makeDialog(title, saveKind(nameFilter), true);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(nameFilter);
    // A name typed without an ending gets the filter's: "Tailwind 3 theme (*.js)" gives "js".
    const qsizetype pattern = nameFilter.indexOf(QStringLiteral("(*."));
    // The search starts after the three characters of "(*." and stops at a space or the closing
    // bracket, so a filter with several patterns, such as "(*.jpg *.jpeg)", gives its first,
    // "jpg".
    const qsizetype end = nameFilter.indexOf(QRegularExpression(QStringLiteral("[ )]")), pattern + 3);
    // In the example above the bracket opens at 17 and closes at 22, so two characters are taken
    // from 20. A filter without such a pattern leaves the suffix empty, and a typed name stays as
    // it is.
    dialog->setDefaultSuffix(pattern < 0 || end < 0 ? QString() : nameFilter.mid(pattern + 3, end - pattern - 3));
    dialog->selectFile(proposedName);
    show(dialog, saveKind(nameFilter), true,
         [done = std::move(done)](const QStringList& files) { done(files.value(0)); });
}
