#pragma once

// Shows a file selected in the desktop's file manager (org.freedesktop.FileManager1 over D-Bus),
// or opens the folder when no file manager answers; opens web pages in the browser.

#include <QString>
#include <QUrl>

#include <functional>

namespace ZorvFileReveal {

// Never waits for the file manager: the D-Bus call is asynchronous and the folder is opened
// instead when it fails; `failed` runs when nothing could show it (no file manager and no handler
// for folders). Call on the main thread.
void revealAsync(const QString& path, std::function<void()> failed = {});
// Only http and https addresses are opened; anything else is refused (false).
bool openInBrowser(const QUrl& url);

} // namespace ZorvFileReveal
