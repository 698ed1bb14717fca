// Imports a folder into a catalog slowly, saving after every batch and printing "saved N" once N
// files are on disk, so a test can kill it at a known point.
//
//   asset_import_worker CATALOG_DIR FOLDER
//
// With --journal, imports the folder's files one call at a time as a script calling the command
// line does (an engine of its own per file, through the index), tags each "checked", and prints
// "done PATH" once both are reported done; the journal folds every third record.

#include "ZorvDesignCore/Services/AssetLibraryEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--journal") {
        const QString catalog = QString::fromLocal8Bit(argv[2]);
        const QDir folder(QString::fromLocal8Bit(argv[3]));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            const QString path = folder.filePath(name);
            AssetLibraryEngine library(catalog, AssetCatalogLoad::indexed);
            library.setJournalFoldRecords(3);
            const auto imported = library.importFile(path, {}, false);
            if (!imported || !library.addTag(QStringLiteral("checked"), imported->id)) {
                return 1;
            }
            std::printf("done %s\n", path.toLocal8Bit().constData());
            std::fflush(stdout);
        }
        return 0;
    }
    if (argc != 3) {
        return 2;
    }
    AssetLibraryEngine library(QString::fromLocal8Bit(argv[1]));
    library.setFolderProgressSaveInterval(0);
    const auto imported =
        library.importFolder(QString::fromLocal8Bit(argv[2]), true, {}, false, 250, [](int done, int) {
            std::printf("saved %d\n", done);
            std::fflush(stdout);
            QThread::msleep(40);
            return true;
        });
    return imported ? 0 : 1;
}
