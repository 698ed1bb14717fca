#include "DBusNotificationTransport.h"

#include <QDBusMessage>

namespace {

const QString objectPath = QStringLiteral("/com/corvane/Suite");
const QString interfaceName = QStringLiteral("com.corvane.Suite");
const QString member = QStringLiteral("Notification");

} // namespace

// The choice of transport lives with the one it prefers, so that the interface knows no back end.
ZorvNotificationTransport& ZorvNotificationTransport::shared()
{
    static ZorvNotificationTransport* transport = []() -> ZorvNotificationTransport* {
        if (qEnvironmentVariable("ZORV_NOTIFICATION_TRANSPORT") != u"null") {
            QDBusConnection bus = QDBusConnection::sessionBus();
            if (bus.isConnected()) {
                return new DBusNotificationTransport(bus);
            }
        }
        return new NullNotificationTransport;
    }();
    return *transport;
}

DBusNotificationTransport::DBusNotificationTransport(QDBusConnection connection, QObject* parent)
    : ZorvNotificationTransport(parent), m_connection(std::move(connection)), m_connected(m_connection.isConnected())
{
}

void DBusNotificationTransport::listen()
{
    if (m_listening || !m_connected) {
        return;
    }
    // QDBusConnection only takes a slot signature here; the slot is private to this class.
    m_listening =
        m_connection.connect(QString(), objectPath, interfaceName, member, this, SLOT(onNotification(QString)));
}

void DBusNotificationTransport::post(const QString& name)
{
    // Without a working subscription the name is dropped silently.
    if (!m_connected) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, interfaceName, member);
    signal << name;
    m_connection.send(signal);
}

void DBusNotificationTransport::onNotification(const QString& name)
{
    Q_EMIT notificationReceived(name);
}
