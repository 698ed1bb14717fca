// The writing half of AssetCatalogCodec: the bytes of a pretty-printed, key-sorted QJsonDocument,
// streamed from the items a chunk at a time.

#include "AssetCatalogCodec.h"

#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace AssetCatalogCodec {
namespace {

// Fills a fixed buffer and hands it to the sink whenever an item could overflow it: the whole
// catalog never sits in memory twice.
class Writer
{
public:
    static constexpr qsizetype chunk = 1 << 20;

    explicit Writer(const ZorvAtomicFile::Sink& sink) : m_sink(sink) { m_buffer.resize(chunk); }

    // Room for at least `bytes` more; an item larger than a chunk grows the buffer.
    bool reserve(qsizetype bytes)
    {
        if (m_used + bytes <= m_buffer.size()) {
            return true;
        }
        if (!flush()) {
            return false;
        }
        if (bytes > m_buffer.size()) {
            m_buffer.resize(bytes);
        }
        return true;
    }

    bool flush()
    {
        const bool ok = m_used == 0 || m_sink(QByteArrayView(m_buffer.constData(), m_used));
        m_flushed += m_used;
        m_used = 0;
        return ok;
    }

    // Bytes produced so far.
    quint64 position() const { return static_cast<quint64>(m_flushed + m_used); }

    void raw(std::string_view text)
    {
        std::memcpy(m_buffer.data() + m_used, text.data(), text.size());
        m_used += static_cast<qsizetype>(text.size());
    }
    void raw(char c) { m_buffer.data()[m_used++] = c; }
    void bytes(const QByteArray& bytes) { raw(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))); }

    void integer(std::int64_t value)
    {
        char* at = m_buffer.data() + m_used;
        m_used += std::to_chars(at, at + 24, value).ptr - at;
    }

    // The escaping of Qt's JSON writer, so the bytes match files written through QJsonDocument.
    void string(const QString& value)
    {
        static constexpr char hex[] = "0123456789abcdef";
        raw('"');
        const char16_t* s = reinterpret_cast<const char16_t*>(value.utf16());
        const char16_t* const end = s + value.size();
        while (s != end) {
            const char16_t u = *s++;
            if (u < 0x80) {
                if (u >= 0x20 && u != u'"' && u != u'\\') {
                    raw(static_cast<char>(u));
                    continue;
                }
                raw('\\');
                switch (u) {
                case u'"': raw('"'); break;
                case u'\\': raw('\\'); break;
                case 0x8: raw('b'); break;
                case 0xc: raw('f'); break;
                case 0xa: raw('n'); break;
                case 0xd: raw('r'); break;
                case 0x9: raw('t'); break;
                default:
                    raw("u00");
                    raw(hex[u >> 4]);
                    raw(hex[u & 0xf]);
                }
            } else if (u < 0x800) {
                raw(static_cast<char>(0xc0 | (u >> 6)));
                raw(static_cast<char>(0x80 | (u & 0x3f)));
            } else if (QChar::isHighSurrogate(u) && s != end && QChar::isLowSurrogate(*s)) {
                const char32_t c = QChar::surrogateToUcs4(u, *s++);
                raw(static_cast<char>(0xf0 | (c >> 18)));
                raw(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
                raw(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
                raw(static_cast<char>(0x80 | (c & 0x3f)));
            } else if (QChar::isSurrogate(u)) {
                // A lone surrogate has no UTF-8 form; Qt writes it as an escape.
                raw("\\u");
                raw(hex[(u >> 12) & 0xf]);
                raw(hex[(u >> 8) & 0xf]);
                raw(hex[(u >> 4) & 0xf]);
                raw(hex[u & 0xf]);
            } else {
                raw(static_cast<char>(0xe0 | (u >> 12)));
                raw(static_cast<char>(0x80 | ((u >> 6) & 0x3f)));
                raw(static_cast<char>(0x80 | (u & 0x3f)));
            }
        }
        raw('"');
    }

    // As QDateTime::toString(Qt::ISODate) writes a UTC time, without its cost per item.
    void date(const QDateTime& value)
    {
        const QDateTime utc = value.toUTC();
        const QDate d = utc.date();
        const QTime t = utc.time();
        if (!utc.isValid() || d.year() < 0 || d.year() > 9999) {
            string(ZorvStrictJson::isoDateText(value));
            return;
        }
        char text[23];
        std::snprintf(text, sizeof text, "\"%04d-%02d-%02dT%02d:%02d:%02dZ\"", d.year(), d.month(), d.day(), t.hour(),
                      t.minute(), t.second());
        raw(std::string_view(text, 22));
    }

    void strings(const QStringList& values)
    {
        if (values.isEmpty()) {
            raw("[\n        ]");
            return;
        }
        raw("[\n");
        for (qsizetype i = 0; i < values.size(); ++i) {
            raw(i == 0 ? std::string_view("            ") : std::string_view(",\n            "));
            string(values.at(i));
        }
        raw("\n        ]");
    }

private:
    ZorvAtomicFile::Sink m_sink;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    qsizetype m_flushed = 0;
};

// An upper bound of the bytes writeItem produces: escaping grows a UTF-16 unit to at most six
// bytes, and every list entry carries its indentation and quotes.
qsizetype worstCaseSize(const DesignAssetItem& item)
{
    qsizetype size = 512 + (item.name.size() + item.filePath.size()) * 6;
    for (const QStringList* list : {&item.tags, &item.dominantHexColors}) {
        for (const QString& entry : *list) {
            size += 20 + entry.size() * 6;
        }
    }
    if (item.featurePrintData) {
        size += (item.featurePrintData->size() + 2) / 3 * 4 + 32;
    }
    if (item.contentHash) {
        size += 32 + item.contentHash->size() * 6;
    }
    return size;
}

// Keys in the order QJsonObject sorts them (UTF-16 order: "filePath" before "fileSizeBytes").
// A listing adds its three derived fields where they sort.
void writeItem(Writer& out, const DesignAssetItem& item, bool listing = false)
{
    out.raw("    {\n        ");
    if (item.contentHash) {
        out.raw("\"contentHash\": ");
        out.string(*item.contentHash);
        out.raw(",\n        ");
    }
    if (listing) {
        out.raw("\"dimensionsText\": ");
        out.string(item.dimensionsText());
        out.raw(",\n        ");
    }
    out.raw("\"dominantHexColors\": ");
    out.strings(item.dominantHexColors);
    if (item.featurePrintData) {
        out.raw(",\n        \"featurePrintData\": \"");
        out.bytes(item.featurePrintData->toBase64());
        out.raw('"');
    }
    out.raw(",\n        \"filePath\": ");
    out.string(item.filePath);
    out.raw(",\n        \"fileSizeBytes\": ");
    out.integer(item.fileSizeBytes);
    out.raw(",\n        \"format\": ");
    out.string(DesignAssetFormatCases::rawValue(item.format));
    if (listing) {
        out.raw(",\n        \"formattedSize\": ");
        out.string(item.formattedSize());
        out.raw(item.hasVisionFeaturePrint() ? ",\n        \"hasVisionFeaturePrint\": true"
                                             : ",\n        \"hasVisionFeaturePrint\": false");
    }
    out.raw(",\n        \"id\": \"");
    out.bytes(item.id.toByteArray(QUuid::WithoutBraces).toUpper());
    out.raw('"');
    out.raw(",\n        \"importedAt\": ");
    out.date(item.importedAt);
    out.raw(",\n        \"name\": ");
    out.string(item.name);
    out.raw(",\n        \"pixelHeight\": ");
    out.integer(item.pixelHeight);
    out.raw(",\n        \"pixelWidth\": ");
    out.integer(item.pixelWidth);
    out.raw(",\n        \"tags\": ");
    out.strings(item.tags);
    out.raw("\n    }");
}

} // namespace

bool encode(const std::vector<DesignAssetItem>& items, const ZorvAtomicFile::Sink& sink, std::vector<ItemRange>* ranges)
{
    Writer out(sink);
    if (ranges) {
        ranges->clear();
        ranges->reserve(items.size());
    }
    if (items.empty()) {
        out.reserve(4);
        out.raw("[\n]\n");
        return out.flush();
    }
    out.reserve(2);
    out.raw("[\n");
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!out.reserve(worstCaseSize(items[i]))) {
            return false;
        }
        if (i > 0) {
            out.raw(",\n");
        }
        const quint64 start = out.position() + 4; // after the indentation, at the brace
        writeItem(out, items[i]);
        if (ranges) {
            ranges->push_back({start, static_cast<quint32>(out.position() - start)});
        }
    }
    out.reserve(3);
    out.raw("\n]\n");
    return out.flush();
}

QByteArray encode(const std::vector<DesignAssetItem>& items)
{
    QByteArray bytes;
    encode(items, [&bytes](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
    return bytes;
}

struct ListingWriter::State
{
    explicit State(const ZorvAtomicFile::Sink& sink) : out(sink) {}
    Writer out;
    std::size_t count = 0;
    bool ok = true;
};

ListingWriter::ListingWriter(const ZorvAtomicFile::Sink& sink) : m_state(std::make_unique<State>(sink)) {}

ListingWriter::~ListingWriter() = default;

bool ListingWriter::add(const DesignAssetItem& item)
{
    Writer& out = m_state->out;
    // The derived texts are short: the item's own worst case with room for them.
    if (!m_state->ok || !out.reserve(worstCaseSize(item) + 256)) {
        return m_state->ok = false;
    }
    out.raw(m_state->count++ == 0 ? std::string_view("[\n") : std::string_view(",\n"));
    writeItem(out, item, true);
    return true;
}

bool ListingWriter::finish()
{
    Writer& out = m_state->out;
    if (!m_state->ok || !out.reserve(4)) {
        return false;
    }
    // An empty array is written as QJsonDocument writes one.
    out.raw(m_state->count == 0 ? std::string_view("[\n]\n") : std::string_view("\n]\n"));
    return out.flush();
}

} // namespace AssetCatalogCodec
