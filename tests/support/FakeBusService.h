#pragma once

// A desktop service as another process on the test's private bus: a connection of its own that
// owns the service's name and serves its object (and, for the portal, the tree below it); tests
// answer the calls they are about.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QVariantMap>

class FakeBusService : public QDBusVirtualObject
{
public:
    FakeBusService(const QString& connectionName, const QString& service, const QString& path, bool subtree)
        : m_connectionName(connectionName), m_service(service), m_path(path),
          m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
        m_bus.registerVirtualObject(path, this, subtree ? QDBusConnection::SubPath : QDBusConnection::SingleNode);
        m_ownsName = m_bus.registerService(service);
    }
    ~FakeBusService() override
    {
        m_bus.unregisterService(m_service);
        m_bus.unregisterObject(m_path, QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(m_connectionName);
    }

    QString introspect(const QString&) const override { return {}; }
    // False when the real service already holds the name on this bus.
    bool ownsName() const { return m_ownsName; }

protected:
    QString m_connectionName;
    QString m_service;
    QString m_path;
    QDBusConnection m_bus;
    bool m_ownsName = false;
};

class FakeDesktopPortal : public FakeBusService
{
public:
    static inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");

    explicit FakeDesktopPortal(const QString& connectionName) : FakeBusService(connectionName, service, path, true) {}

    // Where the portal puts a call's Request (or, for `kind` "session", its Session): under the
    // caller's unique name, at the token it passed.
    static QString objectPath(const QDBusMessage& call, const QString& token,
                              const QString& kind = QStringLiteral("request"))
    {
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        return path + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') + token;
    }
};
