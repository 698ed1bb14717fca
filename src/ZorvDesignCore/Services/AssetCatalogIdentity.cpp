/*
 * Streams bytes from memory or a descriptor through one Hasher to get a catalog version's size and
 * SHA-256, and turns the digest into hex and back.
 */
#include "AssetCatalogIdentity.h"

#include <QString>

#include <cerrno>
#include <unistd.h>

AssetCatalogIdentity::Hasher::Hasher() = default;

AssetCatalogIdentity::Hasher::~Hasher() = default;

void AssetCatalogIdentity::Hasher::add(QByteArrayView bytes)
{
    m_sha.add(bytes);
    m_size += bytes.size();
}

AssetCatalogIdentity AssetCatalogIdentity::Hasher::finish()
{
    return {m_size, m_sha.finish()};
}

AssetCatalogIdentity AssetCatalogIdentity::of(QByteArrayView bytes)
{
    Hasher hasher;
    hasher.add(bytes);
    return hasher.finish();
}

std::optional<AssetCatalogIdentity> AssetCatalogIdentity::ofFile(int fd)
{
    Hasher hasher;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    off_t at = 0;
    for (;;) {
        // Reading at an explicit offset starts at byte 0 wherever the descriptor's own position
        // stands, and leaves that position alone.
        const ssize_t n = ::pread(fd, chunk.data(), static_cast<std::size_t>(chunk.size()), at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return hasher.finish();
        }
        // A read may come up short, so only the first n bytes of the uninitialized chunk count.
        hasher.add(QByteArrayView(chunk.constData(), n));
        at += n;
    }
}

QString AssetCatalogIdentity::hexDigest() const
{
    return QString::fromLatin1(sha256.toHex());
}

std::optional<QByteArray> AssetCatalogIdentity::digestFromHex(const QString& hex)
{
    if (hex.size() != 64) {
        return std::nullopt;
    }
    // QByteArray::fromHex skips invalid characters instead of failing, so they are refused here;
    // uppercase is too, as toHex writes lowercase.
    for (const QChar c : hex) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) {
            return std::nullopt;
        }
    }
    return QByteArray::fromHex(hex.toLatin1());
}
