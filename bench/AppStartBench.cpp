// Cold start of the application to its studio window on screen, beside a minimal Qt Widgets
// program that shows one empty window (goal: at most 1.5× its time and 2× its resident memory).
// Both run on the offscreen platform with a fresh home folder; each exits when its window is
// first painted (ZORV_STARTUP_PROBE). Usage: bench_app_start [RUNS]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample
{
    double milliseconds = 0;
    long long rssKilobytes = 0;
};

Sample runOnce(const QString& program)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZORV_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("ZORV_HOTKEY_BACKEND"), QStringLiteral("null"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    process.waitForFinished(30000);
    Sample sample;
    sample.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    const QByteArray out = process.readAllStandardOutput();
    const qsizetype at = out.indexOf("rss_kb=");
    sample.rssKilobytes = at >= 0 ? out.mid(at + 7).split('\n').value(0).trimmed().toLongLong() : -1;
    return sample;
}

Sample median(const QString& program, int runs)
{
    std::vector<double> times;
    std::vector<long long> rss;
    runOnce(program); // warm the page cache
    for (int i = 0; i < runs; ++i) {
        const Sample s = runOnce(program);
        times.push_back(s.milliseconds);
        rss.push_back(s.rssKilobytes);
    }
    std::sort(times.begin(), times.end());
    std::sort(rss.begin(), rss.end());
    return {times[times.size() / 2], rss[rss.size() / 2]};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const QString dir = QCoreApplication::applicationDirPath();
    const Sample minimal = median(dir + QStringLiteral("/bench_minimal_window"), runs);
    const Sample zorv = median(dir + QStringLiteral("/zorvdesign"), runs);
    std::printf("minimal Qt Widgets window: %.1f ms, %lld kB resident\n", minimal.milliseconds, minimal.rssKilobytes);
    std::printf("zorvdesign studio window:  %.1f ms, %lld kB resident\n", zorv.milliseconds, zorv.rssKilobytes);
    std::printf("ratio: time %.2fx (goal <= 1.5x), memory %.2fx (goal <= 2x)\n", zorv.milliseconds / minimal.milliseconds,
                double(zorv.rssKilobytes) / double(minimal.rssKilobytes));
    return 0;
}
