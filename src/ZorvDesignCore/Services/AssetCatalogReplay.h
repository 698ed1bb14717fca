#pragma once

// What each journal record does to a list of assets. The same rules run over the whole catalog in
// memory and over only the entries a change touches (what a command-line change looks up
// through the index), so both see the outcome the change had when it was written.
//
// A list offers size(), hasId(i, id), hasPath(i, path), item(i) (mutable), insert(i, item) and
// erase(i).

#include "AssetCatalogJournal.h"
#include "DesignAssetItem.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace AssetCatalogReplay {

// True when the list changed.
template <typename List> bool apply(List& list, const AssetCatalogJournal::Record& record)
{
    using Record = AssetCatalogJournal::Record;
    bool changed = false;
    switch (record.kind) {
    case Record::store:
        // A re-import keeps its place and its earlier tags.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list.hasPath(i, record.item.filePath)) {
                for (std::size_t other = 0; other < list.size(); ++other) {
                    if (other != i && list.hasId(other, record.item.id)) {
                        return false; // not two items of one id
                    }
                }
                DesignAssetItem& existing = list.item(i);
                DesignAssetItem stored = record.item;
                stored.tags = DesignAssetItem::normalizeTags(existing.tags + record.item.tags);
                existing = std::move(stored);
                return true;
            }
        }
        // Ids stay unique: a new item under an id another already has is not the user's import.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list.hasId(i, record.item.id)) {
                return false;
            }
        }
        list.insert(0, record.item);
        return true;
    case Record::addTag:
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list.hasId(i, record.id)) {
                DesignAssetItem& item = list.item(i);
                const QStringList tags = DesignAssetItem::normalizeTags(item.tags + QStringList{record.tag});
                changed = changed || tags != item.tags;
                item.tags = tags;
            }
        }
        return changed;
    case Record::removeTag:
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list.hasId(i, record.id)) {
                changed = list.item(i).tags.removeIf([&](const QString& t) {
                    return t.compare(record.tag, Qt::CaseInsensitive) == 0;
                }) > 0 || changed;
            }
        }
        return changed;
    case Record::remove:
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list.hasId(i, record.id)) {
                list.erase(i);
                changed = true;
            }
        }
        return changed;
    case Record::restore:
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list.hasId(i, record.item.id) || list.hasPath(i, record.item.filePath)) {
                return false;
            }
        }
        list.insert(std::min(static_cast<std::size_t>(record.position), list.size()), record.item);
        return true;
    case Record::reprint:
        // Only a stale print is replaced: whatever else happened to the item meanwhile stays.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list.hasId(i, record.id) && list.item(i).hasStalePrint()) {
                DesignAssetItem& item = list.item(i);
                item.featurePrintData = record.print;
                if (!item.contentHash) {
                    item.contentHash = record.contentHash;
                }
                changed = true;
            }
        }
        return changed;
    }
    return false;
}

// The whole catalog held as items.
class ItemVector
{
public:
    explicit ItemVector(std::vector<DesignAssetItem>& items) : m_items(items) {}
    std::size_t size() const { return m_items.size(); }
    bool hasId(std::size_t i, const QUuid& id) const { return m_items[i].id == id; }
    bool hasPath(std::size_t i, const QString& path) const { return m_items[i].filePath == path; }
    DesignAssetItem& item(std::size_t i) { return m_items[i]; }
    void insert(std::size_t i, DesignAssetItem item)
    {
        m_items.insert(m_items.begin() + std::ptrdiff_t(i), std::move(item));
    }
    void erase(std::size_t i) { m_items.erase(m_items.begin() + std::ptrdiff_t(i)); }

private:
    std::vector<DesignAssetItem>& m_items;
};

// The records over the whole list, each found by its id or path in constant time, so a long
// journal replays in time proportional to its length, not to its length times the library's.
// Nothing when `stopRequested` said so first: the list is then part-way, for the caller to drop.
// True when the list changed.
std::optional<bool> applyAll(std::vector<DesignAssetItem>& items,
                             const std::vector<AssetCatalogJournal::Record>& records,
                             const std::function<bool()>& stopRequested = {});

} // namespace AssetCatalogReplay
