#include "KGlobalAccelHotkeyBackend.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QString accelPath = QStringLiteral("/kglobalaccel");
const QString accelInterface = QStringLiteral("org.kde.KGlobalAccel");
const QString componentInterface = QStringLiteral("org.kde.kglobalaccel.Component");

// setShortcut flags.
constexpr uint isDefault = 1;
constexpr uint setPresent = 2;

// How long we keep asking a service that is still starting.
constexpr int announceAttempts = 10;
constexpr int announceRetryMilliseconds = 300;

} // namespace

const QString KGlobalAccelHotkeyBackend::serviceName = QStringLiteral("org.kde.kglobalaccel");

std::unique_ptr<KGlobalAccelHotkeyBackend>
KGlobalAccelHotkeyBackend::create(QDBusConnection bus, const QString& component, const QString& friendlyName)
{
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(serviceName)) {
        return nullptr;
    }
    return std::unique_ptr<KGlobalAccelHotkeyBackend>(
        new KGlobalAccelHotkeyBackend(std::move(bus), component, friendlyName));
}

KGlobalAccelHotkeyBackend::KGlobalAccelHotkeyBackend(QDBusConnection bus, const QString& component,
                                                     const QString& friendlyName)
    : m_bus(std::move(bus)), m_component(component), m_friendlyName(friendlyName)
{
    // The service names a component's object after its unique name, other characters as '_'.
    QString objectName = component;
    objectName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    m_componentPath = QStringLiteral("/component/") + objectName;
    // Filtered by the service's bus name, so no other client can fake a press.
    m_bus.connect(serviceName, m_componentPath, componentInterface, QStringLiteral("globalShortcutPressed"), this,
                  SLOT(onPressed(QString, QString, qlonglong)));
}

KGlobalAccelHotkeyBackend::~KGlobalAccelHotkeyBackend()
{
    m_bus.disconnect(serviceName, m_componentPath, componentInterface, QStringLiteral("globalShortcutPressed"), this,
                     SLOT(onPressed(QString, QString, qlonglong)));
}

bool KGlobalAccelHotkeyBackend::grab(std::uint32_t id, const ZorvHotkeyDescriptor& descriptor, const QString& title)
{
    const std::optional<QKeyCombination> combination = descriptor.keyCombination();
    if (!combination || m_actions.contains(id)) {
        return false;
    }
    const QString name = title.isEmpty() ? QKeySequence(*combination).toString(QKeySequence::PortableText) : title;
    // The action's unique name stays the same across runs, so a rebinding the user made is kept.
    const QStringList actionId{m_component, name, m_friendlyName, name};
    m_actions.insert(id, {actionId, combination->toCombined()});
    announce(id, 0);
    return true;
}

void KGlobalAccelHotkeyBackend::announce(std::uint32_t id, int attempt)
{
    const auto action = m_actions.constFind(id);
    if (action == m_actions.cend()) {
        return; // released while a retry was waiting
    }
    const QStringList actionId = action->actionId;
    const QVariant keys = QVariant::fromValue(QList<int>{action->keys});
    // One connection delivers these in order: register, give the default, then make it present.
    call(QStringLiteral("doRegister"), {actionId});
    call(QStringLiteral("setShortcut"), {actionId, keys, isDefault});
    QDBusMessage present =
        QDBusMessage::createMethodCall(serviceName, accelPath, accelInterface, QStringLiteral("setShortcut"));
    present.setArguments({actionId, keys, setPresent});
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(present), this);
    const QString keyText = QKeySequence(action->keys).toString(QKeySequence::PortableText);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this, id, attempt, keyText](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<QList<int>> reply = *call;
            // A service that has just taken its bus name exports its object a moment later, and until
            // then our registration is lost: the action comes back unknown (no keys at all).
            const bool notReady = reply.isError() ? reply.error().type() == QDBusError::UnknownObject ||
                                                        reply.error().type() == QDBusError::UnknownMethod
                                                  : reply.value().isEmpty();
            if (notReady && attempt < announceAttempts) {
                QTimer::singleShot(announceRetryMilliseconds, this, [this, id, attempt] { announce(id, attempt + 1); });
            } else if (reply.isError()) {
                qWarning("kglobalaccel refused %s: %s", qPrintable(keyText), qPrintable(reply.error().message()));
            } else if (reply.value().isEmpty()) {
                qWarning("kglobalaccel did not take %s", qPrintable(keyText));
            } else if (reply.value().constFirst() == 0) {
                qWarning("%s is held by another application in KDE's shortcuts", qPrintable(keyText));
            }
        });
}

void KGlobalAccelHotkeyBackend::ungrab(std::uint32_t id)
{
    const QStringList actionId = m_actions.take(id).actionId;
    if (!actionId.isEmpty()) {
        // Inactive, not forgotten: the user's binding stays for the next run.
        call(QStringLiteral("setInactive"), {actionId});
    }
}

void KGlobalAccelHotkeyBackend::onPressed(const QString& component, const QString& action, qlonglong)
{
    if (component != m_component) {
        return;
    }
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (it->actionId.at(1) == action) {
            Q_EMIT activated(signature, it.key());
            return;
        }
    }
}

void KGlobalAccelHotkeyBackend::call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName, accelPath, accelInterface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    m_bus.send(message);
}
