#include "ZorvAtomicFile.h"

#include <QSaveFile>

namespace ZorvAtomicFile {

bool write(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // Unbuffered, so a failed write is seen here: a buffered one only fails at close, after which
    // QSaveFile would still put the cut-off file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    if (file.write(data) != data.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace ZorvAtomicFile
