/*
 * Turns hotkey grabs into shortcuts bound in a portal session, and the portal's Activated signals
 * back into activated() with the caller's id. grab() records the shortcut and starts the chain:
 * CreateSession, its Response through onResponse() to sessionAnswered(), then bindPending() with
 * whatever is recorded by then. One request is tracked at a time, by m_requestPath and m_step, and
 * m_sessionPath stays empty until the portal has answered with a session. A session is bound once,
 * so a grab made after binding replaces it and runs the chain again. A refusal sets m_refused,
 * which nothing here resets.
 */
#include "PortalGlobalShortcutsBackend.h"

#include "ZorvPortalRequest.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

namespace {

const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// One entry of BindShortcuts' a(sa{sv}).
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};

// Writes the D-Bus struct (sa{sv}). The field order is the wire format, so it has to match the
// reader below.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// qDBusRegisterMetaType needs both directions, even though the code here just sends the type.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// Id128 gives 32 hex digits without braces or hyphens, so the token can stand as an element of a
// D-Bus object path, which takes letters, digits and underscores. A fresh token per request keeps
// a late Response from matching a newer request's path.
QString newToken()
{
    return QStringLiteral("zorvdesign_") + QUuid::createUuid().toString(QUuid::Id128);
}

// A stable shortcut id from its title: "ZorvDesign: Toggle Laser Ruler" is "zorvdesign-toggle-laser-ruler".
QString shortcutName(const QString& title, std::uint32_t id)
{
    // Lower-casing comes first because the pattern keeps a-z and digits alone; a capital would
    // otherwise turn into a hyphen.
    QString name = title.toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    name.remove(QRegularExpression(QStringLiteral("^-+|-+$")));
    // A title without Latin letters or digits, such as "Линейка", shrinks to "-" and then to
    // nothing; with id 7 the name is then "zorvdesign-7".
    return name.isEmpty() ? QStringLiteral("zorvdesign-%1").arg(id) : name;
}

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template at global
// scope.
Q_DECLARE_METATYPE(PortalShortcut)

std::unique_ptr<PortalGlobalShortcutsBackend> PortalGlobalShortcutsBackend::create(QDBusConnection bus)
{
    // Only the bus is asked here, never the portal: it may still have to be started. A portal
    // without the interface refuses the session, and the back end says so then.
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    // The startable names are fetched just when the portal is not already running.
    if (!names || !(names->isServiceRegistered(ZorvPortalRequest::service) ||
                    names->activatableServiceNames().value().contains(ZorvPortalRequest::service))) {
        return nullptr;
    }
    return std::unique_ptr<PortalGlobalShortcutsBackend>(new PortalGlobalShortcutsBackend(std::move(bus)));
}

PortalGlobalShortcutsBackend::PortalGlobalShortcutsBackend(QDBusConnection bus) : m_bus(std::move(bus))
{
    // Both types have to be registered before bindPending() puts the list in a message, or QtDBus
    // cannot marshal it.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // Filtered by the portal's bus name, so no other client can fake a press.
    m_bus.connect(ZorvPortalRequest::service, ZorvPortalRequest::desktopPath, shortcutsInterface,
                  QStringLiteral("Activated"), this, SLOT(onActivated(QDBusMessage)));
}

PortalGlobalShortcutsBackend::~PortalGlobalShortcutsBackend()
{
    unsubscribeRequest();
    m_bus.disconnect(ZorvPortalRequest::service, ZorvPortalRequest::desktopPath, shortcutsInterface,
                     QStringLiteral("Activated"), this, SLOT(onActivated(QDBusMessage)));
    closeSession();
}

// Does nothing without a session. The path is cleared last because the disconnect and the Close
// call both need it; once empty, it also makes onActivated() drop presses still on their way from
// the old session.
void PortalGlobalShortcutsBackend::closeSession()
{
    if (m_sessionPath.isEmpty()) {
        return;
    }
    // Not told of our own closing: only a portal that ends the session turns the shortcuts down.
    m_bus.disconnect(ZorvPortalRequest::service, m_sessionPath, ZorvPortalRequest::sessionInterface,
                     QStringLiteral("Closed"), this, SLOT(onSessionClosed(QDBusMessage)));
    m_bus.send(QDBusMessage::createMethodCall(ZorvPortalRequest::service, m_sessionPath,
                                              ZorvPortalRequest::sessionInterface, QStringLiteral("Close")));
    m_sessionPath.clear();
}

// Joins the modifiers in a fixed order, then the key: Ctrl+Shift+R gives "CTRL+SHIFT+r". With no
// key combination the result is empty, and grab() turns the shortcut down on that.
QString PortalGlobalShortcutsBackend::preferredTrigger(const ZorvHotkeyDescriptor& descriptor)
{
    const std::optional<QKeyCombination> combination = descriptor.keyCombination();
    if (!combination) {
        return {};
    }
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = combination->keyboardModifiers();
    if (modifiers & Qt::ControlModifier) {
        parts.append(QStringLiteral("CTRL"));
    }
    if (modifiers & Qt::AltModifier) {
        parts.append(QStringLiteral("ALT"));
    }
    if (modifiers & Qt::ShiftModifier) {
        parts.append(QStringLiteral("SHIFT"));
    }
    if (modifiers & Qt::MetaModifier) {
        parts.append(QStringLiteral("LOGO"));
    }
    // Keys by their xkb names: letters in lower case.
    QString key = QKeySequence(combination->key()).toString(QKeySequence::PortableText);
    if (key.size() == 1 && key.at(0).isLetter()) {
        key = key.toLower();
    }
    parts.append(key);
    return parts.join(QLatin1Char('+'));
}

// True means the shortcut is recorded, not that the portal has agreed to it; a later refusal comes
// through unavailable().
bool PortalGlobalShortcutsBackend::grab(std::uint32_t id, const ZorvHotkeyDescriptor& descriptor, const QString& title)
{
    const QString trigger = preferredTrigger(descriptor);
    // A non-empty trigger also means keyCombination() held a value, which the dereference for an
    // untitled shortcut relies on.
    if (m_refused || trigger.isEmpty() || m_shortcuts.contains(id)) {
        return false;
    }
    const QString name =
        title.isEmpty() ? QKeySequence(*descriptor.keyCombination()).toString(QKeySequence::PortableText) : title;
    m_shortcuts.insert(id, {shortcutName(name, id), name, trigger});
    // With ids 1 and 2 bound, a grab of 3 closes their session and clears both flags, so the code
    // below asks for a new session and bindPending() sends all three.
    if (m_bound) {
        // A session binds once: a shortcut added later takes a new session with all of them.
        closeSession();
        m_sessionRequested = false;
        m_bound = false;
    }
    // Further grabs made before the session is answered skip this and are just recorded;
    // sessionAnswered() then binds them together.
    if (!m_sessionRequested) {
        m_sessionRequested = true;
        const QString sessionToken = newToken();
        const QString token = newToken();
        request(QStringLiteral("CreateSession"),
                {QVariantMap{{QStringLiteral("handle_token"), token},
                             {QStringLiteral("session_handle_token"), sessionToken}}},
                token, Step::session);
    } else if (!m_sessionPath.isEmpty() && !m_bindScheduled) {
        // Grabs made in one go are bound in one call, once they are all in.
        m_bindScheduled = true;
        // Reached when the session was answered after its shortcuts had been released, so it is
        // still unbound. The zero timer fires once control is back in the event loop.
        QTimer::singleShot(0, this, [this] { bindPending(); });
    }
    return true;
}

// With the entry gone, onActivated() finds no match for the name, and a later session is bound
// without it. An unknown id changes nothing.
void PortalGlobalShortcutsBackend::ungrab(std::uint32_t id)
{
    // The portal has no unbinding: a released shortcut's presses are dropped.
    m_shortcuts.remove(id);
}

void PortalGlobalShortcutsBackend::request(const QString& method, QVariantList arguments, const QString& token,
                                           Step step)
{
    // Has to run before m_requestPath is overwritten, since it disconnects the path stored there.
    unsubscribeRequest();
    m_requestPath = ZorvPortalRequest::requestPath(m_bus, token);
    m_step = step;
    m_bus.connect(ZorvPortalRequest::service, m_requestPath, ZorvPortalRequest::requestInterface,
                  QStringLiteral("Response"), this, SLOT(onResponse(QDBusMessage)));
    QDBusMessage call = QDBusMessage::createMethodCall(ZorvPortalRequest::service, ZorvPortalRequest::desktopPath,
                                                       shortcutsInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The direct reply carries just the request handle, so success needs no action here: the
    // outcome arrives in onResponse(). An error reply counts as a refusal.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            refuse(QStringLiteral("%1: %2").arg(method, reply.error().message()));
        }
    });
}

void PortalGlobalShortcutsBackend::unsubscribeRequest()
{
    if (m_requestPath.isEmpty()) {
        return;
    }
    m_bus.disconnect(ZorvPortalRequest::service, m_requestPath, ZorvPortalRequest::requestInterface,
                     QStringLiteral("Response"), this, SLOT(onResponse(QDBusMessage)));
    m_requestPath.clear();
    m_step = Step::none;
}

void PortalGlobalShortcutsBackend::onResponse(const QDBusMessage& message)
{
    // A Response already on its way when its request was left behind still arrives: only the
    // request now waited for counts. (u response, a{sv} results)
    const QList<QVariant> arguments = message.arguments();
    if (message.path() != m_requestPath || arguments.size() < 2) {
        return;
    }
    // Copied first because unsubscribeRequest() resets m_step. The unsubscribing in turn comes
    // before the answer is handled, as sessionAnswered() may start the bind request and set both
    // members anew.
    const Step step = m_step;
    unsubscribeRequest();
    const uint response = arguments.at(0).toUInt();
    // A nested a{sv} arrives as a still packed QDBusArgument, which qdbus_cast unpacks.
    const QVariantMap results = qdbus_cast<QVariantMap>(arguments.at(1));
    // A bind answered with 0 needs nothing more: m_bound was set when the call went out.
    if (step == Step::session) {
        sessionAnswered(response, results);
    } else if (step == Step::bind && response != 0) {
        refuse(QStringLiteral("the portal bound no shortcut (response %1)").arg(response));
    }
}

void PortalGlobalShortcutsBackend::sessionAnswered(uint response, const QVariantMap& results)
{
    // A string by the interface's own description; some portals send an object path.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    const QString session = handle.metaType() == QMetaType::fromType<QDBusObjectPath>()
                                ? handle.value<QDBusObjectPath>().path()
                                : handle.toString();
    // A success without a handle is a refusal too, since binding and matching presses both need
    // the path.
    if (response != 0 || session.isEmpty()) {
        refuse(QStringLiteral("the portal made no session (response %1)").arg(response));
        return;
    }
    m_sessionPath = session;
    m_bus.connect(ZorvPortalRequest::service, m_sessionPath, ZorvPortalRequest::sessionInterface,
                  QStringLiteral("Closed"), this, SLOT(onSessionClosed(QDBusMessage)));
    bindPending();
}

void PortalGlobalShortcutsBackend::bindPending()
{
    m_bindScheduled = false;
    // An empty list leaves the session unbound, so its one binding is still there for the next
    // grab.
    if (m_refused || m_bound || m_sessionPath.isEmpty() || m_shortcuts.isEmpty()) {
        return;
    }
    // Set before the answer comes, so that a grab made meanwhile opens a new session instead of
    // binding this one twice.
    m_bound = true;
    QList<PortalShortcut> shortcuts;
    for (const Shortcut& shortcut : std::as_const(m_shortcuts)) {
        shortcuts.append({shortcut.name,
                          {{QStringLiteral("description"), shortcut.title},
                           {QStringLiteral("preferred_trigger"), shortcut.trigger}}});
    }
    // QHash has no stable order; sorting by id gives the portal the same list for the same
    // shortcuts.
    std::sort(shortcuts.begin(), shortcuts.end(),
              [](const PortalShortcut& a, const PortalShortcut& b) { return a.id < b.id; });
    const QString token = newToken();
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_sessionPath)), QVariant::fromValue(shortcuts), QString(),
             QVariantMap{{QStringLiteral("handle_token"), token}}},
            token, Step::bind);
}

void PortalGlobalShortcutsBackend::onActivated(const QDBusMessage& message)
{
    // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
    const QList<QVariant> arguments = message.arguments();
    // Activated is sent on the shared desktop path, so the session handle tells our presses from
    // those of other sessions, including one we have replaced.
    if (m_refused || arguments.size() < 2 || m_sessionPath.isEmpty() ||
        arguments.at(0).value<QDBusObjectPath>().path() != m_sessionPath) {
        return;
    }
    const QString shortcut = arguments.at(1).toString();
    // The hash is keyed by the caller's id while the portal reports the name, hence the search.
    for (auto it = m_shortcuts.cbegin(); it != m_shortcuts.cend(); ++it) {
        if (it->name == shortcut) {
            Q_EMIT activated(signature, it.key());
            return;
        }
    }
}

void PortalGlobalShortcutsBackend::onSessionClosed(const QDBusMessage& message)
{
    if (message.path() != m_sessionPath) {
        return; // one we closed ourselves
    }
    // Cleared so that the destructor's closeSession() sends no Close to a session that has already
    // ended.
    m_sessionPath.clear();
    refuse(QStringLiteral("the portal closed the session"));
}

// The first reason is the one reported. The flag is set before the signal, so a handler that asks
// route() already gets Route::none.
void PortalGlobalShortcutsBackend::refuse(const QString& reason)
{
    if (m_refused) {
        return;
    }
    m_refused = true;
    Q_EMIT unavailable(reason);
}
