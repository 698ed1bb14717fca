#include "DesignSingleInstance.h"

#include "ZorvDesignCore/Services/DesignInstanceClient.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

DesignSingleInstance::~DesignSingleInstance()
{
    if (m_registered) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(DesignInstanceClient::objectPath);
        bus.unregisterService(DesignInstanceClient::serviceName);
    }
}

DesignSingleInstance::Claim DesignSingleInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) {
        return Claim::noBus;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        DesignInstanceClient::serviceName, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        return Claim::taken;
    }
    bus.registerObject(DesignInstanceClient::objectPath, this, QDBusConnection::ExportScriptableSlots);
    m_registered = true;
    return Claim::primary;
}

void DesignSingleInstance::OpenURLs(const QStringList& urls, const QString& activationToken)
{
    Q_EMIT urlsReceived(urls, activationToken);
}

void DesignSingleInstance::Activate(const QString& activationToken) { Q_EMIT activationRequested(activationToken); }
