#include "AssetCatalogView.h"
#include "AssetDuplicateFinder.h"
#include "AssetLibraryEngine.h"

#include <algorithm>

namespace {

// Views into the items' own hash text and print bytes: at 100,000 items a copy of each would
// stay resident in the heap after the search.
std::vector<AssetDuplicateFinder::Entry> entriesOf(const std::vector<DesignAssetItem>& items)
{
    std::vector<AssetDuplicateFinder::Entry> entries;
    entries.reserve(items.size());
    for (const DesignAssetItem& item : items) {
        entries.push_back({item.contentHash ? QStringView(*item.contentHash) : QStringView(),
                           item.featurePrintData ? QByteArrayView(*item.featurePrintData) : QByteArrayView()});
    }
    return entries;
}

} // namespace

std::vector<AssetDuplicateMatch> AssetLibraryEngine::findDuplicates(bool near,
                                                                    const std::function<bool()>& stopRequested) const
{
    if (const auto view = indexedView()) {
        std::vector<AssetDuplicateMatch> matches;
        // One view serves both passes, so positions stay those of one version of the library.
        // Items are decoded one at a time, so only their two keys are kept for the search.
        std::vector<std::pair<QString, QByteArray>> keys(view->size());
        std::vector<AssetDuplicateFinder::Entry> entries(view->size());
        for (std::size_t i = 0; i < view->size(); ++i) {
            if (auto item = view->item(i)) {
                keys[i] = {item->contentHash.value_or(QString()), item->featurePrintData.value_or(QByteArray())};
                entries[i] = {keys[i].first, keys[i].second};
            }
        }
        for (const AssetDuplicatePair& pair :
             AssetDuplicateFinder::find(entries, near, AssetDuplicateFinder::defaultNearDistance, stopRequested)) {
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
    std::vector<AssetDuplicatePair> pairs =
        AssetDuplicateFinder::find(entriesOf(items), near, AssetDuplicateFinder::defaultNearDistance, stopRequested);
    pairs.resize(std::min(pairs.size(), limit));
    std::vector<AssetDuplicateMatch> matches;
    matches.reserve(pairs.size());
    for (const AssetDuplicatePair& pair : pairs) {
        matches.push_back({items[pair.first], items[pair.second], pair.distance, pair.exact});
    }
    return matches;
}
