// The real zorvdesign in a small desktop session (openbox, trayer, xcompmgr, a private session
// bus): hotkeys, URL hand-over from a second launch, suite commands and tiles, the studio window's
// frame across close and relaunch, and a clean SIGTERM; with a StatusNotifierWatcher on the bus,
// the popover and the menu open at the point the host clicked.

#include "ZorvKit/System/X11HotkeyBackend.h"
#include "ZorvKit/System/ZorvSuiteTelemetryBus.h"
#include "support/EventPump.h"
#include "support/TestStatusNotifierWatcher.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives the application as a separate process and judges it only from outside. xdotool sends keys
// and window changes, the command-line tool sends commands, and the live tile's title, window
// queries, screen pixels and a trial key grab show the result. App owns the process, run executes
// each short-lived helper, and waitFor polls until the application has caught up. The test is one
// ordered scenario: a stage starts from the state the previous one left, and the frame measured
// before closing is the reference for both later comparisons.
const QString kWindowTitle = QStringLiteral("ZorvDesign — by Corvane");

// The app is another process: its windows take a while to show, and each look asks xdotool.
constexpr int appTimeoutMs = 8000;
constexpr int appCheckEveryMs = 100;

struct Run
{
    // Stays -1 when the program did not finish in time or crashed, so a check for 0 or 1 fails in
    // those cases.
    int exitCode = -1;
    QString out;
};

Run run(const QString& program, const QStringList& arguments, int timeout = 10000)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    // Also false when the program could not be started. Output gathered before a timeout is
    // dropped with the default result.
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // After a crash QProcess's exit code means nothing, hence the -1; the output is still kept.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    return result;
}

QString liveTileTitle()
{
    // Only the first tile is looked at, and an empty title stands for no tile at all, which the
    // check after shutdown relies on.
    const auto tiles = ZorvSuiteTelemetryBus().readLiveTiles(QDateTime::currentDateTimeUtc(), 30);
    return tiles.empty() ? QString() : tiles.front().titleEN;
}

// The studio window's id among visible windows, or empty.
QString studioWindow()
{
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), kWindowTitle})
        .out.section(QLatin1Char('\n'), 0, 0)
        .trimmed();
}

QRect windowGeometry(const QString& id)
{
    const QString text = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id}).out;
    // "Position: 120,60" with "Geometry: 1100x700" becomes QRect(120, 60, 1100, 700). The patterns
    // take no minus sign, so a window left of or above the screen gives a null rectangle, just as
    // a failed query does.
    const QRegularExpressionMatch position = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+)")).match(text);
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(text);
    if (!position.hasMatch() || !size.hasMatch()) {
        return {};
    }
    return QRect(position.captured(1).toInt(), position.captured(2).toInt(), size.captured(1).toInt(),
                 size.captured(2).toInt());
}

class App
{
public:
    App() { start(); }
    ~App() { stop(); }
    void start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral(ZORV_APP_PATH), {});
        m_process.waitForStarted(5000);
    }
    // SIGTERM, as a session logout sends it; true when the application ended by itself.
    bool terminate()
    {
        m_process.terminate();
        return m_process.waitForFinished(10000) && m_process.exitStatus() == QProcess::NormalExit;
    }
    qint64 pid() const { return m_process.processId(); }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};

// Whether this test process could take ⌃⌥R for itself (it cannot while the application holds it).
bool rulerHotkeyIsFree()
{
    std::unique_ptr<X11HotkeyBackend> backend = X11HotkeyBackend::create();
    if (!backend) {
        return false;
    }
    // Key and modifiers must describe the combination that the test sends as ctrl+alt+r.
    const bool grabbed = backend->grab(
        99, ZorvHotkeyDescriptor{15, ZorvHotkeyDescriptor::controlKey | ZorvHotkeyDescriptor::optionKey}, {});
    // Let go at once, or this probe would itself keep the combination from the application.
    if (grabbed) {
        backend->ungrab(99);
    }
    return grabbed;
}

// The application's visible windows larger than an icon, by id.
QMap<QString, QRect> visibleWindows(qint64 pid)
{
    QMap<QString, QRect> result;
    const QStringList ids = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                            QStringLiteral("--pid"), QString::number(pid)})
                                .out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        const QRect frame = windowGeometry(id.trimmed());
        if (frame.width() > 64 && frame.height() > 64) {
            result.insert(id.trimmed(), frame);
        }
    }
    return result;
}

// Those that came since `before` was taken.
QList<QRect> newWindows(qint64 pid, const QMap<QString, QRect>& before)
{
    QList<QRect> result;
    const QMap<QString, QRect> now = visibleWindows(pid);
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (!before.contains(it.key())) {
            result.append(it.value());
        }
    }
    return result;
}

void snapshot(const QString& name)
{
    const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

} // namespace

TEST(AppOnADesktop, PopoverAndMenuOpenAtTheHostsClickPoint)
{
    if (QGuiApplication::platformName() != u"xcb") {
        GTEST_SKIP() << "needs the xcb platform (run through run-desktop-session.sh)";
    }
    TestStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.start());
    App app;
    ASSERT_TRUE(pumpUntil([&] { return !watcher.items().isEmpty(); }, appTimeoutMs, appCheckEveryMs))
        << "the item did not register";
    // The studio, in whatever language it speaks.
    ASSERT_TRUE(pumpUntil([&] { return !visibleWindows(app.pid()).isEmpty(); }, appTimeoutMs, appCheckEveryMs));
    pumpFor(500);
    const QMap<QString, QRect> studio = visibleWindows(app.pid());
    EXPECT_EQ(watcher.itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path(),
              QStringLiteral("/NO_DBUSMENU"));
    EXPECT_FALSE(watcher.itemProperty(QStringLiteral("ToolTip")).isNull());

    // The screen is 1280 x 800; the point stands for an icon from 11 before it to 12 after, and
    // the popover keeps 6 from that.
    struct Row
    {
        const char* name;
        QPoint at;
        std::function<bool(QRect)> beside;
    };
    const Row rows[] = {
        {"top", {640, 10}, [](QRect r) { return r.top() == 29 && std::abs(r.center().x() - 640) <= 1; }},
        {"bottom", {1200, 786}, [](QRect r) { return r.bottom() + 1 == 769 && r.right() == 1279; }},
        {"right", {1270, 400}, [](QRect r) { return r.right() + 1 == 1253 && std::abs(r.center().y() - 400) <= 1; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(watcher.click(QStringLiteral("Activate"), row.at));
        ASSERT_TRUE(pumpUntil([&] { return newWindows(app.pid(), studio).size() == 1; }, appTimeoutMs, appCheckEveryMs))
            << "no popover";
        pumpFor(300);
        const QRect popover = newWindows(app.pid(), studio).value(0);
        EXPECT_TRUE(row.beside(popover)) << popover.x() << "," << popover.y() << " " << popover.width() << "x"
                                         << popover.height();
        snapshot(QStringLiteral("x11-popover-%1").arg(QLatin1String(row.name)));
        // A second click closes it.
        ASSERT_TRUE(watcher.click(QStringLiteral("Activate"), row.at));
        ASSERT_TRUE(pumpUntil([&] { return newWindows(app.pid(), studio).isEmpty(); }, appTimeoutMs, appCheckEveryMs))
            << "the popover stayed";
    }

    // The middle click opens the menu below a top panel's point, starting at the icon's left edge
    // 4 pixels down, as a menu under a button does; the right click is the ruler's.
    ASSERT_TRUE(watcher.click(QStringLiteral("SecondaryActivate"), {640, 10}));
    ASSERT_TRUE(pumpUntil([&] { return newWindows(app.pid(), studio).size() == 1; }, appTimeoutMs, appCheckEveryMs))
        << "no menu";
    pumpFor(300);
    const QRect menu = newWindows(app.pid(), studio).value(0);
    EXPECT_EQ(menu.top(), 27);
    EXPECT_EQ(menu.left(), 629);
    snapshot(QStringLiteral("x11-menu-top"));
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(pumpUntil([&] { return newWindows(app.pid(), studio).isEmpty(); }, appTimeoutMs, appCheckEveryMs));
    ASSERT_TRUE(watcher.click(QStringLiteral("ContextMenu"), {640, 10}));
    EXPECT_TRUE(pumpUntil([] { return liveTileTitle() == QStringLiteral("Laser Ruler Active"); }, appTimeoutMs,
                          appCheckEveryMs));
    ASSERT_TRUE(watcher.click(QStringLiteral("ContextMenu"), {640, 10}));
    EXPECT_TRUE(pumpUntil([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); }, appTimeoutMs,
                          appCheckEveryMs));

    // A panel that restarts gets the item again.
    watcher.stop();
    const int before = watcher.registrations();
    ASSERT_TRUE(watcher.start());
    EXPECT_TRUE(pumpUntil([&] { return watcher.registrations() > before && !watcher.items().isEmpty(); }, appTimeoutMs,
                          appCheckEveryMs));
    ASSERT_TRUE(watcher.click(QStringLiteral("Activate"), {640, 10}));
    EXPECT_TRUE(pumpUntil([&] { return newWindows(app.pid(), studio).size() == 1; }, appTimeoutMs, appCheckEveryMs));
    EXPECT_TRUE(app.terminate());
}

TEST(AppOnADesktop, HotkeysHandOverSuiteCommandsFramesAndShutdown)
{
    if (QGuiApplication::platformName() != u"xcb") {
        GTEST_SKIP() << "needs the xcb platform (run through run-desktop-session.sh)";
    }
    App app;
    ASSERT_TRUE(pumpUntil([] { return !studioWindow().isEmpty(); }, appTimeoutMs, appCheckEveryMs))
        << "the studio window did not appear";
    ASSERT_TRUE(pumpUntil([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); }, appTimeoutMs,
                          appCheckEveryMs));
    EXPECT_FALSE(rulerHotkeyIsFree());

    // ⌃⌥R shows the ruler, which dims the whole screen a little.
    const QColor before = QApplication::primaryScreen()->grabWindow(0, 200, 650, 1, 1).toImage().pixelColor(0, 0);
    ASSERT_EQ(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+r")}).exitCode, 0);
    ASSERT_TRUE(pumpUntil([] { return liveTileTitle() == QStringLiteral("Laser Ruler Active"); }, appTimeoutMs,
                          appCheckEveryMs));
    pumpFor(400);
    const QColor dimmed = QApplication::primaryScreen()->grabWindow(0, 200, 650, 1, 1).toImage().pixelColor(0, 0);
    EXPECT_LT(dimmed.lightness(), before.lightness());
    ASSERT_EQ(run(QStringLiteral(ZORV_CLI_PATH), {QStringLiteral("open"), QStringLiteral("zorvdesign://ruler/hide")})
                  .exitCode,
              0);
    ASSERT_TRUE(pumpUntil([] { return liveTileTitle() == QStringLiteral("Color & Design Lab"); }, appTimeoutMs,
                          appCheckEveryMs));

    // A second launch hands its URL to the first and exits at once.
    EXPECT_EQ(run(QStringLiteral(ZORV_APP_PATH), {QStringLiteral("zorvdesign://guides/show")}).exitCode, 0);
    EXPECT_TRUE(pumpUntil([] { return liveTileTitle() == QStringLiteral("Screen Grid Active"); }, appTimeoutMs,
                          appCheckEveryMs));
    run(QStringLiteral(ZORV_CLI_PATH), {QStringLiteral("open"), QStringLiteral("zorvdesign://guides/hide")});

    // A sibling's command toggles the ruler, and the tile says so.
    EXPECT_EQ(run(QStringLiteral(ZORV_CLI_PATH),
                  {QStringLiteral("suite"), QStringLiteral("send"), QStringLiteral("designToggleRuler"),
                   QStringLiteral("--to"), QStringLiteral("ZorvDesign")})
                  .exitCode,
              0);
    EXPECT_TRUE(pumpUntil([] { return liveTileTitle() == QStringLiteral("Laser Ruler Active"); }, appTimeoutMs,
                          appCheckEveryMs));
    EXPECT_TRUE(
        run(QStringLiteral(ZORV_CLI_PATH), {QStringLiteral("suite"), QStringLiteral("tiles"), QStringLiteral("--json")})
            .out.contains(QStringLiteral("\"titleEN\": \"Laser Ruler Active\"")));
    run(QStringLiteral(ZORV_CLI_PATH), {QStringLiteral("open"), QStringLiteral("zorvdesign://ruler/hide")});

    // Closing hides the window; it comes back where it was, and again after a relaunch.
    QString window = studioWindow();
    ASSERT_FALSE(window.isEmpty());
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowsize"), window, QStringLiteral("1100"), QStringLiteral("700")});
    run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), window, QStringLiteral("120"), QStringLiteral("60")});
    pumpFor(500);
    const QRect frame = windowGeometry(window);
    ASSERT_EQ(frame.size(), QSize(1100, 700));
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+w")});
    ASSERT_TRUE(pumpUntil([] { return studioWindow().isEmpty(); }, appTimeoutMs, appCheckEveryMs))
        << "Ctrl+W did not hide the window";
    ASSERT_EQ(run(QStringLiteral(ZORV_CLI_PATH), {QStringLiteral("open")}).exitCode, 0);
    ASSERT_TRUE(pumpUntil([] { return !studioWindow().isEmpty(); }, appTimeoutMs, appCheckEveryMs));
    EXPECT_EQ(windowGeometry(studioWindow()), frame);

    // SIGTERM: the normal shutdown withdraws the tile and lets the hotkeys go.
    ASSERT_TRUE(app.terminate());
    EXPECT_TRUE(liveTileTitle().isEmpty());
    EXPECT_TRUE(rulerHotkeyIsFree());
    EXPECT_EQ(run(QStringLiteral(ZORV_CLI_PATH), {QStringLiteral("open")}).exitCode, 1);

    App relaunched;
    ASSERT_TRUE(pumpUntil([] { return !studioWindow().isEmpty(); }, appTimeoutMs, appCheckEveryMs));
    pumpFor(300);
    EXPECT_EQ(windowGeometry(studioWindow()), frame);
    EXPECT_TRUE(relaunched.terminate());
}
