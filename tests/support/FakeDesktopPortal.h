#pragma once

// The desktop portal as another process on the test's private bus: a connection of its own that
// owns the portal's name and serves its object tree; tests answer the calls they are about.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QVariantMap>

class FakeDesktopPortal : public QDBusVirtualObject
{
public:
    static inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");

    explicit FakeDesktopPortal(const QString& connectionName)
        : m_connectionName(connectionName), m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
        m_bus.registerVirtualObject(path, this, QDBusConnection::SubPath);
        m_ownsName = m_bus.registerService(service);
    }
    ~FakeDesktopPortal() override
    {
        m_bus.unregisterService(service);
        m_bus.unregisterObject(path, QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(m_connectionName);
    }

    QString introspect(const QString&) const override { return {}; }
    // False when a real portal already holds the name on this bus.
    bool ownsName() const { return m_ownsName; }

    // Where the portal puts a call's Request (or, for `kind` "session", its Session): under the
    // caller's unique name, at the token it passed.
    static QString objectPath(const QDBusMessage& call, const QString& token, const QString& kind = QStringLiteral("request"))
    {
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        return path + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') + token;
    }

protected:
    QString m_connectionName;
    QDBusConnection m_bus;
    bool m_ownsName = false;
};
