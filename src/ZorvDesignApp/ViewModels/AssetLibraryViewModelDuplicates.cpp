// Possible duplicates in the asset library, for the asset tab's banner and its review.

#include "AssetLibraryViewModel.h"
#include "DesignBackgroundWork.h"
#include "DesignMainThread.h"
#include "ZorvDesignApp/Platform/DesignTimerSource.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"

#include <QSet>

#include <algorithm>

namespace {

// The pairs the review holds at most, the best ranked: each carries both items whole, and a
// library of look-alikes (a folder of flat swatches) can have tens of thousands.
constexpr std::size_t maxShownPairs = 2000;

bool samePair(const AssetDuplicateMatch& match, const std::pair<QUuid, QUuid>& pair)
{
    return (match.first.id == pair.first && match.second.id == pair.second) ||
           (match.first.id == pair.second && match.second.id == pair.first);
}

} // namespace

void AssetLibraryViewModel::scheduleDuplicateScan()
{
    // Pairs naming an asset that is gone leave at once; the search itself waits for quiet.
    QSet<QUuid> named;
    for (const AssetDuplicateMatch& match : m_duplicateMatches) {
        named.insert(match.first.id);
        named.insert(match.second.id);
    }
    if (!named.isEmpty()) {
        QSet<QUuid> present;
        for (const DesignAssetItem& item : *m_allAssets) {
            if (named.contains(item.id)) {
                present.insert(item.id);
            }
        }
        if (present.size() != named.size()) {
            std::vector<AssetDuplicateMatch> kept;
            for (const AssetDuplicateMatch& match : m_duplicateMatches) {
                if (present.contains(match.first.id) && present.contains(match.second.id)) {
                    kept.push_back(match);
                }
            }
            setDuplicateMatches(std::move(kept));
        }
    }
    const quint64 generation = ++m_duplicateGeneration;
    m_duplicateScan = m_services.timers.startSingleShot(duplicateScanDelayMilliseconds, [this, generation] {
        QPointer<AssetLibraryViewModel> guard(this);
        m_services.background.run(
            [guard, generation, items = m_allAssets](const std::atomic<bool>& stopping) {
                std::vector<AssetDuplicateMatch> matches = AssetLibraryEngine::duplicatesIn(
                    *items, true, [&stopping] { return stopping.load(); }, maxShownPairs);
                if (stopping) {
                    return;
                }
                applyOnMainThread(guard, [generation, matches = std::move(matches)](AssetLibraryViewModel& vm) mutable {
                    if (generation == vm.m_duplicateGeneration) {
                        vm.setDuplicateMatches(std::move(matches));
                    }
                });
            },
            DesignBackgroundWork::Lane::bulk);
    });
}

void AssetLibraryViewModel::setDuplicateMatches(std::vector<AssetDuplicateMatch> value)
{
    std::erase_if(value, [this](const AssetDuplicateMatch& match) {
        return std::any_of(m_keptDuplicatePairs.begin(), m_keptDuplicatePairs.end(),
                           [&](const auto& pair) { return samePair(match, pair); });
    });
    if (value == m_duplicateMatches) {
        return;
    }
    m_duplicateMatches = std::move(value);
    Q_EMIT duplicateMatchesChanged();
}

void AssetLibraryViewModel::keepDuplicatePair(const AssetDuplicateMatch& match)
{
    m_keptDuplicatePairs.emplace_back(match.first.id, match.second.id);
    setDuplicateMatches(m_duplicateMatches);
}
