// The studio's library tabs as a user meets them (offscreen, painted for real):
//  - the asset tab over 10,000- and 100,000-item libraries of 240 real photos: time from choosing the tab to
//    its first painted frame, then the time per painted frame while scrolling the grid once the
//    thumbnails of the scrolled range are cached (goal: under 16 ms);
//  - the font tab over 3,000 families: the time from a keystroke in the search field to the
//    repainted list (goal: under 16 ms);
//  - a grid-slider tick with every tab built against the colour lab alone (goal: within 1.5x and
//    under 1 ms).

#include "BenchImages.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "ZorvDesignApp/Views/Assets/AssetGridView.h"
#include "ZorvDesignApp/Views/Assets/AssetLibraryTabView.h"
#include "ZorvDesignApp/Views/Assets/AssetThumbnailLoader.h"
#include "ZorvDesignApp/Views/Fonts/FontManagerTabView.h"
#include "ZorvDesignApp/Views/Studio/MainDesignStudioView.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"
#include "support/DesignStudioFakes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QRandomGenerator>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

namespace {

struct Summary
{
    double mean = 0;
    double median = 0;
    double p95 = 0;
    double max = 0;
};

Summary summarize(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    Summary s;
    for (const double t : times) {
        s.mean += t / static_cast<double>(times.size());
    }
    s.median = times[times.size() / 2];
    s.p95 = times[times.size() * 95 / 100];
    s.max = times.back();
    return s;
}

double millisecondsOf(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// 240 photos of 1200 px, written once per run into `folder`.
QStringList writePhotos(const QString& folder)
{
    const QList<QImage> seeds = BenchImages::seeds(0);
    QStringList paths;
    if (seeds.isEmpty()) {
        return paths;
    }
    for (int i = 0; i < 240; ++i) {
        const QImage image = seeds[i % seeds.size()].scaledToWidth(1000 + (i * 7) % 400, Qt::SmoothTransformation);
        const QString path = QStringLiteral("%1/photo-%2.jpg").arg(folder).arg(i, 3, 10, QLatin1Char('0'));
        image.save(path, "jpeg", 85);
        paths << path;
    }
    return paths;
}

void writeCatalog(const QString& directory, const QStringList& photos, int count)
{
    QRandomGenerator random(5);
    std::vector<DesignAssetItem> items;
    for (int i = 0; i < count; ++i) {
        DesignAssetItem item;
        item.id = QUuid::createUuid();
        item.name = QStringLiteral("campaign-shot-%1").arg(i);
        item.filePath = photos[i % photos.size()];
        item.format = DesignAssetFormat::jpg;
        item.fileSizeBytes = 240000;
        item.pixelWidth = 1200;
        item.pixelHeight = 800;
        for (int c = 0; c < 6; ++c) {
            item.dominantHexColors.append(
                QStringLiteral("#%1").arg(random.bounded(0x1000000), 6, 16, QLatin1Char('0')).toUpper());
        }
        item.tags = {QStringLiteral("jpg")};
        item.importedAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC).addSecs(i);
        items.push_back(std::move(item));
    }
    ZorvAtomicFile::write(QDir(directory).filePath(QStringLiteral("asset-library.json")),
                          AssetCatalogWriter::encode(items));
}

// Lets queued thumbnails arrive until the loader has been quiet for a while.
void waitForThumbnails(AssetThumbnailLoader& loader, int quietMilliseconds = 400)
{
    QElapsedTimer quiet;
    quiet.start();
    const QMetaObject::Connection ready =
        QObject::connect(&loader, &AssetThumbnailLoader::thumbnailReady, [&quiet] { quiet.restart(); });
    while (quiet.elapsed() < quietMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QObject::disconnect(ready);
}

void benchAssetTab(int count)
{
    QTemporaryDir photosDir;
    QTemporaryDir dataDir;
    const QStringList photos = writePhotos(photosDir.path());
    if (photos.isEmpty()) {
        std::printf("asset tab: no wallpapers installed, skipped\n");
        return;
    }
    writeCatalog(dataDir.path(), photos, count);
    DesignStudioHarness harness(dataDir.path());
    DesignStudioViewModel& vm = harness.start();
    harness.drain();
    MainDesignStudioView studio(vm);
    studio.resize(1280, 820); // the studio's default size
    studio.show();
    studio.repaint();

    const double firstFrame = millisecondsOf([&] {
        vm.setSelectedTab(DesignStudioTab::assetLibrary);
        studio.repaint();
    });
    auto* tab = studio.findChild<AssetLibraryTabView*>();
    AssetGridView* grid = tab->grid();
    QScrollBar* bar = grid->verticalScrollBar();
    waitForThumbnails(tab->thumbnails());

    // 300 frames of 40 px: about 5 screens of cards.
    const int frames = 300;
    const int step = 40;
    const auto scrollPass = [&](std::vector<double>* times) {
        bar->setValue(0);
        grid->viewport()->repaint();
        for (int i = 1; i <= frames; ++i) {
            const double ms = millisecondsOf([&] {
                bar->setValue(i * step);
                grid->viewport()->repaint();
            });
            if (times) {
                times->push_back(ms);
            } else {
                waitForThumbnails(tab->thumbnails(), 60);
            }
        }
    };
    scrollPass(nullptr); // fills the cache for the range
    std::vector<double> times;
    scrollPass(&times);
    const Summary cached = summarize(times);
    std::printf("asset tab, %d assets at 1280 x 820: first frame after choosing the tab %.1f ms; scrolling with "
                "cached thumbnails: mean %.2f ms, median %.2f, p95 %.2f, max %.2f ms per frame (%d frames; %lld KB "
                "of thumbnails cached)\n",
                count, firstFrame, cached.mean, cached.median, cached.p95, cached.max, frames,
                static_cast<long long>(tab->thumbnails().cachedBytes() / 1024));
}

// The installed families first, then made-up ones (drawn in the desktop font).
std::vector<FontFamilyRecord> syntheticFamilies(int count)
{
    std::vector<FontFamilyRecord> families;
    QStringList names = QFontDatabase::families();
    for (int i = 0; names.size() < count; ++i) {
        names << QStringLiteral("Studio Grotesk %1").arg(i);
    }
    for (const QString& name : names) {
        FontFamilyRecord family;
        family.familyName = name;
        FontFaceInfo face;
        face.postScriptName = QString(name).remove(QLatin1Char(' ')) + QStringLiteral("-Regular");
        face.styleName = QStringLiteral("Regular");
        family.faces = {face};
        family.primaryPostScriptName = face.postScriptName;
        family.glyphCount = 900;
        families.push_back(family);
    }
    return families;
}

void benchFontTab()
{
    const std::vector<FontFamilyRecord> families = syntheticFamilies(3000);
    DesignStudioHarness harness;
    harness.fontCatalogLoader = [families] { return families; };
    DesignStudioViewModel& vm = harness.start();
    FontManagerTabView tab(vm.fonts());
    tab.resize(1280, 760);
    tab.show();
    harness.drain();
    tab.repaint();

    const QString typed = QStringLiteral("studio grotesk 2718");
    std::vector<double> times;
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= typed.size(); ++i) {
            times.push_back(millisecondsOf([&] {
                vm.fonts().setFontSearchQuery(typed.left(i));
                tab.repaint();
            }));
        }
        for (int i = typed.size() - 1; i >= 0; --i) {
            times.push_back(millisecondsOf([&] {
                vm.fonts().setFontSearchQuery(typed.left(i));
                tab.repaint();
            }));
        }
    }
    const Summary keys = summarize(times);
    std::printf(
        "font tab, %zu families: keystroke to repainted list: mean %.2f ms, median %.2f, p95 %.2f, max %.2f ms\n",
        families.size(), keys.mean, keys.median, keys.p95, keys.max);
}

// A grid-slider drag on the colour lab: the UI-thread time of one tick with only the colour lab
// built, and with every tab built over 3,000 font families (goal: within 1.5x, and under 1 ms).
double sliderTickMedian(bool everyTab)
{
    DesignStudioHarness harness;
    const std::vector<FontFamilyRecord> families = syntheticFamilies(3000);
    harness.fontCatalogLoader = [families] { return families; };
    DesignStudioViewModel& vm = harness.start();
    MainDesignStudioView studio(vm);
    studio.resize(1280, 820);
    studio.show();
    if (everyTab) {
        for (DesignStudioTab tab : DesignStudioTabCases::allCases) {
            vm.setSelectedTab(tab);
            studio.repaint();
        }
    }
    vm.setSelectedTab(DesignStudioTab::screenColorLab);
    harness.drain();
    studio.repaint();
    std::vector<double> times;
    for (int i = 0; i < 300; ++i) {
        times.push_back(millisecondsOf([&] {
            vm.overlays().updateGridConfig([i](DesignGridConfig& grid) { grid.marginPx = 8 * (i % 40); },
                                           DesignConfigCommit::debounced);
        }));
    }
    harness.drain();
    return summarize(times).median;
}

void benchSliderTick()
{
    const double alone = sliderTickMedian(false);
    const double everyTab = sliderTickMedian(true);
    std::printf("grid slider tick (median of 300): colour lab alone %.3f ms, every tab built %.3f ms (%.2fx; goal "
                "within 1.5x and under 1 ms)\n",
                alone, everyTab, everyTab / alone);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // One part alone when named: slider, fonts or assets.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only.isEmpty() || only == u"slider") {
        benchSliderTick();
    }
    if (only.isEmpty() || only == u"fonts") {
        benchFontTab();
    }
    if (only.isEmpty() || only == u"assets") {
        benchAssetTab(10000);
        benchAssetTab(100000);
    }
    return 0;
}
