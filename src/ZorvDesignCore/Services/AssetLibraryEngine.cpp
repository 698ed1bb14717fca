#include "AssetLibraryEngine.h"

#include "ZorvKit/Utilities/ZorvAtomicFile.h"

#include "AssetProbe.h"
#include "DesignSettingsStore.h"

#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvDesignCore/Engine/ColorMatching.h"
#include "ZorvDesignCore/Engine/DominantPalette.h"
#include "ZorvImageCore/ZorvImageCodecEngine.h"
#include "ZorvKit/Utilities/ZorvFileSetAside.h"
#include "ZorvKit/Vision/ZorvVisionServices.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <limits>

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
// followed (so a link loop cannot trap the walk).
void collect(const QString& folder, bool recursive, int maxFiles, QStringList& into)
{
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (recursive && into.size() >= maxFiles) {
            return;
        }
        if (entry.isDir()) {
            if (recursive && !entry.isSymLink()) {
                collect(entry.filePath(), true, maxFiles, into);
            }
            continue;
        }
        if (DesignAssetFormatCases::supportedExtensions().contains(entry.suffix().toLower())) {
            into.append(entry.absoluteFilePath());
        }
    }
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

AssetLibraryEngine::AssetLibraryEngine(const std::optional<QString>& directory)
    : m_catalogFile(QDir(directory.value_or(DesignSettingsStore::defaultDirectory()))
                        .filePath(QStringLiteral("asset-library.json")))
{
    m_items = load();
}

std::vector<DesignAssetItem> AssetLibraryEngine::load()
{
    std::vector<DesignAssetItem> items;
    bool undecodable = false;
    QFile file(m_catalogFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        undecodable = !document.isArray();
        for (const QJsonValue& value : document.array()) {
            auto item = value.isObject() ? DesignAssetItem::fromJson(value.toObject()) : std::nullopt;
            if (!item) {
                undecodable = true;
                items.clear();
                break;
            }
            items.push_back(std::move(*item));
        }
    }
    const QMutexLocker lock(&m_lock);
    m_catalogUndecodable = undecodable;
    return items;
}

void AssetLibraryEngine::reload()
{
    std::vector<DesignAssetItem> items = load();
    const QMutexLocker lock(&m_lock);
    m_items = std::move(items);
}

bool AssetLibraryEngine::save()
{
    // One save at a time, each writing the list as it is when its turn comes: the newest list
    // always lands last.
    const QMutexLocker saving(&m_saveLock);
    std::vector<DesignAssetItem> snapshot;
    bool setAside = false;
    {
        const QMutexLocker lock(&m_lock);
        snapshot = m_items;
        setAside = m_catalogUndecodable;
    }
    if (!QDir().mkpath(QFileInfo(m_catalogFile).absolutePath())) {
        return false;
    }
    QJsonArray array;
    for (const DesignAssetItem& item : snapshot) {
        array.append(item.toJson());
    }
    // A catalog that did not decode is kept beside the new one rather than overwritten.
    if (setAside && QFile::exists(m_catalogFile)) {
        if (!ZorvFileSetAside::setAside(m_catalogFile)) {
            return false;
        }
    }
    {
        const QMutexLocker lock(&m_lock);
        m_catalogUndecodable = false;
    }
    return ZorvAtomicFile::write(m_catalogFile, QJsonDocument(array).toJson(QJsonDocument::Indented));
}

std::vector<DesignAssetItem> AssetLibraryEngine::allAssets() const
{
    const QMutexLocker lock(&m_lock);
    return m_items;
}

QStringList AssetLibraryEngine::allTags() const
{
    QSet<QString> distinct;
    {
        const QMutexLocker lock(&m_lock);
        for (const DesignAssetItem& item : m_items) {
            distinct.unite(QSet<QString>(item.tags.begin(), item.tags.end()));
        }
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
    const DesignAssetFormat format = DesignAssetFormatCases::fromFileExtension(extension);
    const ExtractedVisualMetadata metadata = AssetProbe::probe(standardised, format);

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

DesignAssetItem AssetLibraryEngine::store(Prepared prepared)
{
    DesignAssetItem& item = prepared.item;
    {
        const QMutexLocker lock(&m_lock);
        const auto existing = std::find_if(m_items.begin(), m_items.end(),
                                           [&](const DesignAssetItem& i) { return i.filePath == item.filePath; });
        if (existing != m_items.end()) {
            // A re-import keeps its place and its earlier tags.
            item.tags = normalizeTags(existing->tags + prepared.tags);
            *existing = item;
        } else {
            m_items.insert(m_items.begin(), item);
        }
    }
    return item;
}

ZorvExpected<DesignAssetItem, AssetLibraryError> AssetLibraryEngine::importFile(const QString& path,
                                                                                const QStringList& tags,
                                                                                bool computeVisionPrint)
{
    auto prepared = prepare(path, tags, computeVisionPrint);
    if (!prepared) {
        return prepared.error();
    }
    const DesignAssetItem stored = store(std::move(prepared).value());
    save();
    const QMutexLocker lock(&m_lock);
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const DesignAssetItem& i) { return i.filePath == stored.filePath; });
    return it != m_items.end() ? *it : stored;
}

std::vector<DesignAssetItem> AssetLibraryEngine::importFolder(const QString& path, bool recursive,
                                                              const QStringList& tags, bool computeVisionPrint,
                                                              int maxFiles)
{
    QStringList files;
    if (QFileInfo(path).isDir()) {
        collect(path, recursive, std::max(maxFiles, 0), files);
    }
    const QStringList folderTags = tags + QStringList{QFileInfo(QDir::cleanPath(path)).fileName()};
    // Probing (the slow part) runs on the pool; storing follows the walk order, so the result is
    // that of a sequential import.
    const QList<ZorvExpected<Prepared, AssetLibraryError>> prepared = QtConcurrent::blockingMapped(
        files, [this, &folderTags, computeVisionPrint](const QString& file) {
            return prepare(file, folderTags, computeVisionPrint);
        });
    std::vector<DesignAssetItem> imported;
    for (const auto& result : prepared) {
        if (result) {
            imported.push_back(store(result.value()));
        }
    }
    if (!imported.empty()) {
        save();
    }
    return imported;
}

std::vector<DesignAssetItem> AssetLibraryEngine::filter(const QString& query, const std::optional<QString>& tag,
                                                        std::optional<DesignAssetFormat> format,
                                                        const std::optional<QString>& nearColorHex,
                                                        double maxColorDistance) const
{
    const std::vector<DesignAssetItem> snapshot = allAssets();
    const QString needle = query.trimmed().toLower();
    const auto target = nearColorHex ? DesignRGBColor::fromHex(*nearColorHex) : std::nullopt;
    const bool colorFilter = target.has_value();
    const OKLabColor targetLab = colorFilter ? ColorAndGeometryEngine::toOKLab(*target) : OKLabColor{};

    std::vector<std::pair<double, DesignAssetItem>> kept;
    for (const DesignAssetItem& item : snapshot) {
        if (format && item.format != *format) {
            continue;
        }
        if (tag && !tag->isEmpty() &&
            std::none_of(item.tags.begin(), item.tags.end(),
                         [&](const QString& t) { return t.compare(*tag, Qt::CaseInsensitive) == 0; })) {
            continue;
        }
        if (!needle.isEmpty()) {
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
        kept.emplace_back(distance, item);
    }
    if (colorFilter) {
        std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<DesignAssetItem> result;
    for (auto& [distance, item] : kept) {
        result.push_back(std::move(item));
    }
    return result;
}

std::vector<AssetSimilarityMatch> AssetLibraryEngine::findVisuallySimilar(const QUuid& id, int limit) const
{
    const std::vector<DesignAssetItem> snapshot = allAssets();
    const auto reference = std::find_if(snapshot.begin(), snapshot.end(), [&](const DesignAssetItem& i) { return i.id == id; });
    if (reference == snapshot.end()) {
        return {};
    }
    const auto referencePrint =
        reference->featurePrintData ? ZorvFeaturePrint::unarchive(*reference->featurePrintData) : std::nullopt;
    const std::vector<DesignRGBColor> referenceColors = parseColors(reference->dominantHexColors);

    std::vector<AssetSimilarityMatch> matches;
    for (const DesignAssetItem& item : snapshot) {
        if (item.id == id) {
            continue;
        }
        if (referencePrint && item.featurePrintData) {
            const auto print = ZorvFeaturePrint::unarchive(*item.featurePrintData);
            const auto distance = print ? referencePrint->distance(*print) : std::nullopt;
            if (distance) {
                matches.push_back({item, *distance, true});
                continue;
            }
        }
        const std::vector<DesignRGBColor> colors = parseColors(item.dominantHexColors);
        if (!referenceColors.empty() && !colors.empty()) {
            matches.push_back({item, static_cast<float>(averagePaletteDistance(referenceColors, colors)), false});
        }
    }
    std::stable_sort(matches.begin(), matches.end(), [](const AssetSimilarityMatch& a, const AssetSimilarityMatch& b) {
        if (a.usedVisionAI != b.usedVisionAI) {
            return a.usedVisionAI;
        }
        return a.distance < b.distance;
    });
    matches.resize(std::min(matches.size(), static_cast<std::size_t>(std::max(limit, 1))));
    return matches;
}

void AssetLibraryEngine::addTag(const QString& tag, const QUuid& id)
{
    const QString trimmed = tag.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    {
        const QMutexLocker lock(&m_lock);
        for (DesignAssetItem& item : m_items) {
            if (item.id == id) {
                item.tags = normalizeTags(item.tags + QStringList{trimmed});
            }
        }
    }
    save();
}

void AssetLibraryEngine::removeTag(const QString& tag, const QUuid& id)
{
    {
        const QMutexLocker lock(&m_lock);
        for (DesignAssetItem& item : m_items) {
            if (item.id == id) {
                item.tags.removeIf([&](const QString& t) { return t.compare(tag, Qt::CaseInsensitive) == 0; });
            }
        }
    }
    save();
}

void AssetLibraryEngine::removeAsset(const QUuid& id)
{
    {
        const QMutexLocker lock(&m_lock);
        std::erase_if(m_items, [&](const DesignAssetItem& item) { return item.id == id; });
    }
    save();
}

void AssetLibraryEngine::clearAll()
{
    {
        const QMutexLocker lock(&m_lock);
        m_items.clear();
    }
    save();
}

std::optional<QString> AssetLibraryEngine::readSVGMarkup(const DesignAssetItem& item) const
{
    if (item.format != DesignAssetFormat::svg) {
        return std::nullopt;
    }
    QFile file(item.filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}
