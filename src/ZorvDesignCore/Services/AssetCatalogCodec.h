#pragma once

// Reads and writes asset-library.json. The bytes written are exactly those of a pretty-printed
// QJsonDocument with sorted keys (so files from any version stay comparable), but they are
// streamed straight from the items, and reading uses an on-demand SIMD parser instead of a
// document tree: at 100,000 items the tree costs seconds and gigabytes.

#include "AssetCatalogIdentity.h"
#include "DesignAssetItem.h"

#include "ZorvKit/Utilities/ZorvAtomicFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace AssetCatalogCodec {

// Where one item's JSON object lies in the file, in bytes.
struct ItemRange
{
    quint64 offset = 0;
    quint32 length = 0;
};

struct Decoded
{
    std::vector<DesignAssetItem> items;
    // When asked for: where each item of `items` lies in the file.
    std::vector<ItemRange> ranges;
    // Items that were JSON objects in a valid array but not valid assets; they are left out.
    int skippedItems = 0;
    // The file is not a JSON array at all: no item could be trusted.
    bool undecodable = false;
    // The array was cut short (or something follows it): `items` are the whole items before the cut.
    bool truncated = false;
    // The reader asked to stop: `items` are only the first few.
    bool stopped = false;
};

struct FileRead
{
    enum Status { loaded, missing, unreadable };
    Status status = missing;
    QString reason; // why an unreadable file could not be read
    Decoded decoded;
    std::optional<AssetCatalogIdentity> identity; // of the bytes decoded, when loaded
};

Decoded decode(QByteArrayView json);
// One item's object, as a catalog holds it; nothing when it is not a valid asset.
std::optional<DesignAssetItem> decodeItem(QByteArrayView json);
// `itemsRead`, when given, hears now and then how many items have been read so far, and stops
// the read (`stopped`) by returning false. With
// `withRanges`, the ranges of the items are kept too. The file is read into memory of its own,
// so whatever another process does to it meanwhile, the result is one whole version of it or an
// unreadable file with the reason.
FileRead readFile(const QString& path, const std::function<bool(int)>& itemsRead = {}, bool withRanges = false);

// Streams the file's bytes to `sink` a chunk at a time; false when the sink failed. `ranges`,
// when given, receives where each item was written.
bool encode(const std::vector<DesignAssetItem>& items, const ZorvAtomicFile::Sink& sink,
            std::vector<ItemRange>* ranges = nullptr);
QByteArray encode(const std::vector<DesignAssetItem>& items);

// The same layout for a listing: each item with the fields a reader of `assets list --json`
// gets besides the stored ones (dimensionsText, formattedSize, hasVisionFeaturePrint), written
// as items come, so a listing never holds the library.
class ListingWriter
{
public:
    explicit ListingWriter(const ZorvAtomicFile::Sink& sink);
    ~ListingWriter();
    ListingWriter(const ListingWriter&) = delete;
    ListingWriter& operator=(const ListingWriter&) = delete;

    bool add(const DesignAssetItem& item);
    // Closes the array; false when any write failed.
    bool finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace AssetCatalogCodec
