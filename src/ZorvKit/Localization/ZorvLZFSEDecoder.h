#pragma once

// A decoder for LZFSE streams (raw, LZVN and LZFSE blocks), used for compressed language packs.
// Every malformed stream is rejected; nothing is read or written out of bounds, and partial output
// is never reported as success.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace ZorvLZFSEDecoder {

inline constexpr qsizetype defaultMaxOutput = 256 * 1024 * 1024;

// The decoded bytes, or nothing when the stream is malformed, truncated or would exceed maxOutput.
std::optional<QByteArray> decode(QByteArrayView input, qsizetype maxOutput = defaultMaxOutput);

} // namespace ZorvLZFSEDecoder
