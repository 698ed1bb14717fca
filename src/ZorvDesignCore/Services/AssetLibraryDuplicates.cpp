/*
 * Finds duplicate assets in the library: each item is reduced to its content hash and feature
 * print, the finder returns pairs of positions, and the positions are turned back into items. With
 * an index view, entries are decoded one at a time and only their keys are kept; without one,
 * duplicatesIn() does the same on the loaded list.
 */
#include "AssetLibraryEngine.h"

#include "AssetCatalogView.h"
#include "AssetDuplicateFinder.h"

#include <algorithm>

namespace {

struct Keys
{
    QByteArray contentHash;
    QByteArray print;
};

// The entries only point into `keys`, so the caller keeps `keys` alive and unchanged until the
// finder has returned.
std::vector<AssetDuplicateFinder::Entry> entriesOf(const std::vector<Keys>& keys)
{
    std::vector<AssetDuplicateFinder::Entry> entries;
    entries.reserve(keys.size());
    for (const Keys& key : keys) {
        entries.push_back({key.contentHash, key.print});
    }
    return entries;
}

Keys keysOf(const DesignAssetItem& item)
{
    // A missing hash or print becomes an empty array, which the finder takes as none known.
    return {item.contentHash ? item.contentHash->toLatin1() : QByteArray(), item.featurePrintData.value_or(QByteArray())};
}

} // namespace

std::vector<AssetDuplicateMatch> AssetLibraryEngine::findDuplicates(bool near,
                                                                    const std::function<bool()>& stopRequested) const
{
    if (const auto view = indexedView()) {
        std::vector<AssetDuplicateMatch> matches;
        // One view serves both passes, so positions stay those of one version of the library.
        std::vector<Keys> keys;
        keys.reserve(view->size());
        for (std::size_t i = 0; i < view->size(); ++i) {
            const auto item = view->item(i);
            // An entry that cannot be decoded still takes a place, with empty keys; skipping it
            // would shift later positions and pair the wrong assets.
            keys.push_back(item ? keysOf(*item) : Keys{});
        }
        for (const AssetDuplicatePair& pair : AssetDuplicateFinder::find(entriesOf(keys), near,
                                                                         AssetDuplicateFinder::defaultNearDistance,
                                                                         stopRequested)) {
            auto first = view->item(pair.first);
            auto second = view->item(pair.second);
            if (first && second) {
                matches.push_back({std::move(*first), std::move(*second), pair.distance, pair.exact});
            }
        }
        return matches;
    }
    return duplicatesIn(*snapshot(), near, stopRequested);
}

std::vector<AssetDuplicateMatch> AssetLibraryEngine::duplicatesIn(const std::vector<DesignAssetItem>& items, bool near,
                                                                  const std::function<bool()>& stopRequested,
                                                                  std::size_t limit)
{
    std::vector<Keys> keys;
    keys.reserve(items.size());
    for (const DesignAssetItem& item : items) {
        keys.push_back(keysOf(item));
    }
    std::vector<AssetDuplicatePair> pairs = AssetDuplicateFinder::find(
        entriesOf(keys), near, AssetDuplicateFinder::defaultNearDistance, stopRequested);
    // The cut keeps the front, where exact pairs stand: 3 exact and 5 near pairs with limit 4
    // leave 3 exact and 1 near.
    pairs.resize(std::min(pairs.size(), limit));
    std::vector<AssetDuplicateMatch> matches;
    matches.reserve(pairs.size());
    for (const AssetDuplicatePair& pair : pairs) {
        matches.push_back({items[pair.first], items[pair.second], pair.distance, pair.exact});
    }
    return matches;
}
