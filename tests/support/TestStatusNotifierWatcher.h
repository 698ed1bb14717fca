#pragma once

// A StatusNotifierWatcher and host as a panel runs them, on the test's session bus: it records
// the items that register and clicks them as a panel does (Activate, ContextMenu and
// SecondaryActivate with the click's point).

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QPoint>
#include <QStringList>

class TestStatusNotifierWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    explicit TestStatusNotifierWatcher(QDBusConnection bus = QDBusConnection::sessionBus()) : m_bus(bus) {}
    ~TestStatusNotifierWatcher() override { stop(); }

    bool start()
    {
        return m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                        QDBusConnection::ExportAllSignals) &&
               m_bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    // As a panel that quits: the name goes, and the items with it.
    void stop()
    {
        m_bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
        m_bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        m_items.clear();
    }

    QStringList items() const { return m_items; }
    // Counts the reads: an item asks whenever it hears that hosts changed.
    bool hostRegistered() const
    {
        ++m_hostQueries;
        return m_hostRegistered;
    }
    int hostQueries() const { return m_hostQueries; }
    // As a panel that comes or goes: says so on the bus.
    void setHostRegistered(bool registered)
    {
        m_hostRegistered = registered;
        if (registered) {
            Q_EMIT StatusNotifierHostRegistered();
        } else {
            Q_EMIT StatusNotifierHostUnregistered();
        }
    }
    int protocolVersion() const { return 0; }
    int registrations() const { return m_registrations; }

    // A click on the first item: "Activate", "ContextMenu" or "SecondaryActivate"; true when the
    // item answered without an error.
    bool click(const QString& method, QPoint at)
    {
        if (m_items.isEmpty()) {
            return false;
        }
        QString service = m_items.front();
        QString path = QStringLiteral("/StatusNotifierItem");
        if (const qsizetype slash = service.indexOf(QLatin1Char('/')); slash > 0) {
            path = service.mid(slash);
            service = service.left(slash);
        }
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, path, QStringLiteral("org.kde.StatusNotifierItem"), method);
        call << at.x() << at.y();
        return m_bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }

    // A property of the first item, as a panel reads it.
    QVariant itemProperty(const QString& name)
    {
        if (m_items.isEmpty()) {
            return {};
        }
        QDBusMessage call =
            QDBusMessage::createMethodCall(m_items.front(), QStringLiteral("/StatusNotifierItem"),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << QStringLiteral("org.kde.StatusNotifierItem") << name;
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, 5000);
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().front().value<QDBusVariant>().variant();
    }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message)
    {
        // A path alone names an object of the caller.
        const QString item = service.startsWith(QLatin1Char('/')) ? message.service() + service : service;
        ++m_registrations;
        if (!m_items.contains(item)) {
            m_items.append(item);
        }
        Q_EMIT StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString&) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    QDBusConnection m_bus;
    QStringList m_items;
    int m_registrations = 0;
    bool m_hostRegistered = true;
    mutable int m_hostQueries = 0;
};
