// The tray's StatusNotifierItem against a test panel on a private session bus: it waits for a
// watcher, registers when one comes (and again when it comes back), says whether a host shows it,
// hears about hosts only from the watcher itself, reports clicks with their point, and hands its
// icon over as ARGB32 in network byte order.

#include "ZorvDesignApp/Controllers/StatusNotifierItem.h"
#include "support/EventPump.h"
#include "support/TestStatusNotifierWatcher.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Waits for an asynchronous call on `bus` to be answered; the reply.
QDBusMessage callAndWait(QDBusConnection bus, const QDBusMessage& call)
{
    QDBusPendingCall pending = bus.asyncCall(call, 5000);
    pumpUntil([&] { return pending.isFinished(); });
    return pending.reply();
}

QDBusMessage itemCall(const QString& service, const QString& interface, const QString& member)
{
    return QDBusMessage::createMethodCall(service, QString::fromLatin1(StatusNotifierItem::kObjectPath), interface,
                                          member);
}

} // namespace

TEST(StatusNotifierItemOnABus, RegistersWithEachWatcherAndTakesHostNewsOnlyFromIt)
{
    QDBusConnection appBus = QDBusConnection::sessionBus();
    if (!appBus.isConnected()) {
        GTEST_SKIP() << "no session bus (run through run-with-session-bus.sh)";
    }
    StatusNotifierItem item(appBus);
    QSignalSpy shown(&item, &StatusNotifierItem::shownChanged);
    ASSERT_TRUE(item.start());
    // No watcher yet: decided, not shown.
    ASSERT_TRUE(pumpUntil([&] { return item.hasDecided(); }));
    EXPECT_FALSE(item.isShown());

    QDBusConnection panelBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("panel"));
    TestStatusNotifierWatcher watcher(panelBus);
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(pumpUntil([&] { return item.isShown(); })) << "it registers with the watcher that came";
    EXPECT_EQ(watcher.items(), QStringList{appBus.baseService()});

    // A host leaving, told by someone else on the bus, is not taken up; told by the watcher, it is.
    QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("impostor"));
    const int queries = watcher.hostQueries();
    impostor.send(QDBusMessage::createSignal(QStringLiteral("/StatusNotifierWatcher"),
                                             QStringLiteral("org.kde.StatusNotifierWatcher"),
                                             QStringLiteral("StatusNotifierHostUnregistered")));
    // The bus keeps one sender's messages in order, and the item's object takes them in turn: once
    // a property read from the impostor is answered, the signal was handled. Whatever the item
    // then asked the watcher is answered before a read the test sends after it on the same bus.
    auto read = [](QDBusConnection bus, const QString& service, const QString& path, const QString& interface,
                   const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << interface << name;
        return callAndWait(bus, get);
    };
    read(impostor, appBus.baseService(), QString::fromLatin1(StatusNotifierItem::kObjectPath),
         QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Status"));
    read(appBus, panelBus.baseService(), QStringLiteral("/StatusNotifierWatcher"),
         QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("ProtocolVersion"));
    EXPECT_EQ(watcher.hostQueries(), queries) << "the impostor's news was ignored";
    EXPECT_TRUE(item.isShown());
    watcher.setHostRegistered(false);
    EXPECT_TRUE(pumpUntil([&] { return !item.isShown(); })) << "the watcher's own news is taken";
    watcher.setHostRegistered(true);
    EXPECT_TRUE(pumpUntil([&] { return item.isShown(); }));

    // The panel restarts: the item registers again.
    const int registrations = watcher.registrations();
    watcher.stop();
    EXPECT_TRUE(pumpUntil([&] { return !item.isShown(); }));
    ASSERT_TRUE(watcher.start());
    EXPECT_TRUE(pumpUntil([&] { return watcher.registrations() > registrations && item.isShown(); }));
    EXPECT_EQ(shown.count(), 6) << "no, yes, no, yes, no, yes";
    watcher.stop();
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
    QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
}

TEST(StatusNotifierItemOnABus, ReportsClicksWithTheirPointAndHandsOverItsIcon)
{
    QDBusConnection appBus = QDBusConnection::sessionBus();
    if (!appBus.isConnected()) {
        GTEST_SKIP() << "no session bus (run through run-with-session-bus.sh)";
    }
    StatusNotifierItem item(appBus);
    ASSERT_TRUE(item.start());
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0xFF));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
    item.setIcon({picture});
    item.setToolTip(QStringLiteral("ZorvDesign · Click: Design Toolkit"), QString());

    QDBusConnection panel = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("host"));
    const QString interface = QStringLiteral("org.kde.StatusNotifierItem");
    struct Row
    {
        const char* method;
        void (StatusNotifierItem::*signal)(QPoint);
    };
    const Row rows[] = {
        {"Activate", &StatusNotifierItem::activated},
        {"SecondaryActivate", &StatusNotifierItem::secondaryActivated},
        {"ContextMenu", &StatusNotifierItem::contextMenuRequested},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        QSignalSpy spy(&item, row.signal);
        QDBusMessage call = itemCall(appBus.baseService(), interface, QString::fromLatin1(row.method));
        call << 1234 << 17;
        EXPECT_EQ(callAndWait(panel, call).type(), QDBusMessage::ReplyMessage);
        ASSERT_TRUE(pumpUntil([&] { return spy.count() == 1; }));
        EXPECT_EQ(spy.front().front().toPoint(), QPoint(1234, 17));
    }
    // Another path of ours offers nothing.
    QDBusMessage elsewhere = QDBusMessage::createMethodCall(appBus.baseService(), QStringLiteral("/Elsewhere"),
                                                            interface, QStringLiteral("Activate"));
    elsewhere << 1 << 2;
    EXPECT_EQ(callAndWait(panel, elsewhere).type(), QDBusMessage::ErrorMessage);

    auto property = [&](const QString& name) {
        QDBusMessage get =
            itemCall(appBus.baseService(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << interface << name;
        const QDBusMessage reply = callAndWait(panel, get);
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().front().value<QDBusVariant>().variant();
    };
    const QDBusArgument pixmaps = property(QStringLiteral("IconPixmap")).value<QDBusArgument>();
    ASSERT_EQ(pixmaps.currentSignature(), QStringLiteral("a(iiay)"));
    pixmaps.beginArray();
    ASSERT_FALSE(pixmaps.atEnd());
    int width = 0;
    int height = 0;
    QByteArray bytes;
    pixmaps.beginStructure();
    pixmaps >> width >> height >> bytes;
    pixmaps.endStructure();
    pixmaps.endArray();
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(bytes, QByteArray::fromHex("ff112233"
                                         "00000000"))
        << "A, R, G, B: network byte order";
    EXPECT_EQ(property(QStringLiteral("Menu")).value<QDBusObjectPath>().path(), QStringLiteral("/NO_DBUSMENU"));
    EXPECT_FALSE(property(QStringLiteral("ItemIsMenu")).toBool());
    EXPECT_EQ(property(QStringLiteral("Status")).toString(), QStringLiteral("Active"));
    const QDBusArgument toolTip = property(QStringLiteral("ToolTip")).value<QDBusArgument>();
    EXPECT_EQ(toolTip.currentSignature(), QStringLiteral("(sa(iiay)ss)"));
    QDBusConnection::disconnectFromBus(QStringLiteral("host"));
}
