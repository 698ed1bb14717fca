/*
 * Writes a text to Qt's clipboard and then to the X11 connection's, and a picture to Qt's alone.
 */
#include "XwaylandClipboard.h"

#include "X11OverlaySurfaces.h"

XwaylandClipboard::XwaylandClipboard(std::unique_ptr<X11OverlaySurfaces> connection)
    : m_connection(std::move(connection))
{
}

XwaylandClipboard::~XwaylandClipboard() = default;

void XwaylandClipboard::setText(const QString& text)
{
    m_qt.setText(text);
    m_connection->setClipboardText(text);
}

void XwaylandClipboard::setPNG(const QByteArray& png)
{
    m_qt.setPNG(png);
}
