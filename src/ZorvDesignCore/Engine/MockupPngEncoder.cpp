#include "MockupPngEncoder.h"

#include <QBuffer>
#include <QImageWriter>

#include <cstdlib>
#include <memory>
#include <spng.h>

namespace MockupPngEncoder {
namespace {

// Measured at 2880 x 1800 (bench/MockupBench.cpp): with the Up filter, deflate level 3 encodes UI
// content in about a third and photo content in about a quarter of libpng's default time, with UI
// files about a fifth larger and photo files smaller; levels 1 and 2 save little time and grow files.
constexpr int compressionLevel = 3;

struct ContextDeleter
{
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

bool isOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel()) {
        return true;
    }
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::optional<QByteArray> encode(const QImage& image)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    // Un-premultiply once, straight into the byte layout PNG wants.
    const bool opaque = isOpaque(image);
    const QImage pixels = image.convertToFormat(opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    if (pixels.isNull()) {
        return std::nullopt;
    }

    const std::unique_ptr<spng_ctx, ContextDeleter> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) {
        return std::nullopt;
    }
    spng_ctx* ctx = context.get();
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(pixels.width());
    header.height = static_cast<std::uint32_t>(pixels.height());
    header.bit_depth = 8;
    header.color_type = opaque ? SPNG_COLOR_TYPE_TRUECOLOR : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1) != 0 ||
        spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, compressionLevel) != 0 ||
        spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP) != 0 || spng_set_ihdr(ctx, &header) != 0 ||
        spng_set_srgb(ctx, 0 /* perceptual */) != 0) {
        return std::nullopt;
    }
    // Rows go in one by one: QImage pads its lines, PNG does not.
    if (spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE) != 0) {
        return std::nullopt;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width()) * (opaque ? 3 : 4);
    for (int y = 0; y < pixels.height(); ++y) {
        const int status = spng_encode_row(ctx, pixels.constScanLine(y), rowBytes);
        if (status != 0 && status != SPNG_EOI) {
            return std::nullopt;
        }
    }
    std::size_t size = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(ctx, &size, &error);
    if (buffer == nullptr || error != 0) {
        std::free(buffer);
        return std::nullopt;
    }
    QByteArray data(static_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return data;
}

std::optional<QByteArray> encodeWithQImageWriter(const QImage& image)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return std::nullopt;
    }
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        return std::nullopt;
    }
    return data;
}

} // namespace MockupPngEncoder
