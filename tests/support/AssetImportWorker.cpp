// Imports a folder into a catalog slowly, saving after every batch and printing "saved N" once N
// files are on disk, so a test can kill it at a known point.
//
//   asset_import_worker CATALOG_DIR FOLDER

#include "ZorvDesignCore/Services/AssetLibraryEngine.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        return 2;
    }
    AssetLibraryEngine library(QString::fromLocal8Bit(argv[1]));
    library.setFolderProgressSaveInterval(0);
    const auto imported = library.importFolder(QString::fromLocal8Bit(argv[2]), true, {}, false, 250, [](int done, int) {
        std::printf("saved %d\n", done);
        std::fflush(stdout);
        QThread::msleep(40);
        return true;
    });
    return imported ? 0 : 1;
}
