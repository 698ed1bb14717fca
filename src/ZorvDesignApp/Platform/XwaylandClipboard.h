#pragma once

// The clipboard of a native studio on GNOME: Qt's Wayland clipboard, which mutter takes only from
// the client with the keyboard focus, and for texts also the X11 clipboard from a connection of
// its own through Xwayland, which GNOME hands to Wayland clients whoever has the focus. The ruler
// and the eyedropper copy while their X11 windows, not the studio, hold the keyboard.

#include "QtDesignClipboard.h"

#include <memory>

class X11OverlaySurfaces;

class XwaylandClipboard : public DesignClipboard
{
public:
    explicit XwaylandClipboard(std::unique_ptr<X11OverlaySurfaces> connection);
    ~XwaylandClipboard() override;

    void setText(const QString& text) override;
    // Only through Qt: pictures are copied from the studio's own window, which has the focus.
    void setPNG(const QByteArray& png) override;

private:
    QtDesignClipboard m_qt;
    std::unique_ptr<X11OverlaySurfaces> m_connection;
};
