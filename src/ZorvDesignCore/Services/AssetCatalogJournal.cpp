/*
 * Stores catalog changes as journal lines, each made of eight hex digits of CRC-32, a space,
 * compact JSON and a newline. The first line is a header naming the catalog the records follow;
 * the rest are records or the mark a fold leaves. Reading yields a Contents whose byte offsets the
 * writing functions use to decide where to cut and continue the file. No lock is taken here, so a
 * Contents must describe the file as it stands when it is passed on to be written after.
 */
#include "AssetCatalogJournal.h"

#include "DesignAssetItemJson.h"
#include "ZorvKit/Utilities/ZorvAtomicFile.h"
#include "ZorvKit/Utilities/ZorvFileOwner.h"
#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace AssetCatalogJournal {
namespace {

// Written into each header and compared for equality on reading: a whole first line with any other
// number makes the journal refused.
constexpr int version = 1;

// The checksum covers the JSON alone. Padding keeps the space at index 8 whatever the value: a CRC
// of 0x1a2b is written as 00001a2b. Compact JSON escapes line breaks inside strings, so the
// newline added here is the only one in the line.
QByteArray checksummed(const QJsonObject& object)
{
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    const auto crc = ::crc32(0L, reinterpret_cast<const Bytef*>(json.constData()), static_cast<uInt>(json.size()));
    return QByteArray::number(static_cast<qulonglong>(crc), 16).rightJustified(8, '0') + ' ' + json + '\n';
}

// The object of one whole line, or nothing when its checksum or its JSON is wrong.
std::optional<QJsonObject> verified(QByteArrayView line)
{
    // Eight digits, the space and at least one byte of JSON make ten; this also keeps first(8) and
    // sliced(9) below within the line.
    if (line.size() < 10 || line[8] != ' ') {
        return std::nullopt;
    }
    bool ok = false;
    const qulonglong expected = line.first(8).toByteArray().toULongLong(&ok, 16);
    const QByteArrayView json = line.sliced(9);
    if (!ok || ::crc32(0L, reinterpret_cast<const Bytef*>(json.data()), static_cast<uInt>(json.size())) != expected) {
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// 64-bit numbers as text: a JSON number is a double.
QJsonObject stampJson(const ZorvFileStamp& stamp)
{
    return {{QStringLiteral("device"), QString::number(stamp.device)},
            {QStringLiteral("inode"), QString::number(stamp.inode)},
            {QStringLiteral("size"), QString::number(stamp.size)},
            {QStringLiteral("modified"), QString::number(stamp.modifiedNanoseconds)}};
}

// A missing field, or one stored as a JSON number, reads as an empty string and fails its
// conversion, so a stamp is either complete or absent.
std::optional<ZorvFileStamp> stampFrom(const QJsonObject& object)
{
    bool ok[4] = {};
    // Filled by position: the order here must stay that of the members of ZorvFileStamp.
    ZorvFileStamp stamp{object.value(QStringLiteral("device")).toString().toULongLong(&ok[0]),
                        object.value(QStringLiteral("inode")).toString().toULongLong(&ok[1]),
                        object.value(QStringLiteral("size")).toString().toLongLong(&ok[2]),
                        object.value(QStringLiteral("modified")).toString().toLongLong(&ok[3])};
    if (!(ok[0] && ok[1] && ok[2] && ok[3])) {
        return std::nullopt;
    }
    return stamp;
}

QJsonObject identityJson(const AssetCatalogIdentity& identity)
{
    return {{QStringLiteral("size"), QString::number(identity.size)}, {QStringLiteral("sha256"), identity.hexDigest()}};
}

// An absent value gives nothing rather than an error, which is how a header without a content
// entry is read.
std::optional<AssetCatalogIdentity> identityFrom(const QJsonValue& value)
{
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    bool ok = false;
    const qint64 size = object.value(QStringLiteral("size")).toString().toLongLong(&ok);
    const auto digest = AssetCatalogIdentity::digestFromHex(object.value(QStringLiteral("sha256")).toString());
    if (!ok || size < 0 || !digest) {
        return std::nullopt;
    }
    return AssetCatalogIdentity{size, *digest};
}

// The creation time is passed in, so that a journal written again can keep the one it had.
QByteArray headerLine(const ZorvFileStamp& base, const std::optional<AssetCatalogIdentity>& identity,
                      const QDateTime& created)
{
    QJsonObject header{{QStringLiteral("journal"), version},
                       {QStringLiteral("catalog"), stampJson(base)},
                       {QStringLiteral("created"), ZorvStrictJson::isoDateText(created)}};
    // Older readers ignore it and go by the file version alone.
    if (identity) {
        header.insert(QStringLiteral("content"), identityJson(*identity));
    }
    return checksummed(header);
}

// The last line of a fold's journal: every record is in the catalog of that identity.
QByteArray foldedLine(const AssetCatalogIdentity& into)
{
    return checksummed(
        {{QStringLiteral("op"), QStringLiteral("folded")}, {QStringLiteral("content"), identityJson(into)}});
}

// A mark whose identity does not read gives nothing either, and read() then counts the line as
// damaged.
std::optional<AssetCatalogIdentity> foldedMarker(QByteArrayView line)
{
    const auto object = verified(line);
    if (!object || object->value(QStringLiteral("op")).toString() != QLatin1String("folded")) {
        return std::nullopt;
    }
    return identityFrom(object->value(QStringLiteral("content")));
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// These names are the file format: encodeLine writes them and kindFrom matches against them, so
// renaming one makes the lines already on disk unreadable. A new kind needs its name here and a
// place in the list in kindFrom.
const char* kindName(Record::Kind kind)
{
    switch (kind) {
    case Record::store:
        return "store";
    case Record::addTag:
        return "addTag";
    case Record::removeTag:
        return "removeTag";
    case Record::remove:
        return "remove";
    case Record::restore:
        return "restore";
    case Record::reprint:
        return "reprint";
    }
    return "";
}

// The fold mark's op is not among these, so decodeLine gives nothing for it and read() goes on to
// try foldedMarker.
std::optional<Record::Kind> kindFrom(const QString& name)
{
    for (const Record::Kind kind :
         {Record::store, Record::addTag, Record::removeTag, Record::remove, Record::restore, Record::reprint}) {
        if (name == QLatin1String(kindName(kind))) {
            return kind;
        }
    }
    return std::nullopt;
}

// A write may take only part of the bytes: if 60 of 100 are taken, the next call starts at byte 60
// with 40 left. An interrupted call is repeated; a write of nothing counts as failure, so the loop
// cannot spin.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// A new journal's name must survive a crash as well as its contents.
void syncFolder(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// The name is fixed and only the folder comes from the catalog's path, so two catalogs in one
// folder would share a journal.
QString pathFor(const QString& catalogPath)
{
    return QFileInfo(catalogPath).dir().filePath(QStringLiteral("asset-library.journal"));
}

QByteArray encodeLine(const Record& record)
{
    QJsonObject object{{QStringLiteral("op"), QLatin1String(kindName(record.kind))}};
    switch (record.kind) {
    case Record::store:
        object.insert(QStringLiteral("item"), DesignAssetItemJson::toJson(record.item));
        break;
    case Record::restore:
        object.insert(QStringLiteral("item"), DesignAssetItemJson::toJson(record.item));
        object.insert(QStringLiteral("position"), QString::number(record.position));
        break;
    case Record::addTag:
    case Record::removeTag:
        object.insert(QStringLiteral("tag"), record.tag);
        // Tag changes need the id as well as the tag.
        [[fallthrough]];
    case Record::remove:
        object.insert(QStringLiteral("id"), ZorvStrictJson::uuidText(record.id));
        break;
    case Record::reprint:
        object.insert(QStringLiteral("id"), ZorvStrictJson::uuidText(record.id));
        object.insert(QStringLiteral("print"), QString::fromLatin1(record.print.toBase64()));
        // The key is left out when there is no hash, and decodeLine reads its absence as none.
        if (record.contentHash) {
            object.insert(QStringLiteral("contentHash"), *record.contentHash);
        }
        break;
    }
    return checksummed(object);
}

// Gives nothing for a bad checksum, an unknown op or a field that does not read, so a caller never
// sees a half-filled record.
std::optional<Record> decodeLine(QByteArrayView line)
{
    const auto object = verified(line);
    if (!object) {
        return std::nullopt;
    }
    const auto kind = kindFrom(object->value(QStringLiteral("op")).toString());
    if (!kind) {
        return std::nullopt;
    }
    Record record;
    record.kind = *kind;
    switch (*kind) {
    case Record::store:
    case Record::restore: {
        auto item = DesignAssetItemJson::fromJson(object->value(QStringLiteral("item")).toObject());
        if (!item) {
            return std::nullopt;
        }
        record.item = std::move(*item);
        if (*kind == Record::restore) {
            bool ok = false;
            // Kept as text like the other 64-bit numbers; a restore without a position, or with a
            // negative one, is rejected.
            record.position = object->value(QStringLiteral("position")).toString().toLongLong(&ok);
            if (!ok || record.position < 0) {
                return std::nullopt;
            }
        }
        return record;
    }
    case Record::addTag:
    case Record::removeTag:
    case Record::remove:
    case Record::reprint:
        // Malformed or missing text parses to the null id, so the one check below covers both.
        record.id = QUuid::fromString(object->value(QStringLiteral("id")).toString());
        if (record.id.isNull()) {
            return std::nullopt;
        }
        // Remove and reprint lines are written without a tag, so it stays empty for them.
        record.tag = object->value(QStringLiteral("tag")).toString();
        if (*kind == Record::reprint) {
            // Without the abort option Qt skips characters outside the alphabet and would return
            // altered bytes as a valid print.
            const auto decoded = QByteArray::fromBase64Encoding(
                object->value(QStringLiteral("print")).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) {
                return std::nullopt;
            }
            record.print = *decoded;
            // Journals written before hashes were kept have none.
            const QJsonValue hash = object->value(QStringLiteral("contentHash"));
            // Only a key that is absent means no hash; any other value that is not a string, null
            // included, rejects the line.
            if (hash.isString()) {
                record.contentHash = hash.toString();
            } else if (!hash.isUndefined()) {
                return std::nullopt;
            }
        }
        return record;
    }
    return std::nullopt;
}

bool follows(const Contents& journal, const ZorvFileStamp& catalog, const std::optional<AssetCatalogIdentity>& identity)
{
    if (!journal.base || journal.refused) {
        return false;
    }
    // With the same file version, an unknown identity on either side is no objection, but two
    // known ones that differ are: the content has changed under an unchanged stamp.
    if (*journal.base == catalog) {
        return !journal.identity || !identity || *journal.identity == *identity;
    }
    // Under another file version only the content can vouch for the catalog, so both identities
    // must be known and equal.
    return journal.identity && identity && *journal.identity == *identity;
}

bool isFoldedInto(const Contents& journal, const std::optional<AssetCatalogIdentity>& identity)
{
    return journal.foldedInto && identity && *journal.foldedInto == *identity;
}

Contents read(const QString& path, const std::function<bool()>& stopRequested)
{
    Contents contents;
    // Opened without waiting: a pipe of that name would otherwise hold the read until a writer came.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return contents;
    }
    QFile file;
    struct stat info
    {
    };
    // From here the QFile owns the descriptor, so only the failure branch closes it by hand and
    // the later returns need not.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return contents;
    }
    // Checked before anything is read, so a pipe or an oversized file costs no memory.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || file.size() > maxBytes) {
        contents.refused = true;
        return contents;
    }
    const QByteArray bytes = file.readAll();
    qsizetype at = 0;
    // The views point into bytes and are good only while it lives. At a torn tail the position
    // does not move, so it always ends just past the last newline found.
    const auto nextLine = [&]() -> std::optional<QByteArrayView> {
        const qsizetype end = bytes.indexOf('\n', at);
        if (end < 0) {
            return std::nullopt; // a torn append: no newline yet
        }
        const QByteArrayView line(bytes.constData() + at, end - at);
        at = end + 1;
        return line;
    };
    const auto first = nextLine();
    const auto header = first ? verified(*first) : std::nullopt;
    const auto base = header && header->value(QStringLiteral("journal")).toInt() == version
                          ? stampFrom(header->value(QStringLiteral("catalog")).toObject())
                          : std::nullopt;
    if (!base) {
        // A first append cut short leaves no whole line and nothing to keep; a whole line that is
        // no header of this version is not ours to append to.
        contents.refused = first.has_value();
        return contents;
    }
    contents.base = base;
    contents.identity = identityFrom(header->value(QStringLiteral("content")));
    // A date that does not read becomes an invalid one, which append replaces with the current
    // time if it has to write the header again.
    contents.created =
        ZorvStrictJson::parseIsoDate(header->value(QStringLiteral("created")).toString()).value_or(QDateTime());
    contents.headerBytes = at;
    contents.validBytes = at;
    std::size_t lines = 0;
    while (const auto line = nextLine()) {
        if (stopRequested && ++lines % 4096 == 0 && stopRequested()) {
            // A stopped result must not be passed to append or markFolded: validBytes ends at the
            // last line handled, and both cut the file there, which would drop the records not yet
            // read.
            contents.stopped = true;
            return contents;
        }
        if (auto record = decodeLine(*line)) {
            contents.records.push_back(std::move(*record));
            contents.foldedInto.reset(); // a change after a failed fold's mark
        } else if (auto into = foldedMarker(*line)) {
            contents.foldedInto = std::move(into);
        } else {
            // An append cut short leaves a last line without its newline, never a whole one: a
            // whole line that does not read is damage, counted and left in place.
            ++contents.damagedLines;
        }
        // Moves past damaged lines too, so a later append leaves them in the file.
        contents.validBytes = at;
    }
    return contents;
}

namespace {

// Cuts the file to keep bytes and writes after that point. With 300 whole bytes in a file of 340,
// the 40 torn ones go and the new lines start at 300; otherwise the new text would join the torn
// line and be lost with it.
ZorvExpected<void, QString> appendInPlace(const QString& path, off_t keep, const QByteArray& bytes)
{
    const QByteArray encoded = QFile::encodeName(path);
    // Asked before opening, since O_CREAT does not tell whether it made the file. The answer
    // decides whether the file is given an owner, removed if that fails, and has its folder
    // synced.
    const bool existed = ::access(encoded.constData(), F_OK) == 0;
    const auto owner = ZorvFileOwner::requiredIn(QFileInfo(path).absolutePath());
    // Not through a link in another user's folder: what it leads to is not theirs to be given.
    const int fd =
        ::open(encoded.constData(), O_WRONLY | O_CREAT | (owner ? O_NOFOLLOW : 0) | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        return QStringLiteral("%1: %2").arg(path, errnoText(errno));
    }
    if (!existed) {
        if (const auto given = ZorvFileOwner::give(fd, owner, path); !given) {
            ::close(fd);
            ::unlink(encoded.constData());
            return given.error();
        }
    }
    // The order matters: ftruncate does not move the write position, which is 0 in a newly opened
    // file, so the seek must come before the write, and the sync last.
    bool ok = ::ftruncate(fd, keep) == 0 && ::lseek(fd, keep, SEEK_SET) == keep && writeAll(fd, bytes) &&
              ::fdatasync(fd) == 0;
    // Kept at once, because the calls below may overwrite errno.
    const int error = errno;
    if (!ok) {
        // What was there stays readable; the half-written records are cut off again.
        [[maybe_unused]] const int ignored = ::ftruncate(fd, keep);
    }
    ::fchmod(fd, 0600);
    // The close stands first in the condition so that it runs after a failed write too.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        return QStringLiteral("%1: %2").arg(path, errnoText(error));
    }
    if (!existed) {
        syncFolder(path);
    }
    return {};
}

} // namespace

ZorvExpected<void, QString> append(const QString& path, const ZorvFileStamp& base,
                                   const std::optional<AssetCatalogIdentity>& identity, const Contents& current,
                                   const std::vector<Record>& records)
{
    QByteArray bytes;
    for (const Record& record : records) {
        bytes += encodeLine(record);
    }
    // A refused journal exists but follows nothing, so it ends here as well.
    if (current.exists() && !follows(current, base, identity)) {
        return QStringLiteral("%1 follows another catalog").arg(path);
    }
    const bool fresh = !current.exists();
    // The 512 leaves room for the header a fresh journal also gets. The limit is 67108864 bytes:
    // 67108000 valid bytes and 1000 new ones make 67109000, which is turned down before the file
    // is touched.
    const qint64 total = (fresh ? 0 : current.validBytes) + bytes.size() + (fresh ? 512 : 0);
    if (total > maxWrittenBytes) {
        return QStringLiteral("the journal %1 is full (%2 MB) and the catalog could not be written whole to empty it")
            .arg(path)
            .arg(maxWrittenBytes >> 20);
    }
    // Keeping 0 bytes also clears away what a first append cut short left behind.
    if (fresh) {
        return appendInPlace(path, 0, headerLine(base, identity, QDateTime::currentDateTimeUtc()) + bytes);
    }
    // The header already says all that is known, so the records can simply go after it. If the
    // catalog's identity is known and the header lacks it, the journal is written again below to
    // gain it.
    if (*current.base == base && (current.identity || !identity)) {
        return appendInPlace(path, static_cast<off_t>(current.validBytes), bytes);
    }
    // The same catalog under another file version (a copy), or a journal of an older version that
    // names its catalog by file alone: it is written again whole, naming this version and its
    // bytes, with its records as they were.
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly)) {
        return QStringLiteral("%1: %2").arg(path, old.errorString());
    }
    // Drops the torn tail, then the old header: with headerBytes 200 and validBytes 900, the 700
    // bytes from 200 on are kept, damaged lines included.
    const QByteArray kept = old.read(current.validBytes).mid(current.headerBytes);
    // Fewer bytes than expected means the file shrank since it was read, and writing it back would
    // lose records.
    if (kept.size() != current.validBytes - current.headerBytes) {
        return QStringLiteral("%1 changed while it was read").arg(path);
    }
    const QByteArray whole =
        headerLine(base, identity, current.created.isValid() ? current.created : QDateTime::currentDateTimeUtc()) +
        kept + bytes;
    return ZorvAtomicFile::replace(
        path, [&](const ZorvAtomicFile::Sink& sink) { return sink(whole); },
        {ZorvAtomicFile::Access::ownerOnly, ZorvFileOwner::requiredIn(QFileInfo(path).absolutePath()), {}});
}

bool markFolded(const QString& path, const Contents& current, const AssetCatalogIdentity& into)
{
    if (!current.exists() || current.refused) {
        return true; // nothing there to mark
    }
    // The mark goes after the last whole line. If the fold then fails, the next record voids it:
    // read() forgets a mark that a record follows, and an append using the Contents from before
    // the mark cuts it off. False means the mark could not be written.
    return appendInPlace(path, static_cast<off_t>(current.validBytes), foldedLine(into)).hasValue();
}

} // namespace AssetCatalogJournal
