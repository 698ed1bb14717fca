// The real application under Xvfb against libraries of 1,000, 10,000 and 100,000 items: real
// photos (Debian's wallpapers, 1,600 pixels on the long side, hard-linked under many names) with
// the prints and palettes their import made. For each size, opened twice on the same home folder
// (the second time with the desktop's thumbnail cache warm):
//   - the window's first paint after launch, and the first screen of cards after that
//     (goal at 100,000: within 1.5 s of the window);
//   - the first screen with every thumbnail in (goal on the second open: within 100 ms of the cards);
//   - the longest GUI-thread stall, from the app's event-loop watchdog (goal: 50 ms at most);
//   - the resident memory two seconds after the grid filled, beside an empty library (goal: at
//     most 1.5 KB per item above it);
//   - then a six-letter search typed a key at a time (BENCH_QUERY, default "t-0001"): each key's
//     results on screen after the key was sent, and the longest GUI-thread stall while typing
//     (goals: 100 ms and 50 ms).
//
//   bench_studio_scale [--sizes 1000,10000,100000]   (needs Xvfb and dbus-run-session)

#include "BenchImages.h"
#include "BenchProcess.h"
#include "ZorvDesignCore/Services/AssetCatalogWriter.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

struct Mark
{
    qint64 at = 0;
    long long rssKilobytes = 0;
    qint64 pid = 0;
};

QHash<QByteArray, Mark> readMarks(const QString& file)
{
    QHash<QByteArray, Mark> marks;
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : in.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 4) {
                marks.insert(fields[0], {fields[1].toLongLong(), fields[2].toLongLong(), fields[3].toLongLong()});
            }
        }
    }
    return marks;
}

struct Open
{
    qint64 mapped = -1; // after launch
    qint64 grid = -1;   // after the window
    qint64 filled = -1; // after the first screen of cards
    qint64 longestStall = -1;
    long long rssKilobytes = -1;
    QList<qint64> keyResults; // per key, -1 when its results never showed
    qint64 typingStall = 0;
};

QByteArray xdotool(const QString& display, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(5000);
    return process.readAllStandardOutput();
}

// Without a window manager the X server gives the keys to the window that holds the input focus.
void focusWindowsOf(const QString& display, qint64 pid)
{
    const QByteArray windows = xdotool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--pid"), QString::number(pid)});
    for (const QByteArray& window : windows.split('\n')) {
        if (!window.trimmed().isEmpty()) {
            xdotool(display, {QStringLiteral("windowfocus"), QString::fromLatin1(window.trimmed())});
        }
    }
}

// One run of the app on `home` until its grid is filled (or, for an empty library, its window is
// up), then two quiet seconds and a clean quit.
Open openStudio(const QString& app, const QString& home, const QString& display, bool expectCards)
{
    const QString marks = QDir(home).filePath(QStringLiteral("marks.txt"));
    const QString watchdog = QDir(home).filePath(QStringLiteral("watchdog.txt"));
    QFile::remove(marks);
    QFile::remove(watchdog);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const auto& [key, value] : std::initializer_list<std::pair<QString, QString>>{
             {QStringLiteral("DISPLAY"), display},
             {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
             {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11")},
             {QStringLiteral("HOME"), home},
             {QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share")},
             {QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config")},
             {QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache")},
             {QStringLiteral("ZORV_HOTKEY_BACKEND"), QStringLiteral("null")},
             {QStringLiteral("ZORV_STARTUP_MARKS"), marks},
             {QStringLiteral("ZORV_STARTUP_FOCUS"), QStringLiteral("assetSearch")},
             {QStringLiteral("ZORV_EVENT_LOOP_WATCHDOG"), watchdog},
             {QStringLiteral("ZORV_EVENT_LOOP_WATCHDOG_MS"), QStringLiteral("50")}}) {
        environment.insert(key, value);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock; // on the monotonic clock the app's marks use
    clock.start();
    const qint64 launched = clock.msecsSinceReference();
    QStringList command{QStringLiteral("--"), app, QStringLiteral("zorvdesign://assets")};
    // BENCH_PERF=FILE records the run with perf on the monotonic clock the marks use.
    static int run = 0;
    if (const QString perf = qEnvironmentVariable("BENCH_PERF"); !perf.isEmpty()) {
        // BENCH_PERF_ARGS replaces the sampling options, e.g. with scheduler events.
        const QString options =
            qEnvironmentVariable("BENCH_PERF_ARGS", QStringLiteral("-F 2000 --call-graph dwarf,16384"));
        command = QStringList{QStringLiteral("--"), QStringLiteral("perf"), QStringLiteral("record"),
                              QStringLiteral("-q"), QStringLiteral("-k"),   QStringLiteral("CLOCK_MONOTONIC")} +
                  options.split(QLatin1Char(' '), Qt::SkipEmptyParts) +
                  QStringList{QStringLiteral("-o"), perf + QStringLiteral(".%1").arg(run++)} + command.mid(1);
    }
    process.start(QStringLiteral("dbus-run-session"), command);
    Open result;
    const QByteArray last = expectCards ? "filled" : "mapped";
    QHash<QByteArray, Mark> seen;
    for (int waited = 0; waited < 120000 && !seen.contains(last); waited += 20) {
        QThread::msleep(20);
        seen = readMarks(marks);
    }
    if (!seen.contains(last)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    QThread::msleep(2000);
    const Mark mapped = seen.value("mapped");
    result.rssKilobytes = residentKilobytes(mapped.pid);
    const auto now = [&clock] { return clock.msecsSinceReference() + clock.elapsed(); };
    qint64 typingFrom = -1;
    qint64 typingTo = -1;
    if (expectCards) {
        const QString query = qEnvironmentVariable("BENCH_QUERY", QStringLiteral("t-0001"));
        focusWindowsOf(display, mapped.pid);
        QThread::msleep(300);
        typingFrom = now();
        for (qsizetype n = 1; n <= query.size(); ++n) {
            const qint64 sent = now();
            xdotool(display, {QStringLiteral("key"),
                              query[n - 1] == QLatin1Char('-') ? QStringLiteral("minus") : QString(query[n - 1])});
            const QByteArray name = "shown-" + query.left(n).toUtf8();
            qint64 shown = -1;
            for (int waited = 0; waited < 5000 && shown < 0; waited += 5) {
                QThread::msleep(5);
                const QHash<QByteArray, Mark> now = readMarks(marks);
                shown = now.contains(name) ? now.value(name).at - sent : -1;
            }
            result.keyResults.append(shown);
            QThread::msleep(std::max<qint64>(0, 250 - (now() - sent)));
        }
        QThread::msleep(500);
        typingTo = now();
    }
    ::kill(pid_t(mapped.pid), SIGTERM);
    process.waitForFinished(20000);
    result.mapped = mapped.at - launched;
    if (expectCards) {
        result.grid = seen.value("grid").at - mapped.at;
        result.filled = seen.value("filled").at - seen.value("grid").at;
    }
    QFile report(watchdog);
    if (report.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : report.readAll().split('\n')) {
            if (line.startsWith("longest ")) {
                result.longestStall = line.mid(8).toLongLong();
            }
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 3 && fields[0] == "stall" && typingFrom >= 0 && fields[2].toLongLong() > typingFrom &&
                fields[2].toLongLong() - fields[1].toLongLong() < typingTo) {
                result.typingStall = std::max(result.typingStall, fields[1].toLongLong());
            }
            if (fields.size() == 3 && fields[0] == "stall" && qEnvironmentVariableIsSet("BENCH_STALLS")) {
                // The monotonic times let a perf recording (BENCH_PERF) be read beside the marks.
                std::printf(
                    "    stall %s ms, ending %lld ms after the window (window at %lld, grid at %lld ms monotonic)\n",
                    fields[1].constData(), fields[2].toLongLong() - mapped.at, mapped.at, seen.value("grid").at);
            }
        }
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QList<int> sizes{1000, 10000, 100000};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (QByteArray(argv[i]) == "--sizes") {
            sizes.clear();
            for (const QByteArray& size : QByteArray(argv[i + 1]).split(',')) {
                sizes.append(size.toInt());
            }
        }
    }
    for (const char* tool : {"Xvfb", "dbus-run-session"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::printf("SKIPPED: %s is not installed\n", tool);
            return 0;
        }
    }
    const QString app = QCoreApplication::applicationDirPath() + QStringLiteral("/zorvdesign");
    const QString display = QStringLiteral(":%1").arg(200 + getpid() % 500);
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"),
               {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QThread::msleep(1000);

    QTemporaryDir work;
    // The seed photos, imported once for their prints and palettes.
    const QString photos = QDir(work.path()).filePath(QStringLiteral("photos"));
    QDir().mkpath(photos);
    QStringList seedFiles;
    for (const BenchImages::SeedSet& set : BenchImages::photoSets(1600)) {
        for (qsizetype i = 0; i < set.images.size() && seedFiles.size() < 40; ++i) {
            const QString path = QDir(photos).filePath(QStringLiteral("p%1.jpg").arg(seedFiles.size()));
            set.images[i].save(path, "jpeg", 88);
            seedFiles.append(path);
        }
    }
    if (seedFiles.size() < 8) {
        std::printf("SKIPPED: too few wallpapers installed\n");
        return 0;
    }
    AssetLibraryEngine seedLibrary(QDir(work.path()).filePath(QStringLiteral("seeds")));
    const auto imported = seedLibrary.importFiles(seedFiles);
    std::vector<DesignAssetItem> seeds = seedLibrary.allAssets();

    const auto emptyHome = QDir(work.path()).filePath(QStringLiteral("home-empty"));
    QDir().mkpath(emptyHome);
    const Open empty = openStudio(app, emptyHome, display, false);
    std::printf("empty library: window %lld ms after launch, %lld KB resident\n", (long long)empty.mapped,
                empty.rssKilobytes);
    std::printf("%8s %5s %9s %9s %9s %9s %9s %9s\n", "items", "open", "window", "cards", "filled", "stall", "RSS MB",
                "KB/item");
    for (const int count : sizes) {
        const QString home = QDir(work.path()).filePath(QStringLiteral("home%1").arg(count));
        const QString data = home + QStringLiteral("/.local/share/Corvane/ZorvDesign");
        const QString library = QDir(work.path()).filePath(QStringLiteral("library%1").arg(count));
        QDir().mkpath(data);
        QDir().mkpath(library);
        std::vector<DesignAssetItem> items;
        items.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            DesignAssetItem item = seeds[std::size_t(i) % seeds.size()];
            const QString path = QDir(library).filePath(QStringLiteral("asset-%1.jpg").arg(i, 6, 10, QLatin1Char('0')));
            if (::link(QFile::encodeName(item.filePath).constData(), QFile::encodeName(path).constData()) != 0) {
                std::printf("cannot link %s\n", qPrintable(path));
                return 1;
            }
            item.id = QUuid::createUuid();
            item.filePath = path;
            item.name = QFileInfo(path).completeBaseName();
            items.push_back(std::move(item));
        }
        ZorvAtomicFile::write(QDir(data).filePath(QStringLiteral("asset-library.json")),
                              AssetCatalogWriter::encode(items));
        items.clear();
        for (int round = 0; round < 2; ++round) {
            const Open open = openStudio(app, home, display, true);
            const double perItem = double(open.rssKilobytes - empty.rssKilobytes) / count;
            std::printf("%8d %5s %6lld ms %6lld ms %6lld ms %6lld ms %9.0f %9.2f\n", count,
                        round == 0 ? "first" : "again", (long long)open.mapped, (long long)open.grid,
                        (long long)open.filled, (long long)open.longestStall, double(open.rssKilobytes) / 1024,
                        perItem);
            QStringList keys;
            for (const qint64 ms : open.keyResults) {
                keys.append(QString::number(ms));
            }
            std::printf("%8s typing: results %s ms after each key; longest stall while typing %lld ms\n", "",
                        qPrintable(keys.join(QLatin1Char(' '))), (long long)open.typingStall);
            std::fflush(stdout);
        }
        QDir(library).removeRecursively();
        QDir(home).removeRecursively();
    }
    std::printf("goals at 100,000: cards within 1500 ms of the window; stall at most 50 ms; at most 1.5 KB per item "
                "above the empty library; filled again within 100 ms of the cards\n");
    xvfb.terminate();
    xvfb.waitForFinished();
    return imported ? 0 : 1;
}
