#pragma once

// The object paths the desktop portal gives the Request and Session of a call, made from our
// unique bus name and the token we pass, so their signals can be subscribed to before the call
// goes out (an answer may come before the call's own reply).

#include <QDBusConnection>
#include <QString>

namespace ZorvPortalRequest {

inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString desktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
inline const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// ":1.42" as "1_42".
inline QString senderPart(const QDBusConnection& bus)
{
    QString sender = bus.baseService();
    if (sender.startsWith(QLatin1Char(':'))) {
        sender.remove(0, 1);
    }
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
}

inline QString requestPath(const QDBusConnection& bus, const QString& token)
{
    return desktopPath + QStringLiteral("/request/") + senderPart(bus) + QLatin1Char('/') + token;
}

inline QString sessionPath(const QDBusConnection& bus, const QString& token)
{
    return desktopPath + QStringLiteral("/session/") + senderPart(bus) + QLatin1Char('/') + token;
}

} // namespace ZorvPortalRequest
