#pragma once

// The asset grid's rows: the filtered library, or the similarity matches while a search is
// shown. Follows the view model's filter results by the steps worked out with them (see
// DiffingListModel::applySteps), so the UI thread never filters or compares the library.

#include "ZorvDesignApp/ViewModels/AssetFilterResult.h"
#include "ZorvDesignApp/Views/DiffingListModel.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class AssetLibraryViewModel;

// One row: an item of a list the model keeps alive, so typing a search copies no items and a
// library of any size costs one small entry per row.
struct AssetGridEntry
{
    const DesignAssetItem* item = nullptr;
    // Set while similarity matches are shown; a float and no optional, so a row of a large
    // library takes 16 bytes.
    float percent = std::numeric_limits<float>::quiet_NaN();
    bool usedVisionAI = false;

    const DesignAssetItem& asset() const { return *item; }
    std::optional<double> similarityPercent() const
    {
        return std::isnan(percent) ? std::nullopt : std::optional<double>(percent);
    }
    // The same item of the same list is the same row; only items of two lists are compared.
    bool operator==(const AssetGridEntry& other) const
    {
        return similarityPercent() == other.similarityPercent() && usedVisionAI == other.usedVisionAI &&
               (item == other.item || *item == *other.item);
    }
};

static_assert(sizeof(AssetGridEntry) <= 16, "a row per item of a large library");

class AssetGridModel : public DiffingListModel<AssetGridEntry, QUuid>
{
public:
    enum Role
    {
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
    void followFilterResult();
    std::vector<AssetGridEntry> libraryRows(const AssetFilterResult& result) const;
    // rowOf() for one id without a scan per signal: the row moves with the rows before it.
    void rowsRemovedAt(int first, int last);
    void rowsInsertedAt(int first, int last);

    AssetLibraryViewModel& m_viewModel;
    // The result the rows show; 0 while similarity matches (or nothing) are shown.
    quint64 m_shownGeneration = 0;
    mutable std::optional<QUuid> m_foundID;
    mutable int m_foundRow = -1; // -1: not among the rows
    // The list the rows point into.
    std::shared_ptr<const std::vector<DesignAssetItem>> m_source;
};
