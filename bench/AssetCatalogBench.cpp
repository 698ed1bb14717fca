// The asset catalog at 1,000, 10,000 and 100,000 items with real-format feature prints: load and
// save in process (the streaming codec against a QJsonDocument tree), then, end to end as
// processes, `assets import` of one file and `assets similar` against a brute-force scan process
// over the same vectors, with each process's peak memory.
//
//   bench_asset_catalog [--cli PATH] [--scan PATH] [--sizes 1000,10000,100000]

#include "ZorvDesignCore/Services/AssetCatalogCodec.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"
#include "ZorvKit/Utilities/ZorvStrictJson.h"
#include "ZorvKit/Vision/ZorvVisionServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
        item.filePath = QStringLiteral("/home/designer/Pictures/Client Work/Campaign %1/hero-shot-%2.png").arg(i / 250).arg(i);
        item.format = DesignAssetFormat::png;
        item.fileSizeBytes = 200000 + i;
        item.pixelWidth = 1920;
        item.pixelHeight = 1080;
        for (int c = 0; c < 6; ++c) {
            item.dominantHexColors.append(QStringLiteral("#%1").arg(random.bounded(0x1000000), 6, 16, QLatin1Char('0')).toUpper());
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

long peakKilobytesSelf()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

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
    const QString binDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    QString cli = binDir + QStringLiteral("/zorvdesign-cli");
    QString& scan = scanProgram;
    scan = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_catalog_scan");
    QList<int> sizes{1000, 10000, 100000};
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString option = QString::fromLocal8Bit(argv[i]);
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (option == u"--cli") {
            cli = value;
        } else if (option == u"--scan") {
            scan = value;
        } else if (option == u"--sizes") {
            sizes.clear();
            for (const QString& s : value.split(QLatin1Char(','))) {
                sizes.append(s.toInt());
            }
        }
    }

    QTemporaryDir work;
    // One real image to import, as a user would.
    const QString photo = QDir(work.path()).filePath(QStringLiteral("new-shot.png"));
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(QColor(0x2e, 0x86, 0xde));
    image.save(photo);

    std::printf("%8s %9s %9s %9s %9s %9s %10s %10s %11s %10s %10s\n", "items", "file MB", "load ms", "Qt ms",
                "save ms", "Qt enc ms", "import ms", "import KB", "similar ms", "scan ms", "sim KB");
    for (const int count : sizes) {
        const QString dir = QDir(work.path()).filePath(QStringLiteral("lib%1").arg(count));
        QDir().mkpath(dir);
        const QString catalog = QDir(dir).filePath(QStringLiteral("asset-library.json"));
        std::vector<DesignAssetItem> items = syntheticItems(count);
        const QUuid anchor = items[items.size() / 2].id;

        // The save path the engine takes: streamed into the atomic file.
        QElapsedTimer timer;
        timer.start();
        ZorvAtomicFile::write(catalog, [&items](const ZorvAtomicFile::Sink& sink) {
            return AssetCatalogCodec::encode(items, sink);
        });
        const double saveMs = milliseconds(timer);
        const QByteArray bytes = AssetCatalogCodec::encode(items);

        timer.restart();
        QJsonArray array;
        for (const DesignAssetItem& item : items) {
            array.append(item.toJson());
        }
        const QByteArray qtBytes = QJsonDocument(array).toJson(QJsonDocument::Indented);
        const double qtEncodeMs = milliseconds(timer);
        if (qtBytes != bytes) {
            std::fprintf(stderr, "the streamed catalog differs from QJsonDocument's bytes\n");
            return 1;
        }
        array = QJsonArray();
        items.clear();
        items.shrink_to_fit();

        timer.restart();
        const AssetLibraryEngine engine(dir);
        const double loadMs = milliseconds(timer);

        if (engine.snapshot()->size() != static_cast<std::size_t>(count)) {
            std::fprintf(stderr, "loaded %zu of %d items\n", engine.snapshot()->size(), count);
            return 1;
        }

        timer.restart();
        {
            QFile file(catalog);
            file.open(QIODevice::ReadOnly);
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            std::vector<DesignAssetItem> parsed;
            for (const QJsonValue& value : document.array()) {
                if (auto item = DesignAssetItem::fromJson(value.toObject())) {
                    parsed.push_back(std::move(*item));
                }
            }
        }
        const double qtLoadMs = milliseconds(timer);

        // Processes: each import adds an item, so work on a copy of the catalog per run.
        ProcessRun import;
        import.ms = 1e12;
        for (int i = 0; i < 3; ++i) {
            ZorvAtomicFile::write(catalog, bytes);
            const ProcessRun r = run({cli, QStringLiteral("assets"), QStringLiteral("import"), photo,
                                      QStringLiteral("--dir"), dir});
            if (r.ms < import.ms) {
                import = r;
            }
        }
        ZorvAtomicFile::write(catalog, bytes);
        const ProcessRun similar =
            best({cli, QStringLiteral("assets"), QStringLiteral("similar"), ZorvStrictJson::uuidText(anchor),
                  QStringLiteral("--dir"), dir}, 3);
        const ProcessRun scanned = best({scan, catalog}, 3);
        if (import.status != 0 || similar.status != 0 || scanned.status != 0) {
            std::fprintf(stderr, "a process failed (import %d, similar %d, scan %d)\n", import.status, similar.status,
                         scanned.status);
            return 1;
        }
        std::printf("%8d %9.1f %9.0f %9.0f %9.0f %9.0f %10.0f %10ld %11.0f %10.0f %10ld\n", count,
                    static_cast<double>(bytes.size()) / 1e6, loadMs, qtLoadMs, saveMs, qtEncodeMs, import.ms,
                    import.peakKilobytes, similar.ms, scanned.ms, similar.peakKilobytes);
        std::fflush(stdout);
        QFile::remove(catalog);
    }
    std::printf("peak memory of this process: %ld KB\n", peakKilobytesSelf());
    return 0;
}
