// Folder import speed (probe, preview, palettes and feature prints) against vipsthumbnail making
// 512-pixel thumbnails of the same files in the same run, per format. The 250 files are made from
// GNOME's wallpapers (crops and sizes varied) in a private temporary folder. Then the
// cost of the decoding sandbox on ordinary PDF and SVG files: each imported with the sandbox and
// in process.

#include "BenchImages.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvImageCore/ZorvDecodeSandbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Set in main: a private folder, removed at the end.
QString root;
const char* const formats[] = {"jpg", "png", "webp"};

// Returns how many files lie in the format folders, which main checks against 250. Without
// wallpapers to cut from it returns 0, so the modulo below never divides by an empty list's size.
int prepare()
{
    int files = 0;
    for (const char* format : formats) {
        files += static_cast<int>(QDir(root + QLatin1Char('/') + QLatin1String(format)).entryList(QDir::Files).size());
    }
    if (files >= 250) {
        return files;
    }
    // Asking for zero icons leaves only the wallpapers.
    QList<QImage> wallpapers = BenchImages::seeds(0);
    if (wallpapers.isEmpty()) {
        return 0;
    }
    for (int i = 0; i < 250; ++i) {
        const QImage& seed = wallpapers[i % wallpapers.size()];
        // Widths stay within 1600 to 2399. As 37 and 800 share no factor, all 250 differ: i = 1
        // gives 1637, i = 22 gives 814 % 800 = 14, so 1614.
        const int width = 1600 + (i * 37) % 800;
        // The offset stays below a fifth of each side and the crop takes four fifths, so it can't
        // leave the picture. At 2400 wide, the offset is at most 479 and the crop 1920.
        const QRect crop((i * 53) % (seed.width() / 5), (i * 29) % (seed.height() / 5), seed.width() * 4 / 5,
                         seed.height() * 4 / 5);
        const QImage image = seed.copy(crop).scaledToWidth(width, Qt::SmoothTransformation);
        // Taking turns gives 84 jpg files and 83 each of png and webp.
        const char* format = formats[i % 3];
        const QString folder = root + QLatin1Char('/') + QLatin1String(format);
        QDir().mkpath(folder);
        image.save(
            QStringLiteral("%1/photo-%2.%3").arg(folder).arg(i, 3, 10, QLatin1Char('0')).arg(QLatin1String(format)),
            format == QLatin1String("jpg") ? "jpeg" : format, 85);
    }
    return 250;
}

// Imported items per second, or -1 if the import returns nothing. Each call has its own temporary
// catalog, so no run starts with the items of an earlier one.
double importRate(const QString& folder)
{
    QTemporaryDir catalog;
    AssetLibraryEngine library(catalog.path());
    QElapsedTimer timer;
    timer.start();
    const auto items = library.importFolder(folder, true, {}, true, 1000);
    return items ? static_cast<double>(items->size()) / (static_cast<double>(timer.nsecsElapsed()) / 1e9) : -1;
}

// Thumbnails per second, or -1 on failure. One process gets all the files, so its start-up is
// timed but paid only once.
double vipsRate(const QString& folder)
{
    QTemporaryDir out;
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    QStringList arguments{QStringLiteral("--size"), QStringLiteral("512"), QStringLiteral("-o"),
                          out.path() + QStringLiteral("/%s.jpg")};
    for (const QString& file : files) {
        arguments.append(QDir(folder).filePath(file));
    }
    QElapsedTimer timer;
    timer.start();
    QProcess vips;
    vips.start(QStringLiteral("vipsthumbnail"), arguments);
    // False covers both a program that couldn't start and one still running after ten minutes.
    if (!vips.waitForFinished(600000) || vips.exitCode() != 0) {
        return -1;
    }
    return static_cast<double>(files.size()) / (static_cast<double>(timer.nsecsElapsed()) / 1e9);
}

// 40 one-page PDFs (a photo on an A4 page) and the drawings GNOME ships as SVG, copied 4 times.
void prepareDocuments(const QString& pdfFolder, const QString& svgFolder)
{
    const QList<QImage> wallpapers = BenchImages::seeds(0);
    QDir().mkpath(pdfFolder);
    for (int i = 0; i < 40 && !wallpapers.isEmpty(); ++i) {
        // The painter is declared after the writer, so it is destroyed first and finishes the page
        // while the writer still exists.
        QPdfWriter writer(QStringLiteral("%1/page-%2.pdf").arg(pdfFolder).arg(i, 2, 10, QLatin1Char('0')));
        writer.setResolution(150);
        QPainter painter(&writer);
        painter.drawImage(QRect(0, 0, 1000, 700), wallpapers[i % wallpapers.size()].scaledToWidth(1000));
        painter.drawText(QPoint(20, 760), QStringLiteral("Campaign sheet %1").arg(i));
    }
    QDir().mkpath(svgFolder);
    const QDir gnome(QStringLiteral("/usr/share/backgrounds/gnome"));
    const QStringList drawings = gnome.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (int copy = 0; copy < 4; ++copy) {
        for (const QString& name : drawings) {
            // The copy number in front keeps the names apart, since QFile::copy doesn't overwrite
            // an existing file.
            QFile::copy(gnome.filePath(name), QStringLiteral("%1/%2-%3").arg(svgFolder).arg(copy).arg(name));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin on construction;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    root = folder.path();
    if (prepare() < 250) {
        std::printf("No seed images (install gnome-backgrounds).\n");
        return 1;
    }
    std::printf("%-6s %14s %18s %8s\n", "format", "import files/s", "vipsthumbnail f/s", "ratio");
    for (const char* format : formats) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(format);
        const double ours = importRate(folder);
        const double vips = vipsRate(folder);
        std::printf("%-6s %14.1f %18.1f %7.2fx\n", format, ours, vips, vips > 0 ? ours / vips : 0.0);
    }
    const double ours = importRate(root);
    std::printf("%-6s %14.1f\n", "all", ours);

    QTemporaryDir documents;
    const QString pdfFolder = documents.filePath(QStringLiteral("pdf"));
    const QString svgFolder = documents.filePath(QStringLiteral("svg"));
    prepareDocuments(pdfFolder, svgFolder);
    std::printf("\n%-6s %20s %20s %8s\n", "format", "sandboxed files/s", "in process files/s", "cost");
    for (const QString& folder : {pdfFolder, svgFolder}) {
        const int files = static_cast<int>(QDir(folder).entryList(QDir::Files).size());
        // Alternated, best of three each, so neither side profits from caches the other warmed.
        double sandboxed = 0;
        double inProcess = 0;
        for (int round = 0; round < 3; ++round) {
            // The switch outlives the call, so it is set before each import. Every round ends with
            // the sandbox enabled again.
            ZorvDecodeSandbox::setDisabled(true);
            // Starting from 0, the maximum ignores the -1 of a failed import.
            inProcess = std::max(inProcess, importRate(folder));
            ZorvDecodeSandbox::setDisabled(false);
            sandboxed = std::max(sandboxed, importRate(folder));
        }
        // Cost is the extra time per file, from the inverted rates: 50 files/s in process against
        // 40 sandboxed gives 50 / 40 - 1, printed as 25%.
        std::printf("%-6s %20.1f %20.1f %7.0f%%  (%d files)\n", qPrintable(QFileInfo(folder).fileName()), sandboxed,
                    inProcess, inProcess > 0 ? (inProcess / sandboxed - 1) * 100 : 0.0, files);
    }
    return 0;
}
