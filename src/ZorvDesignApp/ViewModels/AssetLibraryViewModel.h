#pragma once

// The asset library's state and work: the catalog and its engine, the list with its search, tag,
// format and colour filters, the selection, imports, similarity, duplicates, tags and removal.
// Catalog changes run off the UI thread, one at a time and in the order asked for. The studio's
// view model owns it and lends it the shell (texts, toasts, clipboard, file manager) and the
// two things an asset is sent to: the mockup studio and the colour lab.

#include "AssetFilterResult.h"
#include "ZorvDesignCore/Services/DesignAssetItem.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "ZorvKit/Utilities/ZorvExpected.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AssetCatalogWatcher;
class AssetLibraryEngine;
class DesignBackgroundWork;
class DesignFileDialogs;
class DesignTimerHandle;
class DesignTimerSource;
class QThreadPool;
class ZorvAppLogger;
class ZorvThumbnailCache;

class AssetLibraryViewModel : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        DesignBackgroundWork& background;
        DesignTimerSource& timers;
        DesignFileDialogs& fileDialogs;
        ZorvAppLogger& logger;
        // Folder of asset-library.json; none: the default one.
        std::optional<QString> dataDirectory;
        std::shared_ptr<const ZorvThumbnailCache> thumbnailCache;
        std::function<QString(const QString& en, const QString& tr)> text;
        std::function<ZorvLanguage()> language;
        std::function<void(const QString& message, bool isError)> toast;
        std::function<void(const QString& message, std::function<void()> undo)> undoToast;
        std::function<void(const QString& text, const QString& toast)> copy;
        std::function<void(const QString& path)> reveal;
        std::function<void(const DesignAssetItem& asset)> useInMockupStudio;
        std::function<void(const QString& hex)> useColor;
    };

    // Waits at most this long at quit for the catalog change under way.
    static constexpr int catalogStopMilliseconds = 2000;
    // How long the asset library stays quiet before the catalog takes in its journal.
    static constexpr int journalFoldIdleMilliseconds = 30000;
    // How long the library stays unchanged before it is searched for duplicates (a burst of
    // imports and removals searches once).
    static constexpr int duplicateScanDelayMilliseconds = 1500;
    // Larger SVG files are not copied as markup.
    static constexpr qint64 maxSVGMarkupBytes = 8 * 1024 * 1024;

    explicit AssetLibraryViewModel(Services services, QObject* parent = nullptr);
    ~AssetLibraryViewModel() override;

    // Observable state.
    const std::vector<DesignAssetItem>& allAssets() const { return *m_allAssets; }
    // The same list, shared: it never changes once handed out.
    using AssetList = std::shared_ptr<const std::vector<DesignAssetItem>>;
    const AssetList& allAssetsSnapshot() const { return m_allAssets; }
    const std::optional<QUuid>& selectedAssetID() const { return m_selectedAssetID; }
    const QString& assetSearchQuery() const { return m_assetSearchQuery; }
    const std::optional<QString>& selectedAssetTag() const { return m_selectedAssetTag; }
    const std::optional<DesignAssetFormat>& selectedAssetFormat() const { return m_selectedAssetFormat; }
    const std::optional<QString>& colorFilterHex() const { return m_colorFilterHex; }
    const std::vector<AssetSimilarityMatch>& similarMatches() const { return m_similarMatches; }
    const std::optional<QUuid>& similarityAnchorID() const { return m_similarityAnchorID; }
    // Possible duplicates in the library, found in the background a moment after it changes; pairs
    // the user chose to keep are left out.
    const std::vector<AssetDuplicateMatch>& duplicateMatches() const { return m_duplicateMatches; }
    bool isImportingAssets() const { return m_isImportingAssets; }
    // True until the catalog has been read once: an empty list then means "not yet", not "none".
    bool isLoadingAssetCatalog() const { return m_isLoadingAssetCatalog; }
    int assetCatalogItemsRead() const { return m_assetCatalogItemsRead; }
    bool isComputingSimilarity() const { return m_isComputingSimilarity; }
    const QString& newAssetTagText() const { return m_newAssetTagText; }
    const std::shared_ptr<const ZorvThumbnailCache>& thumbnailCache() const { return m_services.thumbnailCache; }
    QString t(const QString& en, const QString& tr) const { return m_services.text(en, tr); }
    ZorvLanguage language() const { return m_services.language(); }

    // What the user sets.
    void setSelectedAssetID(const std::optional<QUuid>& value);
    void setAssetSearchQuery(const QString& value);
    void setSelectedAssetTag(const std::optional<QString>& value);
    void setSelectedAssetFormat(const std::optional<DesignAssetFormat>& value);
    void setColorFilterHex(const std::optional<QString>& value);
    void setNewAssetTagText(const QString& value);
    // Derived, but open so tests can stage a library and its matches without the engines.
    void setAllAssets(const std::vector<DesignAssetItem>& value);
    void setAllAssets(AssetList value);
    void setSimilarMatches(const std::vector<AssetSimilarityMatch>& value);
    void setSimilarityAnchorID(const std::optional<QUuid>& value);

    std::optional<DesignAssetItem> selectedAsset() const;
    // The filters as set now.
    AssetFilter assetFilter() const;
    // The filtered library as last worked out (off this thread, a moment after the list or a
    // filter changed: filteredAssetsChanged says when); none before the first.
    const std::shared_ptr<const AssetFilterResult>& filterResult() const { return m_filterResult; }
    // True while a newer filter than filterResult()'s is being worked out.
    bool isFilteringAssets() const { return m_filterResultGeneration != m_filterGeneration; }
    std::vector<DesignAssetItem> filteredAssets() const;
    // The same as positions in the result's list, without copying the items.
    std::vector<std::size_t> filteredAssetIndices() const;
    // Every tag of the library, sorted; follows the list a moment later (gathered off this thread).
    QStringList availableAssetTags() const { return m_assetTags; }
    void promptImportAssetFiles();
    void promptImportAssetFolder();
    // Files and folders of one drop or one panel, imported together with one toast.
    void importAssetURLs(const QStringList& paths);
    void findVisuallySimilarAssets(const DesignAssetItem& asset);
    void clearSimilaritySearch();
    void addTagToSelectedAsset();
    void removeTag(const QString& tag, const QUuid& assetID);
    void deleteAsset(const DesignAssetItem& asset);
    // Both stay: the pair is not offered again while the app runs.
    void keepDuplicatePair(const AssetDuplicateMatch& match);
    void copySVGMarkup(const DesignAssetItem& asset);
    void revealAssetInFinder(const DesignAssetItem& asset) { m_services.reveal(asset.filePath); }
    void useAssetInMockupStudio(const DesignAssetItem& asset) { m_services.useInMockupStudio(asset); }
    void useColor(const QString& hex) { m_services.useColor(hex); }

    // Waits until no catalog change runs. For tests and benchmarks.
    void waitForCatalogQueue();
    bool isChangingCatalog() const;
    // Stops the timers, lets the change under way finish and folds the journal into the catalog,
    // so tools that read only the catalog see the library as it was left.
    void prepareForTermination();
    // Quitting: reads of the catalog under way stop between items; nothing held since is written.
    void stopCatalogReads();

Q_SIGNALS:
    void allAssetsChanged();
    void availableAssetTagsChanged();
    void selectedAssetIDChanged();
    void assetSearchQueryChanged();
    void selectedAssetTagChanged();
    void selectedAssetFormatChanged();
    void colorFilterHexChanged();
    void similarMatchesChanged();
    void similarityAnchorIDChanged();
    void duplicateMatchesChanged();
    void filteredAssetsChanged();
    void isImportingAssetsChanged();
    void isLoadingAssetCatalogChanged();
    void assetCatalogItemsReadChanged();
    void newAssetTagTextChanged();
    // Passed on from the studio.
    void languageChanged();

private:
    void setIsImportingAssets(bool value);
    void setIsLoadingAssetCatalog(bool value);
    void setAssetCatalogItemsRead(int value);
    void setIsComputingSimilarity(bool value);

    // Another process's change to the catalog shows here: the file is watched and reloaded off
    // the UI thread.
    void followAssetCatalog();
    void followCatalogLoadProgress();
    void reloadAssetCatalog();
    // Toasts what the engine found and did that the user must hear of (a journal set aside, a
    // catalog that could not be written whole).
    void sayLibraryNotices();
    void applyReloadedAssets(const AssetList& items);
    // Filters the list again off this thread; a newer request stops an older one.
    void refilter();
    void applyFilterResult(std::shared_ptr<const AssetFilterResult> result);
    void buildAssetSearchIndex();
    void scheduleJournalFold();
    void scheduleDuplicateScan();
    void setDuplicateMatches(std::vector<AssetDuplicateMatch> value);
    void setAssetTags(const QStringList& tags);
    // Once the library is first in: prints an older version made are made again, off the UI thread.
    void reprintStaleFeaturePrints();
    // Runs a catalog change on the catalog queue, then shows the catalog as it then stands.
    void changeCatalog(std::function<ZorvExpected<AssetLibraryEdit, AssetLibraryError>(AssetLibraryEngine&)> change,
                       std::function<void()> applied = {});
    void toast(const QString& message, bool isError = false) const { m_services.toast(message, isError); }
    // A library error as the interface says it.
    QString errorText(const AssetLibraryError& error) const;

    Services m_services;
    std::shared_ptr<AssetLibraryEngine> m_assetEngine;
    std::unique_ptr<AssetCatalogWatcher> m_catalogWatcher;
    // One catalog change at a time, in order; its destructor waits for the one running.
    std::unique_ptr<QThreadPool> m_catalogQueue;
    // Lower-cased search texts of m_assetSearchIndexFor, built off the UI thread for each new list;
    // until they arrive a search reads the items themselves.
    std::shared_ptr<const std::vector<QByteArray>> m_assetSearchIndex;
    QStringList m_assetTags;
    AssetList m_assetSearchIndexFor;
    int m_importsInFlight = 0;
    bool m_staleFeaturePrintsChecked = false;
    int m_similarityInFlight = 0;
    quint64 m_similarityGeneration = 0;

    AssetList m_allAssets = std::make_shared<const std::vector<DesignAssetItem>>();
    std::optional<QUuid> m_selectedAssetID;
    QString m_assetSearchQuery;
    std::optional<QString> m_selectedAssetTag;
    std::optional<DesignAssetFormat> m_selectedAssetFormat;
    std::optional<QString> m_colorFilterHex;
    std::vector<AssetSimilarityMatch> m_similarMatches;
    std::optional<QUuid> m_similarityAnchorID;
    bool m_isImportingAssets = false;
    bool m_isLoadingAssetCatalog = true;
    int m_assetCatalogItemsRead = 0;
    std::unique_ptr<DesignTimerHandle> m_catalogProgressTick;
    std::unique_ptr<DesignTimerHandle> m_journalFold;
    std::vector<AssetDuplicateMatch> m_duplicateMatches;
    std::shared_ptr<const AssetFilterResult> m_filterResult;
    quint64 m_filterGeneration = 0;
    quint64 m_filterResultGeneration = 0;
    // The newest generation asked for, read by the tasks under way so a superseded one stops.
    std::shared_ptr<std::atomic<quint64>> m_newestFilter = std::make_shared<std::atomic<quint64>>(0);
    std::unique_ptr<DesignTimerHandle> m_duplicateScan;
    quint64 m_duplicateGeneration = 0;
    std::vector<std::pair<QUuid, QUuid>> m_keptDuplicatePairs;
    bool m_isComputingSimilarity = false;
    QString m_newAssetTagText;
};
