#pragma once

// KWin's own screenshot service (org.kde.KWin.ScreenShot2), where KWin offers no screen copy to
// clients: the eyedropper freezes the workspace through it. KWin answers only clients whose desktop
// entry asks for the interface (X-KDE-DBUS-Restricted-Interfaces, as the package's entry does);
// anyone else is refused, and the desktop portal picks instead.

#include <QDBusConnection>
#include <QImage>

#include <functional>

class QObject;

namespace KWinScreenShot {

// KWin's screenshot service is on the bus.
bool offered(const QDBusConnection& bus = QDBusConnection::sessionBus());

// The whole workspace in device pixels (at the highest output scale), without the cursor, told
// to `done` from the event loop; a null image when KWin refuses or has not answered within
// `timeoutMs`. Nothing waits meanwhile; nothing is told once `context` is gone.
void captureWorkspace(const QDBusConnection& bus, int timeoutMs, QObject* context, std::function<void(QImage)> done);

// The same, waiting for it: for tests and tools, never the GUI.
QImage captureWorkspace(const QDBusConnection& bus = QDBusConnection::sessionBus(), int timeoutMs = 2000);

} // namespace KWinScreenShot
