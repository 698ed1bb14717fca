#include "AssetLibraryEngine.h"

#include "AssetCatalogIndex.h"
#include "AssetCatalogJournal.h"
#include "AssetCatalogReader.h"
#include "AssetCatalogReplay.h"
#include "AssetCatalogView.h"
#include "AssetCatalogWriter.h"
#include "AssetProbe.h"
#include "DesignSettingsStore.h"
#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvDesignCore/Engine/ColorMatching.h"
#include "ZorvDesignCore/Engine/DominantPalette.h"
#include "ZorvImageCore/ZorvImageCodecEngine.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"
#include "ZorvKit/Utilities/ZorvFileOwner.h"
#include "ZorvKit/Utilities/ZorvFileSetAside.h"
#include "ZorvKit/Utilities/ZorvHelpedMap.h"
#include "ZorvKit/Utilities/ZorvPaths.h"
#include "ZorvKit/Utilities/ZorvThumbnailCache.h"
#include "ZorvKit/Vision/ZorvVisionServices.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <iterator>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

// Files of a folder in walk order: names sorted, hidden entries skipped, links to folders not
// followed (so a link loop cannot trap the walk). Names are read as bytes: one that is not valid
// UTF-8 cannot be opened by path here, so it is reported rather than silently lost.
void collect(const QString& folder, bool recursive, int maxFiles, QStringList& into,
             std::vector<AssetLibraryError>* invalid)
{
    const QByteArray encodedFolder = QFile::encodeName(folder);
    DIR* dir = ::opendir(encodedFolder.constData());
    if (dir == nullptr) {
        return;
    }
    struct Entry
    {
        QString name;
        bool isDir;
        bool isLink;
    };
    std::vector<Entry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw.startsWith('.')) {
            continue;
        }
        const std::optional<QString> decoded = ZorvBoundedFile::strictUtf8(raw);
        if (!decoded) {
            if (invalid) {
                invalid->push_back({AssetLibraryError::invalidFileName,
                                    folder + QLatin1Char('/') + ZorvBoundedFile::escapedBytes(raw)});
            }
            continue;
        }
        const QString& name = *decoded;
        struct stat info
        {
        };
        const QByteArray full = encodedFolder + '/' + raw;
        const bool isLink = ::lstat(full.constData(), &info) == 0 && S_ISLNK(info.st_mode);
        const bool isDir = ::stat(full.constData(), &info) == 0 && S_ISDIR(info.st_mode);
        entries.push_back({name, isDir, isLink});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    for (const Entry& entry : entries) {
        if (recursive && into.size() >= maxFiles) {
            return;
        }
        const QString path = QDir(folder).filePath(entry.name);
        if (entry.isDir) {
            if (recursive && !entry.isLink) {
                collect(path, true, maxFiles, into, invalid);
            }
            continue;
        }
        if (DesignAssetFormatCases::supportedExtensions().contains(QFileInfo(entry.name).suffix().toLower())) {
            into.append(QFileInfo(path).absoluteFilePath());
        }
    }
}

// A damaged print can give NaN, which would break the ordering the ranking sorts by.
float orderable(float distance)
{
    // Infinity sorts after the finite distances, so a damaged print ranks last among the print
    // matches.
    return std::isnan(distance) ? std::numeric_limits<float>::infinity() : distance;
}

std::vector<OKLabColor> labColors(const std::vector<DesignRGBColor>& colors)
{
    std::vector<OKLabColor> lab;
    lab.reserve(colors.size());
    for (const DesignRGBColor& color : colors) {
        lab.push_back(ColorAndGeometryEngine::toOKLab(color));
    }
    return lab;
}

// Fills a buffer the caller reuses from item to item, so a pass over the library does not build a
// new list for each one. Text that is no hex colour is dropped, so the result can be shorter than
// `hexes`, or empty.
void labColors(const QStringList& hexes, std::vector<OKLabColor>& into)
{
    into.clear();
    for (const QString& hex : hexes) {
        if (const auto color = DesignRGBColor::fromHex(hex)) {
            into.push_back(ColorAndGeometryEngine::toOKLab(*color));
        }
    }
}

// Mean over the reference colours of the distance to the nearest candidate colour; 1 when either
// list is empty.
double averageLabDistance(const std::vector<OKLabColor>& reference, const std::vector<OKLabColor>& candidate)
{
    if (reference.empty() || candidate.empty()) {
        return 1.0;
    }
    double total = 0;
    // Each reference colour picks its nearest candidate on its own, and two may pick the same one.
    // With nearest distances 0.1 and 0.3 the result is 0.2. Swapping the two lists can give
    // another number.
    for (const OKLabColor& lab : reference) {
        double best = std::numeric_limits<double>::infinity();
        for (const OKLabColor& c : candidate) {
            best = std::min(best, ColorAndGeometryEngine::labDistance(lab, c));
        }
        total += best;
    }
    return total / static_cast<double>(reference.size());
}

// Gives infinity for an empty list, so an item without colours fails a finite colour limit.
double nearestLabDistance(const OKLabColor& target, const std::vector<OKLabColor>& colors)
{
    double distance = std::numeric_limits<double>::infinity();
    for (const OKLabColor& color : colors) {
        distance = std::min(distance, ColorAndGeometryEngine::labDistance(target, color));
    }
    return distance;
}

// No tag, or an empty one, lets the item pass. Otherwise a whole tag has to match, case aside:
// "Logo" is found by "logo" but not by "log".
bool hasTag(const DesignAssetItem& item, const std::optional<QString>& tag)
{
    return !tag || tag->isEmpty() || std::any_of(item.tags.begin(), item.tags.end(), [&](const QString& t) {
        return t.compare(*tag, Qt::CaseInsensitive) == 0;
    });
}

// `needle` is lower-case already.
bool containsText(const DesignAssetItem& item, const QString& needle)
{
    if (needle.isEmpty()) {
        return true;
    }
    auto has = [&](const QString& text) { return text.toLower().contains(needle); };
    return has(item.name) || has(item.filePath) || std::any_of(item.tags.begin(), item.tags.end(), has) ||
           std::any_of(item.dominantHexColors.begin(), item.dominantHexColors.end(), has);
}

// The colours of an entry the index describes in full, else of its decoded item.
void viewPalette(const AssetCatalogView& view, std::size_t i, std::vector<OKLabColor>& into)
{
    // The index may hold only part of an item's colours and flags it; the item is then decoded so
    // that no colour is left out of the distance. An item that cannot be decoded gives no colours.
    if (view.isIndexed(i) && !(view.entry(i).flags & AssetCatalogIndex::paletteIncomplete)) {
        const AssetCatalogIndex::Entry& entry = view.entry(i);
        into.clear();
        for (int c = 0; c < entry.paletteCount; ++c) {
            into.push_back(OKLabColor{entry.palette[c][0], entry.palette[c][1], entry.palette[c][2]});
        }
        return;
    }
    const auto item = view.item(i);
    labColors(item ? item->dominantHexColors : QStringList(), into);
}

// `index` is a position in the list or view being ranked. `distance` is a print distance when
// `usedVisionAI` is set and a palette distance otherwise; the two have different scales and are
// compared only within one kind.
struct Ranked
{
    std::size_t index;
    float distance;
    bool usedVisionAI;
};

// Print matches first, then by distance; equal ones keep catalog order. A strict order over
// distinct positions, so the best of parts ranked apart are the best of the whole.
bool rankedBefore(const Ranked& a, const Ranked& b)
{
    if (a.usedVisionAI != b.usedVisionAI) {
        return a.usedVisionAI;
    }
    if (a.distance != b.distance) {
        return a.distance < b.distance;
    }
    return a.index < b.index;
}

void keepBest(std::vector<Ranked>& ranked, int limit)
{
    const std::size_t kept = std::min(ranked.size(), static_cast<std::size_t>(std::max(limit, 1)));
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(), rankedBefore);
    ranked.resize(kept);
}

// Print distances where both have a print, else palette distances where both have colours, of
// the positions from `from` up to `to`. `printAt(i)` gives an entry's archived print (or
// nothing), `paletteAt(i, lab)` its colours.
template <typename PrintAt, typename PaletteAt, typename IsReference>
std::vector<Ranked> rankSimilar(std::size_t from, std::size_t to, const std::optional<ZorvFeaturePrint>& referencePrint,
                                const std::vector<OKLabColor>& referenceColors, int limit,
                                const IsReference& isReference, const PrintAt& printAt, const PaletteAt& paletteAt)
{
    std::vector<Ranked> ranked;
    ranked.reserve(to - from);
    std::vector<OKLabColor> colors;
    for (std::size_t i = from; i < to; ++i) {
        if (isReference(i)) {
            continue;
        }
        if (referencePrint) {
            if (const std::optional<QByteArrayView> bytes = printAt(i)) {
                const auto print = ZorvFeaturePrint::unarchive(QByteArray::fromRawData(bytes->data(), bytes->size()));
                const auto distance = print ? referencePrint->distance(*print) : std::nullopt;
                if (distance) {
                    ranked.push_back({i, orderable(*distance), true});
                    continue;
                }
            }
        }
        if (referenceColors.empty()) {
            continue;
        }
        paletteAt(i, colors);
        if (!colors.empty()) {
            ranked.push_back({i, orderable(static_cast<float>(averageLabDistance(referenceColors, colors))), false});
        }
    }
    keepBest(ranked, limit);
    return ranked;
}

// The same over all `count` positions in two halves at once, on a thread of its own for the
// second: the calls given must be safe to make from two threads.
template <typename PrintAt, typename PaletteAt, typename IsReference>
std::vector<Ranked> rankSimilarInHalves(std::size_t count, const std::optional<ZorvFeaturePrint>& referencePrint,
                                        const std::vector<OKLabColor>& referenceColors, int limit,
                                        const IsReference& isReference, const PrintAt& printAt,
                                        const PaletteAt& paletteAt)
{
    const std::size_t middle = count / 2;
    std::vector<Ranked> second;
    std::thread other([&] {
        second = rankSimilar(middle, count, referencePrint, referenceColors, limit, isReference, printAt, paletteAt);
    });
    std::vector<Ranked> ranked =
        rankSimilar(0, middle, referencePrint, referenceColors, limit, isReference, printAt, paletteAt);
    other.join();
    ranked.insert(ranked.end(), second.begin(), second.end());
    keepBest(ranked, limit);
    return ranked;
}

// The view's items in batches, each decoded and encoded on one of two threads of its own (each
// with its own reader, so nothing decoded crosses threads), handed to `write` in order. A thread
// keeps at most a few batches ahead of the writer. False when an entry led to no item; the
// batches before it were written.
bool encodeInParallel(const AssetCatalogView& view, const AssetLibraryEngine::BatchEncoder& encode,
                      const std::function<bool(QByteArrayView, std::size_t)>& write)
{
    constexpr std::size_t batchItems = 128;
    constexpr std::size_t ahead = 16;
    struct Encoded
    {
        bool ready = false;
        bool failed = false;
        std::size_t count = 0;
        QByteArray bytes;
    };
    const std::size_t batches = (view.size() + batchItems - 1) / batchItems;
    std::vector<Encoded> slots(batches);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;    // the next batch to take
    std::size_t written = 0; // batches the writer is done with
    bool stopped = false;
    const auto work = [&] {
        const auto reader = view.reader();
        std::vector<DesignAssetItem> items;
        for (;;) {
            std::size_t batch = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stopped || next >= batches || next < written + ahead; });
                if (stopped || next >= batches) {
                    return;
                }
                batch = next++;
            }
            items.clear();
            bool failed = false;
            const std::size_t to = std::min(view.size(), (batch + 1) * batchItems);
            for (std::size_t i = batch * batchItems; i < to && !failed; ++i) {
                auto item = view.item(i, *reader);
                failed = !item;
                if (item) {
                    items.push_back(std::move(*item));
                }
            }
            QByteArray bytes = encode(items, batch == 0);
            const std::lock_guard lock(mutex);
            slots[batch] = {true, failed, items.size(), std::move(bytes)};
            changed.notify_all();
        }
    };
    std::thread first(work);
    std::thread second(work);
    bool held = true;
    for (std::size_t batch = 0; batch < batches; ++batch) {
        Encoded encoded;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return slots[batch].ready; });
            encoded = std::move(slots[batch]);
        }
        // What a failed batch decoded before its bad entry is written, as a listing item by item would.
        const bool going = write(encoded.bytes, encoded.count);
        {
            const std::lock_guard lock(mutex);
            written = batch + 1;
            changed.notify_all();
        }
        if (encoded.failed) {
            held = false;
        }
        if (!going || encoded.failed) {
            break;
        }
    }
    {
        const std::lock_guard lock(mutex);
        stopped = true;
        changed.notify_all();
    }
    first.join();
    second.join();
    return held;
}

} // namespace

double averagePaletteDistance(const std::vector<DesignRGBColor>& reference,
                              const std::vector<DesignRGBColor>& candidate)
{
    return averageLabDistance(labColors(reference), labColors(candidate));
}

QString AssetCatalogHealth::message(const QString& catalogPath) const
{
    const QString catalog = catalogMessage(catalogPath);
    if (journalNote.isEmpty()) {
        return catalog;
    }
    return catalog.isEmpty() ? journalNote : catalog + QLatin1Char(' ') + journalNote;
}

QString AssetCatalogHealth::catalogMessage(const QString& catalogPath) const
{
    if (keptInMemory) {
        const QString shown = keptItems == 1 ? QStringLiteral("1 asset") : QStringLiteral("%1 assets").arg(keptItems);
        switch (kind) {
        case healthy:
            return {};
        case unreadable:
            return QStringLiteral("The asset catalog cannot be read (%1): %2. The %3 shown are kept; nothing will be "
                                  "saved over the file.")
                .arg(reason, catalogPath, shown);
        case vanished:
            return QStringLiteral(
                       "The asset catalog was removed: %1. The %2 shown are kept and will be written back at "
                       "your next change.")
                .arg(catalogPath, shown);
        case undecodable:
        case partlyDecoded:
        case truncated:
            return QStringLiteral("The asset catalog is damaged: %1. The %2 shown are kept and will be written back at "
                                  "your next change; the damaged file is set aside first.")
                .arg(catalogPath, shown);
        }
    }
    switch (kind) {
    case healthy:
    case vanished:
        break;
    case unreadable:
        return QStringLiteral("The asset catalog cannot be read (%1): %2. Nothing will be saved over it.")
            .arg(reason, catalogPath);
    case undecodable:
        return QStringLiteral("The asset catalog is not valid JSON: %1. It will be set aside before the next change.")
            .arg(catalogPath);
    case partlyDecoded:
        return QStringLiteral(
                   "%1 of the asset catalog could not be read and %2 skipped: %3. The file will be set aside "
                   "before the next change.")
            .arg(skippedItems == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(skippedItems),
                 skippedItems == 1 ? QStringLiteral("was") : QStringLiteral("were"), catalogPath);
    case truncated:
        return QStringLiteral("The asset catalog was cut short; the whole items before the cut were recovered: %1. The "
                              "file will be set aside before the next change.")
            .arg(catalogPath);
    }
    return {};
}

AssetLibraryEngine::AssetLibraryEngine(const std::optional<QString>& directory, AssetCatalogLoad when)
    : m_catalogFile(QDir(directory.value_or(DesignSettingsStore::defaultDirectory()))
                        .filePath(QStringLiteral("asset-library.json"))),
      m_journalFile(AssetCatalogJournal::pathFor(m_catalogFile)), m_mode(when),
      m_items(std::make_shared<const std::vector<DesignAssetItem>>()),
      m_journal(std::make_unique<AssetCatalogJournal::Contents>())
{
    m_importBatch = std::max(2, QThread::idealThreadCount());
    if (when == AssetCatalogLoad::now) {
        load();
    }
}

AssetLibraryEngine::~AssetLibraryEngine() = default;

void AssetLibraryEngine::load()
{
    AssetCatalogReader::FileRead read;
    AssetCatalogJournal::Contents journal;
    std::optional<ZorvFileStamp> stamp;
    std::optional<ZorvFileStamp> journalStamp;
    // A fold replaces the catalog and then removes the journal: a catalog that changed while the
    // pair was read may have lost its journal to that fold, so the pair is read again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Stamps first: a file replaced between the steps is then merely read once more later.
        stamp = ZorvFileStamp::of(m_catalogFile);
        m_itemsRead = 0;
        read = AssetCatalogReader::readFile(m_catalogFile, [this](int items) {
            m_itemsRead.store(items, std::memory_order_relaxed);
            return !m_stopping.load();
        });
        if (read.decoded.stopped) {
            const QMutexLocker lock(&m_lock);
            m_loadInterrupted = true;
            return;
        }
        journalStamp = ZorvFileStamp::of(m_journalFile);
        journal = AssetCatalogJournal::read(m_journalFile, [this] { return m_stopping.load(); });
        if (ZorvFileStamp::of(m_catalogFile) == stamp) {
            break;
        }
    }
    m_itemsRead = int(read.decoded.items.size());
    AssetCatalogHealth health;
    if (read.status == AssetCatalogReader::FileRead::unreadable) {
        health = {AssetCatalogHealth::unreadable, 0, read.reason};
    } else if (read.decoded.undecodable) {
        health = {AssetCatalogHealth::undecodable, 0, {}};
    } else if (read.decoded.truncated) {
        health = {AssetCatalogHealth::truncated, read.decoded.skippedItems, {}};
    } else if (read.decoded.skippedItems > 0) {
        health = {AssetCatalogHealth::partlyDecoded, read.decoded.skippedItems, {}};
    } else if (read.status == AssetCatalogReader::FileRead::missing) {
        health.kind = AssetCatalogHealth::vanished; // healthy unless a list was held (below)
    }
    // The journal's changes follow one catalog, found again through a copy by its bytes. One that
    // follows another is left by a fold cut short (and marked as folded into this catalog), or
    // belongs to a catalog that is not here: it is not applied, and the next change sets it aside.
    std::size_t applied = 0;
    const bool whole =
        read.status == AssetCatalogReader::FileRead::loaded && health.kind == AssetCatalogHealth::healthy;
    if (journal.stopped) {
        const QMutexLocker lock(&m_lock);
        m_loadInterrupted = true;
        return;
    }
    if (stamp && AssetCatalogJournal::follows(journal, *stamp, whole ? read.identity : std::nullopt)) {
        if (!AssetCatalogReplay::applyAll(read.decoded.items, journal.records, [this] { return m_stopping.load(); })) {
            // Quitting: what is held stays as it was, and nothing is written from it.
            const QMutexLocker lock(&m_lock);
            m_loadInterrupted = true;
            return;
        }
        applied = journal.records.size();
    } else if (journal.exists() && !AssetCatalogJournal::isFoldedInto(journal, read.identity)) {
        health.journalNote = journalNotApplied(journal);
    }
    if (applied > 0 && journal.damagedLines > 0) {
        health.journalNote = journalDamaged(journal);
    }
    journal.records.clear();
    auto items = std::make_shared<const std::vector<DesignAssetItem>>(std::move(read.decoded.items));
    const QMutexLocker lock(&m_lock);
    m_loadInterrupted = false;
    m_loaded = true;
    m_stamp = stamp;
    m_identity = whole ? read.identity : std::nullopt;
    m_journalStamp = journalStamp;
    m_journalFollows = applied > 0 || (stamp && AssetCatalogJournal::follows(journal, *stamp, m_identity));
    *m_journal = std::move(journal);
    m_journalApplied = applied;
    // A good list in hand outlives a file that went bad or away under it: the user's library is
    // not dropped for a damaged copy, and the next change writes it back.
    const bool holding = (m_health.kind == AssetCatalogHealth::healthy || m_health.keptInMemory) && !m_items->empty();
    if (holding && health.kind != AssetCatalogHealth::healthy) {
        health.keptInMemory = true;
        health.keptItems = int(m_items->size());
        m_health = std::move(health);
        return;
    }
    if (health.kind == AssetCatalogHealth::vanished) {
        health = {};
    }
    m_items = std::move(items);
    m_health = std::move(health);
}

void AssetLibraryEngine::reload()
{
    // Loads and commits take turns, so a slow load of an older file cannot land after a save.
    const QMutexLocker committing(&m_commitLock);
    load();
}

bool AssetLibraryEngine::reloadIfChanged()
{
    const QMutexLocker committing(&m_commitLock);
    return loadIfChanged();
}

bool AssetLibraryEngine::loadIfChanged()
{
    const auto stamp = ZorvFileStamp::of(m_catalogFile);
    const auto journalStamp = ZorvFileStamp::of(m_journalFile);
    bool onlyJournal = false;
    {
        const QMutexLocker lock(&m_lock);
        // An unreadable file is tried again each time: its mode may have been mended.
        if (m_loaded && stamp == m_stamp && journalStamp == m_journalStamp &&
            m_health.kind != AssetCatalogHealth::unreadable) {
            return false;
        }
        onlyJournal = m_loaded && stamp && stamp == m_stamp && m_health.kind == AssetCatalogHealth::healthy;
    }
    if (onlyJournal) {
        // Another process appended: only its records are new, and only they are applied.
        AssetCatalogJournal::Contents journal =
            AssetCatalogJournal::read(m_journalFile, [this] { return m_stopping.load(); });
        const QMutexLocker lock(&m_lock);
        if (journal.stopped) {
            m_loadInterrupted = true;
            return false;
        }
        // The same journal grown, or a first journal begun over the catalog held.
        const bool sameJournal = m_journal->base == journal.base || (!m_journal->base && m_journalApplied == 0);
        if (ZorvFileStamp::of(m_catalogFile) == stamp && AssetCatalogJournal::follows(journal, *stamp, m_identity) &&
            sameJournal && journal.records.size() >= m_journalApplied &&
            journal.damagedLines == m_journal->damagedLines) {
            std::vector<DesignAssetItem> items = *m_items;
            if (!AssetCatalogReplay::applyAll(
                    items, {journal.records.begin() + std::ptrdiff_t(m_journalApplied), journal.records.end()},
                    [this] { return m_stopping.load(); })) {
                m_loadInterrupted = true;
                return false;
            }
            m_items = std::make_shared<const std::vector<DesignAssetItem>>(std::move(items));
            m_journalApplied = journal.records.size();
            m_journalStamp = journalStamp;
            m_journalFollows = true;
            journal.records.clear();
            *m_journal = std::move(journal);
            return true;
        }
    }
    load();
    return true;
}

// Loads the list on first need, in indexed mode only; in another mode an unloaded engine answers
// from its empty list until a reload or a commit. The check and the load are separate steps, so
// two threads may both load, one after the other, which costs time but gives the same kind of
// result. m_lock is released before reload(), which takes it again.
void AssetLibraryEngine::ensureLoaded() const
{
    {
        const QMutexLocker lock(&m_lock);
        if (m_loaded || m_mode != AssetCatalogLoad::indexed) {
            return;
        }
    }
    // Reading is not a change of the library's state as callers see it.
    const_cast<AssetLibraryEngine*>(this)->reload();
}

// True until the first full load. m_loaded is set by load() and writeCatalog() and not cleared
// again, so an engine that once had to load its list stays with it.
bool AssetLibraryEngine::usesIndex() const
{
    const QMutexLocker lock(&m_lock);
    return m_mode == AssetCatalogLoad::indexed && !m_loaded;
}

// Gives back the held index while its stamp matches the catalog on disk, else opens it anew. A
// null result is not reused, so the next call tries to open again. Opening happens outside m_lock,
// and the shared pointer keeps an index alive for a caller that still holds it after m_index has
// been replaced.
std::shared_ptr<const AssetCatalogIndex> AssetLibraryEngine::catalogIndex() const
{
    // One mapping serves every lookup of a call while the catalog stays the version it describes.
    const auto stamp = ZorvFileStamp::of(m_catalogFile);
    {
        const QMutexLocker lock(&m_lock);
        if (m_index && stamp && m_index->catalogStamp() == *stamp) {
            return m_index;
        }
    }
    auto index = AssetCatalogIndex::open(m_catalogFile);
    const QMutexLocker lock(&m_lock);
    m_index = index;
    return index;
}

std::unique_ptr<AssetCatalogView> AssetLibraryEngine::indexedView() const
{
    if (!usesIndex()) {
        return nullptr;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto index = catalogIndex();
        if (!index) {
            return nullptr;
        }
        AssetCatalogJournal::Contents journal = AssetCatalogJournal::read(m_journalFile);
        if (!(ZorvFileStamp::of(m_catalogFile) == index->catalogStamp())) {
            continue; // folded meanwhile
        }
        if (journal.refused) {
            return nullptr;
        }
        const bool follows = AssetCatalogJournal::follows(journal, index->catalogStamp(), index->catalogIdentity());
        if (!follows && journal.exists() && !AssetCatalogJournal::isFoldedInto(journal, index->catalogIdentity())) {
            notice(journalNotApplied(journal));
        } else if (follows && journal.damagedLines > 0) {
            notice(journalDamaged(journal));
        }
        if (follows && journal.records.size() > viewRecordLimit) {
            return nullptr; // replayed over the decoded list, by id and path, instead
        }
        auto view = std::make_unique<AssetCatalogView>(index, follows ? journal.records : Records{});
        return view->damaged() ? nullptr : std::move(view);
    }
    return nullptr;
}

void AssetLibraryEngine::requestStop()
{
    m_stopping = true;
}

bool AssetLibraryEngine::interrupted() const
{
    const QMutexLocker lock(&m_lock);
    return m_loadInterrupted;
}

void AssetLibraryEngine::dropIndex() const
{
    QFile::remove(AssetCatalogIndex::pathFor(m_catalogFile));
    const QMutexLocker lock(&m_lock);
    m_index.reset();
}

// While the index serves, no full read is needed. With a catalog but no index, only reading can
// tell whether the file is damaged, so the list is loaded and an engine in indexed mode stops
// using the index.
AssetCatalogHealth AssetLibraryEngine::health() const
{
    // An index exists only for a catalog that read in full; a missing catalog is an empty library.
    if (usesIndex() && (!QFile::exists(m_catalogFile) || catalogIndex())) {
        return {};
    }
    ensureLoaded();
    const QMutexLocker lock(&m_lock);
    return m_health;
}

bool AssetLibraryEngine::foldDue(const JournalGrowth& growth) const
{
    // A fold is tried by the change that takes the journal across a multiple of a limit, so one
    // that fails (a read-only catalog, a full disk) is tried again at the next multiple, not by
    // every change after it.
    const auto crosses = [](qint64 before, qint64 after, qint64 limit) {
        return limit > 0 && after / limit > before / limit;
    };
    const qint64 now = QDateTime::currentDateTimeUtc().toSecsSinceEpoch();
    const qint64 created = growth.created.isValid() ? growth.created.toSecsSinceEpoch() : now;
    return crosses(growth.bytesBefore, growth.bytesAfter, journalFoldBytes) ||
           crosses(qint64(growth.recordsBefore), qint64(growth.recordsAfter), m_journalFoldRecords.load()) ||
           crosses(std::max<qint64>(0, growth.lastAppend - created), now - created, journalFoldSeconds);
}

ZorvExpected<void, QString> AssetLibraryEngine::writeCatalog(const std::vector<DesignAssetItem>& items,
                                                             const AssetCatalogHealth& health)
{
    // A catalog that did not read in full is kept beside the new one: the items it held that
    // could not be read are still the user's.
    if (health.kind != AssetCatalogHealth::healthy && QFile::exists(m_catalogFile) &&
        !ZorvFileSetAside::setAside(m_catalogFile)) {
        return QStringLiteral("%1 could not be set aside").arg(m_catalogFile);
    }
    removeLeftovers();
    // The journal whose records `items` hold, read now under the lock; any other is set aside.
    AssetCatalogJournal::Contents journal = AssetCatalogJournal::read(m_journalFile);
    bool ours = false;
    {
        const QMutexLocker lock(&m_lock);
        ours = m_journalFollows && ZorvFileStamp::of(m_journalFile) == m_journalStamp;
    }
    if (journal.exists() && !ours) {
        settleJournal(journal, std::nullopt);
    } else if (ours && journal.damagedLines > 0) {
        keepDamagedJournal();
    }
    std::vector<AssetCatalogItemRange> ranges;
    AssetCatalogIdentity::Hasher hasher;
    std::optional<AssetCatalogIdentity> identity;
    const auto written = ZorvAtomicFile::replace(
        m_catalogFile,
        [&](const ZorvAtomicFile::Sink& sink) {
            return AssetCatalogWriter::encode(
                items,
                [&](QByteArrayView piece) {
                    hasher.add(piece);
                    return sink(piece);
                },
                &ranges);
        },
        {ZorvAtomicFile::Access::ownerOnly, ZorvFileOwner::requiredIn(QFileInfo(m_catalogFile).absolutePath()), [&] {
             // Marked before the new catalog takes its place: cut short after that, the journal
             // left behind is known to be in the catalog already.
             identity = hasher.finish();
             return !ours || AssetCatalogJournal::markFolded(m_journalFile, journal, *identity);
         }});
    if (!written) {
        return written.error();
    }
    const auto stamp = ZorvFileStamp::of(m_catalogFile);
    if (ours) {
        QFile::remove(m_journalFile);
    }
    if (stamp && identity) {
        AssetCatalogIndex::write(m_catalogFile, *stamp, *identity, items, ranges);
    }
    const QMutexLocker lock(&m_lock);
    m_loaded = true;
    m_items = std::make_shared<const std::vector<DesignAssetItem>>(items);
    m_health = {};
    m_stamp = stamp;
    m_identity = identity;
    m_journalStamp.reset();
    m_journalFollows = false;
    *m_journal = {};
    m_journalApplied = 0;
    m_foldFailure.clear();
    return {};
}

void AssetLibraryEngine::removeLeftovers() const
{
    // Temporary files of saves killed before their rename (a whole catalog's size, each): under
    // the lock no save is under way, so any there is litter. A save names them NAME.XXXXXX with
    // six random letters and digits and makes them 0600; a name of lower-case letters alone
    // ("backup") is more likely the user's own copy, and is left.
    const QFileInfo catalog(m_catalogFile);
    const QDir folder = catalog.dir();
    const auto isSaveSuffix = [](const QString& suffix) {
        const bool random = std::all_of(suffix.begin(), suffix.end(),
                                        [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
        const bool word = std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
        return suffix.size() == 6 && random && !word;
    };
    for (const QString& base : {catalog.fileName(), QFileInfo(AssetCatalogIndex::pathFor(m_catalogFile)).fileName()}) {
        for (const QFileInfo& file :
             folder.entryInfoList({base + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden)) {
            if (isSaveSuffix(file.fileName().mid(base.size() + 1)) && file.isFile() && !file.isSymLink() &&
                file.permissions() == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                       QFileDevice::WriteUser)) {
                QFile::remove(file.filePath());
            }
        }
    }
}

bool AssetLibraryEngine::settleJournal(const AssetCatalogJournal::Contents& journal,
                                       const std::optional<AssetCatalogIdentity>& identity)
{
    if (!journal.exists()) {
        return true;
    }
    if (AssetCatalogJournal::isFoldedInto(journal, identity ? identity : m_identity)) {
        // Every record is in the catalog already: one that cannot be removed may be written over.
        QFile::remove(m_journalFile);
        return true;
    }
    // Records that follow another catalog are never applied here, nor written over: they stay
    // the user's, beside the library.
    // Every one is kept: unlike a damaged file's copies, each holds changes reported saved.
    if (const auto aside = ZorvFileSetAside::setAside(m_journalFile, QDateTime::currentDateTimeUtc(),
                                                      std::numeric_limits<int>::max())) {
        notice(QStringLiteral("The asset library's journal does not follow this catalog, so its %1 were not applied; "
                              "it was set aside as %2.")
                   .arg(changesText(journal.records.size()), *aside));
        return true;
    }
    return false;
}

void AssetLibraryEngine::keepDamagedJournal()
{
    // The records that did not read are still in the damaged copy.
    const QString copy = m_journalFile + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmssZ"));
    // Written as the library's other files are: its owner's, and never through a link.
    QFile journal(m_journalFile);
    const QByteArray bytes =
        journal.open(QIODevice::ReadOnly) ? journal.read(AssetCatalogJournal::maxBytes) : QByteArray();
    if (!bytes.isEmpty() && ZorvAtomicFile::replace(copy, [&](const ZorvAtomicFile::Sink& sink) { return sink(bytes); },
                                                    {ZorvAtomicFile::Access::ownerOnly,
                                                     ZorvFileOwner::requiredIn(QFileInfo(m_journalFile).absolutePath()),
                                                     {}})) {
        notice(
            QStringLiteral("Some lines of the asset library's journal could not be read; a copy of it is kept as %1.")
                .arg(copy));
    }
}

void AssetLibraryEngine::notice(const QString& text) const
{
    const QMutexLocker lock(&m_lock);
    if (!m_notices.contains(text)) {
        m_notices.append(text);
    }
}

QStringList AssetLibraryEngine::takeNotices()
{
    const QMutexLocker lock(&m_lock);
    return std::exchange(m_notices, {});
}

void AssetLibraryEngine::foldFailed(const QString& reason)
{
    {
        const QMutexLocker lock(&m_lock);
        if (m_foldFailure == reason) {
            return; // said once
        }
        m_foldFailure = reason;
    }
    notice(QStringLiteral("The asset catalog could not be written whole (%1). Changes are kept in its journal and "
                          "saved; writing it is tried again later.")
               .arg(reason));
}

AssetLibraryEngine::EditResult AssetLibraryEngine::commit(const Change& change)
{
    const QMutexLocker committing(&m_commitLock);
    const AssetLibraryError notSaved{AssetLibraryError::catalogNotSaved, m_catalogFile};
    if (!ZorvPaths::makePrivatePath(QFileInfo(m_catalogFile).absolutePath())) {
        return notSaved;
    }
    const ZorvFileLock fileLock(m_catalogFile);
    if (!fileLock.isLocked()) {
        return notLocked(fileLock);
    }
    loadIfChanged();
    if (interrupted()) {
        return AssetLibraryError{AssetLibraryError::catalogNotSaved,
                                 QStringLiteral("%1 (quitting)").arg(m_catalogFile)};
    }
    auto [items, health] = held();
    if (health.kind == AssetCatalogHealth::unreadable) {
        return AssetLibraryError{AssetLibraryError::catalogUnreadable,
                                 QStringLiteral("%1 (%2)").arg(m_catalogFile, health.reason)};
    }
    if (!change(items)) {
        return AssetLibraryEdit{false};
    }
    if (const auto written = writeCatalog(items, health); !written) {
        return AssetLibraryError{AssetLibraryError::catalogNotSaved,
                                 QStringLiteral("%1 (%2)").arg(m_catalogFile, written.error())};
    }
    return AssetLibraryEdit{true};
}

AssetLibraryEngine::EditResult AssetLibraryEngine::commitRecords(const Records& records, const Outcome& outcome)
{
    const QMutexLocker committing(&m_commitLock);
    const AssetLibraryError notSaved{AssetLibraryError::catalogNotSaved, m_catalogFile};
    if (!ZorvPaths::makePrivatePath(QFileInfo(m_catalogFile).absolutePath())) {
        return notSaved;
    }
    const ZorvFileLock fileLock(m_catalogFile);
    if (!fileLock.isLocked()) {
        return notLocked(fileLock);
    }
    if (usesIndex()) {
        if (auto result = commitIndexed(records, outcome)) {
            return *result;
        }
    }
    loadIfChanged();
    if (interrupted()) {
        return AssetLibraryError{AssetLibraryError::catalogNotSaved,
                                 QStringLiteral("%1 (quitting)").arg(m_catalogFile)};
    }
    std::vector<DesignAssetItem> items;
    AssetCatalogHealth health;
    std::optional<ZorvFileStamp> stamp;
    std::optional<AssetCatalogIdentity> identity;
    std::optional<ZorvFileStamp> journalStamp;
    bool follows = false;
    AssetCatalogJournal::Contents journal;
    {
        const QMutexLocker lock(&m_lock);
        items = *m_items;
        health = m_health;
        stamp = m_stamp;
        identity = m_identity;
        journalStamp = m_journalStamp;
        follows = m_journalFollows;
        journal = *m_journal;
    }
    if (health.kind == AssetCatalogHealth::unreadable) {
        return AssetLibraryError{AssetLibraryError::catalogUnreadable,
                                 QStringLiteral("%1 (%2)").arg(m_catalogFile, health.reason)};
    }
    const bool changed = AssetCatalogReplay::applyAll(items, records).value_or(false);
    if (outcome) {
        outcome(items);
    }
    if (!changed) {
        return AssetLibraryEdit{false};
    }
    const auto notSavedBecause = [this](const QString& reason) {
        return AssetLibraryError{AssetLibraryError::catalogNotSaved,
                                 QStringLiteral("%1 (%2)").arg(m_catalogFile, reason)};
    };
    // The journal follows a catalog that read in full; anything else is written whole (a first
    // change creates the catalog, a damaged one is set aside first).
    if (health.kind != AssetCatalogHealth::healthy || !stamp || !identity) {
        const auto written = writeCatalog(items, health);
        return written ? EditResult(AssetLibraryEdit{true}) : EditResult(notSavedBecause(written.error()));
    }
    // One that stays (it could not be moved) makes the append below refuse, and the catalog is
    // written whole instead: it is never written over.
    // Read again for its records, which the list held does not keep, so the notice counts them.
    if (journal.exists() && !follows && settleJournal(AssetCatalogJournal::read(m_journalFile), identity)) {
        journal = {};
        journalStamp.reset();
    }
    if (const auto appended = AssetCatalogJournal::append(m_journalFile, *stamp, identity, journal, records);
        !appended) {
        // A journal that cannot take the change (full, or not writable): the catalog written
        // whole holds it, or the change fails with both reasons.
        const auto written = writeCatalog(items, health);
        return written ? EditResult(AssetLibraryEdit{true})
                       : EditResult(notSavedBecause(appended.error() + QStringLiteral("; ") + written.error()));
    }
    const auto appendedStamp = ZorvFileStamp::of(m_journalFile);
    JournalGrowth growth;
    {
        const QMutexLocker lock(&m_lock);
        if (!journal.exists()) {
            *m_journal = {};
            m_journal->base = stamp;
            m_journal->identity = identity;
            m_journal->created = QDateTime::currentDateTimeUtc();
            m_journalApplied = 0;
        } else if (!(m_journal->base == stamp) || !m_journal->identity) {
            // Written again, naming this copy and its bytes: later changes append to it.
            m_journal->base = stamp;
            m_journal->identity = identity;
        }
        growth.bytesBefore = journal.exists() ? m_journal->validBytes : 0;
        growth.recordsBefore = m_journalApplied;
        growth.created = m_journal->created;
        growth.lastAppend = journalStamp ? journalStamp->modifiedNanoseconds / 1'000'000'000 : 0;
        m_journal->validBytes = appendedStamp ? appendedStamp->size : 0;
        m_journal->refused = false;
        m_journalApplied += records.size();
        m_journalStamp = appendedStamp;
        m_journalFollows = true;
        m_items = std::make_shared<const std::vector<DesignAssetItem>>(items);
        growth.bytesAfter = m_journal->validBytes;
        growth.recordsAfter = m_journalApplied;
    }
    if (foldDue(growth)) {
        // The change is safe in the journal whether or not this works.
        if (const auto written = writeCatalog(items, {}); !written) {
            foldFailed(written.error());
        }
    }
    return AssetLibraryEdit{true};
}

std::optional<AssetLibraryEngine::EditResult> AssetLibraryEngine::commitIndexed(const Records& records,
                                                                                const Outcome& outcome)
{
    auto index = catalogIndex();
    if (!index) {
        return std::nullopt;
    }
    AssetCatalogJournal::Contents journal = AssetCatalogJournal::read(m_journalFile);
    // Under the lock only a writer that knows nothing of it can have replaced the catalog.
    if (journal.refused || !(ZorvFileStamp::of(m_catalogFile) == index->catalogStamp())) {
        return std::nullopt;
    }
    if (!AssetCatalogJournal::follows(journal, index->catalogStamp(), index->catalogIdentity())) {
        if (!settleJournal(journal, index->catalogIdentity())) {
            return std::nullopt; // still there: the whole catalog takes the change
        }
        journal = {};
    }
    if (journal.records.size() > viewRecordLimit) {
        return std::nullopt;
    }
    AssetCatalogView view(index, journal.records, records);
    bool changed = false;
    for (const auto& record : records) {
        changed = view.apply(record) || changed;
    }
    if (view.damaged()) {
        return std::nullopt;
    }
    if (outcome) {
        std::vector<DesignAssetItem> touched;
        for (std::size_t i = 0; i < view.size(); ++i) {
            if (!view.isIndexed(i)) {
                touched.push_back(*view.item(i));
            }
        }
        outcome(touched);
    }
    if (!changed) {
        return EditResult(AssetLibraryEdit{false});
    }
    const auto before = ZorvFileStamp::of(m_journalFile);
    if (!AssetCatalogJournal::append(m_journalFile, index->catalogStamp(), index->catalogIdentity(), journal,
                                     records)) {
        return std::nullopt; // the whole catalog takes the change, or says why it cannot
    }
    JournalGrowth growth;
    growth.bytesBefore = journal.exists() ? journal.validBytes : 0;
    growth.recordsBefore = journal.records.size();
    growth.recordsAfter = journal.records.size() + records.size();
    growth.bytesAfter = ZorvFileStamp::of(m_journalFile).value_or(ZorvFileStamp{}).size;
    growth.created = journal.created.isValid() ? journal.created : QDateTime::currentDateTimeUtc();
    growth.lastAppend = before ? before->modifiedNanoseconds / 1'000'000'000 : 0;
    if (foldDue(growth)) {
        // Folding needs the whole list; the change is safe in the journal whether or not this works.
        load();
        const Items items = snapshot();
        if (health().kind == AssetCatalogHealth::healthy) {
            if (const auto written = writeCatalog(*items, {}); !written) {
                foldFailed(written.error());
            }
        }
    }
    return EditResult(AssetLibraryEdit{true});
}

AssetLibraryError AssetLibraryEngine::notLocked(const ZorvFileLock& lock) const
{
    return AssetLibraryError{
        AssetLibraryError::catalogNotSaved,
        QStringLiteral("%1 (it cannot be locked against other writers: %2)").arg(m_catalogFile, lock.failure())};
}

QString AssetLibraryEngine::changesText(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 change") : QStringLiteral("%1 changes").arg(count);
}

QString AssetLibraryEngine::journalNotApplied(const AssetCatalogJournal::Contents& journal) const
{
    return QStringLiteral("The asset library's journal %1 does not follow this catalog; its %2 are not shown, and it "
                          "will be set aside at the next change.")
        .arg(m_journalFile, changesText(journal.records.size()));
}

QString AssetLibraryEngine::journalDamaged(const AssetCatalogJournal::Contents& journal) const
{
    return QStringLiteral("%1 of the asset library's journal could not be read and %2 skipped: %3. The changes after "
                          "them are kept.")
        .arg(journal.damagedLines == 1 ? QStringLiteral("1 line")
                                       : QStringLiteral("%1 lines").arg(journal.damagedLines),
             journal.damagedLines == 1 ? QStringLiteral("was") : QStringLiteral("were"), m_journalFile);
}

// Items and health are copied under one lock, so they describe the same load.
std::pair<std::vector<DesignAssetItem>, AssetCatalogHealth> AssetLibraryEngine::held() const
{
    const QMutexLocker lock(&m_lock);
    return {*m_items, m_health};
}

bool AssetLibraryEngine::foldJournal()
{
    const QMutexLocker committing(&m_commitLock);
    if (!QFile::exists(m_journalFile)) {
        return true;
    }
    if (m_stopping && interrupted()) {
        return false; // quitting before the journal was in: it stays for the next start
    }
    const ZorvFileLock fileLock(m_catalogFile);
    if (!fileLock.isLocked()) {
        foldFailed(notLocked(fileLock).payload);
        return false;
    }
    loadIfChanged();
    if (interrupted()) {
        return false; // the list held lacks the journal's changes
    }
    const auto [items, health] = held();
    // A damaged catalog is written back only with a change, as before journals.
    if (health.kind != AssetCatalogHealth::healthy) {
        return false;
    }
    if (const auto written = writeCatalog(items, health); !written) {
        foldFailed(written.error());
        return false;
    }
    return true;
}

// The callback always reports a change, so the catalog is written even when nothing differs, and a
// journal is folded in on the way.
bool AssetLibraryEngine::save()
{
    return commit([](std::vector<DesignAssetItem>&) { return true; }).hasValue();
}

// The list is immutable and shared: a later commit puts a new list in m_items, and a caller keeps
// the one it got for as long as it holds the pointer. In indexed mode the first call loads the
// whole catalog and ends the use of the index.
AssetLibraryEngine::Items AssetLibraryEngine::snapshot() const
{
    ensureLoaded();
    const QMutexLocker lock(&m_lock);
    return m_items;
}

std::optional<DesignAssetItem> AssetLibraryEngine::asset(const QUuid& id) const
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto view = indexedView();
        if (!view) {
            break;
        }
        const auto at = view->find(id);
        if (!at) {
            return std::nullopt;
        }
        if (auto item = view->item(*at); item && view->isCurrent()) {
            return item;
        }
        dropIndex();
    }
    const Items items = snapshot();
    const auto it = std::find_if(items->begin(), items->end(), [&](const DesignAssetItem& i) { return i.id == id; });
    return it != items->end() ? std::optional(*it) : std::nullopt;
}

bool AssetLibraryEngine::forEachAsset(const std::function<bool(const DesignAssetItem&)>& visit) const
{
    if (const auto view = indexedView()) {
        const auto reader = view->reader();
        for (std::size_t i = 0; i < view->size(); ++i) {
            const auto item = view->item(i, *reader);
            if (!item) {
                // The index points at bytes that are no item: made again at the next read.
                dropIndex();
                return false;
            }
            if (!visit(*item)) {
                break;
            }
        }
        // Rewritten in place while listed: what was listed may mix two versions.
        if (!view->isCurrent()) {
            dropIndex();
            return false;
        }
        return true;
    }
    for (const DesignAssetItem& item : *snapshot()) {
        if (!visit(item)) {
            break;
        }
    }
    return true;
}

bool AssetLibraryEngine::encodeEachBatch(const BatchEncoder& encode,
                                         const std::function<bool(QByteArrayView, std::size_t)>& write) const
{
    if (const auto view = indexedView()) {
        if (!encodeInParallel(*view, encode, write)) {
            dropIndex(); // made again at the next read
            return false;
        }
        if (!view->isCurrent()) {
            dropIndex();
            return false;
        }
        return true;
    }
    const Items items = snapshot();
    constexpr std::size_t batchItems = 512;
    for (std::size_t from = 0; from < items->size(); from += batchItems) {
        const std::vector<DesignAssetItem> batch(items->begin() + std::ptrdiff_t(from),
                                                 items->begin() +
                                                     std::ptrdiff_t(std::min(items->size(), from + batchItems)));
        if (!write(encode(batch, from == 0), batch.size())) {
            break;
        }
    }
    return true;
}

std::vector<DesignAssetItem> AssetLibraryEngine::allAssets() const
{
    return *snapshot();
}

// Goes through snapshot(), so in indexed mode this loads the whole library.
QStringList AssetLibraryEngine::allTags() const
{
    return tagsOf(*snapshot());
}

QStringList AssetLibraryEngine::tagsOf(const std::vector<DesignAssetItem>& items)
{
    QSet<QString> distinct;
    for (const DesignAssetItem& item : items) {
        for (const QString& tag : item.tags) {
            distinct.insert(tag);
        }
    }
    QStringList tags(distinct.begin(), distinct.end());
    tags.sort(); // tags equal but for case then keep a fixed order
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(tags.begin(), tags.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return tags;
}

ZorvExpected<AssetLibraryEngine::Prepared, AssetLibraryError>
AssetLibraryEngine::prepare(const QString& path, const QStringList& tags, bool computeVisionPrint) const
{
    const QString standardised = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QFileInfo info(standardised);
    if (!info.exists()) {
        return AssetLibraryError{AssetLibraryError::fileNotFound, standardised};
    }
    const QString extension = info.suffix().toLower();
    if (!DesignAssetFormatCases::supportedExtensions().contains(extension)) {
        return AssetLibraryError{AssetLibraryError::unsupportedFormat, extension};
    }
    // A FIFO would hang the decoder and a device would feed it for ever.
    if (const auto regular = ZorvBoundedFile::checkRegularFile(standardised); !regular) {
        return AssetLibraryError{AssetLibraryError::notRegularFile, regular.error().message};
    }
    const DesignAssetFormat format = DesignAssetFormatCases::fromFileExtension(extension);
    ExtractedVisualMetadata metadata;
    try {
        metadata = AssetProbe::probe(standardised, format);
    } catch (const std::exception& exception) {
        // One hostile file (a decoder running out of memory) fails alone, never its batch.
        return AssetLibraryError{AssetLibraryError::fileUnreadable,
                                 QStringLiteral("%1 (%2)").arg(standardised, QString::fromLocal8Bit(exception.what()))};
    }

    if (m_thumbnailCache && metadata.preview && !metadata.preview->isNull()) {
        // The import's own decode becomes the desktop's thumbnails of the file: a raster preview
        // as large as the image is the whole image.
        const bool whole = format != DesignAssetFormat::svg && format != DesignAssetFormat::pdf &&
                           metadata.preview->size() == QSize(metadata.pixelWidth, metadata.pixelHeight);
        m_thumbnailCache->writeAll(standardised, info, *metadata.preview, whole);
    }

    DesignAssetItem item;
    item.id = QUuid::createUuid();
    item.name = info.fileName().chopped(extension.size() + 1);
    item.filePath = standardised;
    item.format = format;
    item.fileSizeBytes = info.isFile() ? info.size() : 0;
    item.pixelWidth = metadata.pixelWidth;
    item.pixelHeight = metadata.pixelHeight;
    if (!metadata.textHexColors.isEmpty()) {
        item.dominantHexColors = metadata.textHexColors;
    } else if (metadata.preview) {
        item.dominantHexColors = ZorvImageCodecEngine::extractDominantHexPalette(*metadata.preview, 6);
        if (item.dominantHexColors.isEmpty()) {
            for (const DesignRGBColor& color : ColorAndGeometryEngine::extractDominantPalette(*metadata.preview, 6)) {
                item.dominantHexColors.append(color.hexString());
            }
        }
    }
    if (computeVisionPrint && metadata.preview) {
        if (const auto print = ZorvVisionServices::featurePrint(*metadata.preview)) {
            item.featurePrintData = print->archived();
        }
    }
    const QStringList newTags =
        DesignAssetItem::normalizeTags(tags + QStringList{DesignAssetFormatCases::rawValue(format)});
    item.tags = newTags;
    item.contentHash = AssetProbe::contentHash(standardised);
    item.importedAt = QDateTime::currentDateTimeUtc();
    item.importedAt.setTime(
        QTime(item.importedAt.time().hour(), item.importedAt.time().minute(), item.importedAt.time().second()));
    return Prepared{item, newTags};
}

// Runs prepare() for each path and gives one result per path in the order of `paths`, whatever
// order the probes finish in. Callers match results to paths by position.
std::vector<ZorvExpected<AssetLibraryEngine::Prepared, AssetLibraryError>>
AssetLibraryEngine::prepareAll(const QStringList& paths, const QStringList& tags, bool computeVisionPrint) const
{
    // Probing is the slow part, spread over a bounded pool of its own. The calling thread probes
    // too and never waits for a probe that has not started, so an import running on a pool
    // (the studio's, or one full of other imports) cannot deadlock behind queued probes.
    static QThreadPool probePool;
    // Being static, the pool is shared by all engines of the process, and the lambda sizes it
    // once. It gets one thread fewer than the machine offers because the caller works too: 8 give
    // 7 in the pool, and 1 still gives 1.
    static const bool sized = [] {
        probePool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        return true;
    }();
    Q_UNUSED(sized);
    std::vector<std::optional<ZorvExpected<Prepared, AssetLibraryError>>> slots(std::size_t(paths.size()));
    // Each index writes its own slot and no other, so the threads need no lock between them.
    ZorvHelpedMap::forEachIndex(probePool, slots.size(), [&](std::size_t i) {
        const QString& path = paths.at(qsizetype(i));
        try {
            slots[i] = prepare(path, tags, computeVisionPrint);
        } catch (const std::exception& exception) {
            // Takes what prepare() does not catch itself, such as memory running out while the
            // hash is computed. The slot has to be filled even then, since the loop below
            // dereferences each one.
            slots[i] = AssetLibraryError{AssetLibraryError::fileUnreadable,
                                         QStringLiteral("%1 (%2)").arg(path, QString::fromLocal8Bit(exception.what()))};
        }
    });
    std::vector<ZorvExpected<Prepared, AssetLibraryError>> prepared;
    prepared.reserve(slots.size());
    for (auto& slot : slots) {
        prepared.push_back(std::move(*slot));
    }
    return prepared;
}

ZorvExpected<std::vector<DesignAssetItem>, AssetLibraryError>
AssetLibraryEngine::storeAll(std::vector<Prepared> prepared)
{
    if (prepared.empty()) {
        return std::vector<DesignAssetItem>();
    }
    Records records;
    records.reserve(prepared.size());
    for (Prepared& p : prepared) {
        AssetCatalogJournal::Record record;
        record.kind = AssetCatalogJournal::Record::store;
        record.item = std::move(p.item);
        records.push_back(std::move(record));
    }
    std::vector<DesignAssetItem> stored;
    // What each import stored is the item of its path once all are applied; a batch holding one
    // path twice reports the later import (with both imports' tags) for both.
    const auto committed = commitRecords(records, [&](const std::vector<DesignAssetItem>& items) {
        stored.clear();
        for (const auto& record : records) {
            const auto it = std::find_if(items.begin(), items.end(),
                                         [&](const DesignAssetItem& i) { return i.filePath == record.item.filePath; });
            stored.push_back(it != items.end() ? *it : record.item);
        }
    });
    if (!committed) {
        return committed.error();
    }
    return stored;
}

AssetImportResult AssetLibraryEngine::importFile(const QString& path, const QStringList& tags, bool computeVisionPrint)
{
    auto prepared = prepare(path, tags, computeVisionPrint);
    if (!prepared) {
        return prepared.error();
    }
    auto stored = storeAll({std::move(prepared).value()});
    if (!stored) {
        return stored.error();
    }
    // One prepared item gives one stored item, so front() exists.
    return stored->front();
}

ZorvExpected<std::vector<AssetImportResult>, AssetLibraryError>
AssetLibraryEngine::importFiles(const QStringList& paths, const QStringList& tags, bool computeVisionPrint,
                                const std::function<bool()>& stopRequested)
{
    // Saved in the same progress batches as a folder import, so a drop of hundreds of files
    // killed half-way keeps what it had done.
    std::vector<AssetImportResult> results;
    std::vector<Prepared> pending;
    std::vector<std::size_t> pendingAt; // where each pending item's result goes
    const auto savePending = [&]() -> std::optional<AssetLibraryError> {
        if (pending.empty()) {
            return std::nullopt;
        }
        auto stored = storeAll(std::move(pending));
        pending.clear();
        if (!stored) {
            return stored.error();
        }
        for (std::size_t i = 0; i < stored->size(); ++i) {
            results[pendingAt[i]] = AssetImportResult((*stored)[i]);
        }
        pendingAt.clear();
        return std::nullopt;
    };
    const qsizetype batch = qsizetype(m_importBatch) * 2;
    QElapsedTimer sinceSave;
    sinceSave.start();
    for (qsizetype from = 0; from < paths.size() && !(stopRequested && stopRequested()); from += batch) {
        const QStringList some = paths.mid(from, batch);
        auto prepared = prepareAll(some, tags, computeVisionPrint);
        for (std::size_t i = 0; i < prepared.size(); ++i) {
            if (prepared[i]) {
                pendingAt.push_back(results.size());
                results.push_back(
                    AssetImportResult(AssetLibraryError{AssetLibraryError::catalogNotSaved, some.at(qsizetype(i))}));
                pending.push_back(std::move(prepared[i]).value());
            } else {
                results.push_back(AssetImportResult(prepared[i].error()));
            }
        }
        if (sinceSave.elapsed() >= m_folderProgressSaveMilliseconds) {
            if (auto error = savePending()) {
                return *error;
            }
            sinceSave.restart();
        }
    }
    if (auto error = savePending()) {
        return *error;
    }
    return results;
}

ZorvExpected<std::vector<DesignAssetItem>, AssetLibraryError>
AssetLibraryEngine::importFolder(const QString& path, bool recursive, const QStringList& tags, bool computeVisionPrint,
                                 int maxFiles, const Progress& progress, std::vector<AssetLibraryError>* skipped)
{
    QStringList files;
    if (QFileInfo(path).isDir()) {
        collect(path, recursive, std::max(maxFiles, 0), files, skipped);
    }
    const QStringList folderTags = tags + QStringList{QFileInfo(QDir::cleanPath(path)).fileName()};
    // Probed a few at a time in walk order, so storing gives the result of a sequential import
    // and a progress save can happen between two batches.
    const qsizetype batch = m_importBatch;
    std::vector<DesignAssetItem> imported;
    std::vector<Prepared> pending;
    QElapsedTimer sinceSave;
    sinceSave.start();
    for (qsizetype from = 0; from < files.size(); from += batch) {
        for (auto& result : prepareAll(files.mid(from, batch), folderTags, computeVisionPrint)) {
            if (result) {
                pending.push_back(std::move(result).value());
            } else if (skipped) {
                skipped->push_back(result.error());
            }
        }
        const bool last = from + batch >= files.size();
        if (!pending.empty() && (last || sinceSave.elapsed() >= m_folderProgressSaveMilliseconds)) {
            auto stored = storeAll(std::move(pending));
            pending.clear();
            if (!stored) {
                return stored.error();
            }
            imported.insert(imported.end(), stored->begin(), stored->end());
            sinceSave.restart();
        }
        const bool more = !progress || progress(static_cast<int>(std::min(from + batch, files.size())),
                                                static_cast<int>(files.size()));
        if (!more && !last) {
            auto stored = storeAll(std::move(pending));
            if (!stored) {
                return stored.error();
            }
            imported.insert(imported.end(), stored->begin(), stored->end());
            break;
        }
    }
    return imported;
}

int AssetLibraryEngine::stalePrintCount() const
{
    const Items items = snapshot();
    return static_cast<int>(std::ranges::count_if(*items, &DesignAssetItem::hasStalePrint));
}

ZorvExpected<AssetLibraryEngine::ReprintReport, AssetLibraryError>
AssetLibraryEngine::reprintStalePrints(const Progress& progress)
{
    QList<QUuid> ids;
    QStringList paths;
    for (const DesignAssetItem& item : *snapshot()) {
        if (item.hasStalePrint()) {
            ids.append(item.id);
            paths.append(item.filePath);
        }
    }
    ReprintReport report;
    struct Reprinted
    {
        QUuid id;
        QByteArray print;
        std::optional<QString> contentHash;
    };
    std::vector<Reprinted> pending;
    // Only the print changes, and the content hash an older import did not keep: whatever else
    // another process edited meanwhile stays.
    const auto savePending = [&]() -> std::optional<AssetLibraryError> {
        if (pending.empty()) {
            return std::nullopt;
        }
        Records records;
        for (const Reprinted& reprinted : pending) {
            AssetCatalogJournal::Record record;
            record.kind = AssetCatalogJournal::Record::reprint;
            record.id = reprinted.id;
            record.print = reprinted.print;
            record.contentHash = reprinted.contentHash;
            records.push_back(std::move(record));
        }
        // Counted after the change: an item whose stale print another process replaced meanwhile
        // is not reprinted again.
        int changed = 0;
        const auto committed = commitRecords(records, [&](const std::vector<DesignAssetItem>& items) {
            changed = 0;
            for (const Reprinted& reprinted : pending) {
                changed += int(std::count_if(items.begin(), items.end(), [&](const DesignAssetItem& i) {
                                   return i.id == reprinted.id && i.featurePrintData == reprinted.print;
                               }) > 0);
            }
        });
        if (!committed) {
            return committed.error();
        }
        report.reprinted += changed;
        pending.clear();
        return std::nullopt;
    };
    const qsizetype batch = m_importBatch;
    QElapsedTimer sinceSave;
    sinceSave.start();
    qsizetype done = 0;
    while (done < paths.size()) {
        const QStringList some = paths.mid(done, batch);
        const auto prepared = prepareAll(some, {}, true);
        for (qsizetype i = 0; i < some.size(); ++i) {
            const auto& result = prepared[static_cast<std::size_t>(i)];
            if (result && result->item.featurePrintData) {
                pending.push_back({ids.at(done + i), *result->item.featurePrintData, result->item.contentHash});
            } else {
                report.failed.push_back(result ? AssetLibraryError{AssetLibraryError::fileUnreadable, some.at(i)}
                                               : result.error());
            }
        }
        done += some.size();
        const bool last = done >= paths.size();
        if (last || sinceSave.elapsed() >= m_folderProgressSaveMilliseconds) {
            if (auto error = savePending()) {
                return *error;
            }
            sinceSave.restart();
        }
        if (progress && !progress(static_cast<int>(done), static_cast<int>(paths.size())) && !last) {
            if (auto error = savePending()) {
                return *error;
            }
            report.remaining = static_cast<int>(paths.size() - done);
            break;
        }
    }
    return report;
}

std::vector<DesignAssetItem> AssetLibraryEngine::filter(const QString& query, const std::optional<QString>& tag,
                                                        std::optional<DesignAssetFormat> format,
                                                        const std::optional<QString>& nearColorHex,
                                                        double maxColorDistance) const
{
    // An entry whose bytes are no longer its item means the catalog changed under the index: the
    // index is made again, and failing that the catalog is read whole, so no item goes missing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto view = indexedView();
        if (!view) {
            break;
        }
        if (auto result = filterView(*view, query, tag, format, nearColorHex, maxColorDistance);
            result && view->isCurrent()) {
            return std::move(*result);
        }
        dropIndex();
    }
    const Items items = snapshot();
    std::vector<DesignAssetItem> result;
    for (const std::size_t index : filterIndices(*items, query, tag, format, nearColorHex, maxColorDistance)) {
        result.push_back((*items)[index]);
    }
    return result;
}

std::vector<std::size_t> AssetLibraryEngine::filterIndices(const std::vector<DesignAssetItem>& items,
                                                           const QString& query, const std::optional<QString>& tag,
                                                           std::optional<DesignAssetFormat> format,
                                                           const std::optional<QString>& nearColorHex,
                                                           double maxColorDistance,
                                                           const std::vector<QByteArray>* searchTexts)
{
    return *filterIndices(items, AssetFilter{query, tag, format, nearColorHex, maxColorDistance}, searchTexts);
}

namespace {

// A filter with its text lower-cased and its colour converted once.
struct PreparedFilter
{
    explicit PreparedFilter(const AssetFilter& filter)
        : needle(filter.query.trimmed().toLower()), needleBytes(needle.toUtf8()), tag(filter.tag),
          format(filter.format), maxColorDistance(filter.maxColorDistance)
    {
        if (const auto color = filter.nearColorHex ? DesignRGBColor::fromHex(*filter.nearColorHex) : std::nullopt) {
            target = ColorAndGeometryEngine::toOKLab(*color);
        }
    }
    bool needsItem() const { return !needle.isEmpty() || (tag && !tag->isEmpty()); }

    QString needle;
    QByteArray needleBytes;
    std::optional<QString> tag;
    std::optional<DesignAssetFormat> format;
    std::optional<OKLabColor> target;
    double maxColorDistance;
};

enum class FilterMatch
{
    no,
    yes,
    unreadable
};

// The in-memory list: the text is tested before the colour, which costs more to work out.
struct FilterItemSource
{
    static constexpr bool textFirst = true;
    const std::vector<DesignAssetItem>& items;
    const std::vector<QByteArray>* searchTexts; // null, or one per item

    std::size_t size() const { return items.size(); }
    DesignAssetFormat format(std::size_t i) const { return items[i].format; }
    void palette(std::size_t i, std::vector<OKLabColor>& into) const { labColors(items[i].dominantHexColors, into); }
    FilterMatch text(std::size_t i, const PreparedFilter& filter) const
    {
        const DesignAssetItem& item = items[i];
        if (!hasTag(item, filter.tag)) {
            return FilterMatch::no;
        }
        if (!filter.needle.isEmpty() && searchTexts) {
            // memmem: twice as fast as QByteArray::contains over a large library's short texts.
            const QByteArray& text = (*searchTexts)[i];
            return memmem(text.constData(), std::size_t(text.size()), filter.needleBytes.constData(),
                          std::size_t(filter.needleBytes.size()))
                       ? FilterMatch::yes
                       : FilterMatch::no;
        }
        return containsText(item, filter.needle) ? FilterMatch::yes : FilterMatch::no;
    }
};

// The library as the index and journal describe it: format and colour come from the index, so
// an entry is decoded only for a text or a tag.
struct FilterViewSource
{
    static constexpr bool textFirst = false;
    const AssetCatalogView& view;

    std::size_t size() const { return view.size(); }
    DesignAssetFormat format(std::size_t i) const
    {
        if (view.isIndexed(i)) {
            return AssetCatalogIndex::format(view.entry(i));
        }
        const auto item = view.item(i);
        return item ? item->format : DesignAssetFormat::png;
    }
    void palette(std::size_t i, std::vector<OKLabColor>& into) const { viewPalette(view, i, into); }
    FilterMatch text(std::size_t i, const PreparedFilter& filter) const
    {
        const auto item = view.item(i);
        if (!item) {
            return FilterMatch::unreadable;
        }
        return hasTag(*item, filter.tag) && containsText(*item, filter.needle) ? FilterMatch::yes : FilterMatch::no;
    }
};

// The filter's one set of rules: positions of `source` (of `within` only, when given) that match,
// in order, or nearest colour first with equal distances in the order they came. Nothing when
// stopped, or when an entry could not be read.
template <typename Source>
std::optional<std::vector<std::size_t>> filterPositions(const Source& source, const PreparedFilter& filter,
                                                        const std::vector<std::size_t>* within,
                                                        const std::function<bool()>& stopRequested)
{
    const std::size_t count = within ? within->size() : source.size();
    // Grown once: a whole library's worth of positions would otherwise be copied as it doubles.
    std::vector<std::size_t> result;
    std::vector<std::pair<double, std::size_t>> kept; // with their colour distances, to be sorted
    (filter.target ? void(kept.reserve(count)) : result.reserve(count));
    std::vector<OKLabColor> colors;
    const bool needsItem = filter.needsItem();
    for (std::size_t n = 0; n < count; ++n) {
        if (stopRequested && n % 4096 == 0 && stopRequested()) {
            return std::nullopt;
        }
        const std::size_t i = within ? (*within)[n] : n;
        if (filter.format && source.format(i) != *filter.format) {
            continue;
        }
        if (Source::textFirst && needsItem) {
            if (source.text(i, filter) != FilterMatch::yes) {
                continue;
            }
        }
        double distance = 0;
        if (filter.target) {
            source.palette(i, colors);
            distance = nearestLabDistance(*filter.target, colors);
            if (!(distance <= filter.maxColorDistance)) {
                continue;
            }
        }
        if (!Source::textFirst && needsItem) {
            const FilterMatch match = source.text(i, filter);
            if (match == FilterMatch::unreadable) {
                return std::nullopt;
            }
            if (match == FilterMatch::no) {
                continue;
            }
        }
        if (filter.target) {
            kept.emplace_back(distance, i);
        } else {
            result.push_back(i);
        }
    }
    if (filter.target) {
        std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        result.reserve(kept.size());
        for (const auto& entry : kept) {
            result.push_back(entry.second);
        }
    }
    return result;
}

} // namespace

bool AssetFilter::narrows(const AssetFilter& earlier) const
{
    // Every text holding the longer needle holds the shorter one inside it.
    return tag == earlier.tag && format == earlier.format && nearColorHex == earlier.nearColorHex &&
           maxColorDistance == earlier.maxColorDistance &&
           query.trimmed().toLower().contains(earlier.query.trimmed().toLower());
}

std::optional<std::vector<std::size_t>> AssetLibraryEngine::filterIndices(const std::vector<DesignAssetItem>& items,
                                                                          const AssetFilter& filter,
                                                                          const std::vector<QByteArray>* searchTexts,
                                                                          const std::vector<std::size_t>* within,
                                                                          const std::function<bool()>& stopRequested)
{
    const FilterItemSource source{items, searchTexts && searchTexts->size() == items.size() ? searchTexts : nullptr};
    return filterPositions(source, PreparedFilter(filter), within, stopRequested);
}

std::optional<std::vector<DesignAssetItem>>
AssetLibraryEngine::filterView(const AssetCatalogView& view, const QString& query, const std::optional<QString>& tag,
                               std::optional<DesignAssetFormat> format, const std::optional<QString>& nearColorHex,
                               double maxColorDistance)
{
    const auto positions =
        filterPositions(FilterViewSource{view},
                        PreparedFilter(AssetFilter{query, tag, format, nearColorHex, maxColorDistance}), nullptr, {});
    if (!positions) {
        return std::nullopt;
    }
    std::vector<DesignAssetItem> result;
    result.reserve(positions->size());
    for (const std::size_t i : *positions) {
        auto item = view.item(i);
        if (!item) {
            return std::nullopt;
        }
        result.push_back(std::move(*item));
    }
    return result;
}

// Joins the same four fields that containsText() looks through, lower-cased in the same way, so
// that filterIndices() finds the same items with or without these texts. A field added to one has
// to be added to the other, and an edited item needs its text made again.
QByteArray AssetLibraryEngine::searchText(const DesignAssetItem& item)
{
    // Fields apart by a character no typed query holds, so a match never spans two fields. Kept
    // as UTF-8, half the memory of UTF-16 for a large library: a lower-cased query's UTF-8 is in
    // it exactly where the query is in the text.
    const QChar separator(0);
    QString text = item.name + separator + item.filePath;
    for (const QStringList* list : {&item.tags, &item.dominantHexColors}) {
        for (const QString& entry : *list) {
            text += separator + entry;
        }
    }
    // toUtf8() keeps room for three bytes a character; a library holds one of these per item.
    QByteArray utf8 = text.toLower().toUtf8();
    utf8.squeeze();
    return utf8;
}

std::vector<AssetSimilarityMatch> AssetLibraryEngine::findVisuallySimilar(const QUuid& id, int limit) const
{
    std::vector<AssetSimilarityMatch> matches;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto view = indexedView();
        if (!view) {
            break;
        }
        matches.clear();
        bool damaged = false;
        // Ranked from the index; only the matches kept are decoded.
        const auto at = view->find(id);
        const auto reference = at ? view->item(*at) : std::nullopt;
        if (!reference) {
            if (!at || view->isCurrent()) {
                return {};
            }
            dropIndex();
            continue;
        }
        const auto referencePrint =
            reference->featurePrintData ? ZorvFeaturePrint::unarchive(*reference->featurePrintData) : std::nullopt;
        if (referencePrint && !view->loadPrints()) {
            dropIndex();
            continue;
        }
        std::vector<OKLabColor> referenceColors;
        labColors(reference->dominantHexColors, referenceColors);
        const AssetCatalogIndex::IdBytes idBytes = AssetCatalogIndex::idBytes(id);
        // Every call below only reads the view and the index, or decodes into memory of its own.
        const auto ranked = rankSimilarInHalves(
            view->size(), referencePrint, referenceColors, limit,
            [&](std::size_t i) { return view->isItem(i, id, idBytes); },
            [&](std::size_t i) -> std::optional<QByteArrayView> {
                if (view->isIndexed(i)) {
                    return view->entry(i).flags & AssetCatalogIndex::hasPrint ? std::optional(view->print(i))
                                                                              : std::nullopt;
                }
                const auto item = view->item(i);
                return item && item->featurePrintData ? std::optional(QByteArrayView(*item->featurePrintData))
                                                      : std::nullopt;
            },
            [&](std::size_t i, std::vector<OKLabColor>& lab) { viewPalette(*view, i, lab); });
        for (const Ranked& r : ranked) {
            auto item = view->item(r.index);
            damaged = damaged || !item;
            if (item) {
                matches.push_back({std::move(*item), r.distance, r.usedVisionAI});
            }
        }
        if (!damaged && view->isCurrent()) {
            return matches;
        }
        dropIndex();
    }
    matches.clear();
    const Items items = snapshot();
    const auto reference =
        std::find_if(items->begin(), items->end(), [&](const DesignAssetItem& i) { return i.id == id; });
    if (reference == items->end()) {
        return {};
    }
    const auto referencePrint =
        reference->featurePrintData ? ZorvFeaturePrint::unarchive(*reference->featurePrintData) : std::nullopt;
    std::vector<OKLabColor> referenceColors;
    labColors(reference->dominantHexColors, referenceColors);
    // Ranked by index first and copied only for the few kept: a large library is not copied.
    const auto ranked = rankSimilar(
        0, items->size(), referencePrint, referenceColors, limit, [&](std::size_t i) { return (*items)[i].id == id; },
        [&](std::size_t i) -> std::optional<QByteArrayView> {
            const auto& print = (*items)[i].featurePrintData;
            return print ? std::optional(QByteArrayView(*print)) : std::nullopt;
        },
        [&](std::size_t i, std::vector<OKLabColor>& lab) { labColors((*items)[i].dominantHexColors, lab); });
    matches.reserve(ranked.size());
    for (const Ranked& r : ranked) {
        matches.push_back({(*items)[r.index], r.distance, r.usedVisionAI});
    }
    return matches;
}

AssetLibraryEngine::EditResult AssetLibraryEngine::addTag(const QString& tag, const QUuid& id)
{
    const QString trimmed = tag.trimmed();
    // A blank tag counts as no change and is settled before a lock is taken or a file is touched.
    if (trimmed.isEmpty()) {
        return AssetLibraryEdit{false};
    }
    AssetCatalogJournal::Record record;
    record.kind = AssetCatalogJournal::Record::addTag;
    record.id = id;
    record.tag = trimmed;
    return commitRecords({record});
}

AssetLibraryEngine::EditResult AssetLibraryEngine::removeTag(const QString& tag, const QUuid& id)
{
    AssetCatalogJournal::Record record;
    record.kind = AssetCatalogJournal::Record::removeTag;
    record.id = id;
    record.tag = tag;
    return commitRecords({record});
}

AssetLibraryEngine::EditResult AssetLibraryEngine::restoreAsset(const DesignAssetItem& item, std::size_t position)
{
    AssetCatalogJournal::Record record;
    record.kind = AssetCatalogJournal::Record::restore;
    record.item = item;
    // Clamped before the conversion, because a std::size_t above the qint64 range, such as its
    // maximum used to mean the end, would otherwise turn negative.
    record.position = qint64(std::min<std::size_t>(position, std::size_t(std::numeric_limits<qint64>::max())));
    return commitRecords({record});
}

AssetLibraryEngine::EditResult AssetLibraryEngine::removeAsset(const QUuid& id)
{
    AssetCatalogJournal::Record record;
    record.kind = AssetCatalogJournal::Record::remove;
    record.id = id;
    return commitRecords({record});
}

// Goes through commit() and not the journal, so the emptied catalog is written whole and the
// journal is removed with it. A library that is already empty is not written.
AssetLibraryEngine::EditResult AssetLibraryEngine::clearAll()
{
    return commit([](std::vector<DesignAssetItem>& items) {
        const bool changed = !items.empty();
        items.clear();
        return changed;
    });
}

// Gives nothing for an item of another format, or when the file cannot be read within maxSVGBytes.
// The markup comes from the asset's file at each call, so it shows the file as it is now and not
// as it was when imported.
std::optional<QString> AssetLibraryEngine::readSVGMarkup(const DesignAssetItem& item) const
{
    if (item.format != DesignAssetFormat::svg) {
        return std::nullopt;
    }
    const auto bytes = ZorvBoundedFile::read(item.filePath, AssetProbe::maxSVGBytes);
    if (!bytes) {
        return std::nullopt;
    }
    // Markup that is not UTF-8 would come back with replaced bytes; none is better than wrong.
    return ZorvBoundedFile::strictUtf8(*bytes);
}
