#pragma once

// KWin's own screenshot service (org.kde.KWin.ScreenShot2), where KWin offers no screen copy to
// clients: the eyedropper freezes the workspace through it. KWin answers only clients whose desktop
// entry asks for the interface (X-KDE-DBUS-Restricted-Interfaces, as the package's entry does);
// anyone else is refused, and the desktop portal picks instead.

#include <QDBusConnection>
#include <QImage>

namespace KWinScreenShot {

// KWin's screenshot service is on the bus.
bool offered(const QDBusConnection& bus = QDBusConnection::sessionBus());

// The whole workspace in device pixels (at the highest output scale), without the cursor; a null
// image when KWin refuses or has not answered within `timeoutMs`.
QImage captureWorkspace(const QDBusConnection& bus = QDBusConnection::sessionBus(), int timeoutMs = 2000);

} // namespace KWinScreenShot
