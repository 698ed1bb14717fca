#pragma once

// A binary index of asset-library.json: per item, in catalog order, its id, a hash of its path,
// its format, its colours in OKLab, its feature print, and where its JSON object lies in the
// catalog. Searches rank from the index and decode only the items they return. The index names
// the catalog version it describes (and that catalog's size and digest) and is rebuilt from the
// catalog whenever that version is gone; it is never trusted over the catalog, only ever
// describes one that read in full. Another process may do anything to either file meanwhile:
// the index is read into memory and checked there once, and items are read from the catalog
// through a descriptor, each checked against its entry, so a reader sees one version, or damage.

#include "AssetCatalogIdentity.h"
#include "AssetCatalogItemRange.h"
#include "DesignAssetItem.h"
#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvKit/Utilities/ZorvFileLock.h"
#include "ZorvKit/Utilities/ZorvLargePageAllocator.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace AssetCatalogReader {
class ItemDecoder;
}

class AssetCatalogIndex
{
public:
    // The layout's version, the last byte of the file's magic ("ZDASIDX2"). An index of any
    // other version (an older build's, or a newer one's) is not read but made again.
    static constexpr int version = 2;
    static constexpr int paletteSlots = 6;

    // The byte an entry stores for each format. Written once and never changed: the enum's own
    // numbers shift when a case is added, these do not. Every case has one (checked where the
    // index is written), and a change here is a change of layout (see `version`).
    struct FormatCode
    {
        DesignAssetFormat format;
        std::uint8_t stored;
    };
    static constexpr std::array<FormatCode, 7> formatCodes{{
        {DesignAssetFormat::png, 0},
        {DesignAssetFormat::jpg, 1},
        {DesignAssetFormat::webp, 2},
        {DesignAssetFormat::svg, 3},
        {DesignAssetFormat::pdf, 4},
        {DesignAssetFormat::heic, 5},
        {DesignAssetFormat::other, 6},
    }};
    static constexpr std::uint8_t storedFormat(DesignAssetFormat format)
    {
        for (const FormatCode& code : formatCodes) {
            if (code.format == format) {
                return code.stored;
            }
        }
        return 0xff; // no case is without a code (checked at compile time)
    }
    static constexpr std::optional<DesignAssetFormat> formatStored(std::uint8_t stored)
    {
        for (const FormatCode& code : formatCodes) {
            if (code.stored == stored) {
                return code.format;
            }
        }
        return std::nullopt;
    }

    struct Entry
    {
        std::uint8_t id[16]; // RFC 4122 bytes
        std::uint64_t pathHash;
        std::uint64_t jsonOffset;
        std::uint32_t jsonLength;
        std::uint8_t format;
        std::uint8_t paletteCount;
        std::uint8_t flags;
        std::uint8_t reserved;
        std::uint32_t printOffset;
        std::uint32_t printLength;
        double palette[paletteSlots][3]; // OKLab L, a, b of the parsable colours, in order
    };
    enum Flags : std::uint8_t
    {
        hasPrint = 1,
        // More parsable colours than the slots hold: the item itself must be read for them.
        paletteIncomplete = 2,
    };

    ~AssetCatalogIndex();
    AssetCatalogIndex(const AssetCatalogIndex&) = delete;
    AssetCatalogIndex& operator=(const AssetCatalogIndex&) = delete;

    static QString pathFor(const QString& catalogPath);
    static std::uint64_t hashPath(const QString& path);

    // The index of the catalog as it stands, rebuilt (and written) when missing or stale. Nothing
    // when the catalog does not exist or did not read in full: callers read it whole then.
    static std::shared_ptr<const AssetCatalogIndex> open(const QString& catalogPath);
    // Writes the index of a catalog just written as `stamp`; `ranges` are where its items lie.
    static bool write(const QString& catalogPath, const ZorvFileStamp& stamp, const AssetCatalogIdentity& identity,
                      const std::vector<DesignAssetItem>& items, const std::vector<AssetCatalogItemRange>& ranges);

    const ZorvFileStamp& catalogStamp() const { return m_stamp; }
    const AssetCatalogIdentity& catalogIdentity() const { return m_identity; }
    // Whether the catalog read through this index is still the version it describes (nothing
    // rewrote it in place since).
    bool isCurrent() const;
    std::size_t size() const { return m_count; }
    const Entry& entry(std::size_t i) const { return m_entries[i]; }
    // Every entry's format byte is known: an index with another is not loaded.
    static DesignAssetFormat format(const Entry& entry)
    {
        return formatStored(entry.format).value_or(DesignAssetFormat::other);
    }
    using IdBytes = std::array<std::uint8_t, 16>;
    static IdBytes idBytes(const QUuid& id);
    bool hasId(std::size_t i, const IdBytes& id) const;
    // The prints are read from the index file only when first asked for (a listing or a change
    // needs none of them), from the file the entries came from; false when that file changed
    // since (the index is then no longer to be trusted).
    bool loadPrints() const;
    // The archived print bytes, valid while the index lives; empty when loadPrints() failed.
    QByteArrayView print(std::size_t i) const;
    // Decoded from the catalog; nothing when the catalog's bytes there are no longer the item
    // the entry describes.
    std::optional<DesignAssetItem> item(std::size_t i) const;

    // Items read in catalog order (as a listing reads them): the catalog is read a block at a time
    // and one decoder serves every item, each still checked against its entry.
    class Reader
    {
    public:
        explicit Reader(const AssetCatalogIndex& index);
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        std::optional<DesignAssetItem> item(std::size_t i);

    private:
        const AssetCatalogIndex& m_index;
        std::unique_ptr<AssetCatalogReader::ItemDecoder> m_decoder;
        QByteArray m_block;
        std::uint64_t m_blockOffset = 0;
        std::uint64_t m_blockLength = 0;
    };

    static void fillPalette(Entry& entry, const QStringList& hexColors);

private:
    AssetCatalogIndex() = default;
    static std::shared_ptr<const AssetCatalogIndex> load(const QString& indexPath, const QString& catalogPath,
                                                         const ZorvFileStamp& stamp);
    bool entriesHold() const;
    std::optional<DesignAssetItem> checked(std::size_t i, std::optional<DesignAssetItem> item) const;

    ZorvFileStamp m_stamp;
    AssetCatalogIdentity m_identity;
    int m_catalogFd = -1;
    std::uint64_t m_catalogLength = 0;
    std::vector<Entry, ZorvLargePageAllocator<Entry>> m_entries;
    std::size_t m_count = 0;
    // The index file as its entries were read, kept open for its prints.
    int m_indexFd = -1;
    ZorvFileStamp m_indexStamp;
    std::uint64_t m_printsAt = 0;
    std::uint64_t m_printsLength = 0;
    mutable std::once_flag m_printsRead;
    mutable bool m_printsHeld = false;
    mutable std::vector<char, ZorvLargePageAllocator<char>> m_prints;
};
