/*
 * Chooses the process's transport on the first call to shared() and keeps it, so a session bus
 * that appears later is not picked up.
 */
#include "ZorvNotificationTransport.h"

#include "DBusNotificationTransport.h"

ZorvNotificationTransport& ZorvNotificationTransport::shared()
{
    // Never deleted, so it remains usable while static objects are destroyed at exit.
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
