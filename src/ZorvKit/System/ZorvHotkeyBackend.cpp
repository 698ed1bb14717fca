#include "ZorvHotkeyBackend.h"

#include "X11HotkeyBackend.h"

#include <QGuiApplication>

std::unique_ptr<ZorvHotkeyBackend> ZorvHotkeyBackend::create()
{
    if (qEnvironmentVariable("ZORV_HOTKEY_BACKEND") != u"null" && QGuiApplication::platformName() == u"xcb") {
        if (auto x11 = X11HotkeyBackend::create()) {
            return x11;
        }
    }
    return std::make_unique<NullHotkeyBackend>();
}
