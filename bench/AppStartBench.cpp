// Cold start of the application to its studio window on screen, beside a bare Qt Widgets program
// (linking nothing of ours) that shows one empty window of the same size (goal: at most 1.5× its
// time, and idle resident memory within 1.5×). The two are started in alternating rounds, each on
// a fresh home folder, under Xvfb with one private session bus. A round's time is read from
// outside the program: from the fork to the first frame reaching the X server, found by polling
// pixels of the area both windows cover until some are not the black root. Its CPU time is the program's user and
// system time by then; its memory is the resident size two seconds later. The figures are medians of the per-round
// ratios.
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
#include <cstdlib>
#include <optional>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct Session
{
    QString display;
    QString busAddress; // empty: no bus
};

// The X server the programs draw on, read the way a screenshot tool reads it.
class Screen
{
public:
    explicit Screen(const QString& display)
    {
        m_connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(m_connection) == 0) {
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        }
    }
    ~Screen() { xcb_disconnect(m_connection); }
    bool isOpen() const { return m_root != 0; }
    // Whether anything but the black root shows in any of nine small squares spread over the area
    // both windows cover (a window's first frame may leave parts of it dark).
    bool showsAWindow() const
    {
        xcb_get_image_cookie_t cookies[9];
        for (int i = 0; i < 9; ++i) {
            const int16_t x = int16_t(420 + (i % 3) * 380), y = int16_t(250 + (i / 3) * 250);
            cookies[i] = xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, x, y, 8, 8, ~0u);
        }
        bool painted = false;
        for (const xcb_get_image_cookie_t& cookie : cookies) {
            xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection, cookie, nullptr);
            if (!reply) {
                continue;
            }
            const uint8_t* data = xcb_get_image_data(reply);
            painted =
                painted || std::any_of(data, data + xcb_get_image_data_length(reply), [](uint8_t b) { return b != 0; });
            std::free(reply);
        }
        return painted;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// User and system time of a process so far, in milliseconds.
double cpuMilliseconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = double(fields.value(11).toLongLong() + fields.value(12).toLongLong());
    return ticks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

struct Sample
{
    double milliseconds = 0;
    double cpuMilliseconds = 0;
    long long rssKilobytes = 0;
};

std::optional<Sample> runOnce(const QString& program, const Session& session, const Screen& screen)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), session.display);
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    if (!session.busAddress.isEmpty()) {
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.busAddress);
    }
    environment.insert(QStringLiteral("ZORV_HOTKEY_BACKEND"), QStringLiteral("null"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    // The last program's window must be gone before this one's is looked for.
    for (int waited = 0; waited < 5000 && screen.showsAWindow(); ++waited) {
        QThread::msleep(1);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    bool shown = false;
    while (!shown && clock.elapsed() < 20000) {
        shown = screen.showsAWindow();
        if (!shown) {
            QThread::usleep(500); // leaves the programs the CPU they start on
        }
    }
    Sample sample;
    sample.milliseconds = double(clock.nsecsElapsed()) / 1e6;
    sample.cpuMilliseconds = cpuMilliseconds(process.processId());
    if (!shown) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    QThread::msleep(2000);
    sample.rssKilobytes = residentKilobytes(process.processId());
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

    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        std::printf("needs Xvfb and dbus-daemon\n");
        return 1;
    }
    Session session;
    session.display = QStringLiteral(":%1").arg(200 + getpid() % 500);
    QProcess xvfb;
    QProcess bus;
    // A black root (-br), so the first frame of a window is the first pixels that are not black.
    xvfb.start(QStringLiteral("Xvfb"),
               {session.display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                QStringLiteral("-br"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    bus.waitForReadyRead(5000);
    session.busAddress = QString::fromUtf8(bus.readLine().trimmed());
    QThread::msleep(1000);
    const Screen screen(session.display);
    if (!screen.isOpen()) {
        std::printf("cannot reach Xvfb on %s\n", qPrintable(session.display));
        return 1;
    }
    std::printf("on Xvfb with a private session bus, %d rounds\n", rounds);

    runOnce(minimal, session, screen); // warm the page cache
    runOnce(studio, session, screen);
    std::vector<double> minimalTimes, studioTimes, timeRatios, memoryRatios, cpuRatios;
    std::vector<double> minimalMemory, studioMemory;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so neither always follows the other's teardown.
        std::optional<Sample> a, b;
        if (round % 2 == 0) {
            a = runOnce(minimal, session, screen);
            b = runOnce(studio, session, screen);
        } else {
            b = runOnce(studio, session, screen);
            a = runOnce(minimal, session, screen);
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
        cpuRatios.push_back(b->cpuMilliseconds / std::max(1.0, a->cpuMilliseconds));
    }
    xvfb.terminate();
    bus.terminate();
    xvfb.waitForFinished();
    bus.waitForFinished();
    std::printf("bare Qt Widgets window:    %.0f ms, %.0f kB resident (medians)\n", median(minimalTimes),
                median(minimalMemory));
    std::printf("zorvdesign studio window:  %.0f ms, %.0f kB resident (medians)\n", median(studioTimes),
                median(studioMemory));
    std::printf("per-round ratio, median: time to the first frame %.2fx (goal <= 1.5x), CPU by then %.2fx, idle memory "
                "%.2fx (goal <= 1.5x)\n",
                median(timeRatios), median(cpuRatios), median(memoryRatios));
    return 0;
}
