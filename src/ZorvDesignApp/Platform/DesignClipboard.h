#pragma once

// The general clipboard as the view model uses it: replace its content with plain text or a PNG.

#include <QByteArray>
#include <QString>

class DesignClipboard
{
public:
    virtual ~DesignClipboard() = default;
    // Clears the clipboard, then puts `text` on it as text/plain.
    virtual void setText(const QString& text) = 0;
    // Clears the clipboard, then puts the encoded PNG on it as image/png.
    virtual void setPNG(const QByteArray& png) = 0;
};
