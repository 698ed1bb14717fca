#include "FontListingCache.h"

#include "ZorvKit/Utilities/ZorvAtomicFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace {

constexpr quint32 magic = 0x5A464C33; // "ZFL3": with generic families and the symbol class

// What the listing depends on besides files: where fontconfig and the user's folders are.
QStringList environmentKey()
{
    QStringList key{QString::number(FcGetVersion())};
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
        key.append(QString::fromLocal8Bit(qgetenv(name)));
    }
    return key;
}

struct PathState
{
    QByteArray path;
    bool exists = false;
    qint64 size = 0;
    qint64 inode = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    static PathState of(const QByteArray& path)
    {
        PathState state;
        state.path = path;
        struct stat info
        {
        };
        if (::stat(path.constData(), &info) == 0) {
            state.exists = true;
            state.size = info.st_size;
            state.inode = static_cast<qint64>(info.st_ino);
            state.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
            state.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
        }
        return state;
    }
    bool operator==(const PathState&) const = default;
};

QDataStream& operator<<(QDataStream& out, const PathState& s)
{
    return out << s.path << s.exists << s.size << s.inode << s.modifiedNs << s.changedNs;
}

QDataStream& operator>>(QDataStream& in, PathState& s)
{
    return in >> s.path >> s.exists >> s.size >> s.inode >> s.modifiedNs >> s.changedNs;
}

template <typename T> void write(QDataStream& out, const std::optional<T>& value)
{
    out << value.has_value() << value.value_or(T{});
}

template <typename T> void read(QDataStream& in, std::optional<T>& value)
{
    bool present = false;
    T stored{};
    in >> present >> stored;
    value = present ? std::optional<T>(std::move(stored)) : std::nullopt;
}

QDataStream& operator<<(QDataStream& out, const FontDescriptor& d)
{
    write(out, d.familyName);
    write(out, d.postScriptName);
    write(out, d.styleName);
    write(out, d.weightTrait);
    write(out, d.filePath);
    // The fixed qint32 keeps the stored width independent of the platform's int.
    return out << d.symbolicTraits << qint32(d.faceIndex);
}

QDataStream& operator>>(QDataStream& in, FontDescriptor& d)
{
    read(in, d.familyName);
    read(in, d.postScriptName);
    read(in, d.styleName);
    read(in, d.weightTrait);
    read(in, d.filePath);
    qint32 faceIndex = 0;
    in >> d.symbolicTraits >> faceIndex;
    d.faceIndex = faceIndex;
    return in;
}

} // namespace

FontListingCache::FontListingCache(QString filePath) : m_filePath(std::move(filePath)) {}

std::optional<FontListingCache::Listing> FontListingCache::load() const
{
    QFile file(m_filePath);
    // Files above 64 MiB are refused before anything is decoded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024) {
        return std::nullopt;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 stored = 0;
    QStringList key;
    in >> stored >> key;
    if (stored != magic || key != environmentKey()) {
        return std::nullopt;
    }
    quint32 count = 0;
    in >> count;
    // The status test ends the loop at the first failed read, so a damaged count cannot keep it
    // running past the end of the data.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PathState state;
        in >> state;
        // Each path is examined again now and compared in every field; one difference discards the
        // listing.
        if (in.status() != QDataStream::Ok || !(PathState::of(state.path) == state)) {
            return std::nullopt;
        }
    }
    Listing listing;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        FontDescriptor descriptor;
        in >> descriptor;
        listing.descriptors.push_back(std::move(descriptor));
    }
    in >> listing.familyNames >> listing.genericFamilies;
    // Catches a descriptor loop that stopped early as well as a failure in the last two fields.
    if (in.status() != QDataStream::Ok) {
        return std::nullopt;
    }
    return listing;
}

void FontListingCache::save(const Listing& listing, const QStringList& dependencies) const
{
    QByteArray data;
    {
        // The inner block closes the stream and buffer before the bytes are handed to the file
        // writer.
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        out.setVersion(QDataStream::Qt_6_4);
        out << magic << environmentKey() << quint32(dependencies.size());
        for (const QString& path : dependencies) {
            // The state is taken at this moment, after the caller has built the listing. The path
            // is encoded as the file system's bytes, which is what stat needs.
            out << PathState::of(QFile::encodeName(path));
        }
        out << quint32(listing.descriptors.size());
        for (const FontDescriptor& descriptor : listing.descriptors) {
            out << descriptor;
        }
        out << listing.familyNames << listing.genericFamilies;
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    ZorvAtomicFile::write(m_filePath, data);
}
