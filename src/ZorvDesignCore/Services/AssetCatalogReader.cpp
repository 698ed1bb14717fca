#include "AssetCatalogReader.h"

#include "DesignAssetItemFields.h"
#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <simdjson.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace AssetCatalogReader {
namespace {

namespace od = simdjson::ondemand;

// A syntax error anywhere means no item of the file can be trusted; a wrong type or a number out
// of range only spoils the item it is in.
struct Unparsable
{
};

bool itemLevel(simdjson::error_code error)
{
    return error == simdjson::INCORRECT_TYPE || error == simdjson::NUMBER_ERROR ||
           error == simdjson::NUMBER_OUT_OF_RANGE;
}

// True when read; false for a value of the wrong kind; throws for a broken document.
template <typename T, typename Result> bool take(Result&& result, T& into)
{
    const simdjson::error_code error = std::forward<Result>(result).get(into);
    if (error == simdjson::SUCCESS) {
        return true;
    }
    if (itemLevel(error)) {
        return false;
    }
    throw Unparsable{};
}

QString text(std::string_view view)
{
    return QString::fromUtf8(QByteArrayView(view.data(), static_cast<qsizetype>(view.size())));
}

// The text of a JSON string, read in place when it has no escapes (nearly always): unescaping
// copies every string through the parser's buffer, memory a large catalog would pay for twice.
bool inPlace(od::value& value, std::string_view& into)
{
    const std::string_view token = value.raw_json_token();
    if (token.size() >= 2 && token.front() == '"') {
        const std::size_t end = token.find('"', 1);
        if (end != std::string_view::npos && !std::memchr(token.data() + 1, '\\', end - 1)) {
            into = token.substr(1, end - 1);
            return true;
        }
    }
    return false;
}

bool stringView(od::value& value, std::string_view& into)
{
    return inPlace(value, into) || take(value.get_string(), into);
}

// Tags repeat across a library: equal ones share one copy, which keeps a large catalog's memory
// (and the time spent allocating it) down. Bounded, so a library of all-different tags does not
// pay for a large table.
class StringPool
{
public:
    explicit StringPool(std::size_t capacity = 4096) : m_capacity(capacity) {}

    QString get(std::string_view view)
    {
        if (view.size() > 64 || m_strings.size() >= m_capacity) {
            return text(view);
        }
        const auto it = m_strings.find(view);
        if (it != m_strings.end()) {
            return it->second;
        }
        QString string = text(view);
        m_keys.emplace_back(view);
        m_strings.emplace(m_keys.back(), string);
        return string;
    }

    // Whole lists repeat too (a folder's tags on every file in it): equal ones share one list.
    QStringList list(const QString* begin, const QString* end)
    {
        QString key;
        for (const QString* s = begin; s != end; ++s) {
            key += *s;
            key += QChar(0);
        }
        if (key.size() > 256 || m_lists.size() >= qsizetype(m_capacity)) {
            return QStringList(begin, end);
        }
        const auto it = m_lists.constFind(key);
        if (it != m_lists.constEnd()) {
            return *it;
        }
        return *m_lists.insert(key, QStringList(begin, end));
    }

private:
    std::size_t m_capacity;
    std::deque<std::string> m_keys; // stable storage for the map's keys
    std::unordered_map<std::string_view, QString> m_strings;
    QHash<QString, QStringList> m_lists;
};

// Text that simdjson will not unescape (a lone surrogate escape, which Qt writes for a file name
// that is not valid UTF-16) is read the way Qt reads it; anything Qt rejects spoils the item.
bool readEscapedText(od::value& value, QString& into)
{
    std::string_view token = value.raw_json_token();
    while (!token.empty() && std::isspace(static_cast<unsigned char>(token.back()))) {
        token.remove_suffix(1);
    }
    const QByteArray wrapped = "[" + QByteArray(token.data(), static_cast<qsizetype>(token.size())) + "]";
    const QJsonArray array = QJsonDocument::fromJson(wrapped).array();
    if (array.size() != 1 || !array.at(0).isString()) {
        return false;
    }
    into = array.at(0).toString();
    return true;
}

bool readString(od::value value, QString& into, StringPool* pool = nullptr)
{
    std::string_view view;
    if (inPlace(value, view)) {
        into = pool ? pool->get(view) : text(view);
        return true;
    }
    const simdjson::error_code error = value.get_string().get(view);
    if (error == simdjson::STRING_ERROR) {
        return readEscapedText(value, into);
    }
    if (error == simdjson::SUCCESS) {
        into = text(view);
        return true;
    }
    if (itemLevel(error)) {
        return false;
    }
    throw Unparsable{};
}

bool readInteger(od::value value, std::int64_t& into)
{
    od::number number;
    if (!take(value.get_number(), number)) {
        return false;
    }
    switch (number.get_number_type()) {
    case od::number_type::signed_integer:
        into = number.get_int64();
        return true;
    case od::number_type::floating_point_number: {
        // 3.0 is as good an integer as 3 (any JSON writer may produce it).
        const double d = number.get_double();
        constexpr double limit = 9223372036854775808.0;
        if (std::trunc(d) != d || d < -limit || d >= limit) {
            return false;
        }
        into = static_cast<std::int64_t>(d);
        return true;
    }
    default:
        return false; // above the signed 64-bit range
    }
}

bool readStrings(od::value value, QStringList& into, StringPool* pool)
{
    od::array array;
    if (!take(value.get_array(), array)) {
        return false;
    }
    // Gathered first so the list is allocated once at its final size.
    QVarLengthArray<QString, 8> strings;
    bool ok = true;
    for (auto element : array) {
        od::value entry;
        take(std::move(element), entry);
        QString string;
        if (readString(entry, string, pool)) {
            strings.append(string);
        } else {
            ok = false;
        }
    }
    into = pool ? pool->list(strings.begin(), strings.end()) : QStringList(strings.begin(), strings.end());
    return ok;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The canonical 36-character form, either letter case (as the strict reader accepts it).
std::optional<QUuid> parseUuid(std::string_view view)
{
    if (view.size() != 36) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < view.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? view[i] != '-' : hexDigit(view[i]) < 0) {
            return std::nullopt;
        }
    }
    // Straight from the digits checked above, as QUuid::fromString would read them.
    std::uint64_t parts[5] = {};
    const std::size_t bounds[6] = {0, 9, 14, 19, 24, 37};
    for (int part = 0; part < 5; ++part) {
        for (std::size_t i = bounds[part]; i + 1 < bounds[part + 1]; ++i) {
            parts[part] = (parts[part] << 4) | std::uint64_t(hexDigit(view[i]));
        }
    }
    return QUuid(uint(parts[0]), ushort(parts[1]), ushort(parts[2]), uchar(parts[3] >> 8), uchar(parts[3]),
                 uchar(parts[4] >> 40), uchar(parts[4] >> 32), uchar(parts[4] >> 24), uchar(parts[4] >> 16),
                 uchar(parts[4] >> 8), uchar(parts[4]));
}

int digits(std::string_view view, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (view[i] < '0' || view[i] > '9') {
            return -1;
        }
        value = value * 10 + (view[i] - '0');
    }
    return value;
}

// Catalogs hold "2026-12-13T08:38:47Z"; anything else goes through the general ISO 8601 reader.
std::optional<QDateTime> parseDate(std::string_view view)
{
    if (view.size() == 20 && view[4] == '-' && view[7] == '-' && view[10] == 'T' && view[13] == ':' &&
        view[16] == ':' && view[19] == 'Z') {
        const int parts[6] = {digits(view, 0, 4),  digits(view, 5, 2),  digits(view, 8, 2),
                              digits(view, 11, 2), digits(view, 14, 2), digits(view, 17, 2)};
        // A non-digit reads as -1, and year -1 is a valid QDate: every part must have parsed.
        if (std::any_of(std::begin(parts), std::end(parts), [](int part) { return part < 0; })) {
            return std::nullopt;
        }
        const QDate date(parts[0], parts[1], parts[2]);
        const QTime time(parts[3], parts[4], parts[5]);
        if (date.isValid() && time.isValid()) {
            return QDateTime(date, time, Qt::UTC);
        }
        return std::nullopt;
    }
    return ZorvStrictJson::parseIsoDate(text(view));
}

// Strict Base64 as written by QByteArray::toBase64 (padding optional, nothing else allowed);
// Qt's own decoder is the slowest step of loading a large catalog.
std::optional<QByteArray> decodeBase64(std::string_view text)
{
    static constexpr auto table = [] {
        std::array<std::int8_t, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 26; ++i) {
            t['A' + i] = static_cast<std::int8_t>(i);
            t['a' + i] = static_cast<std::int8_t>(26 + i);
        }
        for (int i = 0; i < 10; ++i) {
            t['0' + i] = static_cast<std::int8_t>(52 + i);
        }
        t['+'] = 62;
        t['/'] = 63;
        return t;
    }();
    while (!text.empty() && text.back() == '=' && text.size() % 4 != 1) {
        text.remove_suffix(1);
    }
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    QByteArray out(static_cast<qsizetype>(text.size() / 4 * 3 + (text.size() % 4 ? text.size() % 4 - 1 : 0)),
                   Qt::Uninitialized);
    char* to = out.data();
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const std::int8_t v = table[static_cast<unsigned char>(c)];
        if (v < 0) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *to++ = static_cast<char>(buffer >> bits);
        }
    }
    return out;
}

namespace fields = DesignAssetItemFields;

// One value of field F; false when it is not of the field's form.
template <typename F> bool readValue(od::value value, typename F::Value& into, StringPool* pool)
{
    using Kind = fields::Kind;
    std::string_view view;
    if constexpr (F::kind == Kind::text) {
        return readString(value, into, pool);
    } else if constexpr (F::kind == Kind::texts) {
        return readStrings(value, into, pool);
    } else if constexpr (F::kind == Kind::integer) {
        using Value = typename F::Value;
        std::int64_t number = 0;
        const bool ok = readInteger(value, number) && number >= std::numeric_limits<Value>::min() &&
                        number <= std::numeric_limits<Value>::max();
        into = static_cast<Value>(number);
        return ok;
    } else if constexpr (F::kind == Kind::boolean) {
        return take(value.get_bool(), into);
    } else {
        if (!stringView(value, view)) {
            return false;
        }
        if constexpr (F::kind == Kind::uuid) {
            const auto id = parseUuid(view);
            into = id.value_or(QUuid());
            return id.has_value();
        } else if constexpr (F::kind == Kind::formatName) {
            const auto format = DesignAssetFormatCases::fromRawValue(text(view));
            into = format.value_or(DesignAssetFormat::other);
            return format.has_value();
        } else if constexpr (F::kind == Kind::isoDate) {
            const auto date = parseDate(view);
            into = date.value_or(QDateTime());
            return date.has_value();
        } else {
            static_assert(F::kind == Kind::base64);
            auto decoded = decodeBase64(view);
            if (!decoded) {
                return false;
            }
            into = std::move(*decoded);
            return true;
        }
    }
}

// The pools of the fields whose entries are shared across items; none for the others.
class FieldPools
{
public:
    // `shared`, when given, serves every field that shares (one item read alone needs no more).
    // `most` bounds each pool: items read one at a time and let go gain nothing from a large one.
    explicit FieldPools(StringPool* shared = nullptr, std::size_t most = std::numeric_limits<std::size_t>::max())
    {
        fields::forEach([&](const auto& field, auto index) {
            if (field.sharedEntries > 0) {
                if (shared) {
                    m_pools[index] = shared;
                } else {
                    m_pools[index] = &m_owned[index].emplace(std::min(field.sharedEntries, most));
                }
            }
        });
    }
    FieldPools(const FieldPools&) = delete;
    FieldPools& operator=(const FieldPools&) = delete;
    StringPool* operator[](std::size_t field) const { return m_pools[field]; }

private:
    std::array<std::optional<StringPool>, fields::count> m_owned;
    std::array<StringPool*, fields::count> m_pools{};
};

// Every required field must be there; unknown keys (and listing fields) are ignored.
std::optional<DesignAssetItem> readItem(od::object object, const FieldPools& pools)
{
    DesignAssetItem item;
    std::uint64_t seen = 0;
    bool ok = true;
    // Catalogs hold the keys in table order: each is looked for first from the one after the last.
    std::size_t next = 0;
    for (auto field : object) {
        std::string_view key;
        take(field.unescaped_key(), key);
        od::value value;
        take(field.value(), value);
        const auto read = [&](const auto& described, auto index) {
            using F = std::remove_cvref_t<decltype(described)>;
            if constexpr (F::presence == fields::Presence::listing) {
                return false;
            } else {
                if (key != described.key) {
                    return false;
                }
                next = index + 1;
                if constexpr (F::presence == fields::Presence::optional) {
                    bool isNull = false;
                    if (take(value.is_null(), isNull) && isNull) {
                        F::slot(item).reset();
                        return true;
                    }
                    typename F::Value read{};
                    ok = readValue<F>(value, read, pools[index]) && ok;
                    F::slot(item) = std::move(read);
                } else {
                    ok = readValue<F>(value, F::slot(item), pools[index]) && ok;
                    seen |= std::uint64_t(1) << index;
                }
                return true;
            }
        };
        const std::size_t from = next;
        fields::findIf([&](const auto& described, auto index) { return index >= from && read(described, index); }) ||
            fields::findIf([&](const auto& described, auto index) { return index < from && read(described, index); });
    }
    if (!ok || seen != fields::requiredMask) {
        return std::nullopt;
    }
    return item;
}

// `consumed` hears now and then how far the parser has got: the input before that point is no
// longer needed. Returning false from it stops the decode (`stopped`).
// With `visit`, each item and its range go to it as they are decoded and are not kept.
Decoded decodePadded(simdjson::padded_string_view json, const std::function<bool(const char*, int)>& consumed = {},
                     bool withRanges = false, const ItemVisitor& visit = {})
{
    Decoded result;
    try {
        od::parser parser;
        od::document document;
        take(parser.iterate(json), document);
        od::array array;
        if (!take(document.get_array(), array)) {
            throw Unparsable{};
        }
        // Items take some 1.6 KB of the file each; growing the list by doubling would copy it.
        if (!visit) {
            result.items.reserve(json.length() / 1200 + 1);
        }
        std::size_t kept = 0;
        const FieldPools pools;
        for (auto element : array) {
            od::value value;
            take(std::move(element), value);
            const char* start = value.raw_json_token().data();
            od::object object;
            auto item = take(value.get_object(), object) ? readItem(object, pools) : std::nullopt;
            if (item) {
                ++kept;
                if (!visit) {
                    result.items.push_back(std::move(*item));
                }
                if (withRanges || visit) {
                    // The parser now stands at (or just after) the object's closing brace.
                    const char* end = nullptr;
                    if (document.current_location().get(end)) {
                        end = json.data() + json.length();
                    }
                    if (*end == '}') {
                        ++end;
                    }
                    while (end > start &&
                           (std::isspace(static_cast<unsigned char>(end[-1])) || end[-1] == ',' || end[-1] == ']')) {
                        --end;
                    }
                    const AssetCatalogItemRange range{static_cast<quint64>(start - json.data()),
                                                      static_cast<quint32>(end - start)};
                    if (visit) {
                        visit(*item, range);
                    } else {
                        result.ranges.push_back(range);
                    }
                }
            } else {
                ++result.skippedItems;
            }
            const char* at = nullptr;
            const std::size_t read = kept + std::size_t(result.skippedItems);
            if (consumed && read % 1024 == 0 && !document.current_location().get(at) && !consumed(at, int(read))) {
                result.stopped = true;
                return result;
            }
        }
        // Anything after the closing bracket makes the file invalid, as any JSON reader sees it.
        if (!document.current_location().error()) {
            throw Unparsable{};
        }
    } catch (const Unparsable&) {
        return Decoded{{}, {}, 0, true, false};
    }
    return result;
}

// A file cut short (a disk that filled under an older version, a copy interrupted) keeps every
// whole item before the cut: the longest prefix that ends at a closing brace and, closed with a
// bracket, reads as an array. A brace inside a string leaves that string open, so such a prefix
// fails and the search goes on to an earlier brace; it gives up after a few.
Decoded salvage(simdjson::padded_string_view json)
{
    const std::string_view text(json.data(), json.length());
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || text[first] != '[') {
        return Decoded{{}, {}, 0, true, false};
    }
    std::size_t end = text.size();
    for (int attempt = 0; attempt < 64 && end > first + 1; ++attempt) {
        const std::size_t brace = text.rfind('}', end - 1);
        if (brace == std::string_view::npos || brace <= first) {
            break;
        }
        std::string candidate(text.substr(0, brace + 1));
        candidate += "\n]";
        const simdjson::padded_string padded(candidate);
        Decoded decoded = decodePadded(padded);
        if (!decoded.undecodable) {
            decoded.truncated = true;
            return decoded;
        }
        end = brace;
    }
    return Decoded{{}, {}, 0, true, false};
}

Decoded decodeOrSalvage(simdjson::padded_string_view json, const std::function<bool(const char*, int)>& consumed = {},
                        bool withRanges = false)
{
    Decoded decoded = decodePadded(json, consumed, withRanges);
    return decoded.undecodable ? salvage(json) : decoded;
}

} // namespace

Decoded decode(QByteArrayView json)
{
    const simdjson::padded_string padded(json.data(), static_cast<std::size_t>(json.size()));
    return decodeOrSalvage(padded);
}

namespace {

// One object and nothing after it, read from `padded`.
std::optional<DesignAssetItem> decodeObject(od::parser& parser, simdjson::padded_string_view padded,
                                            const FieldPools& pools)
{
    try {
        od::document document;
        take(parser.iterate(padded), document);
        od::object object;
        if (!take(document.get_object(), object)) {
            return std::nullopt;
        }
        auto item = readItem(object, pools);
        // Anything after the object means it was not one object.
        if (!document.current_location().error()) {
            return std::nullopt;
        }
        return item;
    } catch (const Unparsable&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<DesignAssetItem> decodeItem(QByteArrayView json)
{
    const simdjson::padded_string padded(json.data(), static_cast<std::size_t>(json.size()));
    od::parser parser;
    StringPool pool;
    return decodeObject(parser, padded, FieldPools(&pool));
}

struct ItemDecoder::State
{
    od::parser parser;
    // Items decoded in turn and let go: small pools keep the repeated tags shared, and no more.
    FieldPools pools{nullptr, 256};
    std::vector<char> buffer;
};

ItemDecoder::ItemDecoder() : m_state(std::make_unique<State>()) {}

ItemDecoder::~ItemDecoder() = default;

std::optional<DesignAssetItem> ItemDecoder::decode(QByteArrayView json)
{
    // Copied with zeros after it: the parser reads past the end, and what follows an item in the
    // catalog is not its own.
    const auto length = static_cast<std::size_t>(json.size());
    std::vector<char>& buffer = m_state->buffer;
    if (buffer.size() < length + simdjson::SIMDJSON_PADDING) {
        buffer.resize(length + simdjson::SIMDJSON_PADDING);
    }
    std::memcpy(buffer.data(), json.data(), length);
    std::memset(buffer.data() + length, 0, simdjson::SIMDJSON_PADDING);
    return decodeObject(m_state->parser, simdjson::padded_string_view(buffer.data(), length, buffer.size()),
                        m_state->pools);
}

namespace {

// A private copy of the file, followed by at least the parser's padding of zeros. The file is
// read, never mapped: another process may cut or rewrite it in place (a backup copied over it,
// truncate, rsync --inplace), and a mapped reader would then fault on the pages that went away.
class FileCopy
{
public:
    explicit FileCopy(std::size_t size) : m_size(size)
    {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        m_length = (size + simdjson::SIMDJSON_PADDING + page - 1) / page * page;
        // Populated at once: every page is about to be written anyway.
        void* data =
            ::mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        m_data = data == MAP_FAILED ? nullptr : static_cast<char*>(data);
    }
    ~FileCopy()
    {
        if (m_data) {
            ::munmap(m_data, m_length);
        }
    }
    FileCopy(const FileCopy&) = delete;
    FileCopy& operator=(const FileCopy&) = delete;

    bool isAllocated() const { return m_data != nullptr; }
    // 0 when every byte was read and the file held no more; else the errno of a failed read, or
    // EAGAIN when the file was shorter or longer than its size said (it changed meanwhile).
    int readFrom(int fd)
    {
        std::size_t done = 0;
        while (done <= m_size) {
            // One byte past the end: a file that grew since it was examined is caught here.
            const std::size_t want = m_size - done + 1;
            char* into = m_data + done;
            char probe = 0;
            const ssize_t n = ::pread(fd, want == 1 ? &probe : into, want == 1 ? 1 : want - 1, off_t(done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return errno;
            }
            if (n == 0) {
                return done == m_size ? 0 : EAGAIN;
            }
            if (want == 1) {
                return EAGAIN;
            }
            done += static_cast<std::size_t>(n);
        }
        return EAGAIN;
    }
    // Gives back the pages before `upTo`: the items there are decoded, and a catalog's bytes and
    // its items need not both be resident at their full size. Those bytes are gone then.
    void release(const char* upTo)
    {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t end = static_cast<std::size_t>(upTo - m_data) / page * page;
        if (end > m_released) {
            ::madvise(m_data + m_released, end - m_released, MADV_DONTNEED);
            m_released = end;
        }
    }
    bool hasReleased() const { return m_released > 0; }
    simdjson::padded_string_view view() const { return simdjson::padded_string_view(m_data, m_size, m_length); }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_length = 0;
    std::size_t m_released = 0;
};

bool sameVersion(const struct stat& a, const struct stat& b)
{
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool isClean(const Decoded& decoded)
{
    return !decoded.undecodable && !decoded.truncated && decoded.skippedItems == 0;
}

} // namespace

namespace {

FileRead readWhole(const QString& path, const std::function<bool(int)>& itemsRead, bool withRanges,
                   const ItemVisitor& visit)
{
    FileRead result;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); // a pipe never waits
    if (fd < 0) {
        if (errno != ENOENT) {
            result.status = FileRead::unreadable;
            result.reason = QString::fromLocal8Bit(std::strerror(errno));
        }
        return result;
    }
    const auto unreadable = [&](const QString& reason) {
        ::close(fd);
        result.status = FileRead::unreadable;
        result.reason = reason;
        return result;
    };
    // A writer rewriting the file in place is caught by its size or time moving under the read;
    // the read is made again once it is done, and only a file that keeps changing is refused.
    constexpr int attempts = 5;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0) {
            ::usleep(useconds_t(20'000 * attempt));
        }
        struct stat before
        {
        };
        if (::fstat(fd, &before) != 0) {
            return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (!S_ISREG(before.st_mode)) {
            return unreadable(QStringLiteral("not a regular file"));
        }
        const std::size_t size = static_cast<std::size_t>(before.st_size);
        FileCopy copy(size);
        if (!copy.isAllocated()) {
            return unreadable(QString::fromLocal8Bit(std::strerror(ENOMEM)));
        }
        const int error = copy.readFrom(fd);
        struct stat after
        {
        };
        if (error != 0 && error != EAGAIN) {
            return unreadable(QString::fromLocal8Bit(std::strerror(error)));
        }
        if (error == EAGAIN || ::fstat(fd, &after) != 0 || !sameVersion(before, after)) {
            continue;
        }
        result.status = FileRead::loaded;
        // Hashed on a thread of its own while it is decoded; pages are given back only once both
        // are past them.
        AssetCatalogIdentity::Hasher hasher;
        std::atomic<std::size_t> hashed = 0;
        std::thread hashing([&] {
            constexpr std::size_t step = std::size_t(4) << 20;
            for (std::size_t at = 0; at < size; at += step) {
                const std::size_t length = std::min(step, size - at);
                hasher.add(QByteArrayView(copy.view().data() + at, qsizetype(length)));
                hashed.store(at + length, std::memory_order_release);
            }
        });
        result.decoded = decodePadded(
            copy.view(),
            [&](const char* at, int read) {
                copy.release(std::min(at, copy.view().data() + hashed.load(std::memory_order_acquire)));
                return !itemsRead || itemsRead(read);
            },
            withRanges, visit);
        hashing.join();
        result.identity = hasher.finish();
        if (result.decoded.stopped || (visit && !isClean(result.decoded))) {
            ::close(fd);
            return result;
        }
        if (result.decoded.undecodable) {
            // The salvage reads from the start, and the pages decoded so far were given back.
            if (!copy.hasReleased()) {
                result.decoded = salvage(copy.view());
            } else {
                FileCopy again(size);
                struct stat now
                {
                };
                if (!again.isAllocated() || again.readFrom(fd) != 0 || ::fstat(fd, &now) != 0 ||
                    !sameVersion(before, now)) {
                    continue;
                }
                result.decoded = salvage(again.view());
            }
        }
        if (isClean(result.decoded)) {
            ::close(fd);
            return result;
        }
        // A damaged file may be one being written in place (a copy over it starts by cutting it to
        // nothing), whose time moves too coarsely to show every write: it is taken as damaged only
        // if it stays exactly as it was, bytes and all, for a fifth of a second.
        bool settled = true;
        for (int look = 0; look < 4 && settled; ++look) {
            ::usleep(50'000);
            struct stat now
            {
            };
            settled = ::fstat(fd, &now) == 0 && sameVersion(before, now);
        }
        if (settled && AssetCatalogIdentity::ofFile(fd) == result.identity) {
            ::close(fd);
            return result;
        }
    }
    result = FileRead{};
    return unreadable(QStringLiteral("it kept changing while it was read"));
}

} // namespace

FileRead readFile(const QString& path, const std::function<bool(int)>& itemsRead, bool withRanges)
{
    return readWhole(path, itemsRead, withRanges, {});
}

FileRead scanFile(const QString& path, const ItemVisitor& visit)
{
    return readWhole(path, {}, false, visit);
}

} // namespace AssetCatalogReader
