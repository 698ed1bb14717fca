#include "AssetLibraryEngine.h"

#include "ZorvKit/Utilities/ZorvAtomicFile.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"
#include "AssetCatalogCodec.h"

#include "AssetProbe.h"
#include "ZorvKit/Utilities/ZorvThumbnailCache.h"
#include "DesignSettingsStore.h"

#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvDesignCore/Engine/ColorMatching.h"
#include "ZorvDesignCore/Engine/DominantPalette.h"
#include "ZorvImageCore/ZorvImageCodecEngine.h"
#include "ZorvKit/Utilities/ZorvFileSetAside.h"
#include "ZorvKit/Utilities/ZorvHelpedMap.h"
#include "ZorvKit/Utilities/ZorvPaths.h"
#include "ZorvKit/Vision/ZorvVisionServices.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <limits>

#include <dirent.h>
#include <sys/stat.h>

namespace {

std::vector<DesignRGBColor> parseColors(const QStringList& hexes)
{
    std::vector<DesignRGBColor> colors;
    for (const QString& hex : hexes) {
        if (const auto color = DesignRGBColor::fromHex(hex)) {
            colors.push_back(*color);
        }
    }
    return colors;
}

// Files of a folder in walk order: names sorted, hidden entries skipped, links to folders not
// followed (so a link loop cannot trap the walk). Names are read as bytes: one that is not valid
// UTF-8 cannot be opened by path here, so it is reported rather than silently lost.
void collect(const QString& folder, bool recursive, int maxFiles, QStringList& into, std::vector<AssetLibraryError>* invalid)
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
                invalid->push_back(
                    {AssetLibraryError::invalidFileName, folder + QLatin1Char('/') + ZorvBoundedFile::escapedBytes(raw)});
            }
            continue;
        }
        const QString& name = *decoded;
        struct stat info{};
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
    return std::isnan(distance) ? std::numeric_limits<float>::infinity() : distance;
}

} // namespace

double averagePaletteDistance(const std::vector<DesignRGBColor>& reference, const std::vector<DesignRGBColor>& candidate)
{
    if (reference.empty() || candidate.empty()) {
        return 1.0;
    }
    std::vector<OKLabColor> candidateLab;
    for (const DesignRGBColor& c : candidate) {
        candidateLab.push_back(ColorAndGeometryEngine::toOKLab(c));
    }
    double total = 0;
    for (const DesignRGBColor& r : reference) {
        const OKLabColor lab = ColorAndGeometryEngine::toOKLab(r);
        double best = std::numeric_limits<double>::infinity();
        for (const OKLabColor& c : candidateLab) {
            best = std::min(best, ColorAndGeometryEngine::labDistance(lab, c));
        }
        total += best;
    }
    return total / static_cast<double>(reference.size());
}

QString AssetCatalogHealth::message(const QString& catalogPath) const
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
            return QStringLiteral("The asset catalog was removed: %1. The %2 shown are kept and will be written back at "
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
        return QStringLiteral("%1 of the asset catalog could not be read and %2 skipped: %3. The file will be set aside "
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
      m_items(std::make_shared<const std::vector<DesignAssetItem>>())
{
    if (when == AssetCatalogLoad::now) {
        load();
    }
}

void AssetLibraryEngine::load()
{
    // Stamp first: a file replaced between the two steps is then merely read once more later.
    const auto stamp = ZorvFileStamp::of(m_catalogFile);
    m_itemsRead = 0;
    AssetCatalogCodec::FileRead read =
        AssetCatalogCodec::readFile(m_catalogFile, [this](int items) { m_itemsRead.store(items, std::memory_order_relaxed); });
    m_itemsRead = int(read.decoded.items.size());
    AssetCatalogHealth health;
    if (read.status == AssetCatalogCodec::FileRead::unreadable) {
        health = {AssetCatalogHealth::unreadable, 0, read.reason};
    } else if (read.decoded.undecodable) {
        health = {AssetCatalogHealth::undecodable, 0, {}};
    } else if (read.decoded.truncated) {
        health = {AssetCatalogHealth::truncated, read.decoded.skippedItems, {}};
    } else if (read.decoded.skippedItems > 0) {
        health = {AssetCatalogHealth::partlyDecoded, read.decoded.skippedItems, {}};
    } else if (read.status == AssetCatalogCodec::FileRead::missing) {
        health.kind = AssetCatalogHealth::vanished; // healthy unless a list was held (below)
    }
    auto items = std::make_shared<const std::vector<DesignAssetItem>>(std::move(read.decoded.items));
    const QMutexLocker lock(&m_lock);
    m_stamp = stamp;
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
    {
        const QMutexLocker lock(&m_lock);
        // An unreadable file is tried again each time: its mode may have been mended.
        if (stamp == m_stamp && m_health.kind != AssetCatalogHealth::unreadable) {
            return false;
        }
    }
    load();
    return true;
}

AssetCatalogHealth AssetLibraryEngine::health() const
{
    const QMutexLocker lock(&m_lock);
    return m_health;
}

ZorvExpected<bool, AssetLibraryError> AssetLibraryEngine::commit(const Change& change)
{
    const QMutexLocker committing(&m_commitLock);
    const AssetLibraryError notSaved{AssetLibraryError::catalogNotSaved, m_catalogFile};
    if (!ZorvPaths::makePrivatePath(QFileInfo(m_catalogFile).absolutePath())) {
        return notSaved;
    }
    const ZorvFileLock fileLock(m_catalogFile);
    loadIfChanged();
    std::vector<DesignAssetItem> items;
    AssetCatalogHealth health;
    {
        const QMutexLocker lock(&m_lock);
        items = *m_items;
        health = m_health;
    }
    if (health.kind == AssetCatalogHealth::unreadable) {
        return AssetLibraryError{AssetLibraryError::catalogUnreadable,
                                 QStringLiteral("%1 (%2)").arg(m_catalogFile, health.reason)};
    }
    if (!change(items)) {
        return false;
    }
    // A catalog that did not read in full is kept beside the new one: the items it held that
    // could not be read are still the user's.
    if (health.kind != AssetCatalogHealth::healthy && QFile::exists(m_catalogFile) &&
        !ZorvFileSetAside::setAside(m_catalogFile)) {
        return notSaved;
    }
    if (!ZorvAtomicFile::write(m_catalogFile, [&items](const ZorvAtomicFile::Sink& sink) {
            return AssetCatalogCodec::encode(items, sink);
        }, ZorvAtomicFile::Access::ownerOnly)) {
        return notSaved;
    }
    const auto stamp = ZorvFileStamp::of(m_catalogFile);
    const QMutexLocker lock(&m_lock);
    m_items = std::make_shared<const std::vector<DesignAssetItem>>(std::move(items));
    m_health = {};
    m_stamp = stamp;
    return true;
}

bool AssetLibraryEngine::save()
{
    return commit([](std::vector<DesignAssetItem>&) { return true; }).hasValue();
}

AssetLibraryEngine::Items AssetLibraryEngine::snapshot() const
{
    const QMutexLocker lock(&m_lock);
    return m_items;
}

std::optional<DesignAssetItem> AssetLibraryEngine::asset(const QUuid& id) const
{
    const Items items = snapshot();
    const auto it = std::find_if(items->begin(), items->end(), [&](const DesignAssetItem& i) { return i.id == id; });
    return it != items->end() ? std::optional(*it) : std::nullopt;
}

std::vector<DesignAssetItem> AssetLibraryEngine::allAssets() const
{
    return *snapshot();
}

QStringList AssetLibraryEngine::allTags() const
{
    QSet<QString> distinct;
    for (const DesignAssetItem& item : *snapshot()) {
        distinct.unite(QSet<QString>(item.tags.begin(), item.tags.end()));
    }
    QStringList tags(distinct.begin(), distinct.end());
    tags.sort(); // tags equal but for case then keep a fixed order
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(tags.begin(), tags.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return tags;
}

QStringList AssetLibraryEngine::normalizeTags(const QStringList& tags)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& tag : tags) {
        const QString trimmed = tag.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed.toLower())) {
            continue;
        }
        seen.insert(trimmed.toLower());
        result.append(trimmed);
    }
    return result;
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
    if (const auto notRegular = ZorvBoundedFile::checkRegularFile(standardised)) {
        return AssetLibraryError{AssetLibraryError::notRegularFile, notRegular->message};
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
        const bool whole = format != DesignAssetFormat::svg && format != DesignAssetFormat::pdf
                           && metadata.preview->size() == QSize(metadata.pixelWidth, metadata.pixelHeight);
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
    const QStringList newTags = normalizeTags(tags + QStringList{DesignAssetFormatCases::rawValue(format)});
    item.tags = newTags;
    item.importedAt = QDateTime::currentDateTimeUtc();
    item.importedAt.setTime(QTime(item.importedAt.time().hour(), item.importedAt.time().minute(),
                                  item.importedAt.time().second()));
    return Prepared{item, newTags};
}

DesignAssetItem AssetLibraryEngine::store(std::vector<DesignAssetItem>& items, Prepared prepared)
{
    DesignAssetItem& item = prepared.item;
    const auto existing =
        std::find_if(items.begin(), items.end(), [&](const DesignAssetItem& i) { return i.filePath == item.filePath; });
    if (existing != items.end()) {
        // A re-import keeps its place and its earlier tags.
        item.tags = normalizeTags(existing->tags + prepared.tags);
        *existing = item;
    } else {
        items.insert(items.begin(), item);
    }
    return item;
}

std::vector<ZorvExpected<AssetLibraryEngine::Prepared, AssetLibraryError>>
AssetLibraryEngine::prepareAll(const QStringList& paths, const QStringList& tags, bool computeVisionPrint) const
{
    // Probing is the slow part, spread over a bounded pool of its own. The calling thread probes
    // too and never waits for a probe that has not started, so an import running on a pool
    // (the studio's, or one full of other imports) cannot deadlock behind queued probes.
    static QThreadPool probePool;
    static const bool sized = [] {
        probePool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        return true;
    }();
    Q_UNUSED(sized);
    std::vector<std::optional<ZorvExpected<Prepared, AssetLibraryError>>> slots(std::size_t(paths.size()));
    ZorvHelpedMap::forEachIndex(probePool, slots.size(), [&](std::size_t i) {
        const QString& path = paths.at(qsizetype(i));
        try {
            slots[i] = prepare(path, tags, computeVisionPrint);
        } catch (const std::exception& exception) {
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

ZorvExpected<std::vector<DesignAssetItem>, AssetLibraryError> AssetLibraryEngine::storeAll(std::vector<Prepared> prepared)
{
    std::vector<DesignAssetItem> stored;
    const auto committed = commit([&](std::vector<DesignAssetItem>& items) {
        stored.clear();
        for (Prepared& p : prepared) {
            stored.push_back(store(items, p));
        }
        return !prepared.empty();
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
    const qsizetype batch = std::max(2, QThread::idealThreadCount()) * 2;
    QElapsedTimer sinceSave;
    sinceSave.start();
    for (qsizetype from = 0; from < paths.size() && !(stopRequested && stopRequested()); from += batch) {
        const QStringList some = paths.mid(from, batch);
        auto prepared = prepareAll(some, tags, computeVisionPrint);
        for (std::size_t i = 0; i < prepared.size(); ++i) {
            if (prepared[i]) {
                pendingAt.push_back(results.size());
                results.push_back(AssetImportResult(AssetLibraryError{AssetLibraryError::catalogNotSaved, some.at(qsizetype(i))}));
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
    const qsizetype batch = std::max(2, QThread::idealThreadCount());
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

bool AssetLibraryEngine::hasStalePrint(const DesignAssetItem& item)
{
    return item.featurePrintData &&
           ZorvFeaturePrint::archivedVersion(*item.featurePrintData).value_or(0) < ZorvFeaturePrint::currentVersion;
}

int AssetLibraryEngine::stalePrintCount() const
{
    const Items items = snapshot();
    return static_cast<int>(std::count_if(items->begin(), items->end(), &AssetLibraryEngine::hasStalePrint));
}

ZorvExpected<AssetLibraryEngine::ReprintReport, AssetLibraryError>
AssetLibraryEngine::reprintStalePrints(const Progress& progress)
{
    QList<QUuid> ids;
    QStringList paths;
    for (const DesignAssetItem& item : *snapshot()) {
        if (hasStalePrint(item)) {
            ids.append(item.id);
            paths.append(item.filePath);
        }
    }
    ReprintReport report;
    std::vector<std::pair<QUuid, QByteArray>> pending;
    // Only the print changes: whatever else another process edited meanwhile stays.
    const auto savePending = [&]() -> std::optional<AssetLibraryError> {
        if (pending.empty()) {
            return std::nullopt;
        }
        int changed = 0;
        const auto committed = commit([&](std::vector<DesignAssetItem>& items) {
            changed = 0;
            for (const auto& [id, print] : pending) {
                const auto item = std::find_if(items.begin(), items.end(), [&](const DesignAssetItem& i) { return i.id == id; });
                if (item != items.end() && hasStalePrint(*item)) {
                    item->featurePrintData = print;
                    ++changed;
                }
            }
            return changed > 0;
        });
        if (!committed) {
            return committed.error();
        }
        report.reprinted += changed;
        pending.clear();
        return std::nullopt;
    };
    const qsizetype batch = std::max(2, QThread::idealThreadCount());
    QElapsedTimer sinceSave;
    sinceSave.start();
    qsizetype done = 0;
    while (done < paths.size()) {
        const QStringList some = paths.mid(done, batch);
        const auto prepared = prepareAll(some, {}, true);
        for (qsizetype i = 0; i < some.size(); ++i) {
            const auto& result = prepared[static_cast<std::size_t>(i)];
            if (result && result->item.featurePrintData) {
                pending.emplace_back(ids.at(done + i), *result->item.featurePrintData);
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
                                                             const std::vector<QString>* searchTexts)
{
    const QString needle = query.trimmed().toLower();
    const auto target = nearColorHex ? DesignRGBColor::fromHex(*nearColorHex) : std::nullopt;
    const bool colorFilter = target.has_value();
    const OKLabColor targetLab = colorFilter ? ColorAndGeometryEngine::toOKLab(*target) : OKLabColor{};

    std::vector<std::pair<double, std::size_t>> kept;
    const bool indexed = searchTexts && searchTexts->size() == items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DesignAssetItem& item = items[i];
        if (format && item.format != *format) {
            continue;
        }
        if (tag && !tag->isEmpty() &&
            std::none_of(item.tags.begin(), item.tags.end(),
                         [&](const QString& t) { return t.compare(*tag, Qt::CaseInsensitive) == 0; })) {
            continue;
        }
        if (!needle.isEmpty() && indexed) {
            if (!(*searchTexts)[i].contains(needle)) {
                continue;
            }
        } else if (!needle.isEmpty()) {
            auto has = [&](const QString& text) { return text.toLower().contains(needle); };
            if (!has(item.name) && !has(item.filePath) && std::none_of(item.tags.begin(), item.tags.end(), has) &&
                std::none_of(item.dominantHexColors.begin(), item.dominantHexColors.end(), has)) {
                continue;
            }
        }
        double distance = 0;
        if (colorFilter) {
            distance = std::numeric_limits<double>::infinity();
            for (const DesignRGBColor& color : parseColors(item.dominantHexColors)) {
                distance = std::min(distance, ColorAndGeometryEngine::labDistance(targetLab, ColorAndGeometryEngine::toOKLab(color)));
            }
            if (!(distance <= maxColorDistance)) {
                continue;
            }
        }
        kept.emplace_back(distance, i);
    }
    if (colorFilter) {
        std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<std::size_t> result;
    result.reserve(kept.size());
    for (const auto& entry : kept) {
        result.push_back(entry.second);
    }
    return result;
}

QString AssetLibraryEngine::searchText(const DesignAssetItem& item)
{
    // Fields apart by a character no typed query holds, so a match never spans two fields.
    const QChar separator(0);
    QString text = item.name + separator + item.filePath;
    for (const QStringList* list : {&item.tags, &item.dominantHexColors}) {
        for (const QString& entry : *list) {
            text += separator + entry;
        }
    }
    return text.toLower();
}

std::vector<AssetSimilarityMatch> AssetLibraryEngine::findVisuallySimilar(const QUuid& id, int limit) const
{
    const Items items = snapshot();
    const auto reference = std::find_if(items->begin(), items->end(), [&](const DesignAssetItem& i) { return i.id == id; });
    if (reference == items->end()) {
        return {};
    }
    const auto referencePrint =
        reference->featurePrintData ? ZorvFeaturePrint::unarchive(*reference->featurePrintData) : std::nullopt;
    const std::vector<DesignRGBColor> referenceColors = parseColors(reference->dominantHexColors);

    // Ranked by index first and copied only for the few kept: a large library is not copied.
    struct Ranked
    {
        std::size_t index;
        float distance;
        bool usedVisionAI;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        const DesignAssetItem& item = (*items)[i];
        if (item.id == id) {
            continue;
        }
        if (referencePrint && item.featurePrintData) {
            const auto print = ZorvFeaturePrint::unarchive(*item.featurePrintData);
            const auto distance = print ? referencePrint->distance(*print) : std::nullopt;
            if (distance) {
                ranked.push_back({i, orderable(*distance), true});
                continue;
            }
        }
        const std::vector<DesignRGBColor> colors = parseColors(item.dominantHexColors);
        if (!referenceColors.empty() && !colors.empty()) {
            ranked.push_back({i, orderable(static_cast<float>(averagePaletteDistance(referenceColors, colors))), false});
        }
    }
    // Print matches first, then by distance; equal ones keep catalog order.
    const std::size_t kept = std::min(ranked.size(), static_cast<std::size_t>(std::max(limit, 1)));
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(),
                      [](const Ranked& a, const Ranked& b) {
                          if (a.usedVisionAI != b.usedVisionAI) {
                              return a.usedVisionAI;
                          }
                          if (a.distance != b.distance) {
                              return a.distance < b.distance;
                          }
                          return a.index < b.index;
                      });
    std::vector<AssetSimilarityMatch> matches;
    matches.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        matches.push_back({(*items)[ranked[i].index], ranked[i].distance, ranked[i].usedVisionAI});
    }
    return matches;
}

ZorvExpected<bool, AssetLibraryError> AssetLibraryEngine::addTag(const QString& tag, const QUuid& id)
{
    const QString trimmed = tag.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    return commit([&](std::vector<DesignAssetItem>& items) {
        bool changed = false;
        for (DesignAssetItem& item : items) {
            if (item.id == id) {
                const QStringList tags = normalizeTags(item.tags + QStringList{trimmed});
                changed = changed || tags != item.tags;
                item.tags = tags;
            }
        }
        return changed;
    });
}

ZorvExpected<bool, AssetLibraryError> AssetLibraryEngine::removeTag(const QString& tag, const QUuid& id)
{
    return commit([&](std::vector<DesignAssetItem>& items) {
        bool changed = false;
        for (DesignAssetItem& item : items) {
            if (item.id == id) {
                changed = item.tags.removeIf([&](const QString& t) { return t.compare(tag, Qt::CaseInsensitive) == 0; }) > 0 ||
                          changed;
            }
        }
        return changed;
    });
}

ZorvExpected<bool, AssetLibraryError> AssetLibraryEngine::restoreAsset(const DesignAssetItem& item, std::size_t position)
{
    return commit([&](std::vector<DesignAssetItem>& items) {
        if (std::any_of(items.begin(), items.end(),
                        [&](const DesignAssetItem& i) { return i.id == item.id || i.filePath == item.filePath; })) {
            return false;
        }
        items.insert(items.begin() + std::ptrdiff_t(std::min(position, items.size())), item);
        return true;
    });
}

ZorvExpected<bool, AssetLibraryError> AssetLibraryEngine::removeAsset(const QUuid& id)
{
    return commit([&](std::vector<DesignAssetItem>& items) {
        return std::erase_if(items, [&](const DesignAssetItem& item) { return item.id == id; }) > 0;
    });
}

ZorvExpected<bool, AssetLibraryError> AssetLibraryEngine::clearAll()
{
    return commit([](std::vector<DesignAssetItem>& items) {
        const bool changed = !items.empty();
        items.clear();
        return changed;
    });
}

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
