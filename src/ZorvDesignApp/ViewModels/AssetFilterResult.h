#pragma once

// One outcome of the asset library's filters, worked out off the UI thread: the positions kept,
// the list and filter they are of, and the steps that turn the rows shown before into these.

#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Rows taken front to back: kept as they are, kept with a changed item, removed or inserted.
struct AssetRowStep
{
    enum Kind : quint8
    {
        keep,
        change,
        remove,
        insert
    };
    Kind kind;
    int count;
    bool operator==(const AssetRowStep&) const = default;
};

struct AssetFilterResult
{
    std::shared_ptr<const std::vector<DesignAssetItem>> list;
    std::vector<std::size_t> rows; // positions in `list`
    AssetFilter filter{};
    quint64 generation = 0;
    // From the result of generation `stepsFrom` to this one; none when the rows that stay changed
    // their order (a colour search sorts by distance) or the change comes in too many pieces to
    // signal at once: the rows are then set anew.
    std::optional<std::vector<AssetRowStep>> steps{};
    quint64 stepsFrom = 0;
};

// More steps than this set the rows anew: each one is a signal every view of the grid takes.
inline constexpr std::size_t maxAssetRowSteps = 1024;

// The steps from `before` (none: no rows) to `rows` of `list`; a row is the same when it is the
// same position of the same list, or the item of the same id. Nothing when stopped too.
std::optional<std::vector<AssetRowStep>> assetRowSteps(const AssetFilterResult* before,
                                                       const std::vector<DesignAssetItem>& list,
                                                       const std::vector<std::size_t>& rows,
                                                       const std::function<bool()>& stopRequested = {});
