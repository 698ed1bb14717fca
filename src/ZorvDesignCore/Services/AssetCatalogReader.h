#pragma once

// Reads asset-library.json (as AssetCatalogWriter writes it, or any JSON array of items) with an
// on-demand SIMD parser instead of a document tree: at 100,000 items the tree costs seconds and
// gigabytes. Items are read field by field as DesignAssetItemFields describes them.

#include "AssetCatalogIdentity.h"
#include "AssetCatalogItemRange.h"
#include "DesignAssetItem.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace AssetCatalogReader {

struct Decoded
{
    std::vector<DesignAssetItem> items;
    // When asked for: where each item of `items` lies in the file.
    std::vector<AssetCatalogItemRange> ranges;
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
    enum Status
    {
        loaded,
        missing,
        unreadable
    };
    Status status = missing;
    QString reason; // why an unreadable file could not be read
    Decoded decoded;
    std::optional<AssetCatalogIdentity> identity; // of the bytes decoded, when loaded
};

Decoded decode(QByteArrayView json);
// One item's object, as a catalog holds it; nothing when it is not a valid asset.
std::optional<DesignAssetItem> decodeItem(QByteArrayView json);

// decodeItem for many items in turn: the parser, its buffer and the pools of shared texts are
// kept from one item to the next, so a listing does not allocate them for every item.
class ItemDecoder
{
public:
    ItemDecoder();
    ~ItemDecoder();
    ItemDecoder(const ItemDecoder&) = delete;
    ItemDecoder& operator=(const ItemDecoder&) = delete;
    std::optional<DesignAssetItem> decode(QByteArrayView json);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
// `itemsRead`, when given, hears now and then how many items have been read so far, and stops
// the read (`stopped`) by returning false. With
// `withRanges`, the ranges of the items are kept too. The file is read into memory of its own,
// so whatever another process does to it meanwhile, the result is one whole version of it or an
// unreadable file with the reason.
FileRead readFile(const QString& path, const std::function<bool(int)>& itemsRead = {}, bool withRanges = false);

// readFile's read of a catalog for what is made from it item by item (its index): each item and
// where it lies go to `visit` as they are decoded, and no list is kept. Only a read of the whole
// file in full is of use then, so a file that is not (damaged, or changing) is not looked into
// further: its status or its `decoded` flags say so, and what `visit` heard is to be dropped.
using ItemVisitor = std::function<void(const DesignAssetItem&, const AssetCatalogItemRange&)>;
FileRead scanFile(const QString& path, const ItemVisitor& visit);

} // namespace AssetCatalogReader
