#include "AssetCatalogIndex.h"

#include "AssetCatalogReader.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"
#include "ZorvKit/Utilities/ZorvFileOwner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// "ZDASIDX" and the layout's version. Version 2 added the catalog's size and digest.
static_assert(AssetCatalogIndex::version >= 0 && AssetCatalogIndex::version <= 9);
constexpr char magic[8] = {'Z', 'D', 'A', 'S', 'I', 'D', 'X', char('0' + AssetCatalogIndex::version)};
constexpr std::uint32_t byteOrderMark = 0x01020304;
// No item of a catalog is shorter than this many bytes: an index claiming more items than the
// catalog could hold is no index of it.
constexpr std::uint64_t smallestItemBytes = 64;

struct Header
{
    char magic[8];
    std::uint32_t byteOrder;
    std::uint32_t entrySize;
    std::uint64_t device;
    std::uint64_t inode;
    std::int64_t size;
    std::int64_t modified;
    std::uint64_t count;
    std::uint64_t printsLength;
    std::int64_t identitySize;
    std::uint8_t sha256[32];
};
using Entry = AssetCatalogIndex::Entry;

// Every format has a stored byte of its own.
constexpr bool formatCodesComplete()
{
    const auto& codes = AssetCatalogIndex::formatCodes;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        for (std::size_t j = i + 1; j < codes.size(); ++j) {
            if (codes[i].format == codes[j].format || codes[i].stored == codes[j].stored) {
                return false;
            }
        }
    }
    for (const DesignAssetFormat format : DesignAssetFormatCases::allCases) {
        if (!AssetCatalogIndex::formatStored(AssetCatalogIndex::storedFormat(format))) {
            return false;
        }
    }
    return codes.size() == DesignAssetFormatCases::allCases.size();
}
static_assert(formatCodesComplete(), "every format needs a stored byte of its own in formatCodes");

// What a reader of the file depends on: sizes and places of every field, the flags, the palette
// and the format bytes. Pinned for the version: a change to any of them is a new version, which
// makes every index written before it again instead of misreading it.
constexpr std::uint64_t layoutFingerprint()
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&](std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash = (hash ^ ((value >> (8 * byte)) & 0xff)) * 1099511628211ull;
        }
    };
    for (const std::uint64_t value : {sizeof(Header),
                                      offsetof(Header, magic),
                                      offsetof(Header, byteOrder),
                                      offsetof(Header, entrySize),
                                      offsetof(Header, device),
                                      offsetof(Header, inode),
                                      offsetof(Header, size),
                                      offsetof(Header, modified),
                                      offsetof(Header, count),
                                      offsetof(Header, printsLength),
                                      offsetof(Header, identitySize),
                                      offsetof(Header, sha256),
                                      sizeof(Entry),
                                      offsetof(Entry, id),
                                      offsetof(Entry, pathHash),
                                      offsetof(Entry, jsonOffset),
                                      offsetof(Entry, jsonLength),
                                      offsetof(Entry, format),
                                      offsetof(Entry, paletteCount),
                                      offsetof(Entry, flags),
                                      offsetof(Entry, reserved),
                                      offsetof(Entry, printOffset),
                                      offsetof(Entry, printLength),
                                      offsetof(Entry, palette),
                                      std::uint64_t(AssetCatalogIndex::paletteSlots),
                                      std::uint64_t(AssetCatalogIndex::hasPrint),
                                      std::uint64_t(AssetCatalogIndex::paletteIncomplete),
                                      std::uint64_t(byteOrderMark)}) {
        add(value);
    }
    for (const auto& code : AssetCatalogIndex::formatCodes) {
        add(code.stored);
    }
    return hash;
}
// One per version, at its number; versions 0 and 1 came before it. A new layout raises
// AssetCatalogIndex::version and adds its own here.
constexpr std::uint64_t pinnedLayouts[] = {0, 0, 0xd489571167c5fc93ull};
static_assert(std::size(pinnedLayouts) == AssetCatalogIndex::version + 1 &&
                  layoutFingerprint() == pinnedLayouts[AssetCatalogIndex::version],
              "the index layout changed: raise AssetCatalogIndex::version and pin the new layout");
static_assert(sizeof(Header) == 104);
static_assert(sizeof(Entry) == 192);

// Compared for equality with ZorvFileStamp::of, so both must count alike. Seconds and nanoseconds
// merge: 2 s and 5 ns give 2000000005.
ZorvFileStamp stampOf(const struct stat& info)
{
    return ZorvFileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                         static_cast<std::int64_t>(info.st_size),
                         static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Exactly `length` bytes at `offset`, or false.
bool readExactly(int fd, void* into, std::size_t length, std::uint64_t offset)
{
    auto* bytes = static_cast<char*>(into);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, bytes + done, length - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

} // namespace

AssetCatalogIndex::~AssetCatalogIndex()
{
    if (m_catalogFd >= 0) {
        ::close(m_catalogFd);
    }
    if (m_indexFd >= 0) {
        ::close(m_indexFd);
    }
}

QString AssetCatalogIndex::pathFor(const QString& catalogPath)
{
    return QFileInfo(catalogPath).dir().filePath(QStringLiteral("asset-library.index"));
}

// Mixes in whole UTF-16 units and relies on unsigned wrap-around. The results are stored in index
// files, so another formula needs a new magic. Equal hashes do not prove equal paths.
std::uint64_t AssetCatalogIndex::hashPath(const QString& path)
{
    // FNV-1a: the same in every process, unlike qHash.
    std::uint64_t hash = 14695981039346656037ull;
    for (const QChar c : path) {
        hash = (hash ^ c.unicode()) * 1099511628211ull;
    }
    return hash;
}

// Resets only the count, so the entry should come in zeroed. Colours that do not parse take no
// slot. With seven parsable colours the first six are kept and the seventh sets paletteIncomplete;
// with exactly six the flag stays clear.
void AssetCatalogIndex::fillPalette(Entry& entry, const QStringList& hexColors)
{
    entry.paletteCount = 0;
    for (const QString& hex : hexColors) {
        const auto color = DesignRGBColor::fromHex(hex);
        if (!color) {
            continue;
        }
        if (entry.paletteCount == paletteSlots) {
            entry.flags |= paletteIncomplete;
            return;
        }
        const OKLabColor lab = ColorAndGeometryEngine::toOKLab(*color);
        entry.palette[entry.paletteCount][0] = lab.l;
        entry.palette[entry.paletteCount][1] = lab.a;
        entry.palette[entry.paletteCount][2] = lab.b;
        ++entry.paletteCount;
    }
}

namespace {

// The entries and prints of an index as they are made, item by item, in catalog order.
struct Built
{
    std::vector<Entry, ZorvLargePageAllocator<Entry>> entries;
    std::vector<char, ZorvLargePageAllocator<char>> prints;

    void add(const DesignAssetItem& item, const AssetCatalogItemRange& range)
    {
        Entry& entry = entries.emplace_back();
        std::memset(&entry, 0, sizeof entry);
        const AssetCatalogIndex::IdBytes id = AssetCatalogIndex::idBytes(item.id);
        std::memcpy(entry.id, id.data(), sizeof entry.id);
        entry.pathHash = AssetCatalogIndex::hashPath(item.filePath);
        entry.jsonOffset = range.offset;
        entry.jsonLength = range.length;
        entry.format = AssetCatalogIndex::storedFormat(item.format);
        AssetCatalogIndex::fillPalette(entry, item.dominantHexColors);
        if (item.featurePrintData) {
            entry.flags |= AssetCatalogIndex::hasPrint;
            entry.printOffset = static_cast<std::uint32_t>(prints.size());
            entry.printLength = static_cast<std::uint32_t>(item.featurePrintData->size());
            prints.insert(prints.end(), item.featurePrintData->begin(), item.featurePrintData->end());
        }
    }

    bool write(const QString& catalogPath, const ZorvFileStamp& stamp, const AssetCatalogIdentity& identity) const
    {
        if (identity.sha256.size() != 32) {
            return false;
        }
        Header header{};
        std::memcpy(header.magic, magic, sizeof magic);
        header.byteOrder = byteOrderMark;
        header.entrySize = sizeof(Entry);
        header.device = stamp.device;
        header.inode = stamp.inode;
        header.size = stamp.size;
        header.modified = stamp.modifiedNanoseconds;
        header.count = entries.size();
        header.printsLength = static_cast<std::uint64_t>(prints.size());
        header.identitySize = identity.size;
        std::memcpy(header.sha256, identity.sha256.constData(), sizeof header.sha256);
        return ZorvAtomicFile::replace(
                   AssetCatalogIndex::pathFor(catalogPath),
                   [&](const ZorvAtomicFile::Sink& sink) {
                       return sink(QByteArrayView(reinterpret_cast<const char*>(&header), sizeof header)) &&
                              sink(QByteArrayView(reinterpret_cast<const char*>(entries.data()),
                                                  static_cast<qsizetype>(entries.size() * sizeof(Entry)))) &&
                              sink(QByteArrayView(prints.data(), static_cast<qsizetype>(prints.size())));
                   },
                   {ZorvAtomicFile::Access::ownerOnly,
                    ZorvFileOwner::requiredIn(QFileInfo(catalogPath).absolutePath()),
                    {}})
            .hasValue();
    }
};

} // namespace

bool AssetCatalogIndex::write(const QString& catalogPath, const ZorvFileStamp& stamp,
                              const AssetCatalogIdentity& identity, const std::vector<DesignAssetItem>& items,
                              const std::vector<AssetCatalogItemRange>& ranges)
{
    if (ranges.size() != items.size()) {
        return false;
    }
    Built built;
    built.entries.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        built.add(items[i], ranges[i]);
    }
    return built.write(catalogPath, stamp, identity);
}

std::shared_ptr<const AssetCatalogIndex> AssetCatalogIndex::load(const QString& indexPath, const QString& catalogPath,
                                                                 const ZorvFileStamp& stamp)
{
    // Neither open waits: a pipe of either name is no file of the library.
    const int indexFd = ::open(QFile::encodeName(indexPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (indexFd < 0) {
        return nullptr;
    }
    std::shared_ptr<AssetCatalogIndex> index(new AssetCatalogIndex);
    index->m_indexFd = indexFd; // closed with the index
    struct stat indexInfo
    {
    };
    Header header{};
    const bool headerRead = ::fstat(indexFd, &indexInfo) == 0 && S_ISREG(indexInfo.st_mode) &&
                            readExactly(indexFd, &header, sizeof header, 0);
    const std::uint64_t fileLength = headerRead ? std::uint64_t(indexInfo.st_size) : 0;
    const ZorvFileStamp described{header.device, header.inode, header.size, header.modified};
    // Each size is checked before it is multiplied or added: a hostile header cannot wrap them.
    bool ok = headerRead && fileLength >= sizeof(Header) && std::memcmp(header.magic, magic, sizeof magic) == 0 &&
              header.byteOrder == byteOrderMark && header.entrySize == sizeof(Entry) && described == stamp &&
              header.identitySize == stamp.size && header.count <= (fileLength - sizeof(Header)) / sizeof(Entry) &&
              header.count <= std::uint64_t(stamp.size) / smallestItemBytes &&
              header.printsLength == fileLength - sizeof(Header) - header.count * sizeof(Entry);
    if (ok) {
        // One private copy, checked once and only then used: the file may change under us.
        index->m_count = std::size_t(header.count);
        index->m_entries.resize(index->m_count);
        index->m_printsAt = sizeof(Header) + header.count * sizeof(Entry);
        index->m_printsLength = header.printsLength;
        ok = readExactly(indexFd, index->m_entries.data(), index->m_count * sizeof(Entry), sizeof(Header));
    }
    if (!ok) {
        return nullptr;
    }
    index->m_indexStamp = stampOf(indexInfo);
    index->m_identity = {header.identitySize, QByteArray(reinterpret_cast<const char*>(header.sha256), 32)};
    // The catalog read must be the version described: a save between the two looks would
    // otherwise pair this index with other bytes. The descriptor keeps that version readable
    // even once a save has renamed another over it.
    index->m_catalogFd = ::open(QFile::encodeName(catalogPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat catalogInfo
    {
    };
    if (index->m_catalogFd < 0 || ::fstat(index->m_catalogFd, &catalogInfo) != 0 || !(stampOf(catalogInfo) == stamp)) {
        return nullptr;
    }
    index->m_stamp = stamp;
    index->m_catalogLength = std::uint64_t(catalogInfo.st_size);
    return index->entriesHold() ? index : nullptr;
}

bool AssetCatalogIndex::entriesHold() const
{
    // Items lie in catalog order without overlapping, and no id is there twice: an index of one
    // item repeated, or of more items than the catalog holds, is no index of this catalog.
    std::uint64_t previousEnd = 0;
    for (const Entry& entry : m_entries) {
        if (entry.jsonOffset < previousEnd || entry.jsonOffset > m_catalogLength ||
            entry.jsonLength > m_catalogLength - entry.jsonOffset || entry.jsonLength < 2 ||
            entry.printOffset > m_printsLength || entry.printLength > m_printsLength - entry.printOffset ||
            entry.paletteCount > paletteSlots || !formatStored(entry.format)) {
            return false;
        }
        previousEnd = entry.jsonOffset + entry.jsonLength;
    }
    // Sorted copies rather than a set, spread first over buckets by their first byte so each
    // bucket sorts in cache: a few passes over 16 bytes an entry, whatever the ids are.
    using Id = std::pair<std::uint64_t, std::uint64_t>;
    std::vector<Id, ZorvLargePageAllocator<Id>> ids(m_count);
    std::array<std::size_t, 257> starts{};
    for (const Entry& entry : m_entries) {
        ++starts[std::size_t(entry.id[0]) + 1];
    }
    for (std::size_t b = 1; b < starts.size(); ++b) {
        starts[b] += starts[b - 1];
    }
    std::array<std::size_t, 256> next{};
    std::copy(starts.begin(), starts.end() - 1, next.begin());
    for (const Entry& entry : m_entries) {
        Id& id = ids[next[entry.id[0]]++];
        std::memcpy(&id.first, entry.id, 8);
        std::memcpy(&id.second, entry.id + 8, 8);
    }
    for (std::size_t b = 0; b < 256; ++b) {
        const auto begin = ids.begin() + std::ptrdiff_t(starts[b]);
        const auto end = ids.begin() + std::ptrdiff_t(starts[b + 1]);
        std::sort(begin, end);
        if (std::adjacent_find(begin, end) != end) {
            return false;
        }
    }
    return true;
}

bool AssetCatalogIndex::loadPrints() const
{
    std::call_once(m_printsRead, [this] {
        m_prints.resize(std::size_t(m_printsLength));
        struct stat after
        {
        };
        // Read from the file the entries came from, and only if it is still as it was then: a
        // rewrite in place since could pair these entries with other prints.
        m_printsHeld = readExactly(m_indexFd, m_prints.data(), std::size_t(m_printsLength), m_printsAt) &&
                       ::fstat(m_indexFd, &after) == 0 && stampOf(after) == m_indexStamp;
        if (!m_printsHeld) {
            m_prints = {};
        }
    });
    return m_printsHeld;
}

bool AssetCatalogIndex::isCurrent() const
{
    struct stat info
    {
    };
    return ::fstat(m_catalogFd, &info) == 0 && stampOf(info) == m_stamp;
}

std::shared_ptr<const AssetCatalogIndex> AssetCatalogIndex::open(const QString& catalogPath)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto stamp = ZorvFileStamp::of(catalogPath);
        if (!stamp) {
            return nullptr;
        }
        if (auto index = load(pathFor(catalogPath), catalogPath, *stamp)) {
            return index;
        }
        // Made item by item as the catalog is decoded: no list of the whole library is held.
        Built built;
        built.entries.reserve(std::size_t(stamp->size) / 800); // items take some 900 bytes each
        const AssetCatalogReader::FileRead read = AssetCatalogReader::scanFile(
            catalogPath,
            [&built](const DesignAssetItem& item, const AssetCatalogItemRange& range) { built.add(item, range); });
        const AssetCatalogReader::Decoded& decoded = read.decoded;
        if (read.status != AssetCatalogReader::FileRead::loaded || decoded.undecodable || decoded.truncated ||
            decoded.skippedItems > 0) {
            return nullptr;
        }
        if (!(ZorvFileStamp::of(catalogPath) == stamp)) {
            continue; // replaced while it was read: index the new version
        }
        if (!read.identity || !built.write(catalogPath, *stamp, *read.identity)) {
            return nullptr;
        }
    }
    return nullptr;
}

AssetCatalogIndex::IdBytes AssetCatalogIndex::idBytes(const QUuid& id)
{
    IdBytes bytes{};
    const QByteArray rfc = id.toRfc4122();
    std::memcpy(bytes.data(), rfc.constData(), bytes.size());
    return bytes;
}

bool AssetCatalogIndex::hasId(std::size_t i, const IdBytes& id) const
{
    return std::memcmp(m_entries[i].id, id.data(), id.size()) == 0;
}

QByteArrayView AssetCatalogIndex::print(std::size_t i) const
{
    if (!loadPrints()) {
        return {};
    }
    const Entry& entry = m_entries[i];
    return QByteArrayView(m_prints.data() + entry.printOffset, entry.printLength);
}

std::optional<DesignAssetItem> AssetCatalogIndex::checked(std::size_t i, std::optional<DesignAssetItem> item) const
{
    // Bytes rewritten in place may still be an item, but not this entry's.
    if (!item || !hasId(i, idBytes(item->id)) || hashPath(item->filePath) != m_entries[i].pathHash) {
        return std::nullopt;
    }
    return item;
}

std::optional<DesignAssetItem> AssetCatalogIndex::item(std::size_t i) const
{
    const Entry& entry = m_entries[i];
    QByteArray json(qsizetype(entry.jsonLength), Qt::Uninitialized);
    if (!readExactly(m_catalogFd, json.data(), entry.jsonLength, entry.jsonOffset)) {
        return std::nullopt;
    }
    return checked(i, AssetCatalogReader::decodeItem(json));
}

AssetCatalogIndex::Reader::Reader(const AssetCatalogIndex& index)
    : m_index(index), m_decoder(std::make_unique<AssetCatalogReader::ItemDecoder>())
{
}

AssetCatalogIndex::Reader::~Reader() = default;

std::optional<DesignAssetItem> AssetCatalogIndex::Reader::item(std::size_t i)
{
    // A block of the catalog from this item on: the entries lie in order, so the next items are
    // most likely in it too.
    constexpr std::uint64_t blockBytes = std::uint64_t(1) << 20;
    const Entry& entry = m_index.m_entries[i];
    if (entry.jsonOffset < m_blockOffset || entry.jsonOffset + entry.jsonLength > m_blockOffset + m_blockLength) {
        const std::uint64_t length =
            std::min(std::max<std::uint64_t>(blockBytes, entry.jsonLength), m_index.m_catalogLength - entry.jsonOffset);
        m_block.resize(qsizetype(length));
        m_blockLength = 0;
        if (!readExactly(m_index.m_catalogFd, m_block.data(), std::size_t(length), entry.jsonOffset)) {
            return std::nullopt;
        }
        m_blockOffset = entry.jsonOffset;
        m_blockLength = length;
    }
    const QByteArrayView json(m_block.constData() + (entry.jsonOffset - m_blockOffset), qsizetype(entry.jsonLength));
    return m_index.checked(i, m_decoder->decode(json));
}
