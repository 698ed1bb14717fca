/*
 * Takes the path of a file URL fully decoded ("%20" becomes a space), giving nothing for a foreign
 * host or empty path.
 */
#include "ZorvLocalFileURL.h"

std::optional<QString> zorvLocalFilePath(const QUrl& url)
{
    if (!url.isLocalFile()) {
        return std::nullopt;
    }
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}
