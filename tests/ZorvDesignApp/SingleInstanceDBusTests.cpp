// The running instance's door on the session bus: any process of the session can knock, so a call
// is bounded (URLs per call, URL length, token length), refused whole past those bounds, and
// answered before the studio applies it. A launch with more URLs than one call takes hands them
// over in order, in several calls.

#include "ZorvDesignApp/Platform/DesignSingleInstance.h"
#include "ZorvDesignCore/Services/DesignInstanceClient.h"
#include "support/EventPump.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QDBusMessage call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(DesignInstanceClient::serviceName, DesignInstanceClient::objectPath,
                                       DesignInstanceClient::interfaceName, method);
    message.setArguments(arguments);
    // A connection of its own, so the call crosses the bus as another process's would; the reply
    // needs this process's event loop (the instance lives here), so it is awaited without blocking.
    static QDBusConnection prober =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("prober"));
    QDBusPendingCall pending = prober.asyncCall(message, 5000);
    pumpUntil([&] { return pending.isFinished(); }, 6000);
    return pending.reply();
}

QStringList urls(int count, int length = 24)
{
    QStringList list;
    for (int i = 0; i < count; ++i) {
        QString url = QStringLiteral("zorvdesign://ruler/show?n=%1&pad=").arg(i);
        list.append(url + QString(std::max<qsizetype>(0, length - url.size()), QLatin1Char('x')));
    }
    return list;
}

} // namespace

TEST(SingleInstanceDoor, CallsPastTheirBoundsAreRefusedWholeAndOthersAnsweredAtOnce)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "no session bus";
    }
    DesignSingleInstance instance;
    ASSERT_EQ(instance.claim(), DesignSingleInstance::Claim::primary);
    QList<QStringList> received;
    QStringList tokens;
    QObject::connect(&instance, &DesignSingleInstance::urlsReceived,
                     [&](const QStringList& list, const QString& token) {
                         received.append(list);
                         tokens.append(token);
                     });
    int activations = 0;
    QObject::connect(&instance, &DesignSingleInstance::activationRequested, [&] { ++activations; });

    const QString longToken(DesignInstanceClient::maxActivationTokenLength + 1, QLatin1Char('t'));
    const struct
    {
        const char* what;
        QString method;
        QVariantList arguments;
    } refused[] = {
        {"too many URLs", QStringLiteral("OpenURLs"), {urls(DesignInstanceClient::maxURLsPerCall + 1), QString()}},
        {"a URL too long", QStringLiteral("OpenURLs"), {urls(1, DesignInstanceClient::maxURLLength + 1), QString()}},
        {"a token too long", QStringLiteral("OpenURLs"), {urls(1), longToken}},
        {"a token too long to activate", QStringLiteral("Activate"), {longToken}},
    };
    for (const auto& c : refused) {
        const QDBusMessage reply = call(c.method, c.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.what;
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded")) << c.what;
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty()) << "nothing of a refused call is applied";
    EXPECT_EQ(activations, 0);

    const QDBusMessage reply =
        call(QStringLiteral("OpenURLs"), {urls(DesignInstanceClient::maxURLsPerCall), QStringLiteral("token-1")});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.front(), urls(DesignInstanceClient::maxURLsPerCall));
    EXPECT_EQ(tokens.front(), QStringLiteral("token-1"));
}

TEST(SingleInstanceDoor, AHandOffOfManyURLsArrivesInOrderInBoundedCalls)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "no session bus";
    }
    DesignSingleInstance instance;
    ASSERT_EQ(instance.claim(), DesignSingleInstance::Claim::primary);
    QList<QStringList> received;
    QObject::connect(&instance, &DesignSingleInstance::urlsReceived,
                     [&](const QStringList& list, const QString&) { received.append(list); });
    // As a launcher would: `zorvdesign-cli open` in its own process, served from this one.
    const QStringList all = urls(150);
    QProcess client;
    client.start(QStringLiteral(ZORV_CLI_PATH), QStringList{QStringLiteral("open")} + all);
    pumpUntil([&] { return client.state() == QProcess::NotRunning; }, 15000);
    QCoreApplication::processEvents();
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    ASSERT_EQ(received.size(), 3);
    QStringList joined;
    for (const QStringList& part : received) {
        EXPECT_LE(part.size(), DesignInstanceClient::maxURLsPerCall);
        joined += part;
    }
    EXPECT_EQ(joined, all);

    const auto handed = DesignInstanceClient::handOff(urls(1, DesignInstanceClient::maxURLLength + 1), QString());
    ASSERT_FALSE(handed);
    EXPECT_TRUE(handed.error().contains(QStringLiteral("longer than")));
}
