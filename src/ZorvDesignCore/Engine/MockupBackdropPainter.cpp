/*
 * Paints what lies behind a mockup and tells whether that backdrop counts as light. draw() chooses
 * by kind; a picture is decoded by decodedPicture, scaled and blurred by makeFilledPicture, and
 * replaced by the preset if it can't be read. Two single-entry caches, each under its own mutex,
 * hold the last decoded picture and the last filled one, keyed by path, modification time and file
 * size so that a changed file is read again. Decoding and blurring run outside the locks, so two
 * threads may do the same work and the later one's result stays cached.
 */
#include "MockupBackdropPainter.h"

#include "GaussianShadow.h"
#include "MockupFrames.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>
#include <QLinearGradient>
#include <QMutex>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MockupBackdropPainter {
namespace {

using MockupFrames::rgb;

void drawPreset(MockupCanvas& canvas, MockupBackgroundPreset preset)
{
    const double w = canvas.width();
    const double h = canvas.height();
    const auto stops = MockupBackgroundPresetCases::gradientRGBStops(preset);
    // Canvas y grows upwards, so this runs from the top-left corner to the bottom-right one.
    QLinearGradient gradient(QPointF(0, h), QPointF(w, 0));
    const double locations[] = {0, 0.52, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        gradient.setColorAt(locations[i], rgb(stops[i].red, stops[i].green, stops[i].blue));
    }
    QPainterPath everything;
    everything.addRect(QRectF(0, 0, w, h));
    canvas.fill(everything, gradient);

    // The glow is extended into its 10-point start circle (pad spread): left unpainted, the disc
    // showed as a dark dot on every mockup.
    const QPointF centre(0.24 * w, 0.84 * h);
    const double alpha = MockupBackgroundPresetCases::isLightBackdrop(preset) ? 0.45 : 0.14;
    QRadialGradient glow(centre, 0.68 * std::max(w, h), centre, 10);
    glow.setColorAt(0, rgb(1, 1, 1, alpha));
    glow.setColorAt(1, rgb(1, 1, 1, 0));
    glow.setSpread(QGradient::PadSpread);
    QPainterPath disc;
    // The disc has the gradient's own radius, where the white has faded to nothing, so its rim
    // doesn't show.
    disc.addEllipse(centre, 0.68 * std::max(w, h), 0.68 * std::max(w, h));
    canvas.fill(disc, glow);
}

void drawGradient(MockupCanvas& canvas, const MockupBackdrop& backdrop)
{
    const auto [start, end] = gradientLine(backdrop.gradientAngle, canvas.width(), canvas.height());
    QLinearGradient gradient(start, end);
    const auto stops = backdrop.gradientStops();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // Stops are spread evenly: two land at 0 and 1, three at 0, 0.5 and 1. At least two are
        // needed for the division, which fromJson ensures for backdrops it reads.
        gradient.setColorAt(static_cast<double>(i) / static_cast<double>(stops.size() - 1), stops[i].qColor());
    }
    QPainterPath everything;
    everything.addRect(QRectF(0, 0, canvas.width(), canvas.height()));
    canvas.fill(everything, gradient);
}

// Draws `image` over `target` (top-left pixels) so it covers it, cropping the longer side.
void coverWith(QPainter& painter, const QImage& image, const QRectF& target)
{
    // The larger factor makes both sides reach. A 400×300 image on a 200×200 target uses 0.667, is
    // drawn about 267×200, and loses some 33 pixels at each side.
    const double factor = std::max(target.width() / image.width(), target.height() / image.height());
    const QSizeF drawn(image.width() * factor, image.height() * factor);
    painter.drawImage(QRectF(target.center().x() - drawn.width() / 2, target.center().y() - drawn.height() / 2,
                             drawn.width(), drawn.height()),
                      image);
}

// Blurs each channel of a premultiplied image as a coverage buffer.
void blurChannels(QImage& image, double sigma)
{
    const int w = image.width();
    const int h = image.height();
    // Blue, green and red in turn; the top byte is left as it is. Each is copied out because
    // blurAlpha works on an 8-bit buffer.
    for (int shift : {0, 8, 16}) {
        QImage channel(w, h, QImage::Format_Alpha8);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            uchar* out = channel.scanLine(y);
            for (int x = 0; x < w; ++x) {
                out[x] = static_cast<uchar>((row[x] >> shift) & 0xFF);
            }
        }
        GaussianShadow::blurAlpha(channel, sigma);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            const uchar* in = channel.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                row[x] = (row[x] & ~(0xFFu << shift)) | (static_cast<QRgb>(in[x]) << shift);
            }
        }
    }
}

QImage makeFilledPicture(const QImage& source, QSize size, double blurRadius)
{
    QImage filled(size, QImage::Format_RGB32);
    filled.setColorSpace(source.colorSpace());
    // Radii under half a pixel are treated as no blur and take the direct, full-size path.
    if (blurRadius < 0.5) {
        QPainter painter(&filled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        coverWith(painter, source, QRectF(QPointF(0, 0), QSizeF(size)));
        return filled;
    }
    // A blur is smooth, so it is computed at a reduced size (about four pixels of sigma) over a
    // margin of real picture, which keeps the edges from fading towards black.
    const double sigma = blurRadius / 2;
    // For a radius of 40, sigma is 20, the factor 5 and the margin 12. A 1000×500 target is then
    // blurred as a 224×124 image with a sigma of 4, and its middle 200×100 is stretched back.
    // Sigmas up to 4 keep the factor at 1, so small blurs are not reduced.
    const double factor = std::max(1.0, sigma / 4);
    const double margin = std::ceil(3 * sigma / factor);
    const QSize small(static_cast<int>(std::ceil(size.width() / factor + 2 * margin)),
                      static_cast<int>(std::ceil(size.height() / factor + 2 * margin)));
    QImage reduced(small, QImage::Format_RGB32);
    {
        // The inner scope ends this painter before blurChannels reads and writes the same image.
        QPainter painter(&reduced);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The painter's smooth transform samples only a few neighbouring pixels, so a much larger
        // source is first averaged down; otherwise fine detail would alias.
        const QImage shrunk = source.width() > 2 * small.width()
                                  ? source.scaled(small, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                  : source;
        coverWith(painter, shrunk, QRectF(QPointF(0, 0), QSizeF(small)));
    }
    blurChannels(reduced, sigma / factor);
    QPainter painter(&filled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Takes only the part inside the margin, so the strip where the blur ran out of picture is
    // left behind.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), reduced,
                      QRectF(margin, margin, size.width() / factor, size.height() / factor));
    return filled;
}

// Identifies one state of a file on disk: saving over it changes the time or the size, and the
// caches then miss.
struct PictureKey
{
    QString path;
    QDateTime modified;
    qint64 bytes = 0;
    bool operator==(const PictureKey&) const = default;
};

PictureKey keyFor(const QString& path)
{
    const QFileInfo info(path);
    return {info.absoluteFilePath(), info.lastModified(), info.size()};
}

} // namespace

std::pair<QPointF, QPointF> gradientLine(double angleDegrees, double w, double h)
{
    const double a = angleDegrees * std::numbers::pi / 180;
    // 0° points up (+y here), 90° to the right; the line is as long as the canvas seen along it.
    const QPointF direction(std::sin(a), std::cos(a));
    // The canvas's extent projected on the direction, so the end colours fall on its edges or
    // corners. On a 100×100 canvas, 90° runs from (0, 50) to (100, 50), and 135° from (0, 100) to
    // (100, 0), which is top-left to bottom-right with y upwards.
    const double length = std::abs(w * direction.x()) + std::abs(h * direction.y());
    const QPointF centre(w / 2, h / 2);
    return {centre - direction * (length / 2), centre + direction * (length / 2)};
}

namespace {

// The luminance is worked out once at decoding and cached with the image, so isLight needs no pass
// over the pixels.
struct DecodedPicture
{
    QImage image;
    double luminance = 0; // of the mean colour, 0–1
};

DecodedPicture decodedPicture(const QString& path)
{
    static QMutex mutex;
    static PictureKey cachedKey;
    static DecodedPicture cached;
    if (path.isEmpty()) {
        return {};
    }
    const PictureKey key = keyFor(path);
    {
        const QMutexLocker lock(&mutex);
        // A failed decode is cached as well: the same unreadable file gives a null image without
        // another attempt until its key changes.
        if (key == cachedKey) {
            return cached;
        }
    }
    // Only regular files: a preset naming a pipe or a device must not hold a render thread.
    DecodedPicture decoded;
    if (QFileInfo(key.path).isFile()) {
        QImageReader reader(key.path);
        // Applies the orientation stored in the file, so a photo taken sideways comes out upright.
        reader.setAutoTransform(true);
        decoded.image = reader.read();
    }
    if (!decoded.image.isNull()) {
        decoded.image = decoded.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Smooth scaling down to one pixel averages the whole picture.
        const QColor mean =
            decoded.image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
        decoded.luminance = 0.2126 * mean.redF() + 0.7152 * mean.greenF() + 0.0722 * mean.blueF();
    }
    // Locked again only to store the result; the lock was free while the file was read.
    const QMutexLocker lock(&mutex);
    cachedKey = key;
    cached = decoded;
    return decoded;
}

} // namespace

QImage picture(const QString& path)
{
    return decodedPicture(path).image;
}

QImage filledPicture(const QString& path, QSize size, double blurRadius)
{
    // The studio re-renders the preview on every slider step; the filled picture only changes
    // with the file, the size and the blur.
    static QMutex mutex;
    static PictureKey cachedKey;
    static QSize cachedSize;
    // No valid blur radius is negative, and the null check on the cached image also keeps the
    // empty first entry from being returned.
    static double cachedBlur = -1;
    static QImage cached;
    const PictureKey key = keyFor(path);
    {
        const QMutexLocker lock(&mutex);
        if (key == cachedKey && size == cachedSize && blurRadius == cachedBlur && !cached.isNull()) {
            return cached;
        }
    }
    const QImage source = picture(path);
    // Returned without touching the cache, so a failed or empty request doesn't push out the last
    // good picture.
    if (source.isNull() || size.isEmpty()) {
        return {};
    }
    QImage filled = makeFilledPicture(source, size, blurRadius);
    const QMutexLocker lock(&mutex);
    cachedKey = key;
    cachedSize = size;
    cachedBlur = blurRadius;
    cached = filled;
    return filled;
}

void draw(MockupCanvas& canvas, const MockupRenderConfig& config, double scale)
{
    switch (config.backdrop.kind) {
    case MockupBackdropKind::transparent:
        return;
    case MockupBackdropKind::gradient:
        drawGradient(canvas, config.backdrop);
        return;
    case MockupBackdropKind::picture: {
        const QSize size(static_cast<int>(canvas.width()), static_cast<int>(canvas.height()));
        // The blur is clamped in preset pixels and scaled afterwards, so a value of 150 at scale 2
        // is drawn with a radius of 240.
        const QImage filled =
            filledPicture(config.backdrop.picturePath, size,
                          std::clamp(config.backdrop.pictureBlur, 0.0, MockupBackdrop::maximumBlur) * scale);
        if (!filled.isNull()) {
            QPainter& painter = canvas.painter();
            painter.save();
            // The filled picture is already in output pixels with its first row at the top, so it
            // is drawn without the canvas's transform; save and restore keep that from affecting
            // later drawing.
            painter.resetTransform();
            painter.drawImage(QPointF(0, 0), filled);
            painter.restore();
            return;
        }
        break; // an unreadable picture falls back to the preset
    }
    case MockupBackdropKind::preset:
        break;
    }
    // Reached by the preset kind and by a picture that gave no image.
    drawPreset(canvas, config.backgroundPreset);
}

bool isLight(const MockupRenderConfig& config)
{
    const auto luminance = [](const DesignRGBColor& c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; };
    switch (config.backdrop.kind) {
    case MockupBackdropKind::gradient: {
        const auto stops = config.backdrop.gradientStops();
        double sum = 0;
        for (const DesignRGBColor& stop : stops) {
            sum += luminance(stop);
        }
        // The plain mean of the stops decides: two white stops and a black one give 0.67 and count
        // as light, one of each gives 0.5 and does not.
        return sum / static_cast<double>(stops.size()) > 0.6;
    }
    case MockupBackdropKind::picture: {
        const DecodedPicture decoded = decodedPicture(config.backdrop.picturePath);
        // Falls through to the preset's answer, matching draw(), which paints the preset when the
        // picture can't be read.
        if (decoded.image.isNull()) {
            break;
        }
        return decoded.luminance > 0.6;
    }
    case MockupBackdropKind::transparent:
        return false;
    case MockupBackdropKind::preset:
        break;
    }
    return MockupBackgroundPresetCases::isLightBackdrop(config.backgroundPreset);
}

} // namespace MockupBackdropPainter
