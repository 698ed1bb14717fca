#include "XwaylandOverlaySurfaces.h"

#include "X11OverlaySurfaces.h"
#include "ZorvKit/System/ZorvDesktopSession.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSizeF>

#include <algorithm>

namespace {

// Xwayland on GNOME names no scale: a monitor's is that of the Wayland output of its size, in
// mutter's layout (in device pixels unless it scales framebuffers) or in device pixels.
int waylandScaleOf(QRect monitorPixels)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const double ratio = screen->devicePixelRatio();
        if (screen->geometry().size() == monitorPixels.size() ||
            (QSizeF(screen->geometry().size()) * ratio).toSize() == monitorPixels.size()) {
            return std::max(1, qRound(ratio));
        }
    }
    return 1;
}

} // namespace

bool usesXwaylandOverlays(const ZorvDesktopSession& session, const QString& platform)
{
    return session.wayland && session.desktop == ZorvDesktopSession::Desktop::gnome &&
           platform.startsWith(QLatin1String("wayland")) && !qEnvironmentVariableIsEmpty("DISPLAY");
}

std::unique_ptr<X11OverlaySurfaces> xwaylandOverlaySurfaces()
{
    return std::make_unique<X11OverlaySurfaces>(QByteArray(), &waylandScaleOf);
}
