/*
 * Shows a path in the desktop's file manager, falling back to opening its folder, and hands web
 * addresses to the browser. The D-Bus reply arrives through a watcher, so the fallback and the
 * failure callback may run after revealAsync has returned.
 */
#include "ZorvFileReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

namespace ZorvFileReveal {

void revealAsync(const QString& path, std::function<void()> failed)
{
    const QFileInfo info(path);
    // Captures copies because it can run after this call has ended; an empty `failed` is skipped.
    auto openFolder = [info, failed = std::move(failed)] {
        if (!QDesktopServices::openUrl(
                QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absolutePath())) &&
            failed) {
            failed();
        }
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Directories, missing paths and a session without a bus go straight to the folder. For a
    // missing file that is its parent directory.
    if (!info.isFile() || !bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    // No reply within 3000 ms counts as an error, so a silent file manager leads to the folder
    // too. The watcher has no parent and deletes itself once finished.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [openFolder](QDBusPendingCallWatcher* w) {
        if (w->isError()) {
            openFolder();
        }
        w->deleteLater();
    });
}

bool openInBrowser(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https")) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace ZorvFileReveal
