/*
 * Feeds the asset grid from one of two sources: the library's filter result or, while a similarity
 * anchor is set, the similarity matches. Rows are pointers into an asset list that m_source keeps
 * alive, so a switch of source holds the old list until the new rows are in. m_shownGeneration
 * tells which filter result is on show, with 0 for matches or no result, and decides whether a new
 * result's steps can be applied. rowOf() remembers its last lookup, which the model's own row
 * signals keep true.
 */
#include "AssetGridModel.h"

#include "ZorvDesignApp/ViewModels/AssetLibraryViewModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

AssetGridModel::AssetGridModel(AssetLibraryViewModel& viewModel, QObject* parent)
    : DiffingListModel(parent), m_viewModel(viewModel)
{
    connect(&viewModel, &AssetLibraryViewModel::filteredAssetsChanged, this, &AssetGridModel::followFilterResult);
    for (auto signal :
         {&AssetLibraryViewModel::similarMatchesChanged, &AssetLibraryViewModel::similarityAnchorIDChanged}) {
        connect(&viewModel, signal, this, &AssetGridModel::refresh);
    }
    // Removed and inserted ranges let the remembered row be moved along with its asset; after a
    // reset or a new layout it cannot be worked out, so it is forgotten.
    connect(this, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsRemovedAt(first, last); });
    connect(this, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsInsertedAt(first, last); });
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_foundID.reset(); });
    connect(this, &QAbstractItemModel::layoutChanged, this, [this] { m_foundID.reset(); });
    // A filter result may be there already, and no signal would announce it.
    refresh();
}

std::vector<AssetGridEntry> AssetGridModel::libraryRows(const AssetFilterResult& result) const
{
    std::vector<AssetGridEntry> entries;
    entries.reserve(result.rows.size());
    for (const std::size_t index : result.rows) {
        // Points into the result's list without copying, so whoever shows these rows has to hold
        // that list in m_source.
        entries.push_back({&(*result.list)[index]});
    }
    return entries;
}

void AssetGridModel::followFilterResult()
{
    const std::shared_ptr<const AssetFilterResult> result = m_viewModel.filterResult();
    // Matches stay on show while an anchor is set; refresh() fetches the latest result once it is
    // gone.
    if (!result || m_viewModel.similarityAnchorID()) {
        return;
    }
    // Steps describe the way from one given generation to the next, so they fit only if that
    // generation is on show. Generation 0 may also mean similarity matches, whose rows no steps
    // cover, so it counts only with no rows.
    const bool follows =
        result->steps && result->stepsFrom == m_shownGeneration && (m_shownGeneration != 0 || rowCount() == 0);
    // The list has to be the same object as well: with a new list, even rows that are all kept
    // need new pointers.
    if (follows && result->list == m_source &&
        std::all_of(result->steps->begin(), result->steps->end(),
                    [](const AssetRowStep& step) { return step.kind == AssetRowStep::keep; })) {
        m_shownGeneration = result->generation; // the same rows of the same list
        return;
    }
    std::vector<AssetGridEntry> entries = libraryRows(*result);
    // The rows shown until now point into the previous list: it lives until they are replaced.
    const std::shared_ptr<const std::vector<DesignAssetItem>> previous = std::exchange(m_source, result->list);
    m_shownGeneration = result->generation;
    if (follows) {
        applySteps(std::move(entries), *result->steps);
    } else {
        resetItems(std::move(entries));
    }
}

void AssetGridModel::refresh()
{
    if (!m_viewModel.similarityAnchorID()) {
        // Any other generation means the library's rows are already on show and
        // followFilterResult() keeps them current.
        if (m_shownGeneration == 0) {
            // Back from similarity matches (a short list): the library's rows in one go.
            const std::shared_ptr<const AssetFilterResult> result = m_viewModel.filterResult();
            const std::shared_ptr<const std::vector<DesignAssetItem>> previous =
                std::exchange(m_source, result ? result->list : nullptr);
            m_shownGeneration = result ? result->generation : 0;
            std::vector<AssetGridEntry> entries = result ? libraryRows(*result) : std::vector<AssetGridEntry>();
            // Matching a large library's rows with the few shown would stall the UI thread.
            if (entries.size() > maxAssetRowSteps) {
                resetItems(std::move(entries));
            } else {
                setItems(std::move(entries));
            }
        }
        return;
    }
    const std::vector<AssetSimilarityMatch>& matches = m_viewModel.similarMatches();
    // The assets are copied into a list of the model's own, so the rows stay valid when the view
    // model replaces its matches.
    auto assets = std::make_shared<std::vector<DesignAssetItem>>();
    assets->reserve(matches.size());
    for (const AssetSimilarityMatch& match : matches) {
        assets->push_back(match.asset);
    }
    std::vector<AssetGridEntry> entries;
    entries.reserve(matches.size());
    // Pointers are taken only when the list is complete, so no later growth can move the assets
    // they lead to.
    for (std::size_t i = 0; i < matches.size(); ++i) {
        entries.push_back({&(*assets)[i], float(matches[i].similarityPercent()), matches[i].usedVisionAI});
    }
    // Moving the shared pointer leaves the assets where they are, so the new entries still point
    // at them.
    const std::shared_ptr<const std::vector<DesignAssetItem>> previous = std::exchange(m_source, std::move(assets));
    // Keeps filter steps from being applied to these rows and makes refresh() load the library
    // again when the anchor goes.
    m_shownGeneration = 0;
    setItems(std::move(entries));
}

void AssetGridModel::rowsRemovedAt(int first, int last)
{
    if (!m_foundID || m_foundRow < first) {
        return;
    }
    // Removing rows 2 to 4 takes a remembered row 7 to 4. A remembered row inside the range
    // becomes -1, which rowOf() then answers without a search.
    m_foundRow = m_foundRow > last ? m_foundRow - (last - first + 1) : -1;
}

void AssetGridModel::rowsInsertedAt(int first, int last)
{
    if (!m_foundID) {
        return;
    }
    // Rows added at or before the remembered one push it down: with rows 2 and 3 added, row 5
    // becomes 7.
    if (m_foundRow >= first) {
        m_foundRow += last - first + 1;
        return;
    }
    // The asset was known to be absent, so only the new rows can hold it; without this look the
    // remembered -1 would go stale.
    if (m_foundRow < 0) {
        for (int row = first; row <= last; ++row) {
            if (item(row).asset().id == *m_foundID) {
                m_foundRow = row;
                return;
            }
        }
    }
}

int AssetGridModel::rowOf(const QUuid& id) const
{
    // A remembered row is used only if it is in range and still holds this id. A remembered -1
    // cannot be checked that way and relies on rowsInsertedAt().
    if (m_foundID == id && m_foundRow < rowCount() && (m_foundRow < 0 || item(m_foundRow).asset().id == id)) {
        return m_foundRow;
    }
    m_foundID = id;
    m_foundRow = -1;
    for (int row = 0; row < rowCount(); ++row) {
        if (item(row).asset().id == id) {
            m_foundRow = row;
            break;
        }
    }
    return m_foundRow;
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
        if (const std::optional<double> percent = entry.similarityPercent()) {
            parts << QStringLiteral("%1%").arg(std::lround(*percent));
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
        // Library rows have no percentage and answer an invalid variant, which tells the card to
        // leave the similarity badge out; 0 would be drawn as a match.
        return entry.similarityPercent() ? QVariant(*entry.similarityPercent()) : QVariant();
    case UsedVisionRole:
        return entry.usedVisionAI;
    case FormatRole:
        // Sent as an int, which AssetCardDelegate::paint() casts back to the enum.
        return static_cast<int>(asset.format);
    default:
        return {};
    }
}

QHash<int, QByteArray> AssetGridModel::roleNames() const
{
    // Starts from the base class's names, so the standard roles keep theirs.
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
