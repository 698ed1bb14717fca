// The library's search, tag, format and colour filters, worked out on the view model's pool as
// the user types. Each request has a generation: a newer one makes the older task stop at its
// next check, and only the newest result is shown. A longer search text filters the rows of the
// result shown instead of the whole library.

#include "AssetLibraryViewModel.h"
#include "DesignBackgroundWork.h"
#include "DesignMainThread.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"

#include <QPointer>

AssetFilter AssetLibraryViewModel::assetFilter() const
{
    return AssetFilter{m_assetSearchQuery, m_selectedAssetTag, m_selectedAssetFormat, m_colorFilterHex, 0.22};
}

void AssetLibraryViewModel::refilter()
{
    const quint64 generation = ++m_filterGeneration;
    m_newestFilter->store(generation);
    auto base = m_filterResult;
    AssetList list = m_allAssets;
    const AssetFilter filter = assetFilter();
    if (list->empty()) {
        // Nothing to filter: shown at once, so an emptied library never shows its last rows.
        auto result = std::make_shared<AssetFilterResult>();
        result->list = list;
        result->filter = filter;
        result->generation = generation;
        result->steps = assetRowSteps(base.get(), *list, result->rows);
        result->stepsFrom = base ? base->generation : 0;
        applyFilterResult(std::move(result));
        return;
    }
    std::shared_ptr<const std::vector<QByteArray>> texts = m_assetSearchIndexFor == list ? m_assetSearchIndex : nullptr;
    const bool narrowing = base && base->list == list && filter.narrows(base->filter);
    QPointer<AssetLibraryViewModel> guard(this);
    m_services.background.run([guard, generation, newest = m_newestFilter, base, list, texts, filter,
                               narrowing](const std::atomic<bool>& stopping) {
        const auto superseded = [&] { return stopping.load() || newest->load() != generation; };
        std::optional<std::vector<std::size_t>> rows = AssetLibraryEngine::filterIndices(
            *list, filter, texts.get(), narrowing ? &base->rows : nullptr, superseded);
        if (!rows) {
            return;
        }
        auto result = std::make_shared<AssetFilterResult>();
        result->list = list;
        result->rows = std::move(*rows);
        result->filter = filter;
        result->generation = generation;
        result->steps = assetRowSteps(base.get(), *list, result->rows, superseded);
        result->stepsFrom = base ? base->generation : 0;
        if (superseded()) {
            return;
        }
        applyOnMainThread(guard, [result = std::shared_ptr<const AssetFilterResult>(std::move(result))](
                                     AssetLibraryViewModel& vm) { vm.applyFilterResult(result); });
    });
}

void AssetLibraryViewModel::applyFilterResult(std::shared_ptr<const AssetFilterResult> result)
{
    // An older request that finished after a newer one was made is not shown.
    if (result->generation != m_filterGeneration) {
        return;
    }
    m_filterResultGeneration = result->generation;
    m_filterResult = std::move(result);
    Q_EMIT filteredAssetsChanged();
}
