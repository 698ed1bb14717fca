#include "AssetCatalogIdentity.h"

#include <QString>

#include <cerrno>
#include <openssl/evp.h>
#include <unistd.h>

// OpenSSL's SHA-256 uses the processor's SHA extensions where it has them.
struct AssetCatalogIdentity::Hasher::State
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

AssetCatalogIdentity::Hasher::Hasher() : m_state(std::make_unique<State>())
{
    EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr);
}

AssetCatalogIdentity::Hasher::~Hasher() = default;

void AssetCatalogIdentity::Hasher::add(QByteArrayView bytes)
{
    EVP_DigestUpdate(m_state->context, bytes.data(), static_cast<std::size_t>(bytes.size()));
    m_size += bytes.size();
}

AssetCatalogIdentity AssetCatalogIdentity::Hasher::finish()
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_state->context, reinterpret_cast<unsigned char*>(digest.data()), &length);
    digest.truncate(length);
    return {m_size, digest};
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
    for (const QChar c : hex) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) {
            return std::nullopt;
        }
    }
    return QByteArray::fromHex(hex.toLatin1());
}
