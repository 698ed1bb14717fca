#include "PortalScreenColorSampler.h"

#include "FrozenScreenColorSampler.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QUuid>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace

void PortalScreenColorSampler::pick(Handler handler)
{
    if (m_handler) {
        finish(std::nullopt);
    }
    m_handler = std::move(handler);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = QStringLiteral("zorv") + QUuid::createUuid().toString(QUuid::Id128);
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath,
                                                       QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                       QStringLiteral("PickColor"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    const QDBusReply<QDBusObjectPath> reply = bus.call(call);
    if (!reply.isValid()) {
        finish(std::nullopt);
        return;
    }
    m_requestPath = reply.value().path();
    // The portal answers on its Request object; QDBusConnection takes a slot signature here.
    if (!bus.connect(portalService, m_requestPath, QStringLiteral("org.freedesktop.portal.Request"),
                     QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)))) {
        finish(std::nullopt);
    }
}

void PortalScreenColorSampler::onResponse(uint response, const QVariantMap& results)
{
    QDBusConnection::sessionBus().disconnect(portalService, m_requestPath,
                                             QStringLiteral("org.freedesktop.portal.Request"),
                                             QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    if (response != 0 || !results.contains(QStringLiteral("color"))) {
        finish(std::nullopt);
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
    finish(DesignRGBColor(r, g, b));
}

void PortalScreenColorSampler::finish(std::optional<DesignRGBColor> color)
{
    Handler handler = std::move(m_handler);
    m_handler = nullptr;
    if (handler) {
        handler(color);
    }
}

std::unique_ptr<ScreenColorSampler> ScreenColorSampler::create()
{
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland" && QDBusConnection::sessionBus().isConnected()) {
        return std::make_unique<PortalScreenColorSampler>();
    }
    return std::make_unique<FrozenScreenColorSampler>();
}
