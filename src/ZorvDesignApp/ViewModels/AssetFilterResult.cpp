/*
 * Compares the rows shown before with the new ones and describes the difference as a short run of
 * steps. Each old row is first given its place among the new rows, or -1, by position when the
 * list is the same and by id otherwise. One walk over both sequences then emits the steps, and
 * gives up when stopped, when kept rows changed order or when the steps grow too many.
 */
#include "AssetFilterResult.h"

#include <QHash>
#include <QUuid>

namespace {

// Joins a step to the last one of the same kind, so 500 kept rows in a row are one step of 500.
void addStep(std::vector<AssetRowStep>& steps, AssetRowStep::Kind kind, int count)
{
    if (count <= 0) {
        return;
    }
    if (!steps.empty() && steps.back().kind == kind) {
        steps.back().count += count;
    } else {
        steps.push_back({kind, count});
    }
}

} // namespace

// Old rows A B C and new rows A C D give the targets 0, -1, 1, and so keep 1, remove 1, keep 1,
// insert 1.
std::optional<std::vector<AssetRowStep>> assetRowSteps(const AssetFilterResult* before,
                                                       const std::vector<DesignAssetItem>& list,
                                                       const std::vector<std::size_t>& rows,
                                                       const std::function<bool()>& stopRequested)
{
    const std::vector<std::size_t> none;
    const std::vector<std::size_t>& old = before ? before->rows : none;
    const bool sameList = before && before->list.get() == &list;
    if (sameList && old == rows) {
        // A longer search text that kept every row (the first letters typed often do).
        return old.empty() ? std::vector<AssetRowStep>()
                           : std::vector<AssetRowStep>{{AssetRowStep::keep, int(old.size())}};
    }
    // Where each old row stands among the new ones, or -1.
    std::vector<int> target(old.size(), -1);
    if (sameList) {
        // Within one list a position identifies the item, so a plain table replaces the hashing of
        // ids.
        std::vector<int> rowAt(list.size(), -1);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            rowAt[rows[row]] = int(row);
        }
        for (std::size_t row = 0; row < old.size(); ++row) {
            target[row] = rowAt[old[row]];
        }
    } else if (!old.empty() && !rows.empty()) {
        QHash<QUuid, int> rowOf;
        rowOf.reserve(qsizetype(rows.size()));
        for (std::size_t row = 0; row < rows.size(); ++row) {
            rowOf.insert(list[rows[row]].id, int(row));
        }
        if (stopRequested && stopRequested()) {
            return std::nullopt;
        }
        for (std::size_t row = 0; row < old.size(); ++row) {
            target[row] = rowOf.value((*before->list)[old[row]].id, -1);
        }
    }
    if (stopRequested && stopRequested()) {
        return std::nullopt;
    }
    std::vector<AssetRowStep> steps;
    std::size_t p = 0; // old rows taken
    int q = 0;         // new rows taken
    const int count = int(rows.size());
    while (p < old.size() || q < count) {
        if (steps.size() > maxAssetRowSteps) {
            return std::nullopt;
        }
        if (p < old.size() && target[p] < 0) {
            addStep(steps, AssetRowStep::remove, 1);
            ++p;
        } else if (p < old.size() && target[p] == q) {
            // The same list holds the same items, so only a new list needs them compared.
            const bool changed = !sameList && !((*before->list)[old[p]] == list[rows[std::size_t(q)]]);
            addStep(steps, changed ? AssetRowStep::change : AssetRowStep::keep, 1);
            ++p;
            ++q;
        } else {
            // New rows run up to where the next old row that stays now stands.
            const int end = p < old.size() ? target[p] : count;
            // Old A B and new B A give the targets 1, 0: B is inserted, A kept, and B's target 0
            // then lies behind q = 2.
            if (end < q) {
                return std::nullopt; // the rows that stay changed their order
            }
            // end is past q here, as equality was taken above or ended the loop, so each pass
            // moves on.
            addStep(steps, AssetRowStep::insert, end - q);
            q = end;
        }
    }
    return steps;
}
