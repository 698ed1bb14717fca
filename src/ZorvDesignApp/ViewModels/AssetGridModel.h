#pragma once

// The asset grid's rows: the filtered library, or the similarity matches while a search is
// shown. Follows the view model and changes by the smallest steps (see DiffingListModel).

#include "DiffingListModel.h"

#include "ZorvDesignCore/Services/DesignAssetItem.h"

#include <memory>
#include <optional>
#include <vector>

class DesignStudioViewModel;

// One row: a position in a shared list, so typing a search copies no items.
struct AssetGridEntry
{
    std::shared_ptr<const std::vector<DesignAssetItem>> source;
    std::size_t index = 0;
    std::optional<double> similarityPercent; // set while similarity matches are shown
    bool usedVisionAI = false;

    const DesignAssetItem& asset() const { return (*source)[index]; }
    // The same row of the same list is the same item; only a new list needs its items compared.
    bool operator==(const AssetGridEntry& other) const
    {
        return similarityPercent == other.similarityPercent && usedVisionAI == other.usedVisionAI &&
               ((source == other.source && index == other.index) || asset() == other.asset());
    }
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
    QUuid keyOf(const AssetGridEntry& entry) const override { return entry.asset().id; }

private:
    DesignStudioViewModel& m_viewModel;
};
