// Cold start of the application to its painted studio window, beside a minimal Qt Widgets program
// that shows one empty window (goal: at most 1.5× its time, and idle resident memory within 1.5×).
// The two are started in alternating rounds, each on a fresh home folder, under Xvfb with one
// private session bus (offscreen where Xvfb or dbus-daemon is missing). A round's time is launch
// to the window's first paint, read from the programs' start-up marks; its memory is the resident
// size two seconds after that paint. The figures are medians of the per-round ratios.
//
//   bench_app_start [ROUNDS]   (15 by default)

#include "BenchProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

struct Sample
{
    double milliseconds = 0;
    long long rssKilobytes = 0;
};

struct Session
{
    QString display;    // empty: offscreen
    QString busAddress; // empty: no bus
};

// The "mapped" mark: when (monotonic ms) and by which process.
std::optional<std::pair<qint64, qint64>> mappedMark(const QString& file)
{
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : in.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 4 && fields[0] == "mapped") {
                return std::pair{fields[1].toLongLong(), fields[3].toLongLong()};
            }
        }
    }
    return std::nullopt;
}

std::optional<Sample> runOnce(const QString& program, const Session& session)
{
    QTemporaryDir home;
    const QString marks = home.filePath(QStringLiteral("marks.txt"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (session.display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), session.display);
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    }
    if (!session.busAddress.isEmpty()) {
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.busAddress);
    }
    environment.insert(QStringLiteral("ZORV_STARTUP_MARKS"), marks);
    environment.insert(QStringLiteral("ZORV_HOTKEY_BACKEND"), QStringLiteral("null"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock; // on the monotonic clock the marks use
    clock.start();
    const qint64 launched = clock.msecsSinceReference();
    process.start(program, {});
    std::optional<std::pair<qint64, qint64>> mapped;
    for (int waited = 0; waited < 20000 && !mapped; waited += 5) {
        QThread::msleep(5);
        mapped = mappedMark(marks);
    }
    if (!mapped) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    QThread::msleep(2000);
    Sample sample;
    sample.milliseconds = double(mapped->first - launched);
    sample.rssKilobytes = residentKilobytes(mapped->second);
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString minimal = dir + QStringLiteral("/bench_minimal_window");
    const QString studio = dir + QStringLiteral("/zorvdesign");

    Session session;
    QProcess xvfb;
    QProcess bus;
    if (!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        session.display = QStringLiteral(":%1").arg(200 + getpid() % 500);
        xvfb.start(QStringLiteral("Xvfb"), {session.display, QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address")});
        bus.waitForReadyRead(5000);
        session.busAddress = QString::fromUtf8(bus.readLine().trimmed());
        QThread::msleep(1000);
    }
    std::printf("on %s, %d rounds\n", session.display.isEmpty() ? "offscreen" : "Xvfb with a private session bus", rounds);

    runOnce(minimal, session); // warm the page cache
    runOnce(studio, session);
    std::vector<double> minimalTimes, studioTimes, timeRatios, memoryRatios;
    std::vector<double> minimalMemory, studioMemory;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so neither always follows the other's teardown.
        std::optional<Sample> a, b;
        if (round % 2 == 0) {
            a = runOnce(minimal, session);
            b = runOnce(studio, session);
        } else {
            b = runOnce(studio, session);
            a = runOnce(minimal, session);
        }
        if (!a || !b) {
            std::printf("round %d: a window was never painted\n", round + 1);
            return 1;
        }
        minimalTimes.push_back(a->milliseconds);
        studioTimes.push_back(b->milliseconds);
        minimalMemory.push_back(double(a->rssKilobytes));
        studioMemory.push_back(double(b->rssKilobytes));
        timeRatios.push_back(b->milliseconds / a->milliseconds);
        memoryRatios.push_back(double(b->rssKilobytes) / double(a->rssKilobytes));
    }
    xvfb.terminate();
    bus.terminate();
    xvfb.waitForFinished();
    bus.waitForFinished();
    std::printf("minimal Qt Widgets window: %.0f ms, %.0f kB resident (medians)\n", median(minimalTimes),
                median(minimalMemory));
    std::printf("zorvdesign studio window:  %.0f ms, %.0f kB resident (medians)\n", median(studioTimes),
                median(studioMemory));
    std::printf("per-round ratio, median: time %.2fx (goal <= 1.5x), idle memory %.2fx (goal <= 1.5x)\n",
                median(timeRatios), median(memoryRatios));
    return 0;
}
