#pragma once

// The library as the index and the journal together describe it, without decoding it: entries
// the journal never touched are read from the index, the few it touched are decoded and changed
// as the records say. Positions are those of the full list.

#include "AssetCatalogIndex.h"
#include "AssetCatalogJournal.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class AssetCatalogView
{
public:
    // Replays `journal` over the index. `later`, records about to be applied with apply(), only
    // name the entries they may touch.
    AssetCatalogView(std::shared_ptr<const AssetCatalogIndex> index,
                     const std::vector<AssetCatalogJournal::Record>& journal,
                     const std::vector<AssetCatalogJournal::Record>& later = {});

    std::size_t size() const { return m_slots.size(); }
    // True when position i is read from the index (entry() and print() then describe it).
    bool isIndexed(std::size_t i) const { return m_slots[i].decoded < 0; }
    const AssetCatalogIndex::Entry& entry(std::size_t i) const { return m_index->entry(std::size_t(m_slots[i].index)); }
    QByteArrayView print(std::size_t i) const { return m_index->print(std::size_t(m_slots[i].index)); }
    std::optional<DesignAssetItem> item(std::size_t i) const;
    // The same, through `reader`, for positions read in order.
    std::optional<DesignAssetItem> item(std::size_t i, AssetCatalogIndex::Reader& reader) const;
    std::unique_ptr<AssetCatalogIndex::Reader> reader() const
    {
        return std::make_unique<AssetCatalogIndex::Reader>(*m_index);
    }
    // Before print(): false when the index's prints can no longer be read as they were.
    bool loadPrints() const { return m_index->loadPrints(); }
    std::optional<std::size_t> find(const QUuid& id) const;
    // `bytes` are idBytes(id), made once for a scan.
    bool isItem(std::size_t i, const QUuid& id, const AssetCatalogIndex::IdBytes& bytes) const
    {
        const Slot& slot = m_slots[i];
        return slot.decoded >= 0 ? m_decoded[std::size_t(slot.decoded)].id == id
                                 : m_index->hasId(std::size_t(slot.index), bytes);
    }
    // The index pointed at bytes that are no item: it cannot be trusted.
    bool damaged() const { return m_damaged; }
    // The catalog is still the version the index describes.
    bool isCurrent() const { return m_index->isCurrent(); }

    // True when the list changed.
    bool apply(const AssetCatalogJournal::Record& record);

    // What the replay rules need (AssetCatalogReplay).
    bool hasId(std::size_t i, const QUuid& id);
    bool hasPath(std::size_t i, const QString& path);
    DesignAssetItem& mutableItem(std::size_t i);
    void insert(std::size_t i, DesignAssetItem item);
    void erase(std::size_t i) { m_slots.erase(m_slots.begin() + std::ptrdiff_t(i)); }

private:
    // Small and plain, so a change at the front of a large library moves a few megabytes.
    struct Slot
    {
        std::int32_t index = -1;
        std::int32_t decoded = -1; // in m_decoded: the journal touched it
    };
    void noteKeys(const std::vector<AssetCatalogJournal::Record>& records, std::vector<AssetCatalogIndex::IdBytes>& ids,
                  std::vector<std::uint64_t>& paths) const;

    std::shared_ptr<const AssetCatalogIndex> m_index;
    std::vector<Slot> m_slots;
    std::deque<DesignAssetItem> m_decoded; // stays where it is as it grows
    // Entries whose id or path a record names; no other can match one.
    std::vector<bool> m_touched;
    QUuid m_lastId;
    AssetCatalogIndex::IdBytes m_lastIdBytes{};
    QString m_lastPath;
    std::uint64_t m_lastPathHash = 0;
    bool m_damaged = false;
};
