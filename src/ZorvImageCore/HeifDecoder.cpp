/*
 * Reads a HEIF file's primary image in two stages: first its dimensions from the handle, then the
 * pixels, scaled down to a preview. Each failure returns what is known so far, so a result can
 * carry a size without a preview.
 */
#include "HeifDecoder.h"

#include <QFile>

#include <libheif/heif.h>
#include <memory>

namespace HeifDecoder {
namespace {

struct ContextDeleter
{
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter
{
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDeleter
{
    void operator()(heif_image* i) const { heif_image_release(i); }
};

} // namespace

ZorvImageProbe probe(const QString& path, int previewMaxPixels, qint64 maxDecodedPixels)
{
    ZorvImageProbe result;
    const std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    if (!context) {
        return result;
    }
    const QByteArray file = QFile::encodeName(path);
    if (heif_context_read_from_file(context.get(), file.constData(), nullptr).code != heif_error_Ok) {
        return result;
    }
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) {
        return result;
    }
    // Declared after the context, so it is released before it.
    const std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);
    result.width = heif_image_handle_get_width(handle.get());
    result.height = heif_image_handle_get_height(handle.get());
    // The cast widens the product before multiplying: 65536 x 65536 would overflow an int. An
    // image over the limit keeps its size but is never decoded.
    if (result.width <= 0 || result.height <= 0 ||
        static_cast<qint64>(result.width) * result.height > maxDecodedPixels) {
        return result;
    }
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
        heif_error_Ok) {
        return result;
    }
    const std::unique_ptr<heif_image, ImageDeleter> image(rawImage);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (pixels == nullptr || w <= 0 || h <= 0) {
        return result;
    }
    const QImage view(pixels, w, h, stride, QImage::Format_RGBA8888);
    // Bounding the box by the image prevents enlarging: with a limit of 512, 4000x3000 becomes
    // 512x384, while 300x200 stays as it is. In that unchanged case scaled() may share the
    // decoder's pixels, so copy() gives the preview its own before the image is released.
    result.preview = view.scaled(QSize(previewMaxPixels, previewMaxPixels).boundedTo(view.size()), Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation)
                         .copy();
    return result;
}

} // namespace HeifDecoder
