/*
 * Reads a WebP file's dimensions and decodes it, already shrunk, straight into a QImage. An empty
 * optional means the file could not be read as WebP, and probeRaster then tries QImageReader; a
 * result without a preview is final there.
 */
#include "WebPDecoder.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <webp/decode.h>

namespace WebPDecoder {

std::optional<ZorvImageProbe> probe(const QString& path, int previewMaxPixels, qint64 maxDecodedPixels)
{
    QFile file(path);
    // Compressed WebP larger than this is not an image anyone imports as an asset.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 512 * 1024 * 1024) {
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(bytes, static_cast<size_t>(data.size()), &config.input) != VP8_STATUS_OK) {
        return std::nullopt;
    }
    ZorvImageProbe result;
    result.width = config.input.width;
    result.height = config.input.height;
    // The product is taken in 64 bits, since two int sides could overflow. Too many pixels still
    // yields the size.
    if (result.width <= 0 || result.height <= 0 ||
        static_cast<qint64>(result.width) * result.height > maxDecodedPixels) {
        return result;
    }
    const int longest = std::max(result.width, result.height);
    int w = result.width;
    int h = result.height;
    // With a limit of 512, 4000 x 3000 gives scale 0.128 and 512 x 384. A 2000 x 1 strip would
    // round to height 0, hence the floor of 1.
    if (longest > previewMaxPixels) {
        const double scale = static_cast<double>(previewMaxPixels) / longest;
        w = std::max(1, static_cast<int>(std::lround(w * scale)));
        h = std::max(1, static_cast<int>(std::lround(h * scale)));
        config.options.use_scaling = 1;
        config.options.scaled_width = w;
        config.options.scaled_height = h;
    }
    QImage image(w, h, QImage::Format_RGBA8888);
    if (image.isNull()) {
        return result;
    }
    config.output.colorspace = MODE_RGBA;
    // libwebp writes into the QImage's own pixels, so WebPFreeDecBuffer leaves them alone.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = static_cast<int>(image.bytesPerLine());
    config.output.u.RGBA.size = static_cast<size_t>(image.sizeInBytes());
    const VP8StatusCode status = WebPDecode(bytes, static_cast<size_t>(data.size()), &config);
    WebPFreeDecBuffer(&config.output);
    if (status == VP8_STATUS_OK) {
        result.preview = image;
    }
    return result;
}

} // namespace WebPDecoder
