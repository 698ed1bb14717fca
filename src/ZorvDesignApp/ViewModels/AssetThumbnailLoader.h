#pragma once

// Thumbnails for the asset grid. Files are decoded through the same decoders as imports (so
// HEIC, PDF and SVG work), already scaled, never larger than the card asks for, on two
// low-priority threads of their own. The newest request is served first and a card scrolled
// away can withdraw its request, so a fast scroll does not leave a queue of stale work. Results
// are kept in a least-recently-used cache capped in bytes and keyed by path, modification time,
// file size and requested size, so an edited file is decoded again.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

class AssetThumbnailLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 defaultCacheBytes = 96LL * 1024 * 1024;

    explicit AssetThumbnailLoader(qint64 cacheBytes = defaultCacheBytes, QObject* parent = nullptr);
    ~AssetThumbnailLoader() override;

    // The thumbnail when it is cached; otherwise a decode is queued and thumbnailReady follows.
    std::optional<QImage> request(const QString& path, QSize pixelSize);
    // The card no longer needs it: a decode not yet started is dropped.
    void cancel(const QString& path, QSize pixelSize);
    // While suspended (the grid is hidden), queued requests wait.
    void setSuspended(bool suspended);

    qint64 cachedBytes() const { return m_cachedBytes; }
    qint64 cacheCapacity() const { return m_capacity; }

    // The decode itself: the file's preview scaled to fit `pixelSize`; a null image when the file
    // cannot be read.
    static QImage decode(const QString& path, QSize pixelSize);

Q_SIGNALS:
    // A null image when the file could not be decoded.
    void thumbnailReady(const QString& path, QSize pixelSize, const QImage& image);

private:
    struct Queue;
    void dispatch();
    void store(const QString& key, const QImage& image);

    qint64 m_capacity;
    qint64 m_cachedBytes = 0;
    std::shared_ptr<Queue> m_queue;
    struct Cache;
    std::unique_ptr<Cache> m_cache;
    QThreadPool m_pool;
};
