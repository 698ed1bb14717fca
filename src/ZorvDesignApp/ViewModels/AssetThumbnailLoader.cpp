/*
 * Serves thumbnails from a least-recently-used cache and decodes the missing ones on pool threads.
 * A cache miss in request() adds to the pending list and calls dispatch(), which starts workers;
 * each worker takes requests until it must leave, and hands every decoded image back to the
 * loader's thread, where store() caches it and thumbnailReady is emitted. The queue is shared with
 * the workers and is touched under its mutex. The cache has no lock, so request() must be called
 * on the loader's own thread, the one store() runs on.
 */
#include "AssetThumbnailLoader.h"

#include "ZorvDesignCore/Services/AssetProbe.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <list>
#include <mutex>
#include <vector>

namespace {

struct Request
{
    // Fixed when the request is made, so the result is stored under the file version that was
    // asked for.
    QString key;
    QString path;
    QSize size;
};

// Identifies one version of a file at one size: an edited file is a different thumbnail.
QString cacheKey(const QString& path, QSize size)
{
    // Reads the file's time and size on every call. After an edit the old key is simply not asked
    // for again, and its entry stays until eviction reaches it.
    const QFileInfo info(path);
    return QStringLiteral("%1|%2|%3|%4x%5")
        .arg(path)
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.size())
        .arg(size.width())
        .arg(size.height());
}

} // namespace

struct AssetThumbnailLoader::Queue
{
    std::mutex mutex;
    std::vector<Request> pending; // newest last
    int workers = 0;
    bool suspended = false;
    bool stopping = false;
};

// The list holds the order of use and the hash finds an entry in it. Both must change together:
// each list entry has exactly one iterator in the index.
struct AssetThumbnailLoader::Cache
{
    struct Entry
    {
        QString key;
        QImage image;
    };
    std::list<Entry> entries; // most recently used first
    QHash<QString, std::list<Entry>::iterator> index;
};

AssetThumbnailLoader::AssetThumbnailLoader(qint64 cacheBytes, QObject* parent)
    : QObject(parent), m_capacity(cacheBytes), m_queue(std::make_shared<Queue>()), m_cache(std::make_unique<Cache>())
{
    m_pool.setMaxThreadCount(2);
    m_pool.setThreadPriority(QThread::LowPriority);
}

AssetThumbnailLoader::~AssetThumbnailLoader()
{
    {
        // Under the lock, so a worker coming back from a decode sees the stop before it takes
        // another request.
        const std::lock_guard lock(m_queue->mutex);
        m_queue->stopping = true;
        m_queue->pending.clear();
    }
    m_pool.waitForDone(); // at most the decodes under way
}

// Runs on worker threads, so it is static and touches no member of the loader.
QImage AssetThumbnailLoader::decode(const QString& path, QSize pixelSize)
{
    const QFileInfo info(path);
    if (!info.isFile() || pixelSize.isEmpty()) {
        return {};
    }
    // The probe decodes scaled (at most 512 pixels): a JPEG or WebP is never decoded full size.
    const ExtractedVisualMetadata metadata =
        AssetProbe::probe(path, DesignAssetFormatCases::fromFileExtension(info.suffix()));
    if (!metadata.preview || metadata.preview->isNull()) {
        return {};
    }
    const QImage& preview = *metadata.preview;
    // A small preview is returned as it is, not enlarged. A larger one keeps its proportions:
    // 512x256 asked for at 200x200 becomes 200x100.
    if (preview.width() <= pixelSize.width() && preview.height() <= pixelSize.height()) {
        return preview;
    }
    return preview.scaled(pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::optional<QImage> AssetThumbnailLoader::request(const QString& path, QSize pixelSize)
{
    const QString key = cacheKey(path, pixelSize);
    if (const auto it = m_cache->index.constFind(key); it != m_cache->index.constEnd()) {
        // Splicing moves the node without copying the image and leaves list iterators valid, so
        // the index needs no update.
        m_cache->entries.splice(m_cache->entries.begin(), m_cache->entries, *it);
        return (*it)->image;
    }
    {
        const std::lock_guard lock(m_queue->mutex);
        std::erase_if(m_queue->pending, [&](const Request& r) { return r.key == key; });
        m_queue->pending.push_back({key, path, pixelSize}); // asked again: it moves to the front
    }
    dispatch();
    return std::nullopt;
}

void AssetThumbnailLoader::cancel(const QString& path, QSize pixelSize)
{
    const QString key = cacheKey(path, pixelSize);
    const std::lock_guard lock(m_queue->mutex);
    std::erase_if(m_queue->pending, [&](const Request& r) { return r.key == key; });
}

void AssetThumbnailLoader::setSuspended(bool suspended)
{
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->suspended = suspended;
    }
    // When suspending, this starts nothing; when resuming, it restarts the workers that left. A
    // decode already under way finishes either way.
    dispatch();
}

void AssetThumbnailLoader::dispatch()
{
    std::lock_guard lock(m_queue->mutex);
    // With no worker and two requests, two workers start. With one worker and one request none is
    // added, as the running worker will take it.
    while (!m_queue->suspended && m_queue->workers < m_pool.maxThreadCount() &&
           m_queue->workers < static_cast<int>(m_queue->pending.size())) {
        ++m_queue->workers;
        // Each worker serves the newest request until none is left.
        m_pool.start([this, queue = m_queue] {
            for (;;) {
                Request next;
                {
                    const std::lock_guard lock(queue->mutex);
                    if (queue->stopping || queue->suspended || queue->pending.empty()) {
                        // Counted down under the same lock as the check for work, so a request
                        // added afterwards finds the lower count and dispatch() can start a new
                        // worker.
                        --queue->workers;
                        return;
                    }
                    next = std::move(queue->pending.back());
                    queue->pending.pop_back();
                }
                const QImage image = decode(next.path, next.size);
                // The destructor waits for this pool, so the loader is still there.
                QMetaObject::invokeMethod(this, [this, next, image] {
                    store(next.key, image);
                    Q_EMIT thumbnailReady(next.path, next.size, image);
                });
            }
        });
    }
}

void AssetThumbnailLoader::store(const QString& key, const QImage& image)
{
    const qint64 bytes = image.sizeInBytes();
    // An image larger than the whole cache would push out everything else. A key already present,
    // from a request repeated during its decode, must not be counted twice.
    if (image.isNull() || bytes > m_capacity || m_cache->index.contains(key)) {
        return;
    }
    m_cache->entries.push_front({key, image});
    m_cache->index.insert(key, m_cache->entries.begin());
    m_cachedBytes += bytes;
    // Ends before reaching the new entry, which is at the front and fits the capacity alone.
    while (m_cachedBytes > m_capacity) {
        const Cache::Entry& oldest = m_cache->entries.back();
        m_cachedBytes -= oldest.image.sizeInBytes();
        // The key is read through a reference into the list, so the index entry goes before the
        // node does.
        m_cache->index.remove(oldest.key);
        m_cache->entries.pop_back();
    }
}
