#include "DesignInstanceClient.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace DesignInstanceClient {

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
    QDBusMessage call = urls.isEmpty()
                            ? QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("Activate"))
                            : QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("OpenURLs"));
    if (urls.isEmpty()) {
        call << activationToken;
    } else {
        call << urls << activationToken;
    }
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        return fail(QStringLiteral("ZorvDesign did not answer: ") + reply.errorMessage());
    }
    return true;
}

QString activationTokenFromEnvironment()
{
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    return token.isEmpty() ? qEnvironmentVariable("DESKTOP_STARTUP_ID") : token;
}

} // namespace DesignInstanceClient
