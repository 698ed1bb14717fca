// Global shortcuts through the desktop portal, against a fake portal on a private bus: the
// application's four shortcuts are bound in one session with their preferred keys, an answer that comes before the
// call's own reply is not lost, only the portal's own Activated for our session counts, and a
// portal that turns the session or the binding down is reported once, with no press after.

#include "ZorvKit/System/PortalGlobalShortcutsBackend.h"
#include "ZorvKit/System/ZorvGlobalHotkeyManager.h"
#include "support/EventPump.h"
#include "support/FakeBusService.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <gtest/gtest.h>
#include <iterator>
#include <utility>

namespace {

const QString& portalPath = FakeDesktopPortal::path;
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// Modifier bits of a ZorvHotkeyDescriptor. Together they make 0x1800, which the trigger table in
// the last test spells CTRL+ALT.
constexpr std::uint32_t control = 0x1000;
constexpr std::uint32_t option = 0x0800;

struct BoundShortcut
{
    QString id;
    QString description;
    QString trigger;
};

// The portal as another process on the bus. It answers each call on its Request at once, before
// the call's own reply, as a portal may; `refuse` names the call it turns down (response 2).
class FakePortal : public FakeDesktopPortal
{
public:
    // An empty refuse matches no member name, so each call is accepted. sessionAsObjectPath
    // changes only the D-Bus type of the session_handle sent back, not its value.
    explicit FakePortal(QString refuse = {}, bool sessionAsObjectPath = false)
        : FakeDesktopPortal(QStringLiteral("fake-shortcuts-portal")), m_refuse(std::move(refuse)),
          m_sessionAsObjectPath(sessionAsObjectPath)
    {
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Matched by member alone, ahead of the interface check, because it is called on the
        // session's own path. It also carries no arguments, and constLast() below needs at least
        // one.
        if (message.member() == u"Close") {
            // As a portal may: the session it closes for the client says so.
            closed.append(message.path());
            QDBusMessage signal = QDBusMessage::createSignal(
                message.path(), QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"));
            signal << QVariantMap();
            m_bus.send(signal);
            return true;
        }
        // Returning false marks the call as not handled.
        if (message.interface() != shortcutsInterface) {
            return false;
        }
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().constLast());
        // The path is built from the client's own handle_token, so a client can work it out and
        // listen there before it makes the call.
        const QString request = objectPath(message, options.value(QStringLiteral("handle_token")).toString());
        QVariantMap results;
        if (message.member() == u"CreateSession") {
            ++sessionsCreated;
            // Stored even when CreateSession is about to be refused, which gives the refusal test
            // a session to send a press for.
            session = objectPath(message, options.value(QStringLiteral("session_handle_token")).toString(),
                                 QStringLiteral("session"));
            results.insert(QStringLiteral("session_handle"),
                           m_sessionAsObjectPath ? QVariant::fromValue(QDBusObjectPath(session)) : QVariant(session));
        } else if (message.member() == u"BindShortcuts") {
            ++bindCalls;
            boundSession = message.arguments().at(0).value<QDBusObjectPath>().path();
            // The list of (id, properties) structures arrives still marshalled and is walked by
            // hand. The const matters: on a non-const QDBusArgument, beginStructure() picks the
            // overload that opens a structure for writing.
            const QDBusArgument list = message.arguments().at(1).value<QDBusArgument>();
            list.beginArray();
            while (!list.atEnd()) {
                QString id;
                QVariantMap properties;
                list.beginStructure();
                list >> id >> properties;
                list.endStructure();
                // Appends without clearing, so bound holds the entries of every binding this
                // portal has received, in order of arrival. A missing property becomes an empty
                // string.
                bound.push_back({id, properties.value(QStringLiteral("description")).toString(),
                                 properties.value(QStringLiteral("preferred_trigger")).toString()});
            }
            list.endArray();
        } else {
            return false;
        }
        QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                           QStringLiteral("Response"));
        // 0 accepts and 2 refuses. With refuse set to BindShortcuts, CreateSession still gets 0
        // and the client reaches the binding before it is turned down.
        response << uint(message.member() == m_refuse ? 2 : 0) << results;
        // Sent ahead of the reply that carries the request's path. A client that begins to listen
        // only after that reply has already missed its answer.
        m_bus.send(response);
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        return true;
    }

    // A press, as the portal reports it; `from` another connection stands for a client faking one.
    void activate(const QString& id, const QString& forSession, QDBusConnection* from = nullptr)
    {
        // The arguments are the session, the shortcut's id, a timestamp and options. Sent through
        // m_bus the signal comes from the owner of the portal's name; sent through another
        // connection it differs in its sender alone.
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, shortcutsInterface, QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(forSession)) << id << qulonglong(1) << QVariantMap();
        (from ? *from : m_bus).send(signal);
    }

    int sessionsCreated = 0;
    int bindCalls = 0;
    QString session;
    QString boundSession;
    std::vector<BoundShortcut> bound;
    QStringList closed;

private:
    QString m_refuse;
    bool m_sessionAsObjectPath;
};

// The ids the manager handed out. 0 stands for a registration that gave none, through value_or(0),
// so a test that needs an id checks it against 0 first.
struct Registered
{
    std::uint32_t ruler = 0;
    std::uint32_t grid = 0;
    std::uint32_t color = 0;
    std::uint32_t studio = 0;
};

Registered registerAll(ZorvGlobalHotkeyManager& manager, QStringList& ran)
{
    // The outer lambda takes a name and returns the handler. The handler keeps the bare pointer,
    // which works because the names are string literals, and refers to ran, which must be alive
    // whenever events are pumped.
    const auto action = [&ran](const char* name) { return [&ran, name] { ran.append(QString::fromLatin1(name)); }; };
    Registered ids;
    ids.ruler =
        manager
            .registerHotkey({15, control | option}, action("ruler"), QStringLiteral("ZorvDesign: Toggle Laser Ruler"))
            .value_or(0);
    ids.grid =
        manager.registerHotkey({5, control | option}, action("grid"), QStringLiteral("ZorvDesign: Toggle Screen Grid"))
            .value_or(0);
    ids.color =
        manager.registerHotkey({8, control | option}, action("color"), QStringLiteral("ZorvDesign: Pick Screen Color"))
            .value_or(0);
    ids.studio = manager
                     .registerHotkey({2, control | option}, action("studio"),
                                     QStringLiteral("ZorvDesign: Open ZorvDesign Studio"))
                     .value_or(0);
    return ids;
}

} // namespace

TEST(PortalGlobalShortcuts, BindsAllInOneSessionAndTakesOnlyThePortalsPressesForIt)
{
    FakePortal portal;
    if (!portal.ownsName()) {
        GTEST_SKIP() << "a real portal holds the name on this bus";
    }
    // The fake has to own the portal's name by now, since create() gives no backend without a
    // portal on the bus.
    auto backend = PortalGlobalShortcutsBackend::create();
    ASSERT_TRUE(backend) << "the portal is on the bus";
    EXPECT_EQ(backend->route(), ZorvHotkeyBackend::Route::portal);
    ZorvGlobalHotkeyManager manager(std::move(backend));
    int refusals = 0;
    QObject::connect(&manager, &ZorvGlobalHotkeyManager::routeUnavailable, [&refusals](const QString&) { ++refusals; });
    QStringList ran;
    const Registered ids = registerAll(manager, ran);
    ASSERT_NE(ids.ruler, 0u);
    ASSERT_NE(ids.color, 0u);
    ASSERT_NE(ids.studio, 0u);
    // BindShortcuts needs the session handle, and that handle travels only in the early Response.
    // Reaching the binding therefore shows the Response was caught.
    ASSERT_TRUE(pumpUntil([&] { return portal.bindCalls > 0; })) << "the session's answer came before its reply";
    // Time for a second session or a second binding to turn up, which the counts below would show.
    pumpFor(200);
    EXPECT_EQ(portal.sessionsCreated, 1);
    EXPECT_EQ(portal.bindCalls, 1) << "the four are bound together";
    EXPECT_EQ(portal.boundSession, portal.session);
    // Sorted by id, though registerAll goes ruler, grid, color, studio. Each id is the description
    // in lower case with its punctuation and spaces turned to hyphens: "ZorvDesign: Pick Screen
    // Color" gives zorvdesign-pick-screen-color.
    const std::pair<const char*, const char*> expected[] = {
        {"zorvdesign-open-zorvdesign-studio", "CTRL+ALT+d"},
        {"zorvdesign-pick-screen-color", "CTRL+ALT+c"},
        {"zorvdesign-toggle-laser-ruler", "CTRL+ALT+r"},
        {"zorvdesign-toggle-screen-grid", "CTRL+ALT+g"},
    };
    // An assertion that stops the test, because the loop and the check after it index bound
    // directly.
    ASSERT_EQ(portal.bound.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(portal.bound[i].id, QString::fromLatin1(expected[i].first)) << i;
        EXPECT_EQ(portal.bound[i].trigger, QString::fromLatin1(expected[i].second)) << i;
    }
    EXPECT_EQ(portal.bound[2].description, QStringLiteral("ZorvDesign: Toggle Laser Ruler"));

    portal.activate(QStringLiteral("zorvdesign-toggle-laser-ruler"), portal.session);
    ASSERT_TRUE(pumpUntil([&] { return !ran.isEmpty(); }));
    EXPECT_EQ(ran, QStringList{QStringLiteral("ruler")});

    // Another session's press, and one sent by some other client, run nothing.
    portal.activate(QStringLiteral("zorvdesign-toggle-screen-grid"), portalPath + QStringLiteral("/session/other/1"));
    // A second connection has its own unique name on the bus, so the session and id in this press
    // are right and only the sender is wrong.
    QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("impostor"));
    portal.activate(QStringLiteral("zorvdesign-toggle-screen-grid"), portal.session, &impostor);
    // Nothing is expected to happen, so there is no condition to wait for; a fixed pump gives both
    // presses time to arrive.
    pumpFor(200);
    EXPECT_EQ(ran, QStringList{QStringLiteral("ruler")});
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));

    // A released shortcut's press runs nothing; the rest still do.
    manager.unregister(ids.ruler);
    // Sent before the color press on the same connection, so it arrives first. Once color has run,
    // the ruler press has already been delivered and ignored.
    portal.activate(QStringLiteral("zorvdesign-toggle-laser-ruler"), portal.session);
    portal.activate(QStringLiteral("zorvdesign-pick-screen-color"), portal.session);
    ASSERT_TRUE(pumpUntil([&] { return ran.size() == 2; }));
    pumpFor(200);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("ruler"), QStringLiteral("color")}));
    EXPECT_EQ(refusals, 0);
}

TEST(PortalGlobalShortcuts, APortalThatTurnsThemDownIsReportedOnceAndRunsNothing)
{
    for (const QString& refused : {QStringLiteral("CreateSession"), QStringLiteral("BindShortcuts")}) {
        SCOPED_TRACE(qPrintable(refused));
        // Built anew for each round, so session, bindCalls and bound start empty and the name is
        // taken again.
        FakePortal portal(refused);
        if (!portal.ownsName()) {
            GTEST_SKIP() << "a real portal holds the name on this bus";
        }
        ZorvGlobalHotkeyManager manager(PortalGlobalShortcutsBackend::create());
        QStringList reasons;
        QObject::connect(&manager, &ZorvGlobalHotkeyManager::routeUnavailable,
                         [&reasons](const QString& reason) { reasons.append(reason); });
        QStringList ran;
        registerAll(manager, ran);
        ASSERT_TRUE(pumpUntil([&] { return !reasons.isEmpty(); }));
        pumpFor(200);
        EXPECT_EQ(reasons.size(), 1);
        // After a refusal the manager reports no route, which is how a caller can tell that its
        // hotkeys are not live.
        EXPECT_EQ(manager.route(), ZorvHotkeyBackend::Route::none);
        // A refused session never leads to a binding, while a refused binding has been asked for
        // exactly once.
        EXPECT_EQ(portal.bindCalls, refused == u"CreateSession" ? 0 : 1);
        if (!portal.session.isEmpty()) {
            // The press is valid in its sender, session and id, so it runs nothing only because
            // the client has given up on the route.
            portal.activate(QStringLiteral("zorvdesign-toggle-laser-ruler"), portal.session);
        }
        pumpFor(200);
        EXPECT_TRUE(ran.isEmpty());
    }
}

// A shortcut grabbed after the binding takes a new session with all of them; closing the old one
// is ours, not a refusal.
TEST(PortalGlobalShortcuts, AShortcutAddedLaterTakesANewSessionWithAllOfThem)
{
    FakePortal portal;
    if (!portal.ownsName()) {
        GTEST_SKIP() << "a real portal holds the name on this bus";
    }
    ZorvGlobalHotkeyManager manager(PortalGlobalShortcutsBackend::create());
    int refusals = 0;
    QObject::connect(&manager, &ZorvGlobalHotkeyManager::routeUnavailable, [&refusals](const QString&) { ++refusals; });
    QStringList ran;
    registerAll(manager, ran);
    ASSERT_TRUE(pumpUntil([&] { return portal.bindCalls == 1; }));
    // Copied now, because the next CreateSession overwrites portal.session.
    const QString first = portal.session;
    ASSERT_TRUE(manager.registerHotkey(
        {3, control | option}, [&ran] { ran.append(QStringLiteral("fonts")); },
        QStringLiteral("ZorvDesign: Open Fonts")));
    ASSERT_TRUE(pumpUntil([&] { return portal.bindCalls == 2; }));
    pumpFor(200);
    // The old session is closed once and the new one stays open. The fake answers that Close with
    // a Closed signal, which must not be counted as a refusal; the check on refusals below covers
    // it.
    EXPECT_EQ(portal.closed, QStringList{first});
    EXPECT_NE(portal.session, first);
    EXPECT_EQ(portal.boundSession, portal.session);
    EXPECT_EQ(portal.bound.size(), 4u + 5u) << "the second binding holds all five";
    EXPECT_EQ(refusals, 0);
    EXPECT_EQ(manager.route(), ZorvHotkeyBackend::Route::portal);
    portal.activate(QStringLiteral("zorvdesign-open-fonts"), portal.session);
    // Sent after the fonts press, so it may still be on its way when ran first fills. The pump
    // that follows gives it time to do harm.
    portal.activate(QStringLiteral("zorvdesign-toggle-laser-ruler"), first);
    ASSERT_TRUE(pumpUntil([&] { return !ran.isEmpty(); }));
    pumpFor(200);
    EXPECT_EQ(ran, QStringList{QStringLiteral("fonts")}) << "the closed session's presses count no more";
}

// The interface describes the session handle as a string; a portal that sends an object path
// is understood as well.
TEST(PortalGlobalShortcuts, ASessionHandleSentAsAnObjectPathIsTakenToo)
{
    FakePortal portal({}, true);
    if (!portal.ownsName()) {
        GTEST_SKIP() << "a real portal holds the name on this bus";
    }
    ZorvGlobalHotkeyManager manager(PortalGlobalShortcutsBackend::create());
    QStringList ran;
    registerAll(manager, ran);
    ASSERT_TRUE(pumpUntil([&] { return portal.bindCalls > 0; }));
    // Equal only if the handle was unwrapped from its object path; an unread one would have bound
    // an empty or different session.
    EXPECT_EQ(portal.boundSession, portal.session);
    portal.activate(QStringLiteral("zorvdesign-toggle-screen-grid"), portal.session);
    ASSERT_TRUE(pumpUntil([&] { return !ran.isEmpty(); }));
    EXPECT_EQ(ran, QStringList{QStringLiteral("grid")});
}

TEST(PortalGlobalShortcuts, NoPortalOnTheBusMeansNoBackEnd)
{
    // Constructing a QDBusConnection from a name nobody has opened gives a disconnected one, so no
    // bus is needed here.
    EXPECT_FALSE(PortalGlobalShortcutsBackend::create(QDBusConnection(QStringLiteral("not connected"))));
}

TEST(PortalGlobalShortcuts, PreferredTriggersSpellTheKeysAsThePortalDoes)
{
    // The key letter stays lower case even with SHIFT, and the modifiers come in the order CTRL,
    // ALT, SHIFT. 0x0200 adds SHIFT, and 0x0100 alone gives LOGO.
    const std::pair<ZorvHotkeyDescriptor, const char*> cases[] = {
        {{15, control | option}, "CTRL+ALT+r"},
        {{2, control | option}, "CTRL+ALT+d"},
        {{8, control | option | 0x0200}, "CTRL+ALT+SHIFT+c"},
        {{5, 0x0100}, "LOGO+g"},
    };
    for (const auto& [descriptor, trigger] : cases) {
        EXPECT_EQ(PortalGlobalShortcutsBackend::preferredTrigger(descriptor), QString::fromLatin1(trigger));
    }
}
