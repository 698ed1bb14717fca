/*
 * Claims a name on the session bus for one process and turns the calls of later launches into Qt
 * signals. claim() decides the role; after that an incoming call passes through admit() and, if
 * accepted, is emitted from the event loop.
 */
#include "DesignSingleInstance.h"

#include "ZorvDesignCore/Services/DesignInstanceClient.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>

DesignSingleInstance::~DesignSingleInstance()
{
    if (m_registered) {
        // sessionBus() is shared by the whole process and outlives this object, so the name would
        // otherwise stay owned.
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
    // DontQueueService gives a second launch its answer at once instead of a place in line for the
    // name. A call that fails is reported as taken too.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(DesignInstanceClient::serviceName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        return Claim::taken;
    }
    bus.registerObject(DesignInstanceClient::objectPath, this, QDBusConnection::ExportScriptableSlots);
    m_registered = true;
    return Claim::primary;
}

bool DesignSingleInstance::admit(const QStringList& urls, const QString& activationToken)
{
    const ZorvExpected<void, QString> admitted = DesignInstanceClient::admissible(urls, activationToken);
    if (admitted) {
        return true;
    }
    qWarning("ZorvDesign: refused a call on the session bus: %s", qPrintable(admitted.error()));
    // A direct call within the process has no D-Bus message to answer.
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::LimitsExceeded, admitted.error());
    }
    return false;
}

void DesignSingleInstance::OpenURLs(const QStringList& urls, const QString& activationToken)
{
    if (admit(urls, activationToken)) {
        // Queued with copies of the arguments, since the references end with the call; the caller
        // need not wait for the receivers.
        QMetaObject::invokeMethod(
            this, [this, urls, activationToken] { Q_EMIT urlsReceived(urls, activationToken); }, Qt::QueuedConnection);
    }
}

void DesignSingleInstance::Activate(const QString& activationToken)
{
    if (admit({}, activationToken)) {
        QMetaObject::invokeMethod(
            this, [this, activationToken] { Q_EMIT activationRequested(activationToken); }, Qt::QueuedConnection);
    }
}
