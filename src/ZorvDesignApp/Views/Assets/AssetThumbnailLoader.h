#pragma once

// Thumbnails for the asset grid. Files are decoded through the same decoders as imports (so
// HEIC, PDF and SVG work), already scaled, never larger than the card asks for, on two
// low-priority threads of their own. The newest request is served first and a card scrolled
// away can withdraw its request, so a fast scroll does not leave a queue of stale work.
//
// Results, failures included, are kept in a least-recently-used cache capped in bytes. Each
// remembers the file's modification time and size; the files are stat'ed on the loader's
// threads only, at most every few seconds per thumbnail, and a changed file is decoded again. A
// file that is missing or cannot be decoded is therefore tried once, not at every repaint.
//
// With a disk cache (the desktop's shared thumbnails), a current thumbnail there is used instead
// of a decode, a decode is stored there at the standard size that covers the request, and a file
// that cannot be decoded is recorded, so no run decodes it again until it changes.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

class QFileInfo;
class ZorvThumbnailCache;

struct AssetThumbnail
{
    enum class State
    {
        ready,
        missing,
        unreadable
    };
    State state = State::ready;
    QImage image; // null unless ready
};

class AssetThumbnailLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 defaultCacheBytes = 96LL * 1024 * 1024;
    // How long a result is trusted before its file is looked at again.
    static constexpr int defaultRecheckMilliseconds = 3000;
    using Decoder = std::function<QImage(const QString& path, QSize pixelSize)>;

    explicit AssetThumbnailLoader(qint64 cacheBytes = defaultCacheBytes, QObject* parent = nullptr,
                                  Decoder decoder = &AssetThumbnailLoader::decode);
    ~AssetThumbnailLoader() override;

    // The thumbnail, or why there is none, when known; otherwise a decode is queued and
    // thumbnailReady follows.
    std::optional<AssetThumbnail> request(const QString& path, QSize pixelSize);
    // The card no longer needs it: a decode not yet started is dropped.
    void cancel(const QString& path, QSize pixelSize);
    // While suspended (the grid is hidden), queued requests wait.
    void setSuspended(bool suspended);
    void setRecheckMilliseconds(int milliseconds) { m_recheckMilliseconds = milliseconds; }
    // Set before the first request.
    void setDiskCache(std::shared_ptr<const ZorvThumbnailCache> cache) { m_disk = std::move(cache); }

    qint64 cachedBytes() const { return m_cachedBytes; }
    qint64 cacheCapacity() const { return m_capacity; }

    // The decode itself: the file's preview scaled to fit `pixelSize`; a null image when the file
    // cannot be read.
    static QImage decode(const QString& path, QSize pixelSize);

Q_SIGNALS:
    // A null image when there is none (see request for why). Emitted when a result is new or
    // has changed, never for a check that found the file as it was.
    void thumbnailReady(const QString& path, QSize pixelSize, const QImage& image);

private:
    struct Queue;
    struct Cache;
    struct Outcome;
    void dispatch();
    void enqueue(const QString& key, const QString& path, QSize size, std::optional<std::pair<qint64, qint64>> known);
    void deliver(const Outcome& outcome);
    // On a loader thread: the disk cache, else a decode (stored in the disk cache).
    AssetThumbnail load(const QString& path, const QFileInfo& info, QSize size) const;

    qint64 m_capacity;
    qint64 m_cachedBytes = 0;
    int m_recheckMilliseconds = defaultRecheckMilliseconds;
    Decoder m_decoder;
    std::shared_ptr<const ZorvThumbnailCache> m_disk;
    std::shared_ptr<Queue> m_queue;
    std::unique_ptr<Cache> m_cache;
    QThreadPool m_pool;
};
