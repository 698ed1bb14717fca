/*
 * Computes a SHA-256 digest piece by piece: the constructor starts it, add feeds it any number of
 * times, and finish closes it once. The file variant runs that same sequence and returns hex text.
 */
#include "Sha256Hasher.h"

#include <QFile>
#include <QString>

#include <openssl/evp.h>

struct Sha256Hasher::State
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256Hasher::Sha256Hasher() : m_state(std::make_unique<State>())
{
    EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr);
}

Sha256Hasher::~Sha256Hasher() = default;

void Sha256Hasher::add(QByteArrayView bytes)
{
    EVP_DigestUpdate(m_state->context, bytes.data(), static_cast<std::size_t>(bytes.size()));
}

QByteArray Sha256Hasher::finish()
{
    // OpenSSL's largest digest sets the buffer size, and the length it reports cuts that down to
    // 32 bytes.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_state->context, reinterpret_cast<unsigned char*>(digest.data()), &length);
    digest.truncate(length);
    return digest;
}

std::optional<QString> Sha256Hasher::ofFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    Sha256Hasher hasher;
    QByteArray chunk(1 << 18, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        // A read error midway discards the partial hash. Zero means the end, so an empty file
        // still gets a digest.
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return QString::fromLatin1(hasher.finish().toHex());
        }
        hasher.add(QByteArrayView(chunk.constData(), n));
    }
}
