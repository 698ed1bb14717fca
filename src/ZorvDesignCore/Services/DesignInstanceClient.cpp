#include "DesignInstanceClient.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace DesignInstanceClient {

std::optional<QString> refusal(const QStringList& urls, const QString& activationToken)
{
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
    return std::nullopt;
}

bool isRunning()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(serviceName).value();
}

bool handOff(const QStringList& urls, const QString& activationToken, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error) {
            *error = message;
        }
        return false;
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return fail(QStringLiteral("No session bus: cannot reach a running ZorvDesign"));
    }
    if (!isRunning()) {
        return fail(QStringLiteral("ZorvDesign is not running"));
    }
    for (const QString& url : urls) {
        if (url.size() > maxURLLength) {
            return fail(QStringLiteral("URL longer than %1 characters: %2…").arg(maxURLLength).arg(url.left(60)));
        }
    }
    const QString token = activationToken.size() <= maxActivationTokenLength ? activationToken : QString();
    const auto send = [&](QDBusMessage call) {
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            return fail(QStringLiteral("ZorvDesign did not answer: ") + reply.errorMessage());
        }
        return true;
    };
    if (urls.isEmpty()) {
        QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("Activate"));
        call << token;
        return send(call);
    }
    for (qsizetype from = 0; from < urls.size(); from += maxURLsPerCall) {
        QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("OpenURLs"));
        // The token raises the window once; later batches need none.
        call << urls.mid(from, maxURLsPerCall) << (from == 0 ? token : QString());
        if (!send(call)) {
            return false;
        }
    }
    return true;
}

QString activationTokenFromEnvironment()
{
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    return token.isEmpty() ? qEnvironmentVariable("DESKTOP_STARTUP_ID") : token;
}

} // namespace DesignInstanceClient
