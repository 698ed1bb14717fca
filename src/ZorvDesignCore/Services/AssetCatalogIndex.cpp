/*
 * Pairs a JSON catalog with a binary companion file so that single items can be found and decoded
 * without parsing the whole. open() drives it: it stamps the catalog, tries map(), and when that
 * gives nothing reads the catalog, calls write() and goes round again to map the result. The stamp
 * in the header ties the two files together, and map() refuses the pair unless both agree with it.
 * An accepted object owns both mappings until its destructor runs, so views from print() must not
 * outlive it.
 */
#include "AssetCatalogIndex.h"

#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char magic[8] = {'Z', 'D', 'A', 'S', 'I', 'D', 'X', '1'};
// Stored in the writer's native order: a machine of the other byte order reads 0x04030201, and
// map() refuses the file instead of misreading its numbers.
constexpr std::uint32_t byteOrderMark = 0x01020304;

// Header, entries and print bytes follow each other without gaps, written as they lie in memory. A
// change of fields that keeps the asserted sizes needs a new magic, since entrySize would not
// reveal it.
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
};
static_assert(sizeof(Header) == 64);
static_assert(sizeof(AssetCatalogIndex::Entry) == 192);

struct Mapping
{
    const char* data = nullptr;
    std::size_t length = 0;
    struct stat info{};
};

// The whole file read-only, with what fstat said of the version mapped.
std::optional<Mapping> mapFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    Mapping mapping;
    // Asking the descriptor and not the path makes info describe the very file mapped, even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &mapping.info) != 0 || !S_ISREG(mapping.info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    mapping.length = static_cast<std::size_t>(mapping.info.st_size);
    // mmap refuses a length of zero, so an empty file yields null data and still counts as mapped.
    if (mapping.length > 0) {
        void* data = ::mmap(nullptr, mapping.length, PROT_READ, MAP_SHARED, fd, 0);
        if (data == MAP_FAILED) {
            ::close(fd);
            return std::nullopt;
        }
        mapping.data = static_cast<const char*>(data);
    }
    ::close(fd);
    return mapping;
}

// Compared for equality with ZorvFileStamp::of, so both must count alike. Seconds and nanoseconds
// merge: 2 s and 5 ns give 2000000005.
ZorvFileStamp stampOf(const struct stat& info)
{
    return ZorvFileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                         static_cast<std::int64_t>(info.st_size),
                         static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

void unmap(const char* data, std::size_t length)
{
    if (data && length > 0) {
        ::munmap(const_cast<char*>(data), length);
    }
}

} // namespace

AssetCatalogIndex::~AssetCatalogIndex()
{
    unmap(m_indexData, m_indexLength);
    unmap(m_catalogData, m_catalogLength);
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

bool AssetCatalogIndex::write(const QString& catalogPath, const ZorvFileStamp& stamp,
                              const std::vector<DesignAssetItem>& items,
                              const std::vector<AssetCatalogCodec::ItemRange>& ranges)
{
    if (ranges.size() != items.size()) {
        return false;
    }
    std::vector<Entry> entries(items.size());
    QByteArray prints;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DesignAssetItem& item = items[i];
        Entry& entry = entries[i];
        // Keeps unused palette slots and the reserved byte at zero in the file, and gives the |=
        // on flags a clean start.
        std::memset(&entry, 0, sizeof entry);
        const IdBytes id = idBytes(item.id);
        std::memcpy(entry.id, id.data(), sizeof entry.id);
        entry.pathHash = hashPath(item.filePath);
        entry.jsonOffset = ranges[i].offset;
        entry.jsonLength = ranges[i].length;
        entry.format = static_cast<std::uint8_t>(item.format);
        fillPalette(entry, item.dominantHexColors);
        if (item.featurePrintData) {
            entry.flags |= hasPrint;
            // Taken before the append: prints of 100 and 50 bytes get offsets 0 and 100.
            entry.printOffset = static_cast<std::uint32_t>(prints.size());
            entry.printLength = static_cast<std::uint32_t>(item.featurePrintData->size());
            prints += *item.featurePrintData;
        }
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
    return ZorvAtomicFile::write(
        pathFor(catalogPath),
        [&](const ZorvAtomicFile::Sink& sink) {
            return sink(QByteArrayView(reinterpret_cast<const char*>(&header), sizeof header)) &&
                   sink(QByteArrayView(reinterpret_cast<const char*>(entries.data()),
                                       static_cast<qsizetype>(entries.size() * sizeof(Entry)))) &&
                   sink(prints);
        },
        ZorvAtomicFile::Access::ownerOnly);
}

std::shared_ptr<const AssetCatalogIndex> AssetCatalogIndex::map(const QString& indexPath, const QString& catalogPath,
                                                                const ZorvFileStamp& stamp)
{
    auto mapped = std::optional<Mapping>(mapFile(indexPath));
    if (!mapped) {
        return nullptr;
    }
    std::shared_ptr<AssetCatalogIndex> index(new AssetCatalogIndex);
    // Handed over before the checks, so that each early return below unmaps the file through the
    // destructor.
    index->m_indexData = mapped->data;
    index->m_indexLength = mapped->length;
    if (mapped->length < sizeof(Header)) {
        return nullptr;
    }
    Header header{};
    std::memcpy(&header, mapped->data, sizeof header);
    const ZorvFileStamp described{header.device, header.inode, header.size, header.modified};
    // The count is bounded by division first, so the product in the last test cannot overflow. A
    // 448-byte file has room for (448 - 64) / 192 = 2 entries: a count of 3 is refused, and with 2
    // printsLength must be 0.
    if (std::memcmp(header.magic, magic, sizeof magic) != 0 || header.byteOrder != byteOrderMark ||
        header.entrySize != sizeof(Entry) || !(described == stamp) ||
        header.count > (mapped->length - sizeof(Header)) / sizeof(Entry) ||
        sizeof(Header) + header.count * sizeof(Entry) + header.printsLength != mapped->length) {
        return nullptr;
    }
    // The catalog mapped must be the version described: a save between the two looks would
    // otherwise pair this index with other bytes.
    auto catalog = mapFile(catalogPath);
    if (!catalog || !(stampOf(catalog->info) == stamp)) {
        if (catalog) {
            unmap(catalog->data, catalog->length);
        }
        return nullptr;
    }
    index->m_catalogData = catalog->data;
    index->m_catalogLength = catalog->length;
    index->m_stamp = stamp;
    // A mapping starts on a page boundary and the header takes 64 bytes, so the entries are
    // aligned for their 8-byte fields.
    index->m_entries = reinterpret_cast<const Entry*>(mapped->data + sizeof(Header));
    index->m_count = header.count;
    index->m_prints = mapped->data + sizeof(Header) + header.count * sizeof(Entry);
    index->m_printsLength = header.printsLength;
    // print() and item() add offsets to raw pointers without checks, so the entries are examined
    // here, once. The print offset is widened because two 32-bit values could wrap.
    for (std::size_t i = 0; i < index->m_count; ++i) {
        const Entry& entry = index->m_entries[i];
        if (entry.jsonOffset + entry.jsonLength > index->m_catalogLength ||
            std::uint64_t(entry.printOffset) + entry.printLength > index->m_printsLength ||
            entry.paletteCount > paletteSlots) {
            return nullptr;
        }
    }
    return index;
}

std::shared_ptr<const AssetCatalogIndex> AssetCatalogIndex::open(const QString& catalogPath)
{
    // A rebuild takes two turns, one to write and one to map. The third leaves room for one
    // replacement of the catalog on the way; after that the caller gets nothing.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto stamp = ZorvFileStamp::of(catalogPath);
        if (!stamp) {
            return nullptr;
        }
        if (auto index = map(pathFor(catalogPath), catalogPath, *stamp)) {
            return index;
        }
        const AssetCatalogCodec::FileRead read = AssetCatalogCodec::readFile(catalogPath, {}, true);
        const AssetCatalogCodec::Decoded& decoded = read.decoded;
        // A skipped item would be absent from the index as well, with nothing to tell a search so;
        // such a catalog gets no index.
        if (read.status != AssetCatalogCodec::FileRead::loaded || decoded.undecodable || decoded.truncated ||
            decoded.skippedItems > 0) {
            return nullptr;
        }
        if (!(ZorvFileStamp::of(catalogPath) == stamp)) {
            continue; // replaced while it was read: index the new version
        }
        if (!write(catalogPath, *stamp, decoded.items, decoded.ranges)) {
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
    const Entry& entry = m_entries[i];
    // An item without a print has length 0 and yields an empty view; the hasPrint flag tells it
    // from one whose print is empty.
    return QByteArrayView(m_prints + entry.printOffset, entry.printLength);
}

std::optional<DesignAssetItem> AssetCatalogIndex::item(std::size_t i) const
{
    const Entry& entry = m_entries[i];
    // Decodes anew at each call, from the mapped version and not from whatever the path now names.
    return AssetCatalogCodec::decodeItem(QByteArrayView(m_catalogData + entry.jsonOffset, entry.jsonLength));
}
