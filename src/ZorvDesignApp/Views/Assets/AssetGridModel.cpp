#include "AssetGridModel.h"

#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"

#include <cmath>
#include <utility>

AssetGridModel::AssetGridModel(AssetLibraryViewModel& viewModel, QObject* parent)
    : DiffingListModel(parent), m_viewModel(viewModel)
{
    for (auto signal : {&AssetLibraryViewModel::allAssetsChanged, &AssetLibraryViewModel::assetSearchQueryChanged,
                        &AssetLibraryViewModel::selectedAssetTagChanged, &AssetLibraryViewModel::selectedAssetFormatChanged,
                        &AssetLibraryViewModel::colorFilterHexChanged, &AssetLibraryViewModel::similarMatchesChanged,
                        &AssetLibraryViewModel::similarityAnchorIDChanged}) {
        connect(&viewModel, signal, this, &AssetGridModel::refresh);
    }
    refresh();
}

void AssetGridModel::refresh()
{
    std::vector<AssetGridEntry> entries;
    std::shared_ptr<const std::vector<DesignAssetItem>> source;
    if (m_viewModel.similarityAnchorID()) {
        const std::vector<AssetSimilarityMatch>& matches = m_viewModel.similarMatches();
        auto assets = std::make_shared<std::vector<DesignAssetItem>>();
        assets->reserve(matches.size());
        for (const AssetSimilarityMatch& match : matches) {
            assets->push_back(match.asset);
        }
        source = std::move(assets);
        entries.reserve(matches.size());
        for (std::size_t i = 0; i < matches.size(); ++i) {
            entries.push_back({&(*source)[i], matches[i].similarityPercent(), matches[i].usedVisionAI});
        }
    } else {
        source = m_viewModel.allAssetsSnapshot();
        const std::vector<std::size_t> indices = m_viewModel.filteredAssetIndices();
        entries.reserve(indices.size());
        for (const std::size_t index : indices) {
            entries.push_back({&(*source)[index], std::nullopt, false});
        }
    }
    // The rows shown until now point into the previous list: it lives until they are replaced.
    const std::shared_ptr<const std::vector<DesignAssetItem>> previous = std::exchange(m_source, std::move(source));
    setItems(std::move(entries));
}

int AssetGridModel::rowOf(const QUuid& id) const
{
    for (std::size_t row = 0; row < items().size(); ++row) {
        if (items()[row].asset().id == id) {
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
    const DesignAssetItem& asset = entry.asset();
    switch (role) {
    case Qt::DisplayRole:
        return asset.name;
    case Qt::AccessibleDescriptionRole: {
        // What the card shows beside its name.
        QStringList parts{DesignAssetFormatCases::displayBadge(asset.format), asset.dimensionsText()};
        if (entry.similarityPercent) {
            parts << QStringLiteral("%1%").arg(std::lround(*entry.similarityPercent));
        }
        return parts.join(QStringLiteral(", "));
    }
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
        return entry.similarityPercent ? QVariant(*entry.similarityPercent) : QVariant();
    case UsedVisionRole:
        return entry.usedVisionAI;
    case FormatRole:
        return static_cast<int>(asset.format);
    default:
        return {};
    }
}

QHash<int, QByteArray> AssetGridModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({{IdRole, "id"},
                  {FilePathRole, "filePath"},
                  {FormatBadgeRole, "formatBadge"},
                  {DimensionsRole, "dimensions"},
                  {FileSizeRole, "fileSize"},
                  {ColorsRole, "colors"},
                  {TagsRole, "tags"},
                  {SimilarityPercentRole, "similarityPercent"},
                  {UsedVisionRole, "usedVision"},
                  {FormatRole, "format"}});
    return names;
}
