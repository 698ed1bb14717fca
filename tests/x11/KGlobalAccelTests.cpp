// Global shortcuts through KDE's shortcut service, against the real kglobalaccel daemon on a
// private bus and X server: the press of a registered combination reaches the action whichever
// window has focus, a released shortcut fires no more, and another component's press is not ours.

#include "ZorvKit/System/KGlobalAccelHotkeyBackend.h"
#include "ZorvKit/System/ZorvGlobalHotkeyManager.h"
#include "support/EventPump.h"
#include "support/XdoTool.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts a kglobalaccel daemon for each test and sends it real key presses through xdotool. SetUp
// returns only once the daemon owns its bus name and answers calls; then a backend registers a
// shortcut, a pause lets the daemon grab the key, and pump delivers the resulting signal. The
// first test goes through ZorvGlobalHotkeyManager, while the second listens to two backends
// directly.
constexpr ZorvHotkeyDescriptor ruler{15, 0x1800}; // control + option + R

class KGlobalAccel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb" || !QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "needs an X server and a session bus (run through run-with-xvfb.sh and dbus-run-session)";
        }
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("kglobalaccel5"));
        if (daemon.isEmpty()) {
            GTEST_SKIP() << "kglobalaccel5 is not installed (scripts/install-deps.sh installs it)";
        }
        ASSERT_TRUE(m_config.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        m_daemon.setProcessEnvironment(environment);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start(daemon, {});
        ASSERT_TRUE(m_daemon.waitForStarted(5000));
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        pumpUntil([bus] { return bus->isServiceRegistered(KGlobalAccelHotkeyBackend::serviceName).value(); }, 10000);
        ASSERT_TRUE(bus->isServiceRegistered(KGlobalAccelHotkeyBackend::serviceName).value());
        // The daemon takes its name before it exports its object; presses are only grabbed after.
        const auto answers = [] {
            const QDBusMessage ping = QDBusMessage::createMethodCall(
                KGlobalAccelHotkeyBackend::serviceName, QStringLiteral("/kglobalaccel"),
                QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("allMainComponents"));
            return QDBusConnection::sessionBus().call(ping, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage;
        };
        pumpUntil(answers, 10000);
        ASSERT_TRUE(answers());
    }

    void TearDown() override
    {
        // googletest runs TearDown after a skipped SetUp too, when no daemon was started.
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            // Waiting lets the old daemon give up its bus name before the next test starts
            // another.
            m_daemon.waitForFinished(5000);
        }
    }

    // Declared before the process so that it is destroyed after it: the directory outlasts the
    // daemon using it.
    QTemporaryDir m_config;
    QProcess m_daemon;
};

} // namespace

TEST_F(KGlobalAccel, APressReachesTheActionAndAReleasedShortcutStaysQuiet)
{
    auto backend = KGlobalAccelHotkeyBackend::create();
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->route(), ZorvHotkeyBackend::Route::kglobalaccel);
    ZorvGlobalHotkeyManager manager(std::move(backend));
    int runs = 0;
    const auto id = manager.registerHotkey(
        ruler, [&] { ++runs; }, QStringLiteral("Toggle Laser Ruler"));
    ASSERT_TRUE(id.has_value());
    pumpFor(1000); // the service grabs the key once it has the shortcut

    pressKeys("ctrl+alt+r");
    pumpUntil([&] { return runs > 0; }, 5000);
    EXPECT_EQ(runs, 1);

    pressKeys("ctrl+alt+g");
    pumpFor(500);
    EXPECT_EQ(runs, 1) << "a combination we never asked for";

    manager.unregister(*id);
    pumpFor(1000);
    pressKeys("ctrl+alt+r");
    pumpFor(1000);
    EXPECT_EQ(runs, 1) << "released";
}

// Two components on one service: a press of the other's action is not ours.
TEST_F(KGlobalAccel, AnotherComponentsPressIsNotOurs)
{
    auto ours = KGlobalAccelHotkeyBackend::create();
    auto theirs = KGlobalAccelHotkeyBackend::create(QDBusConnection::sessionBus(), QStringLiteral("someoneelse"),
                                                    QStringLiteral("Someone Else"));
    ASSERT_TRUE(ours && theirs);
    int oursFired = 0;
    int theirsFired = 0;
    QObject::connect(ours.get(), &ZorvHotkeyBackend::activated, [&] { ++oursFired; });
    QObject::connect(theirs.get(), &ZorvHotkeyBackend::activated, [&] { ++theirsFired; });
    ASSERT_TRUE(theirs->grab(1, {5, 0x1800}, QStringLiteral("Their Grid"))); // control + option + G
    ASSERT_TRUE(ours->grab(1, ruler, QStringLiteral("Toggle Laser Ruler")));
    pumpFor(1000);
    pressKeys("ctrl+alt+g");
    pumpUntil([&] { return theirsFired > 0; }, 5000);
    EXPECT_EQ(theirsFired, 1);
    EXPECT_EQ(oursFired, 0);
}
