#pragma once

// The suite's system-wide doorbell: a notification that carries only its name. On Linux it is a
// D-Bus session-bus signal; without a session bus it is silently off.

#include <QObject>
#include <QString>

#include <memory>

class ZorvNotificationTransport : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void post(const QString& name) = 0;
    virtual bool isAvailable() const = 0;
    // Starts receiving the suite's notifications, on the thread that made the transport. Posting
    // needs none of it, so a process subscribes only once something listens: on D-Bus that is a
    // round trip to the bus the start-up path need not wait for.
    virtual void listen() {}

    // The process's transport: D-Bus when a session bus answers, else one that does nothing.
    // ZORV_NOTIFICATION_TRANSPORT=null forces the silent one (for tests). Made in
    // DBusNotificationTransport.cpp.
    static ZorvNotificationTransport& shared();

Q_SIGNALS:
    // Any notification of the suite, from any process (this one included).
    void notificationReceived(const QString& name);
};

class NullNotificationTransport : public ZorvNotificationTransport
{
    Q_OBJECT

public:
    using ZorvNotificationTransport::ZorvNotificationTransport;
    void post(const QString&) override {}
    bool isAvailable() const override { return false; }
};
