#pragma once

// The decoders that pull in large libraries (libheif, poppler, librsvg and cairo, libwebp) live in
// a module loaded on first use, so starting the application or a command that decodes nothing
// does not load them. This is the table the module hands over.

#include "ZorvImageDecoder.h"

#include <QByteArray>
#include <QSize>

struct ZorvImageCodecTable
{
    static constexpr int currentVersion = 1;
    int version = currentVersion;
    ZorvImageProbe (*probeHeif)(const QString& path, int previewMaxPixels, qint64 maxDecodedPixels) = nullptr;
    std::optional<ZorvImageProbe> (*probeWebP)(const QString& path, int previewMaxPixels,
                                               qint64 maxDecodedPixels) = nullptr;
    ZorvImageProbe (*probePDF)(const QString& path) = nullptr;
    std::optional<QImage> (*renderSVG)(const QByteArray& svg, QSize size) = nullptr;
};

// Exported by the module.
extern "C" const ZorvImageCodecTable* zorv_image_codecs();

namespace ZorvImageCodecModule {

// The module's table, loaded once (thread-safe); nothing when the module cannot be found, in which
// case those formats decode to nothing.
const ZorvImageCodecTable* codecs();
// The file the table was loaded from (empty when none was).
QString modulePath();

} // namespace ZorvImageCodecModule
