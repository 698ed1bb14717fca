/*
 * Turns the view model's assets into rows for a view, from one of two sources: the similarity
 * matches while an anchor is set, otherwise the filtered assets. A change to any input of either
 * source runs refresh(), which builds the whole list anew and hands it to setItems(). data() and
 * rowOf() read only those stored entries, so they show the state of the last refresh.
 */
#include "AssetGridModel.h"

#include "DesignStudioViewModel.h"

AssetGridModel::AssetGridModel(DesignStudioViewModel& viewModel, QObject* parent)
    : DiffingListModel(parent), m_viewModel(viewModel)
{
    // A new filter in the view model needs its signal in this list, or the grid keeps its old
    // rows.
    for (auto signal : {&DesignStudioViewModel::allAssetsChanged, &DesignStudioViewModel::assetSearchQueryChanged,
                        &DesignStudioViewModel::selectedAssetTagChanged, &DesignStudioViewModel::selectedAssetFormatChanged,
                        &DesignStudioViewModel::colorFilterHexChanged, &DesignStudioViewModel::similarMatchesChanged,
                        &DesignStudioViewModel::similarityAnchorIDChanged}) {
        connect(&viewModel, signal, this, &AssetGridModel::refresh);
    }
    // The signals report only later changes, so the first rows are loaded here.
    refresh();
}

void AssetGridModel::refresh()
{
    std::vector<AssetGridEntry> entries;
    // The search, tag and format filters are not applied here to matches, which keep the order the
    // view model gives.
    if (m_viewModel.similarityAnchorID()) {
        for (const AssetSimilarityMatch& match : m_viewModel.similarMatches()) {
            entries.push_back({match.asset, match.similarityPercent(), match.usedVisionAI});
        }
    } else {
        for (DesignAssetItem& asset : m_viewModel.filteredAssets()) {
            entries.push_back({std::move(asset), std::nullopt, false});
        }
    }
    setItems(std::move(entries));
}

// Linear search by id; -1 when the asset is not among the current rows, for example because it is
// filtered out.
int AssetGridModel::rowOf(const QUuid& id) const
{
    for (std::size_t row = 0; row < items().size(); ++row) {
        if (items()[row].asset.id == id) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

QVariant AssetGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const AssetGridEntry& entry = item(index.row());
    const DesignAssetItem& asset = entry.asset;
    switch (role) {
    case Qt::DisplayRole:
        return asset.name;
    case Qt::ToolTipRole:
    case FilePathRole:
        return asset.filePath;
    case IdRole:
        return asset.id;
    case FormatBadgeRole:
        return DesignAssetFormatCases::displayBadge(asset.format);
    case DimensionsRole:
        return asset.dimensionsText();
    case FileSizeRole:
        return asset.formattedSize();
    case ColorsRole:
        return asset.dominantHexColors;
    case TagsRole:
        return asset.tags;
    case SimilarityPercentRole:
        // An invalid QVariant means the row is no match at all, which keeps it distinct from a
        // match of 0 percent.
        return entry.similarityPercent ? QVariant(*entry.similarityPercent) : QVariant();
    case UsedVisionRole:
        return entry.usedVisionAI;
    default:
        return {};
    }
}

QHash<int, QByteArray> AssetGridModel::roleNames() const
{
    // Starting from the base names keeps the standard ones, such as "display" and "toolTip",
    // usable beside these.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({{IdRole, "id"},
                  {FilePathRole, "filePath"},
                  {FormatBadgeRole, "formatBadge"},
                  {DimensionsRole, "dimensions"},
                  {FileSizeRole, "fileSize"},
                  {ColorsRole, "colors"},
                  {TagsRole, "tags"},
                  {SimilarityPercentRole, "similarityPercent"},
                  {UsedVisionRole, "usedVision"}});
    return names;
}
