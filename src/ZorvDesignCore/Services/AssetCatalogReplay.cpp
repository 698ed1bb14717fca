/*
 * Replays journal records over a list of asset items and reports whether any of them changed it. A
 * short run of records goes straight onto the list through the plain rules. A longer run moves the
 * items into IndexedList, which finds them by file path or id through hashes, applies the records
 * there and moves the survivors back at the end. A list with a repeated path or id is handed back
 * unchanged and replayed through the plain rules instead.
 */
#include "AssetCatalogReplay.h"

#include <QHash>

namespace AssetCatalogReplay {
namespace {

// The list newest-last, so an import (which goes first in the list) is a push. Removed items
// leave a gap until a restore, which is rare, lays the list out again.
class IndexedList
{
public:
    // Moves the items out, so the caller's vector stays empty until restoreTo fills it again.
    explicit IndexedList(std::vector<DesignAssetItem>& items)
    {
        m_slots.reserve(items.size());
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            m_slots.push_back({std::move(*it), true});
        }
        items.clear();
        reindex();
    }

    // Lists with an id or a file twice replay through the plain rules, which say which one a
    // record means; every list this engine writes has neither.
    bool isUnique() const { return m_unique; }

    // Walks the slots backwards to regain the front-first order, skipping the gaps. Items are
    // moved out, so this is the last use of the object.
    void restoreTo(std::vector<DesignAssetItem>& items)
    {
        items.clear();
        items.reserve(m_alive);
        for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it) {
            if (it->alive) {
                items.push_back(std::move(it->item));
            }
        }
    }

    // Returns true only when the record took effect. A record whose item is not found, or that
    // would duplicate an id or path, leaves the list as it was.
    bool apply(const AssetCatalogJournal::Record& record)
    {
        using Record = AssetCatalogJournal::Record;
        switch (record.kind) {
        case Record::store:
            // A known path means an update in place: the item keeps its slot, and so its position,
            // and its old tags are merged with the new ones.
            if (const auto at = m_byPath.constFind(record.item.filePath); at != m_byPath.cend()) {
                DesignAssetItem& existing = m_slots[*at].item;
                DesignAssetItem stored = record.item;
                stored.tags = DesignAssetItem::normalizeTags(existing.tags + record.item.tags);
                if (stored.id != existing.id) {
                    if (m_byId.contains(stored.id)) {
                        return false; // not two items of one id
                    }
                    // The id index must follow the item to its new id. The path index needs no
                    // change, since the item was found by that same path.
                    m_byId.remove(existing.id);
                    m_byId.insert(stored.id, *at);
                }
                existing = std::move(stored);
                return true;
            }
            if (m_byId.contains(record.item.id)) {
                return false;
            }
            m_slots.push_back({record.item, true});
            m_byPath.insert(record.item.filePath, m_slots.size() - 1);
            m_byId.insert(record.item.id, m_slots.size() - 1);
            ++m_alive;
            return true;
        case Record::addTag:
            if (DesignAssetItem* item = byId(record.id)) {
                const QStringList tags = DesignAssetItem::normalizeTags(item->tags + QStringList{record.tag});
                const bool changed = tags != item->tags;
                item->tags = tags;
                return changed;
            }
            return false;
        case Record::removeTag:
            if (DesignAssetItem* item = byId(record.id)) {
                return item->tags.removeIf(
                           [&](const QString& t) { return t.compare(record.tag, Qt::CaseInsensitive) == 0; }) > 0;
            }
            return false;
        case Record::remove:
            if (const auto at = m_byId.constFind(record.id); at != m_byId.cend()) {
                const std::size_t slot = *at;
                // The slot stays as a gap because erasing it would shift later slots and
                // invalidate the indexes held in both hashes.
                m_slots[slot].alive = false;
                m_byPath.remove(m_slots[slot].item.filePath);
                m_byId.remove(record.id);
                --m_alive;
                return true;
            }
            return false;
        case Record::restore:
            if (m_byId.contains(record.item.id) || m_byPath.contains(record.item.filePath)) {
                return false;
            }
            // A position past the end is clamped, so the item goes last in the list.
            insertAt(std::min(static_cast<std::size_t>(record.position), m_alive), record.item);
            return true;
        case Record::reprint:
            // Only a print that is still stale is replaced, and a content hash already present is
            // kept.
            if (DesignAssetItem* item = byId(record.id); item && item->hasStalePrint()) {
                item->featurePrintData = record.print;
                if (!item->contentHash) {
                    item->contentHash = record.contentHash;
                }
                return true;
            }
            return false;
        }
        return false;
    }

private:
    struct Slot
    {
        DesignAssetItem item;
        bool alive = true;
    };

    DesignAssetItem* byId(const QUuid& id)
    {
        const auto at = m_byId.constFind(id);
        return at == m_byId.cend() ? nullptr : &m_slots[*at].item;
    }

    // `position` counts from the front of the list, that is from the end of the slots.
    void insertAt(std::size_t position, const DesignAssetItem& item)
    {
        std::vector<Slot> laidOut;
        laidOut.reserve(m_alive + 1);
        for (Slot& slot : m_slots) {
            if (slot.alive) {
                laidOut.push_back(std::move(slot));
            }
        }
        // With the list A, B, C the slots are C, B, A. Position 1 inserts at 3 - 1 = 2, giving C,
        // B, X, A, which reads back as A, X, B, C.
        laidOut.insert(laidOut.begin() + std::ptrdiff_t(laidOut.size() - position), Slot{item, true});
        m_slots = std::move(laidOut);
        reindex();
    }

    // Needed whenever slots have moved, since both hashes hold slot numbers.
    void reindex()
    {
        m_byPath.clear();
        m_byId.clear();
        m_alive = 0;
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (!m_slots[i].alive) {
                continue;
            }
            ++m_alive;
            // Checked before the item's own keys go in, or it would match itself. Once false, it
            // stays false.
            m_unique = !m_byPath.contains(m_slots[i].item.filePath) && !m_byId.contains(m_slots[i].item.id) && m_unique;
            m_byPath.insert(m_slots[i].item.filePath, i);
            m_byId.insert(m_slots[i].item.id, i);
        }
    }

    std::vector<Slot> m_slots;
    // Both hashes cover live slots only, so they must change together with `alive` and m_alive.
    QHash<QString, std::size_t> m_byPath;
    QHash<QUuid, std::size_t> m_byId;
    std::size_t m_alive = 0;
    bool m_unique = true;
};

constexpr std::size_t stopCheckInterval = 1024;

} // namespace

// Gives nothing when stopped. `items` is then unusable as a list: empty if the index had taken the
// items, or only partly replayed under the plain rules.
std::optional<bool> applyAll(std::vector<DesignAssetItem>& items,
                             const std::vector<AssetCatalogJournal::Record>& records,
                             const std::function<bool()>& stopRequested)
{
    if (records.empty()) {
        return false;
    }
    const auto stopped = [&](std::size_t done) {
        // Asked before records 0, 1024, 2048 and so on, so a stop can come before anything is
        // applied.
        return stopRequested && done % stopCheckInterval == 0 && stopRequested();
    };
    bool changed = false;
    if (records.size() < 8) {
        // A change's own few records: the list as it stands is quicker than indexing it.
        ItemVector list(items);
        for (const auto& record : records) {
            // apply stands first so that it still runs once `changed` is true; the other way
            // round, || would skip the remaining records.
            changed = apply(list, record) || changed;
        }
        return changed;
    }
    IndexedList indexed(items);
    if (!indexed.isUnique()) {
        indexed.restoreTo(items);
        ItemVector list(items);
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (stopped(i)) {
                return std::nullopt;
            }
            changed = apply(list, records[i]) || changed;
        }
        return changed;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (stopped(i)) {
            return std::nullopt;
        }
        changed = indexed.apply(records[i]) || changed;
    }
    indexed.restoreTo(items);
    return changed;
}

} // namespace AssetCatalogReplay
