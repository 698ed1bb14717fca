#pragma once

// Suite notifications as the signal com.corvane.Suite.Notification(string name) on the session
// bus, object path /com/corvane/Suite.

#include "ZorvNotificationTransport.h"

#include <QDBusConnection>

class DBusNotificationTransport : public ZorvNotificationTransport
{
    Q_OBJECT

public:
    explicit DBusNotificationTransport(QDBusConnection connection, QObject* parent = nullptr);

    void post(const QString& name) override;
    bool isAvailable() const override { return m_connected; }
    void listen() override;

private Q_SLOTS:
    void onNotification(const QString& name);

private:
    QDBusConnection m_connection;
    bool m_connected = false;
    bool m_listening = false;
};
