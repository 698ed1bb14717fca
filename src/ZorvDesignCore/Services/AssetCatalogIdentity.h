#pragma once

// What names one version of asset-library.json wherever it lies: its size and the SHA-256 of its
// bytes. A faithful copy (cp -a, tar, rsync, a backup restored, another disk) keeps both; another
// catalog, or the same one changed, does not. The journal and the index record it, so they stay
// with their catalog through a copy, where the file's inode and time do not.

#include "Sha256Hasher.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

struct AssetCatalogIdentity
{
    qint64 size = 0;
    QByteArray sha256; // 32 bytes

    static AssetCatalogIdentity of(QByteArrayView bytes);
    // The identity of the file as it stands, read through a descriptor (never mapped, so a
    // rewrite in place cannot fault the reader); nothing when it cannot be read whole.
    static std::optional<AssetCatalogIdentity> ofFile(int fd);

    QString hexDigest() const;
    static std::optional<QByteArray> digestFromHex(const QString& hex);

    bool operator==(const AssetCatalogIdentity&) const = default;

    // Feeds bytes as they are written or read.
    class Hasher
    {
    public:
        Hasher();
        ~Hasher();
        Hasher(const Hasher&) = delete;
        Hasher& operator=(const Hasher&) = delete;
        void add(QByteArrayView bytes);
        AssetCatalogIdentity finish();

    private:
        Sha256Hasher m_sha;
        qint64 m_size = 0;
    };
};
