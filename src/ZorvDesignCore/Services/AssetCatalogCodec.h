#pragma once

// Reads and writes asset-library.json. The bytes written are exactly those of a pretty-printed
// QJsonDocument with sorted keys (so files from any version stay comparable), but they are
// streamed straight from the items, and reading uses an on-demand SIMD parser instead of a
// document tree: at 100,000 items the tree costs seconds and gigabytes.

#include "DesignAssetItem.h"

#include "ZorvKit/Utilities/ZorvAtomicFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

namespace AssetCatalogCodec {

struct Decoded
{
    std::vector<DesignAssetItem> items;
    // Items that were JSON objects in a valid array but not valid assets; they are left out.
    int skippedItems = 0;
    // The file is not a JSON array at all: no item could be trusted.
    bool undecodable = false;
    // The array was cut short (or something follows it): `items` are the whole items before the cut.
    bool truncated = false;
};

struct FileRead
{
    enum Status { loaded, missing, unreadable };
    Status status = missing;
    QString reason; // why an unreadable file could not be read
    Decoded decoded;
};

Decoded decode(QByteArrayView json);
// `itemsRead`, when given, hears now and then how many items have been read so far.
FileRead readFile(const QString& path, const std::function<void(int)>& itemsRead = {});

// Streams the file's bytes to `sink` a chunk at a time; false when the sink failed.
bool encode(const std::vector<DesignAssetItem>& items, const ZorvAtomicFile::Sink& sink);
QByteArray encode(const std::vector<DesignAssetItem>& items);

} // namespace AssetCatalogCodec
