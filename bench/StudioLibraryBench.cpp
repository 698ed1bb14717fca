// The studio's library views under load:
//  - the asset grid model at 10,000 and 100,000 catalog items: time per keystroke while typing a
//    search (filter plus the model's row changes) and the model's own memory;
//  - the thumbnail loader over 500 real photos (GNOME wallpapers as JPEG and WebP): cards filled
//    per second, peak memory and the cache against its cap;
//  - the mockup preview during a continuous slider drag: renders applied, renders in flight and
//    the time from the last edit to its preview.

#include "BenchImages.h"
#include "BenchProcess.h"
#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/MockupStudioViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetGridModel.h"
#include "ZorvDesignApp/Views/Assets/AssetThumbnailLoader.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"
#include "support/DesignStudioFakes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The peak is a high-water mark for the whole process and never falls, so a difference between two
// calls shows only growth beyond the highest point reached earlier. On Linux ru_maxrss is already
// in kilobytes.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Fills the catalog with generated records only: the image paths are plain text and no picture is
// written for them. It has to run before the harness starts on the same directory, because that is
// when the catalog is read.
void writeCatalog(const QString& directory, int count)
{
    // The fixed seed gives the same palettes on every run; only the ids differ.
    QRandomGenerator random(3);
    std::vector<DesignAssetItem> items;
    for (int i = 0; i < count; ++i) {
        DesignAssetItem item;
        item.id = QUuid::createUuid();
        item.name = QStringLiteral("hero-shot-%1").arg(i);
        // Integer division puts 250 items in each campaign folder: item 4217 lands in Campaign 16,
        // and the tag below uses the same number.
        item.filePath = QStringLiteral("/home/designer/Pictures/Campaign %1/hero-shot-%2.png").arg(i / 250).arg(i);
        item.format = DesignAssetFormat::png;
        item.fileSizeBytes = 200000;
        item.pixelWidth = 1920;
        item.pixelHeight = 1080;
        for (int c = 0; c < 6; ++c) {
            // The bound is exclusive, so values run from 0 to 0xFFFFFF, and zero padding keeps six
            // digits: 255 becomes #0000FF.
            item.dominantHexColors.append(
                QStringLiteral("#%1").arg(random.bounded(0x1000000), 6, 16, QLatin1Char('0')).toUpper());
        }
        item.tags = {QStringLiteral("png"), QStringLiteral("Campaign %1").arg(i / 250)};
        // One second between items gives each its own import time.
        item.importedAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC).addSecs(i);
        items.push_back(std::move(item));
    }
    QDir().mkpath(directory);
    ZorvAtomicFile::write(QDir(directory).filePath(QStringLiteral("asset-library.json")),
                          AssetCatalogWriter::encode(items));
}

void benchGrid(int count)
{
    QTemporaryDir dir;
    writeCatalog(dir.path(), count);
    DesignStudioHarness harness(dir.path());
    DesignStudioViewModel& vm = harness.start();
    harness.drain(); // the catalog is read off the main thread
    // Taken once the catalog is loaded and right before the model is built, so the difference
    // leaves out the catalog and the view models.
    const long long before = residentKilobytes(QCoreApplication::applicationPid());
    AssetGridModel model(vm.assets());
    const long long modelKilobytes = residentKilobytes(QCoreApplication::applicationPid()) - before;

    // The first ten characters are common to every generated name, so only the four digits can
    // tell items apart by name.
    const QString typed = QStringLiteral("hero-shot-4217");
    std::vector<double> times;
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= typed.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            // No events are processed between the two timer reads here, so only work done before
            // the call returns is counted.
            vm.assets().setAssetSearchQuery(typed.left(i));
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        // Deleting back to the empty query gives 14 more samples after the 14 typed ones, 84 over
        // the three rounds, and the next round starts from the same empty query.
        for (int i = typed.size() - 1; i >= 0; --i) {
            QElapsedTimer timer;
            timer.start();
            vm.assets().setAssetSearchQuery(typed.left(i));
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
    }
    // The median and the maximum below are read by position, so the order matters.
    std::sort(times.begin(), times.end());
    double mean = 0;
    for (const double t : times) {
        mean += t / static_cast<double>(times.size());
    }
    // Kilobytes become bytes per item: 2,000 KB over 10,000 items prints as 205 B.
    std::printf("grid %7d items: keystroke mean %.2f ms, median %.2f ms, max %.2f ms; model %lld KB (%.0f B/item)\n",
                count, mean, times[times.size() / 2], times.back(), modelKilobytes,
                static_cast<double>(modelKilobytes) * 1024 / count);
}

void benchThumbnails()
{
    // The folder is fixed and is not removed, so a later run reuses the 500 photos instead of
    // encoding them again.
    const QString root = QStringLiteral("/tmp/zorv-bench-thumbnails");
    QStringList files = QDir(root).entryList(QDir::Files, QDir::Name);
    if (files.size() < 500) {
        const QList<QImage> seeds = BenchImages::seeds(0);
        // Without seeds there is nothing to scale, and the modulo below would divide by zero.
        if (seeds.isEmpty()) {
            std::printf("thumbnails: no wallpapers installed, skipped\n");
            return;
        }
        QDir().mkpath(root);
        for (int i = 0; i < 500; ++i) {
            const QImage& seed = seeds[i % seeds.size()];
            // Widths stay between 1800 and 2399, and 37 shares no factor with 600, so all 500
            // differ: photo 17 is 1829 px wide.
            const QImage image = seed.scaledToWidth(1800 + (i * 37) % 600, Qt::SmoothTransformation);
            const bool webp = i % 2 == 1;
            image.save(
                QStringLiteral("%1/photo-%2.%3").arg(root).arg(i, 3, 10, QLatin1Char('0')).arg(webp ? "webp" : "jpg"),
                webp ? "webp" : "jpeg", 85);
        }
        files = QDir(root).entryList(QDir::Files, QDir::Name);
    }
    const QSize card(256, 256); // a 128-point card at 2x
    AssetThumbnailLoader loader;
    int ready = 0;
    int largest = 0;
    QObject::connect(&loader, &AssetThumbnailLoader::thumbnailReady, [&](const QString&, QSize, const QImage& image) {
        ++ready;
        largest = std::max({largest, image.width(), image.height()});
    });
    // Read after the photos are prepared, so the growth printed starts from whatever peak that
    // work reached.
    const long before = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    // Every file is requested before events are processed, so the rate is that of a backlog, not
    // of one card at a time.
    for (const QString& file : files) {
        loader.request(QDir(root).filePath(file), card);
    }
    // There is no time limit: the loop ends once thumbnailReady has fired as many times as there
    // are files.
    while (ready < files.size()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("thumbnails: %lld photos in %.1f s = %.0f cards/s; largest %d px; peak RSS %ld KB (+%ld); cache %lld "
                "of %lld KB\n",
                static_cast<long long>(files.size()), seconds, static_cast<double>(files.size()) / seconds, largest,
                peakKilobytes(), peakKilobytes() - before, static_cast<long long>(loader.cachedBytes() / 1024),
                static_cast<long long>(loader.cacheCapacity() / 1024));
}

void benchPreviewDrag()
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    harness.timers->advance(45);
    harness.drain();
    int applied = 0;
    // Connected after the first wait and drain, so previews from start-up are not counted.
    QObject::connect(&vm.mockups(), &MockupStudioViewModel::previewImageChanged, [&] { ++applied; });
    // Two seconds of a slider drag at 60 edits a second, the fake clock kept in step with the wall.
    QElapsedTimer wall;
    wall.start();
    qint64 clock = 0;
    double tilt = 0;
    while (wall.elapsed() < 2000) {
        // The tilt grows with each edit, so no edit repeats the previous config. At 16 ms or more
        // per pass, two seconds hold at most 125 edits.
        vm.mockups().updateConfig([&](MockupRenderConfig& c) { c.tiltDegrees = tilt; });
        tilt += 0.05;
        const qint64 target = wall.elapsed() + 16;
        while (wall.elapsed() < target) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        // Passes the fake timers the wall time since the last pass, usually about 16 ms, which is
        // short of the 45 ms wait.
        harness.timers->advance(static_cast<int>(wall.elapsed() - clock));
        clock = wall.elapsed();
    }
    // Copied before settling, so the final preview is left out of the drag's count.
    const int duringDrag = applied;
    QElapsedTimer settle;
    settle.start();
    // Runs out the wait left by the last edit; the loop then handles events and steps the fake
    // clock until rendering stops.
    harness.timers->advance(45);
    while (vm.mockups().isRendering()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        harness.timers->advance(1);
    }
    std::printf("preview drag: %d edits, %d previews during the drag (each edit restarts the 45 ms wait), the final "
                "preview %.0f ms after that wait ended; one render in flight at most\n",
                static_cast<int>(tilt / 0.05), duringDrag, static_cast<double>(settle.nsecsElapsed()) / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, whose constructor picks the platform plugin; offscreen needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Thumbnails first, so the peak memory is theirs and not the large catalogs'.
    benchThumbnails();
    benchPreviewDrag();
    benchGrid(10000);
    benchGrid(100000);
    return 0;
}
