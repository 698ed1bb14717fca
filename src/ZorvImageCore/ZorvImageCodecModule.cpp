/*
 * Finds the codec library, resolves its entry function and keeps the table it returns for the life
 * of the process. Candidates are tried in order, the environment override first, and the first
 * with a matching version wins.
 */
#include "ZorvImageCodecModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <mutex>

namespace ZorvImageCodecModule {

namespace {
QString g_modulePath;
} // namespace

QString modulePath()
{
    // The path is filled in by the search, so that has to run first.
    codecs();
    return g_modulePath;
}

const ZorvImageCodecTable* codecs()
{
    static std::once_flag once;
    static const ZorvImageCodecTable* table = nullptr;
    // A failed search is not repeated either: later calls return null without another warning.
    std::call_once(once, [] {
        QStringList candidates;
        const QString override = qEnvironmentVariable("ZORV_IMAGE_CODECS_MODULE");
        if (!override.isEmpty()) {
            candidates.append(override);
        }
        // Beside the programs: ../lib in the build tree, ../<libdir>/zorvdesign when installed.
        const QDir programs(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QDir::currentPath());
        for (const char* relative : {ZORV_IMAGE_CODECS_INSTALLED_DIR, "../lib"}) {
            candidates.append(
                programs.filePath(QString::fromLatin1(relative) + QStringLiteral("/libzorvimagecodecs.so")));
        }
        for (const QString& candidate : candidates) {
            QLibrary module(candidate);
            // Missing symbols make the load fail here, and the next candidate is tried, instead of
            // surfacing during a decode.
            module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
            using Entry = const ZorvImageCodecTable* (*)();
            if (auto entry = reinterpret_cast<Entry>(module.resolve("zorv_image_codecs"))) {
                const ZorvImageCodecTable* loaded = entry();
                // The version is compared before any function pointer is used, since another
                // version may lay the table out differently.
                if (loaded && loaded->version == ZorvImageCodecTable::currentVersion) {
                    table = loaded; // the module stays loaded for the process
                    g_modulePath = QFileInfo(module.fileName()).absoluteFilePath();
                    return;
                }
            }
        }
        qWarning("ZorvDesign: the image codec module was not found; HEIC, WebP, PDF and SVG decode to nothing");
    });
    return table;
}

} // namespace ZorvImageCodecModule
