/*
 * Keeps a list of slots, each pointing either at an entry of the index or at a decoded item, and
 * lets the replay rules edit that list in place of the full catalog. Construction gives each index
 * entry a slot, marks the entries whose id or path hash a record names, then replays the journal
 * through ViewList. The rules call back into hasId, hasPath, mutableItem, insert and erase, which
 * decode an entry only when its path hash matches or it is to be changed. Records applied after
 * construction must have been passed as `later`, or the entries they name go unmatched.
 */
#include "AssetCatalogView.h"

#include "AssetCatalogReplay.h"

#include <algorithm>
#include <cstring>

namespace {

// The replay rules' view of the list; item(i) decodes an entry on first touch.
class ViewList
{
public:
    explicit ViewList(AssetCatalogView& view) : m_view(view) {}
    std::size_t size() const { return m_view.size(); }
    bool hasId(std::size_t i, const QUuid& id) const { return m_view.hasId(i, id); }
    bool hasPath(std::size_t i, const QString& path) const { return m_view.hasPath(i, path); }
    DesignAssetItem& item(std::size_t i) { return m_view.mutableItem(i); }
    void insert(std::size_t i, DesignAssetItem item) { m_view.insert(i, std::move(item)); }
    void erase(std::size_t i) { m_view.erase(i); }

private:
    AssetCatalogView& m_view;
};

} // namespace

AssetCatalogView::AssetCatalogView(std::shared_ptr<const AssetCatalogIndex> index,
                                   const std::vector<AssetCatalogJournal::Record>& journal,
                                   const std::vector<AssetCatalogJournal::Record>& later)
    : m_index(std::move(index))
{
    m_slots.resize(m_index->size());
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].index = static_cast<std::int32_t>(i);
    }
    // Numbered by index entry, not by list position, so inserts and erases leave it valid.
    m_touched.assign(m_index->size(), false);
    if (journal.empty() && later.empty()) {
        return;
    }
    // A few keys against every entry: sorted, each entry looked up by halving.
    std::vector<AssetCatalogIndex::IdBytes> ids;
    std::vector<std::uint64_t> paths;
    noteKeys(journal, ids, paths);
    noteKeys(later, ids, paths);
    std::sort(ids.begin(), ids.end());
    std::sort(paths.begin(), paths.end());
    for (std::size_t i = 0; i < m_index->size(); ++i) {
        const AssetCatalogIndex::Entry& entry = m_index->entry(i);
        // Two paths sharing a hash at worst mark an entry needlessly; hasPath compares the real
        // path.
        if (std::binary_search(paths.begin(), paths.end(), entry.pathHash)) {
            m_touched[i] = true;
            continue;
        }
        AssetCatalogIndex::IdBytes id;
        std::memcpy(id.data(), entry.id, id.size());
        m_touched[i] = std::binary_search(ids.begin(), ids.end(), id);
    }
    // `later` has only marked entries so far; its records change nothing until the caller passes
    // them to apply().
    for (const auto& record : journal) {
        apply(record);
    }
}

void AssetCatalogView::noteKeys(const std::vector<AssetCatalogJournal::Record>& records,
                                std::vector<AssetCatalogIndex::IdBytes>& ids, std::vector<std::uint64_t>& paths) const
{
    for (const auto& record : records) {
        // Noted for each kind of record: a key that matches nothing costs one lookup, while a
        // missed one would hide an entry from the rules.
        ids.push_back(AssetCatalogIndex::idBytes(record.id));
        if (record.kind == AssetCatalogJournal::Record::store || record.kind == AssetCatalogJournal::Record::restore) {
            ids.push_back(AssetCatalogIndex::idBytes(record.item.id));
            paths.push_back(AssetCatalogIndex::hashPath(record.item.filePath));
        }
    }
}

std::optional<DesignAssetItem> AssetCatalogView::item(std::size_t i) const
{
    const Slot& slot = m_slots[i];
    if (slot.decoded >= 0) {
        return m_decoded[std::size_t(slot.decoded)];
    }
    return m_index->item(std::size_t(slot.index));
}

std::optional<DesignAssetItem> AssetCatalogView::item(std::size_t i, AssetCatalogIndex::Reader& reader) const
{
    const Slot& slot = m_slots[i];
    if (slot.decoded >= 0) {
        return m_decoded[std::size_t(slot.decoded)];
    }
    return reader.item(std::size_t(slot.index));
}

// Ignores the touched marks, so unlike hasId it also finds ids that no record named.
std::optional<std::size_t> AssetCatalogView::find(const QUuid& id) const
{
    const AssetCatalogIndex::IdBytes bytes = AssetCatalogIndex::idBytes(id);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (isItem(i, id, bytes)) {
            return i;
        }
    }
    return std::nullopt;
}

bool AssetCatalogView::apply(const AssetCatalogJournal::Record& record)
{
    ViewList list(*this);
    return AssetCatalogReplay::apply(list, record);
}

bool AssetCatalogView::hasId(std::size_t i, const QUuid& id)
{
    // The decoded item comes first because a re-import may have given it an id that differs from
    // the index entry's.
    const Slot& slot = m_slots[i];
    if (slot.decoded >= 0) {
        return m_decoded[std::size_t(slot.decoded)].id == id;
    }
    if (!m_touched[std::size_t(slot.index)]) {
        return false;
    }
    // The rules scan the whole list for one id, so its bytes are converted once and kept until
    // another id is asked for.
    if (id != m_lastId) {
        m_lastId = id;
        m_lastIdBytes = AssetCatalogIndex::idBytes(id);
    }
    return m_index->hasId(std::size_t(slot.index), m_lastIdBytes);
}

bool AssetCatalogView::hasPath(std::size_t i, const QString& path)
{
    const Slot& slot = m_slots[i];
    if (slot.decoded >= 0) {
        return m_decoded[std::size_t(slot.decoded)].filePath == path;
    }
    if (!m_touched[std::size_t(slot.index)]) {
        return false;
    }
    if (path != m_lastPath) {
        m_lastPath = path;
        m_lastPathHash = AssetCatalogIndex::hashPath(path);
    }
    // The hash only rules entries out; the path itself decides.
    return m_index->entry(std::size_t(slot.index)).pathHash == m_lastPathHash && mutableItem(i).filePath == path;
}

// Decodes at most once per slot. An entry that can't be decoded becomes a default item, so the
// rules still get a reference, and the view stays marked as damaged.
DesignAssetItem& AssetCatalogView::mutableItem(std::size_t i)
{
    Slot& slot = m_slots[i];
    if (slot.decoded < 0) {
        auto decoded = m_index->item(std::size_t(slot.index));
        m_damaged = m_damaged || !decoded;
        // Taken before the push, so it is the new item's place: with three items decoded, the
        // fourth gets 3.
        slot.decoded = static_cast<std::int32_t>(m_decoded.size());
        m_decoded.push_back(std::move(decoded).value_or(DesignAssetItem()));
    }
    return m_decoded[std::size_t(slot.decoded)];
}

void AssetCatalogView::insert(std::size_t i, DesignAssetItem item)
{
    // Later positions shift but keep their targets: after an insert at 0, position 1 reads index
    // entry 0. The new slot has no index entry, so entry() and print() must not be called for it.
    m_slots.insert(m_slots.begin() + std::ptrdiff_t(i), Slot{-1, static_cast<std::int32_t>(m_decoded.size())});
    m_decoded.push_back(std::move(item));
}
