// The asset catalog at 1,000, 10,000, 100,000 and 300,000 items with real-format feature prints.
// In process: load and save (the streaming codec against a QJsonDocument tree), the index's
// rebuild from the catalog, and a fold of a journal into the catalog. As processes, each with its
// peak memory: `assets import` of one file, `assets similar` beside the floor (a process that
// reads the same prints from a flat file and ranks them with the same metric), and
// `assets list --json`.
//
//   bench_asset_catalog [--cli PATH] [--sizes 1000,10000,100000,300000] [--keep DIR]
//     --keep: the libraries are made in DIR/libN and left there, to be profiled.

#include "ZorvDesignCore/Services/AssetCatalogIndex.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvDesignCore/Services/DesignAssetItemJson.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"
#include "ZorvKit/Utilities/ZorvStrictJson.h"
#include "ZorvKit/Vision/ZorvVisionServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {

// A real print's layout: 180 values, L2-normalised, archived as the app archives them.
QByteArray syntheticPrint(QRandomGenerator& random)
{
    ZorvFeaturePrint print;
    print.values.resize(180);
    // Holds the sum of squares; the root is taken in the second loop. 180 values spread evenly
    // over -0.5 to 0.5 sum to about 180 / 12 = 15, so each is divided by about 3.9 and ends within
    // roughly 0.13 of zero.
    double norm = 0;
    for (float& v : print.values) {
        v = static_cast<float>(random.generateDouble() - 0.5);
        norm += double(v) * v;
    }
    for (float& v : print.values) {
        v = static_cast<float>(v / std::sqrt(norm));
    }
    return print.archived();
}

// The fixed seed gives the same colours and prints on each run, and a larger catalog starts with
// the same ones as a smaller. The ids do differ, as createUuid does not draw from that generator,
// so a caller must take an id from the returned items.
std::vector<DesignAssetItem> syntheticItems(int count)
{
    QRandomGenerator random(42);
    std::vector<DesignAssetItem> items;
    items.reserve(static_cast<std::size_t>(count));
    const QDateTime when(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        DesignAssetItem item;
        item.id = QUuid::createUuid();
        item.name = QStringLiteral("hero-shot-%1").arg(i);
        // Integer division puts 250 items in a campaign: item 499 is in Campaign 1 and item 500 in
        // Campaign 2. The tag below uses the same division, so folder and tag agree.
        item.filePath =
            QStringLiteral("/home/designer/Pictures/Client Work/Campaign %1/hero-shot-%2.png").arg(i / 250).arg(i);
        item.format = DesignAssetFormat::png;
        item.fileSizeBytes = 200000 + i;
        item.pixelWidth = 1920;
        item.pixelHeight = 1080;
        for (int c = 0; c < 6; ++c) {
            item.dominantHexColors.append(
                QStringLiteral("#%1").arg(random.bounded(0x1000000), 6, 16, QLatin1Char('0')).toUpper());
        }
        item.tags = {QStringLiteral("png"), QStringLiteral("Campaign %1").arg(i / 250), QStringLiteral("Hero")};
        item.featurePrintData = syntheticPrint(random);
        item.importedAt = when.addSecs(i);
        items.push_back(std::move(item));
    }
    return items;
}

double milliseconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// On Linux ru_maxrss is in kilobytes and is the highest resident size so far, so it does not fall
// when memory is freed. RUSAGE_SELF leaves out the child processes.
long peakKilobytesSelf()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// status stays -1 until a full report has been read, so main's test for non-zero also catches a
// child that never ran.
struct ProcessRun
{
    double ms = 0;
    long peakKilobytes = 0;
    int status = -1;
};

QString scanProgram;

// Through the scan program's --run, so the peak memory is the child's own.
ProcessRun run(const QStringList& arguments)
{
    // Expects three fields parted by single spaces, time, peak and exit status, such as "812.4
    // 90312 0". Any other output, including none within the ten-minute wait, leaves the defaults:
    // 0 ms and status -1.
    QProcess process;
    process.start(scanProgram, QStringList{QStringLiteral("--run")} + arguments);
    process.waitForFinished(600000);
    const QStringList fields = QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char(' '));
    ProcessRun result;
    if (fields.size() == 3) {
        result.ms = fields[0].toDouble();
        result.peakKilobytes = fields[1].toLong();
        result.status = fields[2].trimmed().toInt();
    }
    return result;
}

// Keeps the fastest run whole, so peak and status belong to the same run as the time. A run
// without a report has 0 ms, which beats a real time, so its status of -1 reaches main and stops
// the bench.
ProcessRun best(const QStringList& arguments, int times)
{
    ProcessRun fastest;
    fastest.ms = 1e12;
    for (int i = 0; i < times; ++i) {
        const ProcessRun r = run(arguments);
        if (r.ms < fastest.ms) {
            fastest = r;
        }
    }
    return fastest;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString binDir = QCoreApplication::applicationDirPath();
    QString cli = binDir + QStringLiteral("/zorvdesign-cli");
    scanProgram = binDir + QStringLiteral("/bench_catalog_scan");
    const QString floorProgram = binDir + QStringLiteral("/bench_print_floor");
    QList<int> sizes{1000, 10000, 100000, 300000};
    QString keep;
    // Options are read in pairs, so a last word without a value is ignored, and an unknown option
    // is skipped with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (option == u"--cli") {
            cli = value;
        } else if (option == u"--keep") {
            keep = value;
        } else if (option == u"--sizes") {
            sizes.clear();
            for (const QString& s : value.split(QLatin1Char(','))) {
                sizes.append(s.toInt());
            }
        }
    }

    // Removed with its contents when main returns, on the early returns too. Without --keep the
    // libraries and flat files lie here as well.
    QTemporaryDir work;
    // One real image to import, as a user would.
    const QString photo = QDir(work.path()).filePath(QStringLiteral("new-shot.png"));
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(QColor(0x2e, 0x86, 0xde));
    image.save(photo);

    std::printf(
        "in process (ms): load and save of the catalog beside a QJsonDocument tree, the index rebuilt from the\n"
        "catalog, a fold of 100 journalled imports. processes (ms, peak KB): import of one file, similar beside\n"
        "the flat-file floor, list --json.\n");
    std::printf("%7s %7s %6s %6s %6s %7s %6s %6s %7s %7s %7s %7s %7s %7s %8s %6s\n", "items", "file MB", "load", "Qt",
                "save", "Qt enc", "index", "fold", "import", "imp KB", "similar", "floor", "sim KB", "list", "list KB",
                "B/item");
    // The order of the steps matters: the catalog saved first is what the loads, the index and the
    // processes read, and the fold comes last because it changes the catalog that the others
    // measure at count items.
    for (const int count : sizes) {
        const QString dir = QDir(keep.isEmpty() ? work.path() : keep).filePath(QStringLiteral("lib%1").arg(count));
        QDir().mkpath(dir);
        const QString catalog = QDir(dir).filePath(QStringLiteral("asset-library.json"));
        const QString journal = QDir(dir).filePath(QStringLiteral("asset-library.journal"));
        std::vector<DesignAssetItem> items = syntheticItems(count);
        const QUuid anchor = items[items.size() / 2].id;

        // The flat file the floor reads: the same prints, nothing else.
        const QString flat =
            QDir(keep.isEmpty() ? work.path() : keep).filePath(QStringLiteral("prints%1.bin").arg(count));
        {
            QByteArray bytes;
            for (const DesignAssetItem& item : items) {
                // Each record is a 4-byte length in the machine's own byte order, then the print's
                // bytes, with no header or separator. featurePrintData is read without a test
                // because syntheticItems fills it for every item.
                const auto length = static_cast<quint32>(item.featurePrintData->size());
                bytes.append(reinterpret_cast<const char*>(&length), 4).append(*item.featurePrintData);
            }
            ZorvAtomicFile::write(flat, bytes);
        }

        // The save path the engine takes: streamed into the atomic file.
        QElapsedTimer timer;
        timer.start();
        // The encoder writes into the sink, so this time covers encoding and file writing
        // together, while the Qt figure beside it covers the tree and its text but no file.
        ZorvAtomicFile::write(
            catalog, [&items](const ZorvAtomicFile::Sink& sink) { return AssetCatalogWriter::encode(items, sink); });
        const double saveMs = milliseconds(timer);

        double qtEncodeMs = 0;
        if (count <= 100000) { // the tree alone takes gigabytes beyond that
            timer.restart();
            QJsonArray array;
            for (const DesignAssetItem& item : items) {
                array.append(DesignAssetItemJson::toJson(item));
            }
            const QByteArray qtBytes = QJsonDocument(array).toJson(QJsonDocument::Indented);
            qtEncodeMs = milliseconds(timer);
            // Compared after the clock was read, so the check is not in the figure. It holds the
            // streamed encoder to QJsonDocument's exact indented text: a change in spacing or key
            // order ends the bench.
            if (qtBytes != AssetCatalogWriter::encode(items)) {
                std::fprintf(stderr, "the streamed catalog differs from QJsonDocument's bytes\n");
                return 1;
            }
        }
        // clear alone keeps the capacity; shrink_to_fit asks for it back, so the generated items
        // do not sit in memory beside the loaded ones.
        items.clear();
        items.shrink_to_fit();

        // The clock is read after the block closes, so the time includes destroying the engine.
        // The size check keeps a partial load from passing as a fast one.
        timer.restart();
        {
            const AssetLibraryEngine engine(dir);
            if (engine.snapshot()->size() != static_cast<std::size_t>(count)) {
                std::fprintf(stderr, "loaded %zu of %d items\n", engine.snapshot()->size(), count);
                return 1;
            }
        }
        const double loadMs = milliseconds(timer);

        double qtLoadMs = 0;
        if (count <= 100000) {
            timer.restart();
            QFile file(catalog);
            file.open(QIODevice::ReadOnly);
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            std::vector<DesignAssetItem> parsed;
            for (const QJsonValue& value : document.array()) {
                if (auto item = DesignAssetItemJson::fromJson(value.toObject())) {
                    parsed.push_back(std::move(*item));
                }
            }
            qtLoadMs = milliseconds(timer);
        }

        // The index as a call finds it missing (or stale) and makes it again.
        QFile::remove(AssetCatalogIndex::pathFor(catalog));
        timer.restart();
        if (!AssetCatalogIndex::open(catalog)) {
            std::fprintf(stderr, "no index\n");
            return 1;
        }
        const double indexMs = milliseconds(timer);

        // Processes, in the steady state: the index is there, and each import run starts
        // without a journal.
        ProcessRun import;
        import.ms = 1e12;
        // best is not used here because the journal must be removed before each run; otherwise the
        // second and third would start with the earlier imports in it.
        for (int i = 0; i < 3; ++i) {
            QFile::remove(journal);
            const ProcessRun r =
                run({cli, QStringLiteral("assets"), QStringLiteral("import"), photo, QStringLiteral("--dir"), dir});
            if (r.ms < import.ms) {
                import = r;
            }
        }
        // Clears what the third import left, so similar and list see the catalog alone and the
        // fold below starts without a journal.
        QFile::remove(journal);
        const ProcessRun similar = best({cli, QStringLiteral("assets"), QStringLiteral("similar"),
                                         ZorvStrictJson::uuidText(anchor), QStringLiteral("--dir"), dir},
                                        3);
        const ProcessRun floor = best({floorProgram, flat}, 3);
        const ProcessRun list = best({cli, QStringLiteral("assets"), QStringLiteral("list"), QStringLiteral("--json"),
                                      QStringLiteral("--dir"), dir},
                                     2);
        if (import.status != 0 || similar.status != 0 || floor.status != 0 || list.status != 0) {
            std::fprintf(stderr, "a process failed (import %d, similar %d, floor %d, list %d)\n", import.status,
                         similar.status, floor.status, list.status);
            return 1;
        }

        // A fold: 100 imports in the journal, then the catalog written whole with them.
        double foldMs = 0;
        {
            AssetLibraryEngine engine(dir, AssetCatalogLoad::indexed);
            for (int i = 0; i < 100; ++i) {
                // The copies are shared by all sizes. QFile::copy does not overwrite, so from the
                // second size on it returns false and the files already there, with the same
                // bytes, are imported.
                const QString copy = QDir(work.path()).filePath(QStringLiteral("copy-%1.png").arg(i));
                QFile::copy(photo, copy);
                if (!engine.importFile(copy, {}, false)) {
                    std::fprintf(stderr, "a journalled import failed\n");
                    return 1;
                }
            }
            // A second engine, made after the imports and before the clock starts, so its loading
            // is not counted. Success also needs the journal file gone, not just a true result.
            AssetLibraryEngine app(dir);
            timer.restart();
            if (!app.foldJournal() || QFile::exists(journal)) {
                std::fprintf(stderr, "the fold failed\n");
                return 1;
            }
            foldMs = milliseconds(timer);
        }
        // The last column spreads the peak of list over the items in whole bytes: 50,000 KB for
        // 1,000 items gives 51,200. The program's own base memory is in it, so it weighs most at
        // small sizes. The file size is read here, after the fold.
        std::printf("%7d %7.1f %6.0f %6.0f %6.0f %7.0f %6.0f %6.0f %7.0f %7ld %7.0f %7.0f %7ld %7.0f %8ld %6ld\n",
                    count, static_cast<double>(QFileInfo(catalog).size()) / 1e6, loadMs, qtLoadMs, saveMs, qtEncodeMs,
                    indexMs, foldMs, import.ms, import.peakKilobytes, similar.ms, floor.ms, similar.peakKilobytes,
                    list.ms, list.peakKilobytes, list.peakKilobytes * 1024 / count);
        std::fflush(stdout);
        if (keep.isEmpty()) {
            QDir(dir).removeRecursively();
            QFile::remove(flat);
        }
    }
    std::printf("peak memory of this process: %ld KB\n", peakKilobytesSelf());
    return 0;
}
