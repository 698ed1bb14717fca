#pragma once

// What the decode helper and the application say to each other over its pipes. A request is a
// line naming the work and the length of what follows, then those bytes; a response is a 20-byte
// header (magic, page or picture size, preview size) and the preview's premultiplied ARGB rows.

#include "ZorvImageDecoder.h"

#include <QByteArray>

#include <optional>

namespace ZorvDecodeProtocol {

inline constexpr qint64 responseHeaderBytes = 20;
// A path or an SVG document the helper is asked to decode (SVGs are read up to 32 MB).
inline constexpr qint64 maxRequestBytes = 64LL * 1024 * 1024;

QByteArray encodeResponse(const ZorvImageProbe& probe);
// The whole response's length, from its header; nothing when the header is not one.
std::optional<qint64> responseSize(const QByteArray& header);
std::optional<ZorvImageProbe> decodeResponse(const QByteArray& data);

} // namespace ZorvDecodeProtocol
