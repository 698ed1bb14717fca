#include "AssetLibraryViewModel.h"

#include "DesignBackgroundWork.h"
#include "DesignMainThread.h"
#include "DesignProperty.h"
#include "ZorvDesignApp/Platform/DesignTimerSource.h"
#include "ZorvDesignCore/Services/AssetCatalogWatcher.h"
#include "ZorvDesignCore/Services/AssetLibraryEngine.h"
#include "ZorvKit/Utilities/ZorvAppLogger.h"
#include "ZorvKit/Utilities/ZorvBackgroundPriority.h"

#include <QHash>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

AssetLibraryViewModel::AssetLibraryViewModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
    m_assetEngine = std::make_shared<AssetLibraryEngine>(m_services.dataDirectory, AssetCatalogLoad::later);
    m_assetEngine->setThumbnailCache(m_services.thumbnailCache);
    m_catalogQueue = std::make_unique<QThreadPool>();
    m_catalogQueue->setMaxThreadCount(1);
    // The catalog is read off the UI thread (a large library takes a second); the list and the
    // first selection follow when it is in.
    followAssetCatalog();
    reloadAssetCatalog();
    followCatalogLoadProgress();
    for (auto signal :
         {&AssetLibraryViewModel::allAssetsChanged, &AssetLibraryViewModel::assetSearchQueryChanged,
          &AssetLibraryViewModel::selectedAssetTagChanged, &AssetLibraryViewModel::selectedAssetFormatChanged,
          &AssetLibraryViewModel::colorFilterHexChanged}) {
        connect(this, signal, this, &AssetLibraryViewModel::refilter);
    }
    refilter();
}

AssetLibraryViewModel::~AssetLibraryViewModel()
{
    // A filter under way stops at its next check; its result has no one to go to.
    m_newestFilter->store(0);
}

// MARK: Observable setters

void AssetLibraryViewModel::setAllAssets(const std::vector<DesignAssetItem>& value)
{
    setAllAssets(std::make_shared<const std::vector<DesignAssetItem>>(value));
}

void AssetLibraryViewModel::setAllAssets(AssetList value)
{
    // A new list is a change: comparing a large library item by item would cost more than the
    // observers' own work.
    if (value == m_allAssets) {
        return;
    }
    m_allAssets = std::move(value);
    buildAssetSearchIndex();
    scheduleJournalFold();
    scheduleDuplicateScan();
    Q_EMIT allAssetsChanged();
}
void AssetLibraryViewModel::setSelectedAssetID(const std::optional<QUuid>& value)
{
    assignProperty(*this, m_selectedAssetID, value, &AssetLibraryViewModel::selectedAssetIDChanged);
}
void AssetLibraryViewModel::setAssetSearchQuery(const QString& value)
{
    assignProperty(*this, m_assetSearchQuery, value, &AssetLibraryViewModel::assetSearchQueryChanged);
}
void AssetLibraryViewModel::setSelectedAssetTag(const std::optional<QString>& value)
{
    assignProperty(*this, m_selectedAssetTag, value, &AssetLibraryViewModel::selectedAssetTagChanged);
}
void AssetLibraryViewModel::setSelectedAssetFormat(const std::optional<DesignAssetFormat>& value)
{
    assignProperty(*this, m_selectedAssetFormat, value, &AssetLibraryViewModel::selectedAssetFormatChanged);
}
void AssetLibraryViewModel::setColorFilterHex(const std::optional<QString>& value)
{
    assignProperty(*this, m_colorFilterHex, value, &AssetLibraryViewModel::colorFilterHexChanged);
}
void AssetLibraryViewModel::setSimilarMatches(const std::vector<AssetSimilarityMatch>& value)
{
    assignProperty(*this, m_similarMatches, value, &AssetLibraryViewModel::similarMatchesChanged);
}
void AssetLibraryViewModel::setSimilarityAnchorID(const std::optional<QUuid>& value)
{
    assignProperty(*this, m_similarityAnchorID, value, &AssetLibraryViewModel::similarityAnchorIDChanged);
}
void AssetLibraryViewModel::setIsImportingAssets(bool value)
{
    assignProperty(*this, m_isImportingAssets, value, &AssetLibraryViewModel::isImportingAssetsChanged);
}
void AssetLibraryViewModel::setIsLoadingAssetCatalog(bool value)
{
    assignProperty(*this, m_isLoadingAssetCatalog, value, &AssetLibraryViewModel::isLoadingAssetCatalogChanged);
}
void AssetLibraryViewModel::setAssetCatalogItemsRead(int value)
{
    assignProperty(*this, m_assetCatalogItemsRead, value, &AssetLibraryViewModel::assetCatalogItemsReadChanged);
}
void AssetLibraryViewModel::setIsComputingSimilarity(bool value)
{
    m_isComputingSimilarity = value;
}
void AssetLibraryViewModel::setNewAssetTagText(const QString& value)
{
    assignProperty(*this, m_newAssetTagText, value, &AssetLibraryViewModel::newAssetTagTextChanged);
}

// MARK: The catalog

void AssetLibraryViewModel::followAssetCatalog()
{
    m_catalogWatcher = std::make_unique<AssetCatalogWatcher>(m_assetEngine->catalogFileURL());
    connect(m_catalogWatcher.get(), &AssetCatalogWatcher::changed, this, &AssetLibraryViewModel::reloadAssetCatalog);
}

void AssetLibraryViewModel::followCatalogLoadProgress()
{
    // Polled rather than posted per batch: a large catalog reads 1,024 items in a few
    // milliseconds, and the count only needs to move as fast as a person reads it.
    if (!m_isLoadingAssetCatalog) {
        m_catalogProgressTick.reset();
        return;
    }
    setAssetCatalogItemsRead(m_assetEngine->itemsRead());
    m_catalogProgressTick = m_services.timers.startSingleShot(200, [this] { followCatalogLoadProgress(); });
}

void AssetLibraryViewModel::reloadAssetCatalog()
{
    QPointer<AssetLibraryViewModel> guard(this);
    std::shared_ptr<AssetLibraryEngine> engine = m_assetEngine;
    m_services.background.run([guard, engine](const std::atomic<bool>&) {
        if (!engine->reloadIfChanged()) {
            // Our own save, or nothing that matters; the first time, no catalog yet.
            applyOnMainThread(guard, [](AssetLibraryViewModel& vm) { vm.setIsLoadingAssetCatalog(false); });
            return;
        }
        AssetLibraryEngine::Items items = engine->snapshot();
        const AssetCatalogHealth health = engine->health();
        const QString message = health.message(engine->catalogFileURL());
        applyOnMainThread(guard, [items, message](AssetLibraryViewModel& vm) {
            vm.applyReloadedAssets(items);
            vm.setIsLoadingAssetCatalog(false);
            if (!message.isEmpty()) {
                vm.m_services.logger.warn(message, QStringLiteral("assets"));
                vm.toast(message, true);
            }
            vm.sayLibraryNotices();
            if (!vm.m_staleFeaturePrintsChecked) {
                vm.m_staleFeaturePrintsChecked = true;
                vm.reprintStaleFeaturePrints();
            }
        });
    });
}

void AssetLibraryViewModel::stopCatalogReads()
{
    // A long catalog or journal being read must not hold up quitting; it is read again next time.
    m_assetEngine->requestStop();
}

void AssetLibraryViewModel::sayLibraryNotices()
{
    for (const QString& notice : m_assetEngine->takeNotices()) {
        m_services.logger.warn(notice, QStringLiteral("assets"));
        toast(notice, true);
    }
}

void AssetLibraryViewModel::applyReloadedAssets(const AssetList& list)
{
    const std::vector<DesignAssetItem>& items = *list;
    auto contains = [&items](const std::optional<QUuid>& id) {
        return id && std::any_of(items.begin(), items.end(), [&](const DesignAssetItem& i) { return i.id == *id; });
    };
    const bool selectionGone = m_selectedAssetID && !contains(m_selectedAssetID);
    const bool anchorGone = m_similarityAnchorID && !contains(m_similarityAnchorID);
    setAllAssets(list);
    if (selectionGone || (!m_selectedAssetID && !items.empty())) {
        setSelectedAssetID(items.empty() ? std::nullopt : std::optional(items.front().id));
    }
    if (anchorGone) {
        setSimilarityAnchorID(std::nullopt);
        setSimilarMatches({});
    }
}

void AssetLibraryViewModel::buildAssetSearchIndex()
{
    // The last texts made (for an earlier list) are reused: a change touches a few items, and
    // lower-casing a whole library takes a few hundred milliseconds at 100,000 items. They stay
    // in place meanwhile; filtering uses them only for the list they were made for.
    auto previous = m_assetSearchIndex;
    auto previousList = m_assetSearchIndexFor;
    if (m_allAssets->empty()) {
        setAssetTags({});
        return;
    }
    QPointer<AssetLibraryViewModel> guard(this);
    m_services.background.run([guard, list = m_allAssets, previous, previousList](const std::atomic<bool>& stopping) {
        // The tag menu's list too: gathering and sorting a large library's tags takes a while.
        QStringList tags = AssetLibraryEngine::tagsOf(*list);
        QHash<QUuid, std::size_t> before;
        if (previous && previousList && previous->size() == previousList->size()) {
            before.reserve(qsizetype(previousList->size()));
            for (std::size_t i = 0; i < previousList->size(); ++i) {
                before.insert((*previousList)[i].id, i);
            }
        }
        auto texts = std::make_shared<std::vector<QByteArray>>();
        texts->reserve(list->size());
        for (const DesignAssetItem& item : *list) {
            if (stopping) {
                return;
            }
            // An id is one import of one file: only its tags can change.
            const auto at = before.constFind(item.id);
            if (at != before.constEnd() && (*previousList)[*at].tags == item.tags &&
                (*previousList)[*at].name == item.name) {
                texts->push_back((*previous)[*at]);
            } else {
                texts->push_back(AssetLibraryEngine::searchText(item));
            }
        }
        applyOnMainThread(guard, [list, tags, texts = std::shared_ptr<const std::vector<QByteArray>>(std::move(texts))](
                                     AssetLibraryViewModel& vm) {
            if (vm.m_allAssets == list) {
                vm.m_assetSearchIndex = texts;
                vm.m_assetSearchIndexFor = list;
                vm.setAssetTags(tags);
            }
        });
    });
}

void AssetLibraryViewModel::reprintStaleFeaturePrints()
{
    QPointer<AssetLibraryViewModel> guard(this);
    std::shared_ptr<AssetLibraryEngine> engine = m_assetEngine;
    m_services.background.run(
        [guard, engine](const std::atomic<bool>& stopping) {
            if (engine->stalePrintCount() == 0) {
                return;
            }
            // Quitting stops it after saving what it did; the next start goes on.
            auto report = engine->reprintStalePrints([&stopping](int, int) { return !stopping; });
            applyOnMainThread(guard, [report = std::move(report)](AssetLibraryViewModel& vm) {
                const QString category = QStringLiteral("assets");
                if (!report) {
                    vm.m_services.logger.warn(QStringLiteral("Could not save new feature prints: ") +
                                                  report.error().errorDescription(),
                                              category);
                    return;
                }
                vm.m_services.logger.info(QStringLiteral("Made %1 feature print(s) again").arg(report->reprinted),
                                          category);
                if (!report->failed.empty()) {
                    vm.m_services.logger.warn(
                        QStringLiteral("%1 asset file(s) could not be read and keep an older feature print")
                            .arg(report->failed.size()),
                        category);
                }
                // The catalog as it stands now, not as it stood when the work ended: an import may
                // have landed in between.
                vm.applyReloadedAssets(vm.m_assetEngine->snapshot());
            });
        },
        DesignBackgroundWork::Lane::bulk);
}

void AssetLibraryViewModel::setAssetTags(const QStringList& tags)
{
    if (tags != m_assetTags) {
        m_assetTags = tags;
        Q_EMIT availableAssetTagsChanged();
    }
}

void AssetLibraryViewModel::scheduleJournalFold()
{
    // Changes append to the catalog's journal; once the library has been quiet a while it is
    // written whole, on the catalog lane, after whatever change is queued there.
    m_journalFold = m_services.timers.startSingleShot(journalFoldIdleMilliseconds, [this] {
        std::shared_ptr<AssetLibraryEngine> engine = m_assetEngine;
        QPointer<AssetLibraryViewModel> guard(this);
        m_catalogQueue->start([guard, engine] {
            ZorvBackgroundPriority::lowerCurrentThread();
            if (!engine->foldJournal()) {
                // Said once, with the reason; the changes stay safe in the journal.
                applyOnMainThread(guard, [](AssetLibraryViewModel& vm) { vm.sayLibraryNotices(); });
            }
        });
    });
}

void AssetLibraryViewModel::waitForCatalogQueue()
{
    m_catalogQueue->waitForDone();
}

bool AssetLibraryViewModel::isChangingCatalog() const
{
    return m_catalogQueue->activeThreadCount() > 0;
}

void AssetLibraryViewModel::prepareForTermination()
{
    m_catalogProgressTick.reset();
    m_duplicateScan.reset();
    stopCatalogReads();
    m_catalogQueue->waitForDone(catalogStopMilliseconds);
    m_journalFold.reset();
    m_assetEngine->foldJournal();
}
