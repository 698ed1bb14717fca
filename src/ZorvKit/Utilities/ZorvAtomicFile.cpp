#include "ZorvAtomicFile.h"

#include <QSaveFile>

namespace ZorvAtomicFile {

ZorvExpected<void, QString> replace(const QString& path, const std::function<bool(const Sink&)>& produce,
                                    const Options& options)
{
    QSaveFile file(path);
    // Unbuffered, so a failed write is seen here: a buffered one only fails at close, after which
    // QSaveFile would still put the cut-off file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    const auto abandon = [&file](const QString& reason) {
        file.cancelWriting();
        return ZorvExpected<void, QString>(reason);
    };
    // Set on the temporary file before any byte is in it, so no one else can open it meanwhile.
    if (options.access == Access::ownerOnly &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return abandon(file.errorString());
    }
    if (const auto given = ZorvFileOwner::give(file.handle(), options.owner, path); !given) {
        return abandon(given.error());
    }
    bool ok = true;
    const Sink sink = [&](QByteArrayView piece) {
        ok = ok && file.write(piece.data(), piece.size()) == piece.size();
        return ok;
    };
    if (!produce(sink)) {
        return abandon(ok ? QStringLiteral("abandoned") : file.errorString());
    }
    if (!ok || !file.flush()) {
        return abandon(file.errorString());
    }
    if (options.beforeCommit && !options.beforeCommit()) {
        return abandon(QStringLiteral("abandoned"));
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

bool write(const QString& path, const std::function<bool(const Sink&)>& produce, Access access)
{
    return replace(path, produce, Options{access, std::nullopt, {}}).hasValue();
}

bool write(const QString& path, const QByteArray& data, Access access)
{
    return write(path, [&data](const Sink& sink) { return sink(data); }, access);
}

} // namespace ZorvAtomicFile
