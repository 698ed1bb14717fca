#include "AssetCatalogWriter.h"

#include "DesignAssetItemFields.h"
#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <QDateTime>
#include <QUuid>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace AssetCatalogWriter {
namespace {

// Fills a fixed buffer and hands it to the sink whenever an item could overflow it: the whole
// catalog never sits in memory twice.
class Writer
{
public:
    static constexpr qsizetype chunk = 1 << 20;

    explicit Writer(const ZorvAtomicFile::Sink& sink) : m_sink(sink)
    {
        m_buffer.resize(chunk);
        m_data = m_buffer.data();
    }

    // Room for at least `bytes` more, even once the sink failed (false then); an item larger than
    // a chunk grows the buffer.
    bool reserve(qsizetype bytes)
    {
        if (m_used + bytes <= m_buffer.size()) {
            return true;
        }
        const bool flushed = flush();
        if (bytes > m_buffer.size()) {
            m_buffer.resize(bytes);
            m_data = m_buffer.data();
        }
        return flushed;
    }

    // False once the sink failed, here or before: nothing more is handed to it then.
    bool flush()
    {
        if (!m_failed && m_used > 0 && !m_sink(QByteArrayView(m_buffer.constData(), m_used))) {
            m_failed = true;
        }
        m_flushed += m_used;
        m_used = 0;
        return !m_failed;
    }

    // Bytes produced so far.
    quint64 position() const { return static_cast<quint64>(m_flushed + m_used); }

    void raw(std::string_view text)
    {
        std::memcpy(m_data + m_used, text.data(), text.size());
        m_used += static_cast<qsizetype>(text.size());
    }
    // Through a pointer of its own: QByteArray::data() checks for sharing at every call.
    void raw(char c) { m_data[m_used++] = c; }
    void bytes(const QByteArray& bytes)
    {
        raw(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }

    // As QUuid::toByteArray(WithoutBraces).toUpper() writes it.
    void uuid(const QUuid& id)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        const auto digits = [this](std::uint64_t value, int count) {
            for (int shift = 4 * (count - 1); shift >= 0; shift -= 4) {
                raw(hex[(value >> shift) & 0xf]);
            }
        };
        digits(id.data1, 8);
        raw('-');
        digits(id.data2, 4);
        raw('-');
        digits(id.data3, 4);
        raw('-');
        digits((std::uint64_t(id.data4[0]) << 8) | id.data4[1], 4);
        raw('-');
        std::uint64_t node = 0;
        for (int i = 2; i < 8; ++i) {
            node = (node << 8) | id.data4[i];
        }
        digits(node, 12);
    }

    // As QByteArray::toBase64() writes it, padding and all.
    void base64(const QByteArray& bytes)
    {
        static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
        const qsizetype size = bytes.size();
        char* out = m_data + m_used;
        qsizetype i = 0;
        for (; i + 3 <= size; i += 3) {
            const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
            *out++ = alphabet[v >> 18];
            *out++ = alphabet[(v >> 12) & 63];
            *out++ = alphabet[(v >> 6) & 63];
            *out++ = alphabet[v & 63];
        }
        if (i < size) {
            const bool two = i + 1 < size;
            const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (two ? std::uint32_t(in[i + 1]) << 8 : 0);
            *out++ = alphabet[v >> 18];
            *out++ = alphabet[(v >> 12) & 63];
            *out++ = two ? alphabet[(v >> 6) & 63] : '=';
            *out++ = '=';
        }
        m_used = out - m_data;
    }

    void integer(std::int64_t value)
    {
        char* at = m_data + m_used;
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
                case u'"':
                    raw('"');
                    break;
                case u'\\':
                    raw('\\');
                    break;
                case 0x8:
                    raw('b');
                    break;
                case 0xc:
                    raw('f');
                    break;
                case 0xa:
                    raw('n');
                    break;
                case 0xd:
                    raw('r');
                    break;
                case 0x9:
                    raw('t');
                    break;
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
        // Digits by hand: a formatted print per item is a measurable part of a large listing.
        char text[22] = {'"', 0, 0, 0, 0, '-', 0, 0, '-', 0, 0, 'T', 0, 0, ':', 0, 0, ':', 0, 0, 'Z', '"'};
        const auto put = [&text](int at, int value, int width) {
            for (int i = at + width - 1; i >= at; --i) {
                text[i] = static_cast<char>('0' + value % 10);
                value /= 10;
            }
        };
        put(1, d.year(), 4);
        put(6, d.month(), 2);
        put(9, d.day(), 2);
        put(12, t.hour(), 2);
        put(15, t.minute(), 2);
        put(18, t.second(), 2);
        raw(std::string_view(text, sizeof text));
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
    char* m_data = nullptr;
    qsizetype m_used = 0;
    qsizetype m_flushed = 0;
    bool m_failed = false;
};

namespace fields = DesignAssetItemFields;

// An upper bound of the bytes one value of field F takes: escaping grows a UTF-16 unit to at
// most six bytes, and every list entry carries its indentation and quotes.
template <typename F> qsizetype worstCaseSize(const typename F::Value& value)
{
    using Kind = fields::Kind;
    if constexpr (F::kind == Kind::text) {
        return 2 + value.size() * 6;
    } else if constexpr (F::kind == Kind::texts) {
        qsizetype size = 16;
        for (const QString& entry : value) {
            size += 20 + entry.size() * 6;
        }
        return size;
    } else if constexpr (F::kind == Kind::base64) {
        return 2 + (value.size() + 2) / 3 * 4;
    } else {
        return 64; // an id, a format's name, a number, a date, true or false
    }
}

// The item's stored fields; a listing's fields are reserved for as they are written.
qsizetype worstCaseSize(const DesignAssetItem& item)
{
    qsizetype size = 16;
    fields::forEach([&](const auto& field, auto) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (F::presence == fields::Presence::required) {
            size += qsizetype(field.key.size()) + 16 + worstCaseSize<F>(F::get(item));
        } else if constexpr (F::presence == fields::Presence::optional) {
            if (const auto& value = F::get(item)) {
                size += qsizetype(field.key.size()) + 16 + worstCaseSize<F>(*value);
            }
        }
    });
    return size;
}

template <typename F> void writeValue(Writer& out, const typename F::Value& value)
{
    using Kind = fields::Kind;
    if constexpr (F::kind == Kind::uuid) {
        out.raw('"');
        out.uuid(value);
        out.raw('"');
    } else if constexpr (F::kind == Kind::text) {
        out.string(value);
    } else if constexpr (F::kind == Kind::formatName) {
        out.string(DesignAssetFormatCases::rawValue(value));
    } else if constexpr (F::kind == Kind::integer) {
        out.integer(value);
    } else if constexpr (F::kind == Kind::texts) {
        out.strings(value);
    } else if constexpr (F::kind == Kind::isoDate) {
        out.date(value);
    } else if constexpr (F::kind == Kind::base64) {
        out.raw('"');
        out.base64(value);
        out.raw('"');
    } else {
        static_assert(F::kind == Kind::boolean);
        out.raw(value ? std::string_view("true") : std::string_view("false"));
    }
}

// What goes before field i's value: the line break after the field before it, the indentation
// and the quoted key, made once at compile time.
template <std::size_t i> struct KeyText
{
    static constexpr std::string_view separator = ",\n        ";
    static constexpr std::string_view key = std::get<i>(fields::fields).key;
    static constexpr auto text = [] {
        std::array<char, separator.size() + key.size() + 4> text{};
        std::size_t at = 0;
        for (const std::string_view part : {separator, std::string_view("\""), key, std::string_view("\": ")}) {
            for (const char c : part) {
                text[at++] = c;
            }
        }
        return text;
    }();
    static constexpr std::string_view following{text.data(), text.size()};
    static constexpr std::string_view leading = following.substr(separator.size());
    // Of constant length either way, so each copy is a few moves.
    static void write(Writer& out, bool& first)
    {
        if (first) {
            out.raw(leading);
        } else {
            out.raw(following);
        }
        first = false;
    }
};

// Fields in table order, the order QJsonObject sorts them in. A listing (`storedBound` is then
// worstCaseSize(item), reserved before) adds its own where they sort, making room for each and for
// whatever of the stored fields is still to come.
void writeItem(Writer& out, const DesignAssetItem& item, bool listing = false, qsizetype storedBound = 0)
{
    out.raw("    {\n        ");
    bool first = true;
    fields::forEach([&](const auto& field, auto index) {
        using F = std::remove_cvref_t<decltype(field)>;
        using Key = KeyText<decltype(index)::value>;
        if constexpr (F::presence == fields::Presence::required) {
            Key::write(out, first);
            writeValue<F>(out, F::get(item));
        } else if constexpr (F::presence == fields::Presence::optional) {
            if (const auto& value = F::get(item)) {
                Key::write(out, first);
                writeValue<F>(out, *value);
            }
        } else if (listing) {
            const auto value = F::get(item);
            out.reserve(storedBound + qsizetype(Key::text.size()) + worstCaseSize<F>(value));
            Key::write(out, first);
            writeValue<F>(out, value);
        }
    });
    out.raw("\n    }");
}

} // namespace

bool encode(const std::vector<DesignAssetItem>& items, const ZorvAtomicFile::Sink& sink,
            std::vector<AssetCatalogItemRange>* ranges)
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
    const qsizetype bound = worstCaseSize(item);
    if (!m_state->ok || !out.reserve(bound)) {
        return m_state->ok = false;
    }
    out.raw(m_state->count++ == 0 ? std::string_view("[\n") : std::string_view(",\n"));
    writeItem(out, item, true, bound);
    return true;
}

QByteArray ListingWriter::encodeItems(const std::vector<DesignAssetItem>& items, bool first)
{
    QByteArray bytes;
    Writer out([&bytes](QByteArrayView piece) {
        bytes.append(piece);
        return true;
    });
    for (const DesignAssetItem& item : items) {
        const qsizetype bound = worstCaseSize(item);
        out.reserve(bound);
        out.raw(first ? std::string_view("[\n") : std::string_view(",\n"));
        first = false;
        writeItem(out, item, true, bound);
    }
    out.flush();
    return bytes;
}

bool ListingWriter::addEncoded(QByteArrayView bytes, std::size_t count)
{
    Writer& out = m_state->out;
    if (!m_state->ok || !out.reserve(bytes.size())) {
        return m_state->ok = false;
    }
    out.raw(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
    m_state->count += count;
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

} // namespace AssetCatalogWriter
