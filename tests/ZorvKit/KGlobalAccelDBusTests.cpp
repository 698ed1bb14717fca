// Registering with KDE's shortcut service while it starts: the service takes its bus name a moment
// before it exports its object, and a registration sent in between is lost, so the backend asks
// again until the action is known. A key another application holds is reported once, and an
// action released while a retry waits is never registered.

#include "ZorvKit/System/KGlobalAccelHotkeyBackend.h"
#include "support/EventPump.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QKeySequence>

#include <gtest/gtest.h>

namespace {

constexpr ZorvHotkeyDescriptor ruler{15, 0x1800}; // control + option + R
// A connection with its own name makes the fake a separate peer from
// QDBusConnection::sessionBus(). The destructor closes it by the same name, so the next test's
// fixture opens a fresh one instead of getting this one back.
const QString busName = QStringLiteral("fake-kglobalaccel");

// kglobalaccel as another process on the bus, answering setShortcut as the daemon does: an unknown
// action gets no keys, a default is echoed, and a key another action holds comes back as 0.
class FakeKGlobalAccel : public QDBusVirtualObject
{
public:
    FakeKGlobalAccel() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, busName))
    {
        qDBusRegisterMetaType<QList<int>>();
        // Takes the name but exports nothing yet: this is the gap the tests need. When the name
        // can't be had, m_ownsName stays false and SetUp skips the test.
        m_ownsName = m_bus.registerService(KGlobalAccelHotkeyBackend::serviceName);
    }
    ~FakeKGlobalAccel() override
    {
        m_bus.unregisterObject(QStringLiteral("/kglobalaccel"));
        m_bus.unregisterService(KGlobalAccelHotkeyBackend::serviceName);
        QDBusConnection::disconnectFromBus(busName);
    }

    bool ownsName() const { return m_ownsName; }
    // Until this runs, calls to /kglobalaccel don't reach handleMessage, so registered and present
    // stay empty.
    void exportObject() { m_bus.registerVirtualObject(QStringLiteral("/kglobalaccel"), this); }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QStringList actionId = message.arguments().value(0).toStringList();
        const QString action = actionId.value(1);
        if (message.member() == u"doRegister") {
            registered.insert(action);
        } else if (message.member() == u"setInactive") {
            // The action stays in registered, so that set keeps a record of every action ever
            // announced, even one made inactive later.
            present.remove(action);
        } else if (message.member() == u"setShortcut") {
            const auto keys = qdbus_cast<QList<int>>(message.arguments().value(1));
            const uint flags = message.arguments().value(2).toUInt();
            QList<int> answer;
            if (registered.contains(action)) {
                answer = keys;
                // Calls with this bit are counted, checked against taken and stored; without it
                // the keys go back unchanged. With K in taken, {K} comes back as {0} with the bit
                // and as {K} without it.
                if (flags & 2u) {
                    ++presentCalls;
                    for (int& key : answer) {
                        key = taken.contains(key) ? 0 : key;
                    }
                    present.insert(action, answer);
                }
            }
            connection.send(message.createReply(QVariant::fromValue(answer)));
        }
        return true;
    }

    QSet<QString> registered;
    QHash<QString, QList<int>> present;
    QSet<int> taken;
    int presentCalls = 0;

private:
    QDBusConnection m_bus;
    bool m_ownsName = false;
};

// Global because a Qt message handler is a plain function pointer and can't capture a fixture. It
// outlives each test, so SetUp empties it.
QStringList warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) {
        warnings.append(message);
    }
}

class KGlobalAccelStarting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "needs a session bus (run through run-with-session-bus.sh)";
        }
        if (!m_service.ownsName()) {
            GTEST_SKIP() << "a real kglobalaccel holds the name on this bus";
        }
        warnings.clear();
        m_previousHandler = qInstallMessageHandler(recordWarning);
    }
    // Also runs when SetUp skipped. m_previousHandler is then still null, and passing null puts
    // Qt's default handler back.
    void TearDown() override { qInstallMessageHandler(m_previousHandler); }

    // Qt packs the modifiers and the key into one int: 0x04000000 | 0x08000000 | 0x52 =
    // 0x0C000052. The backend has to get there from the ruler descriptor {15, 0x1800}.
    const int rulerKeys = QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_R).toCombined();
    FakeKGlobalAccel m_service;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace

TEST_F(KGlobalAccelStarting, ARegistrationSentBeforeTheServiceIsReadyIsMadeAgain)
{
    auto backend = KGlobalAccelHotkeyBackend::create();
    ASSERT_TRUE(backend) << "the name alone is enough to pick the route";
    ASSERT_TRUE(backend->grab(1, ruler, QStringLiteral("Toggle Laser Ruler")));
    pumpFor(400); // the first registration goes nowhere
    EXPECT_TRUE(m_service.registered.isEmpty());

    m_service.exportObject();
    ASSERT_TRUE(pumpUntil([&] { return m_service.present.contains(QStringLiteral("Toggle Laser Ruler")); }));
    EXPECT_EQ(m_service.present.value(QStringLiteral("Toggle Laser Ruler")), QList<int>{rulerKeys});
    // Leaves time for a retry that should have stopped; it would push presentCalls to 2.
    pumpFor(700);
    EXPECT_EQ(m_service.presentCalls, 1) << "asks no more once the service took it";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST_F(KGlobalAccelStarting, AKeyAnotherApplicationHoldsIsReportedOnce)
{
    // Set before the export, so the first answer to reach the backend already carries 0 in place
    // of the ruler's keys.
    m_service.taken.insert(rulerKeys);
    m_service.exportObject();
    auto backend = KGlobalAccelHotkeyBackend::create();
    ASSERT_TRUE(backend);
    ASSERT_TRUE(backend->grab(1, ruler, QStringLiteral("Toggle Laser Ruler")));
    ASSERT_TRUE(pumpUntil([] { return !warnings.isEmpty(); }));
    pumpFor(700);
    EXPECT_EQ(m_service.presentCalls, 1) << "a held key is an answer, not a service still starting";
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Ctrl+Alt+R is held by another application in KDE's shortcuts")});
}

// Released, or its backend gone, while a retry waits: never registered.
TEST_F(KGlobalAccelStarting, AnActionReleasedWhileARetryWaitsIsNeverRegistered)
{
    auto backend = KGlobalAccelHotkeyBackend::create();
    auto doomed = KGlobalAccelHotkeyBackend::create(QDBusConnection::sessionBus(), QStringLiteral("someoneelse"),
                                                    QStringLiteral("Someone Else"));
    ASSERT_TRUE(backend && doomed);
    ASSERT_TRUE(backend->grab(1, ruler, QStringLiteral("Toggle Laser Ruler")));
    // This one is kept as a control: it waits through the same gap as the two that are dropped.
    ASSERT_TRUE(backend->grab(2, {5, 0x1800}, QStringLiteral("Toggle Grid")));
    ASSERT_TRUE(doomed->grab(1, ruler, QStringLiteral("Their Ruler")));
    // Lets the first registrations go out and get lost, so that the ungrab and the reset below
    // happen while retries are pending.
    pumpFor(100);
    backend->ungrab(1);
    doomed.reset();

    m_service.exportObject();
    // The grid's arrival proves that retries ran after the export. The other two are then missing
    // because they were dropped, not because nothing was sent.
    ASSERT_TRUE(pumpUntil([&] { return m_service.registered.contains(QStringLiteral("Toggle Grid")); }));
    pumpFor(700);
    EXPECT_EQ(m_service.registered, QSet<QString>{QStringLiteral("Toggle Grid")});
}
