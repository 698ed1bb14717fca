/*
 * Runs one colour pick at a time as an asynchronous D-Bus exchange and hands the outcome to the
 * caller's handler. pick stores the handler, subscribes to the expected Request path and sends the
 * call; onCallFinished deals with the call's own reply, and onResponse with the later signal that
 * carries the colour. The stored handler doubles as the picking state, and finish clears it along
 * with the subscription and the pending call. ScreenColorSampler::create decides whether this
 * sampler or the frozen-screen one is used.
 */
#include "PortalScreenColorSampler.h"

#include "FrozenScreenColorSampler.h"
#include "ZorvKit/System/ZorvPortalRequest.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUuid>

namespace {

const QString& portalService = ZorvPortalRequest::service;
const QString& portalPath = ZorvPortalRequest::desktopPath;
const QString& requestInterface = ZorvPortalRequest::requestInterface;

// Long enough for a portal that holds its reply while another pick is on screen; the pick itself
// answers on the Request, which has no time limit.
constexpr int callTimeoutMs = 120'000;

// A missing service, object, interface or method means there is no picker to talk to, hence
// unavailable; other errors, a timeout included, count as failed.
ScreenColorSampler::Failure failureFor(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return ScreenColorSampler::Failure::unavailable;
    default:
        return ScreenColorSampler::Failure::failed;
    }
}

} // namespace

PortalScreenColorSampler::PortalScreenColorSampler(QDBusConnection bus, QObject* parent)
    : ScreenColorSampler(parent), m_bus(std::move(bus))
{
}

PortalScreenColorSampler::~PortalScreenColorSampler()
{
    // The handler is not called on destruction. closeRequest comes first because it needs the path
    // that unsubscribe clears.
    if (isPicking()) {
        closeRequest();
        unsubscribe();
    }
    delete m_call;
}

void PortalScreenColorSampler::pick(Handler handler)
{
    // The earlier handler is told of the cancellation before the new pick begins. The Request must
    // be closed before finish, which forgets its path.
    if (isPicking()) {
        closeRequest();
        finish(Outcome::cancelled());
    }
    // Without a bus the handler is answered inside this call and nothing is stored, so isPicking
    // stays false.
    if (!m_bus.isConnected()) {
        if (handler) {
            handler(Outcome::failedWith(Failure::unavailable));
        }
        return;
    }
    m_handler = std::move(handler);
    // The Id128 form is 32 hex digits without dashes or braces, which keeps the token valid as an
    // element of a D-Bus object path. The same token must go into the path and the call's options,
    // or the subscription waits on the wrong Request.
    const QString token = QStringLiteral("zorv") + QUuid::createUuid().toString(QUuid::Id128);
    subscribe(ZorvPortalRequest::requestPath(m_bus, token));

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("PickColor"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    m_call = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    connect(m_call, &QDBusPendingCallWatcher::finished, this, &PortalScreenColorSampler::onCallFinished);
}

void PortalScreenColorSampler::onCallFinished(QDBusPendingCallWatcher* call)
{
    if (call != m_call) {
        return;
    }
    // Cleared before finish can run, because finish deletes m_call outright and this watcher is
    // still emitting its signal; it may only go through deleteLater.
    m_call = nullptr;
    call->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        finish(Outcome::failedWith(failureFor(reply.error())));
        return;
    }
    // Portals older than version 0.9 chose the path themselves.
    const QString path = reply.value().path();
    // A successful reply does not end the pick, it only names the Request. If the path differs
    // from the predicted one, the subscription moves there.
    if (path != m_requestPath) {
        subscribe(path);
    }
}

void PortalScreenColorSampler::onResponse(const QDBusMessage& message)
{
    // A Response already queued when its pick was replaced still arrives: only the Request now
    // waited for answers. (u response, a{sv} results)
    const QList<QVariant> arguments = message.arguments();
    if (!isPicking() || message.path() != m_requestPath || arguments.size() < 2) {
        return;
    }
    const uint response = arguments.at(0).toUInt();
    const QVariantMap results = qdbus_cast<QVariantMap>(arguments.at(1));
    // 0 is success, 1 is a cancellation by the user, and other values are reported as failed, as
    // is a success without a colour.
    if (response == 1) {
        finish(Outcome::cancelled());
        return;
    }
    if (response != 0 || !results.contains(QStringLiteral("color"))) {
        finish(Outcome::failedWith(Failure::failed));
        return;
    }
    // "color" is a (ddd) structure of sRGB channels in 0…1.
    const QDBusArgument argument = results.value(QStringLiteral("color")).value<QDBusArgument>();
    double r = 0;
    double g = 0;
    double b = 0;
    argument.beginStructure();
    argument >> r >> g >> b;
    argument.endStructure();
    finish(Outcome::picked(DesignRGBColor(r, g, b)));
}

void PortalScreenColorSampler::subscribe(const QString& requestPath)
{
    // At most one Request is subscribed at a time. The old path is needed to disconnect, so this
    // comes before the new one is stored.
    unsubscribe();
    m_requestPath = requestPath;
    // Filtered by the portal's bus name, so only the portal can answer.
    m_bus.connect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(QDBusMessage)));
}

void PortalScreenColorSampler::unsubscribe()
{
    if (!m_requestPath.isEmpty()) {
        m_bus.disconnect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(QDBusMessage)));
        m_requestPath.clear();
    }
}

// Leaves the path and the subscription in place; callers follow it with finish or unsubscribe.
void PortalScreenColorSampler::closeRequest()
{
    if (!m_requestPath.isEmpty()) {
        m_bus.send(
            QDBusMessage::createMethodCall(portalService, m_requestPath, requestInterface, QStringLiteral("Close")));
    }
}

void PortalScreenColorSampler::finish(const Outcome& outcome)
{
    unsubscribe();
    // A reply still on its way belongs to a pick that is over.
    delete std::exchange(m_call, nullptr);
    // The handler is taken out before it is called, so isPicking is already false and the handler
    // can start another pick without its state being wiped afterwards.
    Handler handler = std::exchange(m_handler, {});
    if (handler) {
        handler(outcome);
    }
}

std::unique_ptr<ScreenColorSampler> ScreenColorSampler::create()
{
    // Both conditions are needed for the portal: a Wayland session without a session bus also gets
    // the frozen-screen sampler.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland" && QDBusConnection::sessionBus().isConnected()) {
        return std::make_unique<PortalScreenColorSampler>();
    }
    return std::make_unique<FrozenScreenColorSampler>();
}
