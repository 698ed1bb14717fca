/*
 * Passes URLs, or a bare request to activate, over the session bus to an instance that is already
 * running. handOff checks the bus, the service and the URL lengths before it sends anything, then
 * makes one blocking Activate call or a series of OpenURLs calls. admissible tests the arguments
 * of a single call against the same limits, and refuses what handOff would split or drop. Failures
 * come back as message text.
 */
#include "DesignInstanceClient.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace DesignInstanceClient {

ZorvExpected<void, QString> admissible(const QStringList& urls, const QString& activationToken)
{
    // Exactly the limit is still accepted, here and in the length checks below; lengths count
    // UTF-16 units.
    if (urls.size() > maxURLsPerCall) {
        return QStringLiteral("At most %1 URLs per call, not %2").arg(maxURLsPerCall).arg(urls.size());
    }
    for (const QString& url : urls) {
        if (url.size() > maxURLLength) {
            return QStringLiteral("A URL is longer than %1 characters").arg(maxURLLength);
        }
    }
    if (activationToken.size() > maxActivationTokenLength) {
        return QStringLiteral("The activation token is longer than %1 characters").arg(maxActivationTokenLength);
    }
    return {};
}

bool isRunning()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Evaluated left to right, so the interface is used only on a connected bus and after the null
    // test.
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(serviceName).value();
}

ZorvExpected<void, QString> handOff(const QStringList& urls, const QString& activationToken)
{
    using Result = ZorvExpected<void, QString>;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return QStringLiteral("No session bus: cannot reach a running ZorvDesign");
    }
    if (!isRunning()) {
        return QStringLiteral("ZorvDesign is not running");
    }
    // Checked for the whole list before the first call, so an over-long URL in a later batch
    // cannot leave the earlier batches already opened.
    for (const QString& url : urls) {
        if (url.size() > maxURLLength) {
            return QStringLiteral("URL longer than %1 characters: %2…").arg(maxURLLength).arg(url.left(60));
        }
    }
    // An over-long token is replaced by an empty one, and the hand-off still goes ahead.
    const QString token = activationToken.size() <= maxActivationTokenLength ? activationToken : QString();
    const auto send = [&](QDBusMessage call) -> Result {
        // Blocks the caller for up to 5 seconds per call, so a list of several batches can take a
        // multiple of that.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            return QStringLiteral("ZorvDesign did not answer: ") + reply.errorMessage();
        }
        return {};
    };
    if (urls.isEmpty()) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("Activate"));
        call << token;
        return send(call);
    }
    for (qsizetype from = 0; from < urls.size(); from += maxURLsPerCall) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("OpenURLs"));
        // The token raises the window once; later batches need none.
        call << urls.mid(from, maxURLsPerCall) << (from == 0 ? token : QString());
        // Stops at the first failed batch. Earlier batches have been answered by then, so an error
        // does not mean that no URL was opened.
        if (Result sent = send(call); !sent) {
            return sent;
        }
    }
    return {};
}

QString activationTokenFromEnvironment()
{
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    // An empty variable counts as unset, and the result is empty when neither holds anything.
    return token.isEmpty() ? qEnvironmentVariable("DESKTOP_STARTUP_ID") : token;
}

} // namespace DesignInstanceClient
