// Saved palettes to and from the files other design tools use.

#include "ColorLabViewModel.h"
#include "DesignBackgroundWork.h"
#include "DesignMainThread.h"
#include "DesignToastText.h"
#include "ZorvDesignApp/Platform/DesignFileDialogs.h"
#include "ZorvDesignCore/Engine/PaletteFiles.h"
#include "ZorvKit/Localization/ZorvGraphemes.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"

#include <QFileInfo>

namespace {

// A palette name as a file name: no folder separators, no control characters.
QString proposedFileName(const QString& name, PaletteFileFormat format)
{
    // Builds the name in steps: unsuitable characters become hyphens, whitespace is tidied,
    // leading dots go, and a fallback covers an empty result. "Brand/2" becomes "Brand-2" plus the
    // suffix.
    QString base;
    for (const QChar c : name) {
        base.append(c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
                        ? QLatin1Char('-')
                        : c);
    }
    // Trims the ends and collapses inner runs of whitespace to one space, so a name of spaces
    // alone ends up empty and takes the fallback below.
    base = base.simplified();
    // A leading dot would make the file hidden on Unix systems. A name of dots alone is emptied
    // here and becomes "palette".
    while (base.startsWith(QLatin1Char('.'))) {
        base.remove(0, 1);
    }
    if (base.isEmpty()) {
        base = QStringLiteral("palette");
    }
    // The suffix is added after the shortening, so a long name cannot push it off.
    return ZorvGraphemes::fitting(base, 120) + QLatin1Char('.') + PaletteFileFormatCases::fileSuffix(format);
}

} // namespace

// Runs in three stages: the panel on the UI thread, encoding and writing on a background thread,
// then the toast back on the main thread. An empty palette opens no panel.
void ColorLabViewModel::exportPalette(const QString& name, const QStringList& hexColors, PaletteFileFormat format)
{
    if (hexColors.isEmpty()) {
        return;
    }
    QPointer<ColorLabViewModel> guard(this);
    m_services.fileDialogs.saveFile(
        t(QStringLiteral("Export Palette"), QStringLiteral("Paleti Dışa Aktar")),
        PaletteFileFormatCases::nameFilter(format), proposedFileName(name, format),
        [guard, name, hexColors, format](const QString& path) {
            // An empty path means no file was chosen, and nothing is reported.
            if (!guard || path.isEmpty()) {
                return;
            }
            // The worker uses only its captured copies. It passes the guard along without
            // dereferencing it, because the view model belongs to the main thread.
            guard->m_services.background.run([guard, name, hexColors, format, path](const std::atomic<bool>&) {
                const QByteArray data = PaletteFiles::exportPalette(name, hexColors, format);
                const ZorvExpected<void, ZorvFileError> written = ZorvBoundedFile::write(path, data);
                applyOnMainThread(guard, [path, written](ColorLabViewModel& vm) {
                    const QString file = QFileInfo(path).fileName();
                    if (!written) {
                        vm.m_services.toast(
                            vm.t(QStringLiteral("Could not export: "), QStringLiteral("Dışa aktarılamadı: ")) +
                                written.error().message,
                            true);
                        return;
                    }
                    vm.m_services.logger.info(QStringLiteral("Exported palette to %1").arg(file),
                                              QStringLiteral("color"));
                    vm.m_services.toast(vm.t(QStringLiteral("Exported ") + quoted(file),
                                             quoted(file) + QStringLiteral(" dışa aktarıldı")),
                                        false);
                });
            });
        });
}

void ColorLabViewModel::importPaletteFile()
{
    QPointer<ColorLabViewModel> guard(this);
    m_services.fileDialogs.openFile(
        t(QStringLiteral("Import Palette"), QStringLiteral("Palet İçe Aktar")),
        {t(QStringLiteral("Palettes (*.gpl *.ase *.json)"), QStringLiteral("Paletler (*.gpl *.ase *.json)")),
         t(QStringLiteral("All files (*)"), QStringLiteral("Tüm dosyalar (*)"))},
        [guard](const QString& path) {
            // A chosen path goes to the overload below, which does the reading; an empty one ends
            // quietly.
            if (guard && !path.isEmpty()) {
                guard->importPaletteFile(path);
            }
        });
}

// Reading and parsing happen on a background thread; the configuration is read and changed only on
// the main thread.
void ColorLabViewModel::importPaletteFile(const QString& path)
{
    QPointer<ColorLabViewModel> guard(this);
    m_services.background.run([guard, path](const std::atomic<bool>&) {
        const QFileInfo info(path);
        std::optional<ImportedPalette> palette;
        QString error;
        // Reading is bounded by the importer's size limit, and parsing is tried only if reading
        // succeeded. Either failure leaves palette empty and its message in error, which is how
        // the main-thread step tells the outcomes apart.
        if (const auto data = ZorvBoundedFile::read(path, PaletteFiles::maxFileBytes); !data) {
            error = data.error().message;
        } else if (auto imported = PaletteFiles::importPalette(*data, info.completeBaseName()); !imported) {
            // Both values go in through one arg call, so a file name that itself contains %2 is
            // not taken for a placeholder.
            error = QStringLiteral("%1: %2").arg(info.fileName(), imported.error().message);
        } else {
            palette = std::move(imported).value();
        }
        applyOnMainThread(guard, [palette, error](ColorLabViewModel& vm) {
            if (!palette) {
                vm.m_services.toast(
                    vm.t(QStringLiteral("Could not import "), QStringLiteral("İçe aktarılamadı: ")) + error, true);
                return;
            }
            // Into the configuration as it is now, which may have changed while the file was read.
            DesignAppConfig next = vm.m_services.config();
            next.savedPalettes.insert(
                next.savedPalettes.begin(),
                DesignPalette{QUuid::createUuid(), palette->name, palette->hexColors, QDateTime::currentDateTimeUtc()});
            vm.m_services.logger.info(QStringLiteral("Imported palette with %1 colors").arg(palette->hexColors.size()),
                                      QStringLiteral("color"));
            const QString imported = vm.t(QStringLiteral("Imported palette ") + quoted(palette->name),
                                          quoted(palette->name) + QStringLiteral(" paleti içe aktarıldı"));
            // The vm reference is good only during this call, while the saved callback may run
            // later, so it gets a guarded pointer of its own.
            QPointer<ColorLabViewModel> saved(&vm);
            vm.m_services.commitConfig(next, [saved, imported] {
                if (saved) {
                    saved->m_services.toast(imported, false);
                }
            });
        });
    });
}
