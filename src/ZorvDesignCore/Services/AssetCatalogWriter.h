#pragma once

// Writes asset-library.json: exactly the bytes of a pretty-printed QJsonDocument with sorted keys
// (so files from any version stay comparable), streamed straight from the items a chunk at a
// time, so the whole catalog never sits in memory twice. Items are written field by field as
// DesignAssetItemFields describes them.

#include "AssetCatalogItemRange.h"
#include "DesignAssetItem.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace AssetCatalogWriter {

// Streams the file's bytes to `sink` a chunk at a time; false when the sink failed. `ranges`,
// when given, receives where each item was written.
bool encode(const std::vector<DesignAssetItem>& items, const ZorvAtomicFile::Sink& sink,
            std::vector<AssetCatalogItemRange>* ranges = nullptr);
QByteArray encode(const std::vector<DesignAssetItem>& items);

// The same layout for a listing: each item with its listing fields (dimensionsText,
// formattedSize, hasVisionFeaturePrint) besides the stored ones, written as items come, so a
// listing never holds the library.
class ListingWriter
{
public:
    explicit ListingWriter(const ZorvAtomicFile::Sink& sink);
    ~ListingWriter();
    ListingWriter(const ListingWriter&) = delete;
    ListingWriter& operator=(const ListingWriter&) = delete;

    bool add(const DesignAssetItem& item);
    // A listing made in pieces (on several threads): the items as add() writes them, `first`
    // when they begin the listing, and then those bytes (of `count` items) in their place.
    static QByteArray encodeItems(const std::vector<DesignAssetItem>& items, bool first);
    bool addEncoded(QByteArrayView bytes, std::size_t count);
    // Closes the array; false when any write failed.
    bool finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace AssetCatalogWriter
