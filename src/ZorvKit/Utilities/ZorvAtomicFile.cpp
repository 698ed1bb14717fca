#include "ZorvAtomicFile.h"

#include <QSaveFile>

namespace ZorvAtomicFile {

bool write(const QString& path, const std::function<bool(const Sink&)>& produce, Access access)
{
    QSaveFile file(path);
    // Unbuffered, so a failed write is seen here: a buffered one only fails at close, after which
    // QSaveFile would still put the cut-off file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    // Set on the temporary file before any byte is in it, so no one else can open it meanwhile.
    if (access == Access::ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    bool ok = true;
    const Sink sink = [&](QByteArrayView piece) {
        ok = ok && file.write(piece.data(), piece.size()) == piece.size();
        return ok;
    };
    if (!produce(sink) || !ok || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool write(const QString& path, const QByteArray& data, Access access)
{
    return write(path, [&data](const Sink& sink) { return sink(data); }, access);
}

} // namespace ZorvAtomicFile
