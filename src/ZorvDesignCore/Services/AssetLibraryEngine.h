#pragma once

// The local asset library: files stay where they are and are referenced by path in one JSON
// catalog beside the settings. The running app and any number of command-line calls share the
// catalog, so every change is a read-modify-write under a lock file: take the lock, take in what
// another process changed since, apply the change, save, unlock. Saving a change appends it to
// the catalog's journal (AssetCatalogJournal); the catalog itself is written whole when the
// journal grows large or old, when the app is quiet and at quit. A change that cannot be saved
// leaves the files and the list in memory as they were, and says so.

#include "AssetCatalogIdentity.h"
#include "DesignAssetItem.h"
#include "ZorvKit/Utilities/ZorvExpected.h"
#include "ZorvKit/Utilities/ZorvFileLock.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// How the catalog file read the last time it was loaded.
struct AssetCatalogHealth
{
    enum Kind
    {
        healthy,       // read in full, or no file yet
        unreadable,    // exists but cannot be read: never saved over
        undecodable,   // not a JSON array: set aside before the next save
        partlyDecoded, // some items malformed and skipped: set aside before the next save
        truncated,     // cut short; the whole items before the cut were kept: set aside before the next save
        vanished,      // gone while a list was held (only ever with keptInMemory)
    };
    Kind kind = healthy;
    int skippedItems = 0;
    QString reason; // the system's words for an unreadable file
    // The file turned bad (or went away) after a good list was read from it: that list is kept
    // and written back by the next change, after the bad file is set aside.
    bool keptInMemory = false;
    int keptItems = 0;
    // What to say of the journal when it could not be applied in full; empty when it was.
    QString journalNote{};

    // What to tell the user; empty when healthy.
    QString message(const QString& catalogPath) const;
    QString catalogMessage(const QString& catalogPath) const;
    bool operator==(const AssetCatalogHealth&) const = default;
};

using AssetImportResult = ZorvExpected<DesignAssetItem, AssetLibraryError>;

// When the engine first reads its catalog: at construction, or at the first reloadIfChanged()
// (or change), so a caller can read a large catalog off its UI thread. `indexed` never reads it
// whole unless asked for the whole list: changes, lookups, searches and listings go through the
// catalog's index and journal (what a command-line call wants at 100,000 items).
enum class AssetCatalogLoad
{
    now,
    later,
    indexed
};

class AssetCatalogIndex;
class AssetCatalogView;
namespace AssetCatalogJournal {
struct Record;
struct Contents;
} // namespace AssetCatalogJournal

class ZorvThumbnailCache;

// What the library is filtered by: a text in the name, path, tags or colours; a tag; a format;
// and a colour near one of the item's own.
struct AssetFilter
{
    QString query{};
    std::optional<QString> tag{};
    std::optional<DesignAssetFormat> format{};
    std::optional<QString> nearColorHex{};
    double maxColorDistance = 0.22;

    // True when every item this filter keeps, `earlier` kept too (a longer search text), so the
    // earlier result can be filtered instead of the library.
    bool narrows(const AssetFilter& earlier) const;
    bool operator==(const AssetFilter&) const = default;
};

class AssetLibraryEngine
{
public:
    static constexpr int defaultMaxFolderFiles = 250;
    // Changes go to the journal until it holds this much; then the catalog is written in full.
    static constexpr qint64 journalFoldBytes = qint64(4) << 20;
    static constexpr int journalFoldRecords = 1000;
    static constexpr int journalFoldSeconds = 3600;
    // The index serves a journal of at most this many records; a longer one (folds that kept
    // failing, or a journal from elsewhere) is replayed over the whole list, where a record finds
    // its item at once instead of by a scan of the index.
    static constexpr std::size_t viewRecordLimit = 1024;
    // A folder import saves what it has at least this often, so a crash keeps the work done.
    static constexpr int defaultFolderProgressSaveMilliseconds = 2000;

    using Items = std::shared_ptr<const std::vector<DesignAssetItem>>;
    // Files probed so far and files in the batch; returning false stops the import after saving
    // what it has.
    using Progress = std::function<bool(int done, int total)>;

    // No directory: Corvane/ZorvDesign/asset-library.json under the XDG data folder.
    explicit AssetLibraryEngine(const std::optional<QString>& directory = std::nullopt,
                                AssetCatalogLoad load = AssetCatalogLoad::now);

    const QString& catalogFileURL() const { return m_catalogFile; }
    AssetCatalogHealth health() const;
    // Items read so far by a load under way (or by the last one), for a progress display.
    int itemsRead() const { return m_itemsRead.load(std::memory_order_relaxed); }
    void setFolderProgressSaveInterval(int milliseconds) { m_folderProgressSaveMilliseconds = milliseconds; }
    // Files probed together between two progress saves (a drop takes twice as many). By default
    // one per core, so tests that count saves set it and do not depend on the machine.
    void setImportBatchSize(int files) { m_importBatch = std::max(1, files); }
    // How many records the journal takes before a change folds it (tests fold often).
    void setJournalFoldRecords(int records) { m_journalFoldRecords = records; }
    // Imports store their preview in the desktop's shared thumbnail cache. Set before any import.
    void setThumbnailCache(std::shared_ptr<const ZorvThumbnailCache> cache) { m_thumbnailCache = std::move(cache); }

    ~AssetLibraryEngine();

    std::vector<DesignAssetItem> allAssets() const;
    // Every asset in list order, one at a time (decoded as it comes when indexed); `visit`
    // returns false to stop. False when the index pointed at no item (it is made again next time).
    bool forEachAsset(const std::function<bool(const DesignAssetItem&)>& visit) const;
    // The same list made into bytes a batch of consecutive assets at a time: `encode` (given
    // whether its batch begins the list) runs on two threads of the engine's own at once when
    // indexed, so it must share nothing; `write` gets each batch's bytes and size in list order,
    // and returns false to stop. False as forEachAsset.
    using BatchEncoder = std::function<QByteArray(const std::vector<DesignAssetItem>& items, bool first)>;
    bool encodeEachBatch(const BatchEncoder& encode,
                         const std::function<bool(QByteArrayView, std::size_t)>& write) const;
    // The same list without copying it: the snapshot never changes once taken.
    Items snapshot() const;
    std::optional<DesignAssetItem> asset(const QUuid& id) const;
    QStringList allTags() const;
    // Every distinct tag of the items, sorted as allTags() sorts them.
    static QStringList tagsOf(const std::vector<DesignAssetItem>& items);

    // Saves once. A save that fails is the result's error; nothing of the change is kept then.
    AssetImportResult importFile(const QString& path, const QStringList& tags = {}, bool computeVisionPrint = true);
    // One result per path, in order; the outer error when the catalog could not be saved (what
    // earlier saves held stays). Saves progress every two seconds, as importFolder does. Once
    // `stopRequested` says so, the files not yet probed are left out (and get no result).
    ZorvExpected<std::vector<AssetImportResult>, AssetLibraryError>
    importFiles(const QStringList& paths, const QStringList& tags = {}, bool computeVisionPrint = true,
                const std::function<bool()>& stopRequested = {});
    // Files in walk order (names sorted, folders entered where they stand). A file that fails (not
    // a regular file, undecodable, a name that is not UTF-8) is skipped and listed in `skipped`.
    // Saves progress every two seconds; on a failed save, what earlier saves held stays.
    ZorvExpected<std::vector<DesignAssetItem>, AssetLibraryError>
    importFolder(const QString& path, bool recursive = true, const QStringList& tags = {},
                 bool computeVisionPrint = true, int maxFiles = defaultMaxFolderFiles, const Progress& progress = {},
                 std::vector<AssetLibraryError>* skipped = nullptr);

    std::vector<DesignAssetItem> filter(const QString& query, const std::optional<QString>& tag = std::nullopt,
                                        std::optional<DesignAssetFormat> format = std::nullopt,
                                        const std::optional<QString>& nearColorHex = std::nullopt,
                                        double maxColorDistance = 0.22) const;
    // The same rules over any list (the studio filters the list it shows), as positions in it.
    // `searchTexts`, when given, holds searchText() of each item, so a keystroke does not
    // lower-case the library.
    static std::vector<std::size_t> filterIndices(const std::vector<DesignAssetItem>& items, const QString& query,
                                                  const std::optional<QString>& tag,
                                                  std::optional<DesignAssetFormat> format,
                                                  const std::optional<QString>& nearColorHex, double maxColorDistance,
                                                  const std::vector<QByteArray>* searchTexts = nullptr);
    // The same, only among `within` (positions, in the order kept) when given, stopping with
    // nothing once `stopRequested` says so (checked every few thousand items).
    static std::optional<std::vector<std::size_t>> filterIndices(const std::vector<DesignAssetItem>& items,
                                                                 const AssetFilter& filter,
                                                                 const std::vector<QByteArray>* searchTexts = nullptr,
                                                                 const std::vector<std::size_t>* within = nullptr,
                                                                 const std::function<bool()>& stopRequested = {});
    // The text a query is looked for in: name, path, tags and colours, lower-cased.
    static QByteArray searchText(const DesignAssetItem& item);
    std::vector<AssetSimilarityMatch> findVisuallySimilar(const QUuid& id, int limit) const;
    // Possible duplicates (AssetDuplicateFinder): exact copies, and with `near` near copies too,
    // ranked. Items imported before content hashes were kept take part through their prints only.
    // False from `stopRequested` ends the search with what it has.
    std::vector<AssetDuplicateMatch> findDuplicates(bool near, const std::function<bool()>& stopRequested = {}) const;
    // The same over any list (the studio searches the list it shows), the best `limit` pairs.
    static std::vector<AssetDuplicateMatch> duplicatesIn(const std::vector<DesignAssetItem>& items, bool near,
                                                         const std::function<bool()>& stopRequested = {},
                                                         std::size_t limit = std::numeric_limits<std::size_t>::max());

    int stalePrintCount() const;
    struct ReprintReport
    {
        int reprinted = 0;
        std::vector<AssetLibraryError> failed; // files that could not be read keep their old print
        int remaining = 0;                     // left for the next run when stopped
    };
    // Prints again every item holding a stale print, from its file. Saves what it has every two
    // seconds and when stopped, so an interrupted run loses little and the next one goes on from
    // there. Progress gets (items done, items to do); false stops.
    ZorvExpected<ReprintReport, AssetLibraryError> reprintStalePrints(const Progress& progress = {});

    // An edit that finds nothing to change (an unknown id, an empty tag, an empty library) succeeds
    // with `changed` false.
    using EditResult = ZorvExpected<AssetLibraryEdit, AssetLibraryError>;
    EditResult addTag(const QString& tag, const QUuid& id);
    EditResult removeTag(const QString& tag, const QUuid& id);
    EditResult removeAsset(const QUuid& id);
    // Puts a removed item back as it was (its id, tags and print) at `position`; nothing when an
    // item of that id or file is there again.
    EditResult restoreAsset(const DesignAssetItem& item, std::size_t position);
    EditResult clearAll();
    std::optional<QString> readSVGMarkup(const DesignAssetItem& item) const;

    void reload();
    // Reloads only when another process changed the catalog since it was last read; true then.
    bool reloadIfChanged();
    // Writes the list as it stands (after taking in other processes' changes); true when written.
    bool save();
    // Writes the catalog in full when the journal holds changes it lacks (the app does this when
    // idle and at quit); true when the catalog holds every change.
    bool foldJournal();
    // What the engine found and did that the user should hear of once (a journal set aside, a
    // fold that failed), in order; each is given out once.
    QStringList takeNotices();

    // Quitting: a load under way stops replaying the journal within a moment, and nothing held
    // since is written (the journal keeps every change for the next start).
    void requestStop();

private:
    bool interrupted() const;
    struct Prepared
    {
        DesignAssetItem item;
        QStringList tags; // normalised caller tags plus the format
    };
    using Change = std::function<bool(std::vector<DesignAssetItem>&)>;
    using Records = std::vector<AssetCatalogJournal::Record>;
    // Hears the items after the records were applied: the whole list, or (indexed) at least every
    // item the records touched.
    using Outcome = std::function<void(const std::vector<DesignAssetItem>&)>;

    ZorvExpected<Prepared, AssetLibraryError> prepare(const QString& path, const QStringList& tags,
                                                      bool computeVisionPrint) const;
    std::vector<ZorvExpected<Prepared, AssetLibraryError>> prepareAll(const QStringList& paths, const QStringList& tags,
                                                                      bool computeVisionPrint) const;
    ZorvExpected<std::vector<DesignAssetItem>, AssetLibraryError> storeAll(std::vector<Prepared> prepared);
    // The read-modify-write that writes the whole catalog; the change returns whether it changed anything.
    EditResult commit(const Change& change);
    AssetLibraryError notLocked(const class ZorvFileLock& lock) const;
    // The read-modify-write that appends the records to the journal.
    EditResult commitRecords(const Records& records, const Outcome& outcome = {});
    // Nothing when the index cannot serve the change (the catalog is missing or damaged).
    std::optional<EditResult> commitIndexed(const Records& records, const Outcome& outcome);
    // Writes the catalog whole, marking and then removing the journal it holds (setting aside
    // any other); the error says why not.
    ZorvExpected<void, QString> writeCatalog(const std::vector<DesignAssetItem>& items,
                                             const AssetCatalogHealth& health);
    void removeLeftovers() const;
    // A journal that does not follow the catalog: removed when a fold left it, else set aside.
    // False when one that is not in the catalog is still there.
    bool settleJournal(const AssetCatalogJournal::Contents& journal,
                       const std::optional<struct AssetCatalogIdentity>& identity);
    void keepDamagedJournal();
    void notice(const QString& text) const;
    void foldFailed(const QString& reason);
    static QString changesText(std::size_t count);
    QString journalNotApplied(const AssetCatalogJournal::Contents& journal) const;
    QString journalDamaged(const AssetCatalogJournal::Contents& journal) const;
    struct JournalGrowth
    {
        qint64 bytesBefore = 0;
        qint64 bytesAfter = 0;
        std::size_t recordsBefore = 0;
        std::size_t recordsAfter = 0;
        QDateTime created;
        qint64 lastAppend = 0; // seconds since the epoch
    };
    bool foldDue(const JournalGrowth& growth) const;
    // filterIndices' rules over the library as the index and journal describe it; nothing when
    // an entry no longer led to its item.
    static std::optional<std::vector<DesignAssetItem>> filterView(const AssetCatalogView& view, const QString& query,
                                                                  const std::optional<QString>& tag,
                                                                  std::optional<DesignAssetFormat> format,
                                                                  const std::optional<QString>& nearColorHex,
                                                                  double maxColorDistance);
    void load();
    bool loadIfChanged();
    // A copy of the list and health held now.
    std::pair<std::vector<DesignAssetItem>, AssetCatalogHealth> held() const;
    void ensureLoaded() const;
    bool usesIndex() const;
    // The catalog's index, kept while the catalog is the version it describes; nothing when none can be had.
    std::shared_ptr<const AssetCatalogIndex> catalogIndex() const;
    // The library through the index and journal; nothing when not indexed or not possible.
    std::unique_ptr<AssetCatalogView> indexedView() const;
    // Forgets an index found damaged; the next read makes it again.
    void dropIndex() const;

    QString m_catalogFile;
    QString m_journalFile;
    AssetCatalogLoad m_mode;
    std::shared_ptr<const ZorvThumbnailCache> m_thumbnailCache;
    mutable QMutex m_lock; // guards the fields below up to m_commitLock
    Items m_items;
    AssetCatalogHealth m_health;
    std::optional<ZorvFileStamp> m_stamp;                     // the catalog version m_items came from
    std::optional<AssetCatalogIdentity> m_identity;           // its size and digest, when it read in full
    std::optional<ZorvFileStamp> m_journalStamp;              // the journal version applied over it
    std::unique_ptr<AssetCatalogJournal::Contents> m_journal; // what that journal held (its records dropped)
    std::size_t m_journalApplied = 0;
    bool m_journalFollows = false; // the journal at m_journalStamp is the one m_items hold
    mutable QStringList m_notices;
    QString m_foldFailure; // the reason last said, until a fold succeeds
    bool m_loaded = false;
    mutable std::shared_ptr<const AssetCatalogIndex> m_index; // indexed mode: the last index opened
    QMutex m_commitLock; // one read-modify-write or reload at a time in this process
    std::atomic<int> m_folderProgressSaveMilliseconds = defaultFolderProgressSaveMilliseconds;
    std::atomic<int> m_itemsRead = 0;
    std::atomic<int> m_journalFoldRecords = journalFoldRecords;
    std::atomic<int> m_importBatch;
    std::atomic<bool> m_stopping = false;
    bool m_loadInterrupted = false; // guarded by m_lock
};

// Mean over the reference colours of the OKLab distance to the nearest candidate colour; 1 when
// either list is empty.
double averagePaletteDistance(const std::vector<struct DesignRGBColor>& reference,
                              const std::vector<struct DesignRGBColor>& candidate);
