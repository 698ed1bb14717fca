#pragma once

// Changes to the asset catalog since it was last written in full: an append-only file of JSON
// lines beside asset-library.json, so a change costs one short fsynced append instead of
// rewriting every item. The journal names the catalog version it follows; once the catalog is
// written again (the fold) that version is gone, and a journal left behind by a fold cut short
// is never applied twice. Each line carries a CRC-32, and reading stops at the first line that
// does not check out: only an append that was cut short can leave one, and it was never reported
// done.

#include "DesignAssetItem.h"

#include "ZorvKit/Utilities/ZorvFileLock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace AssetCatalogJournal {

// One change as asked for. Replaying it gives the outcome it had when written, because it is
// replayed over the same state, in the same order.
struct Record
{
    enum Kind { store, addTag, removeTag, remove, restore, reprint };
    Kind kind = store;
    DesignAssetItem item; // store (tags: the import's own), restore
    QUuid id;             // addTag, removeTag, remove, reprint
    QString tag;          // addTag, removeTag
    QByteArray print;     // reprint
    qint64 position = 0;  // restore
    std::optional<QString> contentHash; // reprint: the file's hash, kept when the item had none

    bool operator==(const Record&) const = default;
};

// A journal larger than this is refused as hostile: folds keep real ones far smaller.
inline constexpr qint64 maxBytes = qint64(256) << 20;

struct Contents
{
    std::optional<ZorvFileStamp> base; // the catalog version the records follow; none without a journal
    QDateTime created;
    std::vector<Record> records;
    qint64 validBytes = 0; // the whole lines; anything after them is a torn append
    bool refused = false;  // too large, or not a journal at all: never appended to, replaced at the next fold
};

QString pathFor(const QString& catalogPath);

QByteArray encodeLine(const Record& record);
std::optional<Record> decodeLine(QByteArrayView line);

Contents read(const QString& path);
// Appends after `current.validBytes` (cutting off a torn tail), starting a new journal that
// follows `base` when there is none or it follows another version. Written and fsynced before
// it returns true.
bool append(const QString& path, const ZorvFileStamp& base, const Contents& current, const std::vector<Record>& records);

} // namespace AssetCatalogJournal
