/*
 * Passes thumbnail requests from the caller's thread to pool workers and back. request answers
 * from memory when it can and otherwise puts a Request in the queue; a worker takes it, compares
 * the file's state, reads the disk cache or decodes, and posts an Outcome to deliver, which
 * updates the memory cache and emits the signal. The queue is shared between threads and guarded
 * by its mutex. The memory cache has no lock, so request, cancel and deliver must run on the
 * loader's own thread.
 */
#include "AssetThumbnailLoader.h"

#include "ZorvDesignCore/Services/AssetProbe.h"
#include "ZorvKit/Utilities/ZorvBackgroundPriority.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"
#include "ZorvKit/Utilities/ZorvThumbnailCache.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <list>
#include <mutex>
#include <vector>

namespace {

// The file as last seen: modification time and size, (-1, -1) when it did not exist.
using FileState = std::pair<qint64, qint64>;

struct Request
{
    QString key;
    QString path;
    QSize size;
    std::optional<FileState> known; // set for a check of a cached result
};

// The size is part of the key, so one file shown at two sizes has two entries: /a/b.png at 160 by
// 120 gives /a/b.png|160x120.
QString cacheKey(const QString& path, QSize size)
{
    return QStringLiteral("%1|%2x%3").arg(path).arg(size.width()).arg(size.height());
}

// What a failure weighs in the cache: its key and bookkeeping, so a library of missing files
// cannot grow the cache without bound either.
qint64 failureCost(const QString& key)
{
    return 256 + key.size() * 2;
}

} // namespace

struct AssetThumbnailLoader::Queue
{
    std::mutex mutex;
    std::vector<Request> pending; // newest last
    // Workers started and not yet returned. A worker lowers this under the same lock in which it
    // finds nothing to do, so a request added afterwards sees the true count and is not left
    // without a worker.
    int workers = 0;
    bool suspended = false;
    bool stopping = false;
};

struct AssetThumbnailLoader::Outcome
{
    Request request;
    FileState file;
    bool unchanged = false;
    AssetThumbnail thumbnail;
};

struct AssetThumbnailLoader::Cache
{
    struct Entry
    {
        QString key;
        AssetThumbnail thumbnail;
        FileState file;
        qint64 checkedAt = 0;
        qint64 cost = 0;
    };
    std::list<Entry> entries; // most recently used first
    // List iterators stay valid while entries move or others are erased, so the index can hold
    // them. An entry and its index item must be added and removed together.
    QHash<QString, std::list<Entry>::iterator> index;
    QSet<QString> waiting; // queued or being decoded
    QElapsedTimer clock;
};

AssetThumbnailLoader::AssetThumbnailLoader(qint64 cacheBytes, QObject* parent, Decoder decoder)
    : QObject(parent), m_capacity(cacheBytes), m_decoder(std::move(decoder)), m_queue(std::make_shared<Queue>()),
      m_cache(std::make_unique<Cache>())
{
    m_cache->clock.start();
    m_pool.setMaxThreadCount(2);
    m_pool.setThreadPriority(QThread::LowPriority);
}

AssetThumbnailLoader::~AssetThumbnailLoader()
{
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->stopping = true;
        m_queue->pending.clear();
    }
    m_pool.waitForDone(); // at most the decodes under way; their results die with this object
}

QImage AssetThumbnailLoader::decode(const QString& path, QSize pixelSize)
{
    const QFileInfo info(path);
    if (!info.isFile() || pixelSize.isEmpty()) {
        return {};
    }
    const DesignAssetFormat format = DesignAssetFormatCases::fromFileExtension(info.suffix());
    if (format == DesignAssetFormat::svg) {
        // A drawing is drawn at the size it is shown, so a small SVG shown large stays sharp.
        const auto svg = ZorvBoundedFile::read(path, AssetProbe::maxSVGBytes);
        return svg ? AssetProbe::renderSVGFitting(*svg, pixelSize).value_or(QImage()) : QImage();
    }
    // The probe decodes scaled (at most 512 pixels): a JPEG or WebP is never decoded full size.
    const ExtractedVisualMetadata metadata = AssetProbe::probe(path, format);
    if (!metadata.preview || metadata.preview->isNull()) {
        return {};
    }
    const QImage& preview = *metadata.preview;
    // A preview that already fits is returned as it is, never enlarged; a 512 by 256 one for a 200
    // by 200 request becomes 200 by 100.
    if (preview.width() <= pixelSize.width() && preview.height() <= pixelSize.height()) {
        return preview;
    }
    return preview.scaled(pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Runs on the workers, two of which may be in here at once, so it only reads members: the disk
// cache and the decoder must not be replaced once requests are queued, and the decoder must bear
// parallel calls.
AssetThumbnail AssetThumbnailLoader::load(const QString& path, const QFileInfo& info, QSize size) const
{
    const auto fitted = [size](QImage image) {
        return image.width() > size.width() || image.height() > size.height()
                   ? image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                   : image;
    };
    AssetThumbnail thumbnail;
    const ZorvThumbnailCache::Flavor flavor = ZorvThumbnailCache::flavorFor(size);
    if (m_disk) {
        if (std::optional<QImage> cached = m_disk->read(path, info, flavor)) {
            thumbnail.image = fitted(std::move(*cached));
            return thumbnail;
        }
        if (m_disk->hasFailed(path, info)) {
            thumbnail.state = AssetThumbnail::State::unreadable;
            return thumbnail;
        }
    }
    // Decoded at the standard size that covers the request, so the stored thumbnail serves it.
    const int side = ZorvThumbnailCache::pixels(flavor);
    const QSize decodeSize = m_disk ? QSize(side, side) : size;
    QImage image;
    try {
        image = m_decoder(path, decodeSize);
    } catch (...) {
        // A decoder out of memory on one hostile file fails that file alone.
        image = QImage();
    }
    if (image.isNull()) {
        thumbnail.state = AssetThumbnail::State::unreadable;
        if (m_disk) {
            m_disk->recordFailure(path, info);
        }
        return thumbnail;
    }
    if (m_disk) {
        // Stored before it is fitted: with a standard side of 256 and a request of 180 by 120, a
        // square 256 pixel image is stored whole and handed on as 120 by 120.
        m_disk->write(path, info, image, flavor);
    }
    thumbnail.image = fitted(std::move(image));
    return thumbnail;
}

std::optional<AssetThumbnail> AssetThumbnailLoader::request(const QString& path, QSize pixelSize)
{
    const QString key = cacheKey(path, pixelSize);
    if (const auto it = m_cache->index.constFind(key); it != m_cache->index.constEnd()) {
        Cache::Entry& entry = **it;
        m_cache->entries.splice(m_cache->entries.begin(), m_cache->entries, *it);
        // The cached answer is returned at once even when a check is due. With 3000 milliseconds,
        // an entry checked at 10000 is queued again from 13000 on, and the waiting set keeps
        // repaints from queueing that check twice.
        if (m_cache->clock.elapsed() - entry.checkedAt >= m_recheckMilliseconds && !m_cache->waiting.contains(key)) {
            enqueue(key, path, pixelSize, entry.file);
        }
        return entry.thumbnail;
    }
    if (m_cache->waiting.contains(key)) {
        // Asked again: a request still queued moves to the front.
        const std::lock_guard lock(m_queue->mutex);
        const auto queued = std::find_if(m_queue->pending.begin(), m_queue->pending.end(),
                                         [&](const Request& r) { return r.key == key; });
        if (queued != m_queue->pending.end()) {
            // Workers take from the back, so asking again for A in A, B, C gives B, C, A, and A is
            // served next.
            std::rotate(queued, queued + 1, m_queue->pending.end());
        }
        return std::nullopt;
    }
    enqueue(key, path, pixelSize, std::nullopt);
    return std::nullopt;
}

void AssetThumbnailLoader::enqueue(const QString& key, const QString& path, QSize size, std::optional<FileState> known)
{
    m_cache->waiting.insert(key);
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->pending.push_back({key, path, size, known});
    }
    dispatch();
}

void AssetThumbnailLoader::cancel(const QString& path, QSize pixelSize)
{
    const QString key = cacheKey(path, pixelSize);
    std::size_t dropped = 0;
    {
        const std::lock_guard lock(m_queue->mutex);
        dropped = std::erase_if(m_queue->pending, [&](const Request& r) { return r.key == key; });
    }
    // A request already taken by a worker is no longer in the queue. Its key then stays in waiting
    // until deliver, so the same thumbnail is not decoded twice at once.
    if (dropped > 0) {
        m_cache->waiting.remove(key);
    }
}

void AssetThumbnailLoader::setSuspended(bool suspended)
{
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->suspended = suspended;
    }
    // When suspending, this starts nothing and the workers return after their current file; when
    // resuming, it starts workers for what has waited.
    dispatch();
}

void AssetThumbnailLoader::dispatch()
{
    std::lock_guard lock(m_queue->mutex);
    // With one worker busy and one request pending none is added, because that worker takes it on
    // its next turn; with two pending the second worker starts.
    while (!m_queue->suspended && m_queue->workers < m_pool.maxThreadCount() &&
           m_queue->workers < static_cast<int>(m_queue->pending.size())) {
        ++m_queue->workers;
        // Each worker serves the newest request until none is left.
        m_pool.start([this, queue = m_queue] {
            ZorvBackgroundPriority::lowerCurrentThread();
            for (;;) {
                Outcome outcome;
                {
                    const std::lock_guard lock(queue->mutex);
                    if (queue->stopping || queue->suspended || queue->pending.empty()) {
                        --queue->workers;
                        return;
                    }
                    outcome.request = std::move(queue->pending.back());
                    queue->pending.pop_back();
                }
                const QFileInfo info(outcome.request.path);
                // Read before the decode, so a rewrite during it that alters the time or size
                // shows up as a difference at the next check.
                outcome.file =
                    info.exists() ? FileState{info.lastModified().toMSecsSinceEpoch(), info.size()} : FileState{-1, -1};
                // An empty known never equals a state, so a first request always goes on to the
                // branches below. A file cached as missing and still missing compares (-1, -1)
                // with itself and counts as unchanged.
                if (outcome.request.known == outcome.file) {
                    outcome.unchanged = true;
                } else if (!info.exists()) {
                    outcome.thumbnail.state = AssetThumbnail::State::missing;
                } else {
                    outcome.thumbnail = load(outcome.request.path, info, outcome.request.size);
                }
                // The destructor waits for this pool, so the loader is still there.
                QMetaObject::invokeMethod(this, [this, outcome = std::move(outcome)] { deliver(outcome); });
            }
        });
    }
}

void AssetThumbnailLoader::deliver(const Outcome& outcome)
{
    const QString& key = outcome.request.key;
    m_cache->waiting.remove(key);
    const auto existing = m_cache->index.find(key);
    if (outcome.unchanged) {
        // The entry may have been evicted while its check was under way; then there is nothing to
        // update.
        if (existing != m_cache->index.end()) {
            (*existing)->checkedAt = m_cache->clock.elapsed();
        }
        return;
    }
    if (existing != m_cache->index.end()) {
        m_cachedBytes -= (*existing)->cost;
        m_cache->entries.erase(*existing);
        m_cache->index.erase(existing);
    }
    const AssetThumbnail& thumbnail = outcome.thumbnail;
    const qint64 cost = thumbnail.image.isNull() ? failureCost(key) : thumbnail.image.sizeInBytes();
    if (cost <= m_capacity) {
        m_cache->entries.push_front({key, thumbnail, outcome.file, m_cache->clock.elapsed(), cost});
        m_cache->index.insert(key, m_cache->entries.begin());
        m_cachedBytes += cost;
        // The new entry is at the front and fits by itself, so eviction from the back ends before
        // reaching it. The index item goes first, because the key it is looked up by lives in the
        // entry being popped.
        while (m_cachedBytes > m_capacity) {
            const Cache::Entry& oldest = m_cache->entries.back();
            m_cachedBytes -= oldest.cost;
            m_cache->index.remove(oldest.key);
            m_cache->entries.pop_back();
        }
    }
    Q_EMIT thumbnailReady(outcome.request.path, outcome.request.size, thumbnail.image);
}
