#pragma once

// The asset grid's rows: the filtered library, or the similarity matches while a search is
// shown. Follows the view model and changes by the smallest steps (see DiffingListModel).

#include "DiffingListModel.h"

#include "ZorvDesignCore/Services/DesignAssetItem.h"

#include <optional>

class DesignStudioViewModel;

struct AssetGridEntry
{
    DesignAssetItem asset;
    std::optional<double> similarityPercent; // set while similarity matches are shown
    bool usedVisionAI = false;

    bool operator==(const AssetGridEntry&) const = default;
};

class AssetGridModel : public DiffingListModel<AssetGridEntry, QUuid>
{
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        FilePathRole,
        FormatBadgeRole,
        DimensionsRole,
        FileSizeRole,
        ColorsRole,
        TagsRole,
        SimilarityPercentRole,
        UsedVisionRole,
    };

    explicit AssetGridModel(DesignStudioViewModel& viewModel, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The row of an asset, or -1.
    int rowOf(const QUuid& id) const;

    void refresh();

protected:
    QUuid keyOf(const AssetGridEntry& entry) const override { return entry.asset.id; }

private:
    DesignStudioViewModel& m_viewModel;
};
