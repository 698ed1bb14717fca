// PDF page 1 through poppler, SVG through librsvg and cairo.

#include "PdfAndSvgDecoder.h"

#include <QFile>

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <librsvg/rsvg.h>
#include <memory>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>
#include <poppler/qt6/poppler-qt6.h>

namespace PdfAndSvgDecoder {

// The reported size and the preview come from different boxes, so their proportions can differ. A
// document that is locked or has no pages leaves the result untouched, while a failed rendering
// still returns the size.
ZorvImageProbe probePDF(const QString& path)
{
    ZorvImageProbe result;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked() || document->numPages() < 1) {
        return result;
    }
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page) {
        return result;
    }
    const QSizeF box = page->pageSizeF(); // the crop box, turned by the page's rotation: what renders
    // The stored size is the media box as the file declares it, unrotated; poppler's Qt API only
    // knows the crop box, its C++ API both.
    QSizeF media = box;
    const std::unique_ptr<poppler::document> plain(
        poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
    // When this second load fails or gives an empty box, the crop box size set above stands.
    if (plain && !plain->is_locked() && plain->pages() > 0) {
        const std::unique_ptr<poppler::page> first(plain->create_page(0));
        if (first) {
            const poppler::rectf rect = first->page_rect(poppler::media_box);
            if (rect.width() > 0 && rect.height() > 0) {
                media = QSizeF(rect.width(), rect.height());
            }
        }
    }
    // Points are rounded to whole units and kept at 1 or more: 595.28 x 841.89 is stored as 595 x
    // 842.
    result.width = std::max(1, static_cast<int>(std::lround(media.width())));
    result.height = std::max(1, static_cast<int>(std::lround(media.height())));
    // Fits the longer side to 512 pixels, enlarging small pages too: 595 x 842 scales by about
    // 0.608 to 362 x 512, and 100 x 50 by 5.12 to 512 x 256.
    const double scale = std::min(512.0 / std::max(box.width(), 1.0), 512.0 / std::max(box.height(), 1.0));
    document->setPaperColor(Qt::white);
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    // At 72 dpi one point is one pixel, so multiplying by the scale gives the wanted size.
    QImage image = page->renderToImage(72.0 * scale, 72.0 * scale);
    if (image.isNull()) {
        return result;
    }
    const QSize expected(std::max(1, static_cast<int>(std::lround(box.width() * scale))),
                         std::max(1, static_cast<int>(std::lround(box.height() * scale))));
    // The renderer may round a side differently, so the image is brought to exactly the computed
    // size.
    if (image.size() != expected) {
        image = image.scaled(expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    result.preview = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return result;
}

// Draws the document into an image of exactly the requested size, or returns nothing when the
// input is empty, does not parse or fails to render.
std::optional<QImage> renderSVG(const QByteArray& svg, QSize size)
{
    if (svg.isEmpty() || size.isEmpty()) {
        return std::nullopt;
    }
    // From memory and without a base file: librsvg then resolves no external reference at all.
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.constData()),
                                                   static_cast<gsize>(svg.size()), &error);
    if (handle == nullptr) {
        if (error != nullptr) {
            g_error_free(error);
        }
        return std::nullopt;
    }
    // This format has the same memory layout as cairo's ARGB32, so cairo can draw straight into
    // the image. The transparent fill matters because a new QImage starts uninitialised.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The surface borrows the image's pixels, so the image has to outlive it and must not be
    // copied or resized until the surface is destroyed.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(), static_cast<int>(image.bytesPerLine()));
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(size.width()), static_cast<double>(size.height())};
    // The outcome is kept until after the cleanup, so a failed rendering releases the same objects
    // as a successful one.
    const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (error != nullptr) {
        g_error_free(error);
    }
    if (!ok) {
        return std::nullopt;
    }
    return image;
}

} // namespace PdfAndSvgDecoder
