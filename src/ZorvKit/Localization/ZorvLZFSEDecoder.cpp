/*
 * Unpacks a compressed stream block by block into one growing output. The main loop reads a
 * four-byte marker, hands the block to its decoder and goes on from the position that decoder
 * leaves behind, until the end marker returns the bytes. Blocks share the output, so a match may
 * copy from an earlier block, but entropy tables, coder states and the remembered match distance
 * start afresh in each one. A step that fails returns false, which ends the whole decode without a
 * result.
 */
#include "ZorvLZFSEDecoder.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ZorvLZFSEDecoder {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Markers are written as u32 reads them, lowest byte first: the stream's first byte "b" is 0x62,
// the last two digits of the constant.
constexpr std::uint32_t magicEnd = 0x24787662;          // "bvx$"
constexpr std::uint32_t magicRaw = 0x2D787662;          // "bvx-"
constexpr std::uint32_t magicLZVN = 0x6E787662;         // "bvxn"
constexpr std::uint32_t magicPlainTables = 0x31787662;  // "bvx1"
constexpr std::uint32_t magicPackedTables = 0x32787662; // "bvx2"

// Upper bounds for one LZFSE block, checked before the literal buffer is allocated or the command
// loop runs, so a header's counts cannot demand unbounded memory or work.
constexpr std::uint32_t maxLiteralCount = 40000;
constexpr std::uint32_t maxCommandCount = 10000;

// Thrown nowhere: every step returns false on malformed input and the caller stops.
struct Input
{
    const std::uint8_t* data;
    std::size_t size;

    // Compares by subtraction because position + count could wrap around. The position test has to
    // come first, or size - position would itself wrap. The u16, u32 and u64 readers check
    // nothing, so callers must call this beforehand.
    bool has(std::size_t position, std::size_t count) const { return position <= size && count <= size - position; }
    std::uint32_t u16(std::size_t at) const { return data[at] | data[at + 1] << 8; }
    std::uint32_t u32(std::size_t at) const
    {
        return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
               static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
    }
    std::uint64_t u64(std::size_t at) const { return u32(at) | static_cast<std::uint64_t>(u32(at + 4)) << 32; }
};

// The whole output so far; matches may reach back into earlier blocks.
struct Output
{
    Bytes bytes;
    std::size_t limit;

    bool append(const std::uint8_t* source, std::size_t count)
    {
        // The subtraction cannot wrap: both ways of growing the output test the remaining room
        // first, so the size stays at or below the limit.
        if (count > limit - bytes.size()) {
            return false;
        }
        bytes.insert(bytes.end(), source, source + count);
        return true;
    }

    // Forward, byte by byte: an overlapping match repeats what it has just written.
    bool copyMatch(std::size_t distance, std::size_t length)
    {
        if (distance == 0 || distance > bytes.size() || length > limit - bytes.size()) {
            return false;
        }
        // An index is used instead of a pointer because push_back may move the buffer. With
        // distance 1 and length 4 after an "a", the loop appends "aaaa", reading bytes it wrote a
        // step earlier.
        std::size_t from = bytes.size() - distance;
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint8_t byte = bytes[from + i];
            bytes.push_back(byte);
        }
        return true;
    }
};

std::uint64_t field(std::uint64_t word, int low, int bits)
{
    // The mask shifts a 64-bit 1 by bits, so bits must stay below 64; the callers ask for 32 at
    // most.
    return (word >> low) & ((std::uint64_t{1} << bits) - 1);
}

// A payload read backwards from its end; the cursor counts the bits not yet read.
class BackwardBits
{
public:
    // The pad is the number of unused high bits in the last byte, 0 to 7, and those bits must be
    // zero. Eight bytes with pad 3 start the cursor at 61. An empty payload is accepted only with
    // pad 0, which also keeps payload[size - 1] from being read when there is no byte.
    bool start(const std::uint8_t* payload, std::size_t size, unsigned pad)
    {
        m_data = payload;
        m_size = size;
        if (pad > 7 || (size == 0 && pad != 0)) {
            return false;
        }
        if (pad > 0 && (payload[size - 1] >> (8 - pad)) != 0) {
            return false;
        }
        m_cursor = 8 * static_cast<std::uint64_t>(size) - pad;
        return true;
    }

    // The topmost `count` unread bits (count <= 32); false when fewer remain.
    bool read(unsigned count, std::uint32_t& value)
    {
        if (count == 0) {
            value = 0;
            return true;
        }
        if (count > m_cursor) {
            return false;
        }
        // Moves the cursor down first, then reads the bits just above it. From 61, a read of 10
        // leaves 51: the window starts at byte 6, is shifted by 3 and yields bits 51 to 60. A
        // shift of at most 7 plus 32 bits fits the 64-bit window, and the loop stops at the
        // payload's end rather than reading past it.
        m_cursor -= count;
        const std::size_t firstByte = static_cast<std::size_t>(m_cursor / 8);
        const unsigned shift = static_cast<unsigned>(m_cursor % 8);
        std::uint64_t window = 0;
        for (std::size_t i = 0; i < 8 && firstByte + i < m_size; ++i) {
            window |= static_cast<std::uint64_t>(m_data[firstByte + i]) << (8 * i);
        }
        value = static_cast<std::uint32_t>((window >> shift) & ((std::uint64_t{1} << count) - 1));
        return true;
    }

    std::uint64_t remaining() const { return m_cursor; }

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::uint64_t m_cursor = 0;
};

// What a decoder state means: it emits symbol, then reads width bits, and base plus those bits is
// the next state.
struct TableEntry
{
    std::uint16_t symbol;
    std::uint8_t width;
    std::uint16_t base;
};

// tANS decoding table: states handed to symbols in order, wide states first.
bool buildTable(const std::uint16_t* frequencies, int symbols, int states, std::vector<TableEntry>& table)
{
    // The frequencies must add up to exactly the number of states. That lets next fill the table
    // without gaps or overrun, and it keeps each following state inside the table, so decoding can
    // index it without a check.
    int sum = 0;
    for (int s = 0; s < symbols; ++s) {
        sum += frequencies[s];
    }
    if (sum != states) {
        return false;
    }
    int log2States = 0;
    while ((1 << log2States) < states) {
        ++log2States;
    }
    table.assign(static_cast<std::size_t>(states), TableEntry{});
    int next = 0;
    for (int s = 0; s < symbols; ++s) {
        const int f = frequencies[s];
        if (f == 0) {
            continue;
        }
        // Finds the largest power of two not above f, which sets how many bits the symbol's states
        // read. With 64 states and f = 3, log2f is 1, w is 5 and wide is 1. The first state reads
        // 5 bits from base 32 (32 to 63), the others 4 bits from bases 0 and 16. Together they
        // reach all of 0 to 63 once.
        int log2f = 0;
        while ((2 << log2f) <= f) {
            ++log2f;
        }
        const int w = log2States - log2f;
        const int wide = 2 * states / (1 << w) - f;
        for (int j = 0; j < f; ++j) {
            TableEntry& entry = table[static_cast<std::size_t>(next++)];
            entry.symbol = static_cast<std::uint16_t>(s);
            // A symbol that owns all the states has w = 0 and only wide entries: it reads no bits
            // and stays in its state. The other branch, with its w - 1, is then not reached.
            if (j < wide) {
                entry.width = static_cast<std::uint8_t>(w);
                entry.base = static_cast<std::uint16_t>((f + j) * (1 << w) - states);
            } else {
                entry.width = static_cast<std::uint8_t>(w - 1);
                entry.base = static_cast<std::uint16_t>((j - wide) * (1 << (w - 1)));
            }
        }
    }
    return true;
}

// Common form for both header layouts, so the block decoder need not know which one it read. Pads
// are stored as plain counts of unused bits, 0 to 7, and headerLength runs from the block's marker
// to its literal payload.
struct LZFSEHeader
{
    std::uint32_t rawSize = 0;
    std::uint32_t literalCount = 0;
    std::uint32_t literalSize = 0;
    unsigned literalPad = 0;
    std::uint32_t commandCount = 0;
    std::uint32_t commandSize = 0;
    unsigned commandPad = 0;
    std::array<std::uint32_t, 4> literalStates{};
    std::uint32_t lState = 0;
    std::uint32_t mState = 0;
    std::uint32_t dState = 0;
    std::array<std::uint16_t, 20> fl{};
    std::array<std::uint16_t, 20> fm{};
    std::array<std::uint16_t, 64> fd{};
    std::array<std::uint16_t, 256> flit{};
    std::size_t headerLength = 0;
};

// The 360 prefix-coded frequencies of a packed header, read forwards from the lowest bit.
bool readPackedFrequencies(const std::uint8_t* data, std::size_t size, LZFSEHeader& header)
{
    const std::uint64_t available = 8 * static_cast<std::uint64_t>(size);
    std::uint64_t position = 0;
    bool ok = true;
    auto bits = [&](unsigned count) {
        std::uint32_t value = 0;
        for (unsigned i = 0; i < count; ++i) {
            // Running out of bits only clears ok and yields 0. The remaining reads then do the
            // same, and the final return rejects the header.
            if (position >= available) {
                ok = false;
                return 0u;
            }
            value |= static_cast<std::uint32_t>((data[position / 8] >> (position % 8)) & 1) << i;
            ++position;
        }
        return value;
    };
    // The number of leading 1 bits, up to four, picks the range: none gives 0 to 1, one 2 to 3,
    // two 4 to 7, three 8 to 23, four 24 to 1047. The bits 1, 1, 0, 1, 0 read as 4 + 1 = 5,
    // because the extra bits arrive lowest first.
    auto next = [&]() -> std::uint16_t {
        if (bits(1) == 0) {
            return static_cast<std::uint16_t>(bits(1));
        }
        if (bits(1) == 0) {
            return static_cast<std::uint16_t>(2 + bits(1));
        }
        if (bits(1) == 0) {
            return static_cast<std::uint16_t>(4 + bits(2));
        }
        if (bits(1) == 0) {
            return static_cast<std::uint16_t>(8 + bits(4));
        }
        return static_cast<std::uint16_t>(24 + bits(10));
    };
    for (auto& f : header.fl) {
        f = next();
    }
    for (auto& f : header.fm) {
        f = next();
    }
    for (auto& f : header.fd) {
        f = next();
    }
    for (auto& f : header.flit) {
        f = next();
    }
    // Fewer than 8 bits may be left over, so the stated header length must end in the byte where
    // the last frequency ends.
    return ok && available - position < 8;
}

bool readPackedHeader(const Input& in, std::size_t at, LZFSEHeader& h)
{
    if (!in.has(at, 32)) {
        return false;
    }
    h.rawSize = in.u32(at + 4);
    const std::uint64_t a = in.u64(at + 8);
    const std::uint64_t b = in.u64(at + 16);
    const std::uint64_t c = in.u64(at + 24);
    h.literalCount = static_cast<std::uint32_t>(field(a, 0, 20));
    h.literalSize = static_cast<std::uint32_t>(field(a, 20, 20));
    h.commandCount = static_cast<std::uint32_t>(field(a, 40, 20));
    // The field holds 7 minus the pad: a stored 7 means a full last byte, a stored 0 means seven
    // unused bits. The command pad below is stored the same way.
    h.literalPad = 7 - static_cast<unsigned>(field(a, 60, 3));
    for (int k = 0; k < 4; ++k) {
        h.literalStates[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(field(b, 10 * k, 10));
    }
    h.commandSize = static_cast<std::uint32_t>(field(b, 40, 20));
    h.commandPad = 7 - static_cast<unsigned>(field(b, 60, 3));
    h.headerLength = static_cast<std::size_t>(field(c, 0, 32));
    h.lState = static_cast<std::uint32_t>(field(c, 32, 10));
    h.mState = static_cast<std::uint32_t>(field(c, 42, 10));
    h.dState = static_cast<std::uint32_t>(field(c, 52, 10));
    // The length includes the 32 fixed bytes, so it must exceed 32 before they are subtracted to
    // get the size of the frequency data.
    if (h.headerLength <= 32 || !in.has(at, h.headerLength)) {
        return false;
    }
    return readPackedFrequencies(in.data + at + 32, h.headerLength - 32, h);
}

bool readPlainHeader(const Input& in, std::size_t at, LZFSEHeader& h)
{
    // The fixed size counts 50 bytes of fields and 360 two-byte frequencies, which end at byte
    // 770; the last two bytes are not read.
    h.headerLength = 772;
    if (!in.has(at, h.headerLength)) {
        return false;
    }
    h.rawSize = in.u32(at + 4);
    const std::uint32_t payloadTotal = in.u32(at + 8);
    h.literalCount = in.u32(at + 12);
    h.commandCount = in.u32(at + 16);
    h.literalSize = in.u32(at + 20);
    h.commandSize = in.u32(at + 24);
    // Here the pads are signed and zero or negative: -3 means three unused bits. The range check
    // must come before the sign is flipped and the value becomes unsigned.
    const auto literalPad = static_cast<std::int32_t>(in.u32(at + 28));
    for (int k = 0; k < 4; ++k) {
        h.literalStates[static_cast<std::size_t>(k)] = in.u16(at + 32 + 2 * static_cast<std::size_t>(k));
    }
    const auto commandPad = static_cast<std::int32_t>(in.u32(at + 40));
    h.lState = in.u16(at + 44);
    h.mState = in.u16(at + 46);
    h.dState = in.u16(at + 48);
    if (literalPad < -7 || literalPad > 0 || commandPad < -7 || commandPad > 0 ||
        static_cast<std::uint64_t>(payloadTotal) != static_cast<std::uint64_t>(h.literalSize) + h.commandSize) {
        return false;
    }
    h.literalPad = static_cast<unsigned>(-literalPad);
    h.commandPad = static_cast<unsigned>(-commandPad);
    std::size_t offset = at + 50;
    for (auto& f : h.fl) {
        f = static_cast<std::uint16_t>(in.u16(offset));
        offset += 2;
    }
    for (auto& f : h.fm) {
        f = static_cast<std::uint16_t>(in.u16(offset));
        offset += 2;
    }
    for (auto& f : h.fd) {
        f = static_cast<std::uint16_t>(in.u16(offset));
        offset += 2;
    }
    for (auto& f : h.flit) {
        f = static_cast<std::uint16_t>(in.u16(offset));
        offset += 2;
    }
    return true;
}

// A symbol stands for a range of values: base plus a number read from extraBits further bits.
struct ValueClass
{
    std::uint32_t base;
    unsigned extraBits;
};

ValueClass literalLengthClass(unsigned symbol)
{
    // The four tail ranges join without gaps: 16 to 19, 20 to 27, 28 to 59 and 60 to 315. Symbols
    // must be below 20, which the 20-symbol frequency table ensures; the same holds for match
    // lengths, which reach 312 + 2047 = 2359.
    static constexpr ValueClass tail[] = {{16, 2}, {20, 3}, {28, 5}, {60, 8}};
    return symbol < 16 ? ValueClass{symbol, 0} : tail[symbol - 16];
}

ValueClass matchLengthClass(unsigned symbol)
{
    static constexpr ValueClass tail[] = {{16, 3}, {24, 5}, {56, 8}, {312, 11}};
    return symbol < 16 ? ValueClass{symbol, 0} : tail[symbol - 16];
}

ValueClass distanceClass(unsigned symbol)
{
    // Four symbols share a group, and each group doubles the width of its ranges. Symbol 5 is in
    // group 1: (5 << 1) - 4 = 6 with one extra bit, so 6 or 7. Symbol 0 gives distance 0, which
    // the command loop takes as "repeat the last distance".
    const unsigned group = symbol / 4;
    return {((4 + symbol % 4) << group) - 4, group};
}

bool decodeValue(const std::vector<TableEntry>& table, std::uint32_t& state, BackwardBits& bits,
                 ValueClass (*classOf)(unsigned), std::uint32_t& value)
{
    const TableEntry entry = table[state];
    const ValueClass valueClass = classOf(entry.symbol);
    std::uint32_t stateBits = 0;
    std::uint32_t extra = 0;
    // The order is part of the format: the state bits are read before the value's extra bits, and
    // swapping them would misread the rest of the payload.
    if (!bits.read(entry.width, stateBits) || !bits.read(valueClass.extraBits, extra)) {
        return false;
    }
    state = entry.base + stateBits;
    value = valueClass.base + extra;
    return true;
}

// An LZFSE block starting at `at`; advances `at` past it.
bool decodeLZFSEBlock(const Input& in, std::size_t& at, bool packed, Output& out)
{
    LZFSEHeader h;
    if (!(packed ? readPackedHeader(in, at, h) : readPlainHeader(in, at, h))) {
        return false;
    }
    // The starting states must lie inside their tables of 64, 64, 256 and, below, 1024 entries,
    // since the first lookup uses them directly. Literals come in fours because four coder states
    // take turns.
    if (h.literalCount > maxLiteralCount || h.literalCount % 4 != 0 || h.commandCount > maxCommandCount ||
        h.lState >= 64 || h.mState >= 64 || h.dState >= 256 || h.commandSize < 8) {
        return false;
    }
    for (std::uint32_t s : h.literalStates) {
        if (s >= 1024) {
            return false;
        }
    }
    const std::size_t literalStart = at + h.headerLength;
    // The second test can add literalSize to the start only because the first has shown that the
    // literal payload fits the input.
    if (!in.has(literalStart, h.literalSize) || !in.has(literalStart + h.literalSize, h.commandSize)) {
        return false;
    }
    std::vector<TableEntry> literalTable;
    std::vector<TableEntry> lTable;
    std::vector<TableEntry> mTable;
    std::vector<TableEntry> dTable;
    if (!buildTable(h.flit.data(), 256, 1024, literalTable) || !buildTable(h.fl.data(), 20, 64, lTable) ||
        !buildTable(h.fm.data(), 20, 64, mTable) || !buildTable(h.fd.data(), 64, 256, dTable)) {
        return false;
    }

    BackwardBits literalBits;
    if (!literalBits.start(in.data + literalStart, h.literalSize, h.literalPad)) {
        return false;
    }
    // Literals are decoded in full before the commands that use them. The four states take turns,
    // so literals 0, 4, 8 use the first state and 1, 5, 9 the second, while all of them draw from
    // one bit cursor.
    Bytes literals(h.literalCount);
    std::array<std::uint32_t, 4> x = h.literalStates;
    for (std::uint32_t i = 0; i < h.literalCount; ++i) {
        std::uint32_t& state = x[i % 4];
        const TableEntry entry = literalTable[state];
        literals[i] = static_cast<std::uint8_t>(entry.symbol);
        std::uint32_t stateBits = 0;
        if (!literalBits.read(entry.width, stateBits)) {
            return false;
        }
        state = entry.base + stateBits;
    }

    BackwardBits commandBits;
    if (!commandBits.start(in.data + literalStart + h.literalSize, h.commandSize, h.commandPad)) {
        return false;
    }
    std::uint32_t xl = h.lState;
    std::uint32_t xm = h.mState;
    std::uint32_t xd = h.dState;
    std::size_t literalPosition = 0;
    std::uint32_t previousDistance = 0;
    std::size_t produced = 0;
    // A command copies l literals, then m bytes from d bytes back. Its three values share one bit
    // cursor and must be decoded in the order l, m, d, with a separate state for each.
    for (std::uint32_t n = 0; n < h.commandCount; ++n) {
        std::uint32_t l = 0;
        std::uint32_t m = 0;
        std::uint32_t d = 0;
        if (!decodeValue(lTable, xl, commandBits, literalLengthClass, l) ||
            !decodeValue(mTable, xm, commandBits, matchLengthClass, m) ||
            !decodeValue(dTable, xd, commandBits, distanceClass, d)) {
            return false;
        }
        // Distance 0 repeats the previous command's distance, so the block's first command must
        // give a real one.
        if (d == 0) {
            if (previousDistance == 0) {
                return false;
            }
            d = previousDistance;
        }
        previousDistance = d;
        // Both limits are tested before anything is copied. The sum is made in 64 bits, and
        // literalPosition stays at or below literalCount, so the subtraction cannot wrap.
        if (l > h.literalCount - literalPosition || static_cast<std::uint64_t>(produced) + l + m > h.rawSize) {
            return false;
        }
        if (!out.append(literals.data() + literalPosition, l)) {
            return false;
        }
        literalPosition += l;
        // The distance is checked against the output so far, even for a match of length 0.
        if (d > out.bytes.size() || !out.copyMatch(d, m)) {
            return false;
        }
        produced += l + m;
    }
    if (produced != h.rawSize) {
        return false;
    }
    // Moves on only after the block has produced exactly its stated size; the new position is
    // where the next marker is expected.
    at = literalStart + h.literalSize + h.commandSize;
    return true;
}

// Kinds of opcode, by what they carry: near, mid and far hold a distance of their own, same and
// the two match kinds reuse the last one, and the literal kinds only copy bytes.
enum class LZVNClass
{
    near,
    mid,
    far,
    same,
    literalShort,
    literalLong,
    matchShort,
    matchLong,
    nop,
    end,
    bad
};

LZVNClass classify(std::uint8_t op)
{
    // The whole ranges have to be tested before the low three bits. 0xA7 belongs to mid, for
    // example, though its low bits alone would make it far.
    if (op == 0xE0) {
        return LZVNClass::literalLong;
    }
    if (op > 0xE0 && op <= 0xEF) {
        return LZVNClass::literalShort;
    }
    if (op == 0xF0) {
        return LZVNClass::matchLong;
    }
    if (op > 0xF0) {
        return LZVNClass::matchShort;
    }
    if (op >= 0xA0 && op <= 0xBF) {
        return LZVNClass::mid;
    }
    if ((op >= 0x70 && op <= 0x7F) || (op >= 0xD0 && op <= 0xDF)) {
        return LZVNClass::bad;
    }
    switch (op & 7) {
    case 7:
        return LZVNClass::far;
    case 6:
        if (op >= 0x40) {
            return LZVNClass::same;
        }
        if (op == 0x06) {
            return LZVNClass::end;
        }
        return op == 0x0E || op == 0x16 ? LZVNClass::nop : LZVNClass::bad;
    default:
        return LZVNClass::near;
    }
}

bool decodeLZVNBlock(const Input& in, std::size_t& at, Output& out)
{
    if (!in.has(at, 12)) {
        return false;
    }
    const std::uint32_t rawSize = in.u32(at + 4);
    const std::uint32_t payloadSize = in.u32(at + 8);
    if (rawSize == 0 || payloadSize == 0 || !in.has(at + 12, payloadSize)) {
        return false;
    }
    const std::uint8_t* p = in.data + at + 12;
    std::size_t q = 0;
    std::size_t produced = 0;
    std::size_t distance = 0; // 0: not set yet in this block
    while (true) {
        // The payload must finish with an end opcode; reaching its last byte without one is an
        // error.
        if (q == payloadSize) {
            return false;
        }
        const std::uint8_t op = p[q];
        const LZVNClass kind = classify(op);
        if (kind == LZVNClass::bad) {
            return false;
        }
        if (kind == LZVNClass::nop) {
            ++q;
            continue;
        }
        if (kind == LZVNClass::end) {
            // The end opcode and the bytes after it take up exactly the last 8 bytes of the
            // payload, and the output must have its stated size by then.
            if (q + 8 != payloadSize || produced != rawSize) {
                return false;
            }
            break;
        }
        std::size_t fixed = 1;
        std::size_t l = 0;
        std::size_t m = 0;
        std::size_t newDistance = 0;
        // This first switch settles only the opcode's length, so that the bounds check comes
        // before its operand bytes are read. The second one then takes the fields apart.
        switch (kind) {
        case LZVNClass::near:
            fixed = 2;
            break;
        case LZVNClass::mid:
        case LZVNClass::far:
            fixed = 3;
            break;
        case LZVNClass::literalLong:
        case LZVNClass::matchLong:
            fixed = 2;
            break;
        default:
            break;
        }
        if (q + fixed > payloadSize) {
            return false;
        }
        const std::size_t byte1 = fixed >= 2 ? p[q + 1] : 0;
        const std::size_t word = fixed >= 3 ? p[q + 1] | static_cast<std::size_t>(p[q + 2]) << 8 : 0;
        switch (kind) {
        case LZVNClass::near:
            // For 0x48 followed by 0x05: l = 1, m = 1 + 3 = 4 and distance = 0 * 256 + 5 = 5.
            l = op >> 6;
            m = ((op >> 3) & 7) + 3;
            newDistance = (op & 7) * 256 + byte1;
            break;
        case LZVNClass::mid:
            l = (op >> 3) & 3;
            // The match length is split: three bits in the opcode and the two lowest of the word.
            // 0xA9 with the word 10 gives l = 1, m = 4 + 2 + 3 = 9 and distance 10 >> 2 = 2.
            m = ((op & 7) * 4 + (word & 3)) + 3;
            newDistance = word >> 2;
            break;
        case LZVNClass::far:
            l = op >> 6;
            m = ((op >> 3) & 7) + 3;
            newDistance = word;
            break;
        case LZVNClass::same:
            l = op >> 6;
            m = ((op >> 3) & 7) + 3;
            break;
        case LZVNClass::literalShort:
            l = op & 0x0F;
            break;
        case LZVNClass::literalLong:
            // Long forms go on where the short ones stop at 15: one byte covers 16 to 271.
            l = byte1 + 16;
            break;
        case LZVNClass::matchShort:
            m = op & 0x0F;
            break;
        case LZVNClass::matchLong:
            m = byte1 + 16;
            break;
        default:
            return false;
        }
        // The literals lie directly behind the opcode and its operands, so q must pass those
        // before the remaining payload is measured.
        q += fixed;
        if (l > payloadSize - q || produced + l + m > rawSize) {
            return false;
        }
        if (!out.append(p + q, l)) {
            return false;
        }
        q += l;
        produced += l;
        const bool carriesDistance = kind == LZVNClass::near || kind == LZVNClass::mid || kind == LZVNClass::far;
        if (carriesDistance) {
            // Checked after the literals were appended, so a match may start inside the literals
            // of its own opcode, or in an earlier block.
            if (newDistance == 0 || newDistance > out.bytes.size()) {
                return false;
            }
            distance = newDistance;
        } else if (m > 0 && distance == 0) {
            // A match without its own distance needs one set earlier in this block. Opcodes that
            // only copy literals have m = 0 and pass.
            return false;
        }
        if (m > 0 && !out.copyMatch(distance, m)) {
            return false;
        }
        produced += m;
    }
    at += 12 + payloadSize;
    return true;
}

} // namespace

std::optional<QByteArray> decode(QByteArrayView input, qsizetype maxOutput)
{
    const Input in{reinterpret_cast<const std::uint8_t*>(input.data()), static_cast<std::size_t>(input.size())};
    // A negative maxOutput counts as 0, which still allows a stream that decodes to nothing.
    Output out{{}, static_cast<std::size_t>(std::max<qsizetype>(maxOutput, 0))};
    std::size_t at = 0;
    while (true) {
        if (!in.has(at, 4)) {
            return std::nullopt;
        }
        const std::uint32_t magic = in.u32(at);
        bool ok = false;
        switch (magic) {
        case magicEnd:
            return QByteArray(reinterpret_cast<const char*>(out.bytes.data()),
                              static_cast<qsizetype>(out.bytes.size()));
        case magicRaw: {
            if (!in.has(at, 8)) {
                return std::nullopt;
            }
            const std::uint32_t count = in.u32(at + 4);
            // The bounds check must stay on the left: append reads the input only once the bytes
            // are known to be there. The position moves even on failure, but then the loop ends
            // below without using it.
            ok = in.has(at + 8, count) && out.append(in.data + at + 8, count);
            at += 8 + static_cast<std::size_t>(count);
            break;
        }
        case magicLZVN:
            ok = decodeLZVNBlock(in, at, out);
            break;
        case magicPlainTables:
            ok = decodeLZFSEBlock(in, at, false, out);
            break;
        case magicPackedTables:
            ok = decodeLZFSEBlock(in, at, true, out);
            break;
        default:
            break;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
}

} // namespace ZorvLZFSEDecoder
