#pragma once

// Shows a file selected in the desktop's file manager (org.freedesktop.FileManager1 over D-Bus),
// or opens the folder when no file manager answers; opens web pages in the browser.

#include <QString>
#include <QUrl>

namespace ZorvFileReveal {

void reveal(const QString& path);
// Only http and https addresses are opened; anything else is refused (false).
bool openInBrowser(const QUrl& url);

} // namespace ZorvFileReveal
