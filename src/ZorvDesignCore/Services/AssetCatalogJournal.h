#pragma once

// Changes to the asset catalog since it was last written in full: an append-only file of JSON
// lines beside asset-library.json, so a change costs one short fsynced append instead of
// rewriting every item. The journal names the catalog it follows by its file version and by its
// size and SHA-256, so a faithful copy of the folder keeps its journal. A fold (the catalog
// written again) marks the journal as folded into the new catalog before that catalog takes the
// old one's place, so a journal left behind by a fold cut short is known for what it is and never
// applied twice. Each line carries a CRC-32. A torn last line (no newline) is an append cut
// short, never reported done; a whole line that fails its checksum, the last one too, is damage,
// which is counted and skipped while the lines after it are kept.

#include "AssetCatalogIdentity.h"
#include "DesignAssetItem.h"
#include "ZorvKit/Utilities/ZorvExpected.h"
#include "ZorvKit/Utilities/ZorvFileLock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace AssetCatalogJournal {

// One change as asked for. Replaying it gives the outcome it had when written, because it is
// replayed over the same state, in the same order.
struct Record
{
    enum Kind
    {
        store,
        addTag,
        removeTag,
        remove,
        restore,
        reprint
    };
    Kind kind = store;
    DesignAssetItem item;               // store (tags: the import's own), restore
    QUuid id;                           // addTag, removeTag, remove, reprint
    QString tag;                        // addTag, removeTag
    QByteArray print;                   // reprint
    qint64 position = 0;                // restore
    std::optional<QString> contentHash; // reprint: the file's hash, kept when the item had none

    bool operator==(const Record&) const = default;
};

// A journal larger than this is refused as hostile: folds keep real ones far smaller.
inline constexpr qint64 maxBytes = qint64(256) << 20;
// No append takes a journal past this, well inside what every reader accepts: a change that
// would is refused with the reason, so no record reported saved is ever beyond a reader's reach.
inline constexpr qint64 maxWrittenBytes = qint64(64) << 20;

struct Contents
{
    std::optional<ZorvFileStamp> base; // the catalog version the records follow; none without a journal
    // The catalog's size and digest when the records began; journals of older versions have none.
    std::optional<AssetCatalogIdentity> identity;
    QDateTime created;
    std::vector<Record> records;
    qint64 headerBytes = 0; // the header line
    qint64 validBytes = 0;  // the whole lines; anything after them is a torn append
    bool refused = false;   // too large, or not a journal at all: never appended to, set aside
    // Whole lines that did not read: skipped, and reported.
    int damagedLines = 0;
    // The last line says a fold wrote every record into the catalog of this identity.
    std::optional<AssetCatalogIdentity> foldedInto;
    bool stopped = false; // the read was asked to stop: the records are not all there

    // Whether there is a journal at all (a first append cut short leaves none).
    bool exists() const { return base.has_value() || refused; }
};

// Whether the records follow the catalog as it stands: the version they were written over, or
// (after a copy, a restore, a move to another disk) a catalog of the same size and bytes.
// `identity` is the catalog's, when known.
bool follows(const Contents& journal, const ZorvFileStamp& catalog,
             const std::optional<AssetCatalogIdentity>& identity);
// Whether every record is in the catalog of `identity` already: a fold was cut short after the
// new catalog took its place and before the journal was removed.
bool isFoldedInto(const Contents& journal, const std::optional<AssetCatalogIdentity>& identity);

QString pathFor(const QString& catalogPath);

QByteArray encodeLine(const Record& record);
std::optional<Record> decodeLine(QByteArrayView line);

// `stopRequested`, checked now and then, ends the read early with `stopped` set.
Contents read(const QString& path, const std::function<bool()>& stopRequested = {});
// Appends after `current.validBytes` (cutting off a torn tail), starting a new journal that
// follows `base` and `identity` when there is none. A journal that follows the catalog through a
// copy only, or that does not name its identity, is written again whole, naming both. Written and fsynced before it
// succeeds; the error says why not. A journal that follows another catalog is the caller's to set aside first: it is
// never written over.
ZorvExpected<void, QString> append(const QString& path, const ZorvFileStamp& base,
                                   const std::optional<AssetCatalogIdentity>& identity, const Contents& current,
                                   const std::vector<Record>& records);
// Marks the journal as folded into the catalog of `into`, which is about to replace the one it follows.
bool markFolded(const QString& path, const Contents& current, const AssetCatalogIdentity& into);

} // namespace AssetCatalogJournal
