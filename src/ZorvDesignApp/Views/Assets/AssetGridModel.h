#pragma once

// The asset grid's rows: the filtered library, or the similarity matches while a search is
// shown. Follows the view model and changes by the smallest steps (see DiffingListModel).

#include "ZorvDesignApp/Views/DiffingListModel.h"

#include "ZorvDesignCore/Services/DesignAssetItem.h"

#include <memory>
#include <optional>
#include <vector>

class AssetLibraryViewModel;

// One row: an item of a list the model keeps alive, so typing a search copies no items and a
// library of any size costs one small entry per row.
struct AssetGridEntry
{
    const DesignAssetItem* item = nullptr;
    std::optional<double> similarityPercent; // set while similarity matches are shown
    bool usedVisionAI = false;

    const DesignAssetItem& asset() const { return *item; }
    // The same item of the same list is the same row; only items of two lists are compared.
    bool operator==(const AssetGridEntry& other) const
    {
        return similarityPercent == other.similarityPercent && usedVisionAI == other.usedVisionAI &&
               (item == other.item || *item == *other.item);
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
        SimilarityPercentRole, // none unless similarity matches are shown
        UsedVisionRole,
        FormatRole, // DesignAssetFormat, as an int
    };

    explicit AssetGridModel(AssetLibraryViewModel& viewModel, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The row of an asset, or -1.
    int rowOf(const QUuid& id) const;

    void refresh();

protected:
    QUuid keyOf(const AssetGridEntry& entry) const override { return entry.asset().id; }

private:
    AssetLibraryViewModel& m_viewModel;
    // The list the rows point into.
    std::shared_ptr<const std::vector<DesignAssetItem>> m_source;
};
