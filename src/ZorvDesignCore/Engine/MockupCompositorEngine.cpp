/*
 * Turns a mockup configuration into a finished bitmap or PNG. The output size is fixed first, the
 * layout is derived from it, and one bitmap is then painted from back to front: backdrop,
 * captions, device frame. Text sizes and gaps are multiplied by the ratio of output to preset
 * width, so a preview keeps the proportions of the full render until a minimum size applies. The
 * one piece of state kept between calls is the last sample screen, guarded by a mutex.
 */
#include "MockupCompositorEngine.h"

#include "MockupBackdropPainter.h"
#include "MockupCanvas.h"
#include "MockupFrames.h"
#include "MockupPngEncoder.h"

#include <QColorSpace>
#include <QLinearGradient>
#include <QMutex>

#include <algorithm>
#include <cmath>

namespace MockupCompositorEngine {
namespace {

using MockupFrames::rgb;

// A null image stands for both an empty size and a failed allocation, so callers need only one
// isNull check.
QImage newBitmap(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull()) {
        // QImage leaves new pixels uninitialised, and a transparent backdrop paints nothing over
        // them, so they must be cleared here.
        image.fill(Qt::transparent);
        image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    }
    return image;
}

// Draws one caption line centred, shrunk to `available` when wider; returns nothing.
void drawCentredLine(MockupCanvas& canvas, const QString& text, QFont::Weight weight, double size, const QColor& color,
                     double baseline, double available)
{
    const QFont font = MockupCanvas::captionFont(weight);
    const double lineWidth = MockupCanvas::textWidth(text, font, size);
    const double fit = lineWidth > available ? available / std::max(lineWidth, 1.0) : 1;
    // The scale acts around the line's start, so centring has to use the shrunken width, not the
    // measured one.
    canvas.drawTextLine(text, font, size, color, QPointF((canvas.width() - fit * lineWidth) / 2, baseline), fit);
}

// 54 pixels at full size; the floor of 18 takes over once s drops below a third.
double headlineSize(double s)
{
    return std::max(54 * s, 18.0);
}

// 24 pixels at full size; the floor of 12 takes over below half scale.
double subtitleSize(double s)
{
    return std::max(24 * s, 12.0);
}

// The height the captions take; it depends on which lines are present, not on their text.
double captionHeight(const MockupRenderConfig& config, double s)
{
    // Trimmed exactly as in drawCaptions, so a caption of blanks neither reserves space nor gets
    // drawn.
    const bool hasHeadline = !config.headline.trimmed().isEmpty();
    const bool hasSubtitle = !config.subtitle.trimmed().isEmpty();
    // At s = 1 both lines take 54 + 14 + 24 + 24 = 116, a headline alone 86, a subtitle alone 48,
    // and no captions 0.
    const double headline = hasHeadline ? headlineSize(s) + 14 * s : 0;
    if (!hasSubtitle) {
        return hasHeadline ? headline + 18 * s : 0;
    }
    return headline + 24 * s + subtitleSize(s);
}

// Headline and subtitle under the top margin, each centred and shrunk to fit.
void drawCaptions(MockupCanvas& canvas, double padX, double topMargin, double s, const MockupRenderConfig& config)
{
    const QString headline = config.headline.trimmed();
    const QString subtitle = config.subtitle.trimmed();
    if (headline.isEmpty() && subtitle.isEmpty()) {
        return;
    }
    const bool light = MockupBackdropPainter::isLight(config);
    const QColor headlineColor = light ? rgb(0.06, 0.09, 0.16, 0.96) : rgb(1, 1, 1, 0.96);
    const QColor subtitleColor = light ? rgb(0.18, 0.24, 0.34, 0.78) : rgb(1, 1, 1, 0.72);
    // Leaves 0.75 of padX on each side, so a caption may run wider than the stage below it.
    const double available = canvas.width() - 1.5 * padX;

    // The y axis points up, so this running baseline moves down the canvas by subtraction. At s =
    // 1 the headline sits 54 below the margin and the subtitle 54 + 14 + 24 = 92 below it.
    double y = canvas.height() - topMargin;
    if (!headline.isEmpty()) {
        y -= headlineSize(s);
        drawCentredLine(canvas, headline, QFont::Bold, headlineSize(s), headlineColor, y, available);
        y -= 14 * s;
    }
    if (!subtitle.isEmpty()) {
        y -= subtitleSize(s);
        drawCentredLine(canvas, subtitle, QFont::Medium, subtitleSize(s), subtitleColor, y, available);
    }
}

// The sample screen is the same picture for a given accent; the studio re-renders its preview on
// every slider step, so the last one is kept (QImage copies are cheap and safe across threads).
QImage cachedSampleCanvas(const QString& accentHex)
{
    static QMutex mutex;
    static QString cachedAccent;
    static QImage cached;
    {
        const QMutexLocker lock(&mutex);
        // A null image never counts as a hit, so a failed render is tried again on the next call.
        if (!cached.isNull() && cachedAccent == accentHex) {
            return cached;
        }
    }
    // Rendered without holding the lock, so other threads aren't blocked meanwhile. Two threads
    // that miss together both render, and the later one's picture stays cached.
    const QImage sample = renderBuiltInSampleCanvas(1280, 800, accentHex).value_or(QImage());
    const QMutexLocker lock(&mutex);
    cachedAccent = accentHex;
    cached = sample;
    return sample;
}

} // namespace

QSize outputSize(MockupCanvasPreset preset, std::optional<int> previewMaxDimension)
{
    const QSize full = MockupCanvasPresetCases::pixelSize(preset);
    const int longest = std::max(full.width(), full.height());
    if (!previewMaxDimension || *previewMaxDimension >= longest) {
        return full;
    }
    const double factor = static_cast<double>(*previewMaxDimension) / longest;
    // The floor applies to each side separately and can change the ratio: 1920 × 1080 limited to
    // 192 would be 192 × 108 but becomes 192 × 120.
    auto side = [&](int length) { return std::max(static_cast<int>(std::round(factor * length)), 120); };
    return {side(full.width()), side(full.height())};
}

MockupLayout layout(const MockupRenderConfig& config, std::optional<int> previewMaxDimension)
{
    MockupLayout result;
    result.size = outputSize(config.canvasPreset, previewMaxDimension);
    const double w = result.size.width();
    const double h = result.size.height();
    result.scale = w / MockupCanvasPresetCases::pixelSize(config.canvasPreset).width();
    const double p = config.paddingRatio;
    // Ratios under 0.04 become 0.04. A NaN ratio does too, because its comparison is false.
    result.padX = w * (p >= 0.04 ? std::min(p, 0.26) : 0.04);
    result.padY = h * (p >= 0.04 ? std::min(p, 0.24) : 0.04);
    result.captionHeight = captionHeight(config, result.scale);
    // The stage starts 0.85 padY above the bottom and leaves 0.6 padY plus the captions at the
    // top. With h = 1000, padY = 100 and captions of 116 it spans 85 to 824. The floor of 80 keeps
    // both sides positive when padding and captions use up the canvas.
    result.stage = QRectF(result.padX, 0.85 * result.padY, std::max(w - 2 * result.padX, 80.0),
                          std::max(h - 1.45 * result.padY - result.captionHeight, 80.0));
    return result;
}

ZorvExpected<QImage, MockupCompositorError> renderCGImage(const std::optional<QImage>& sourceImage,
                                                          const MockupRenderConfig& config,
                                                          std::optional<int> previewMaxDimension)
{
    const MockupLayout geometry = layout(config, previewMaxDimension);
    QImage image = newBitmap(geometry.size);
    if (image.isNull()) {
        return MockupCompositorError::contextCreationFailed;
    }

    // Only an absent source selects the sample; a null image that was passed in is used as it is.
    const QImage content = sourceImage
                               ? *sourceImage
                               : cachedSampleCanvas(MockupBackgroundPresetCases::accentHex(config.backgroundPreset));
    {
        // The block ends the canvas, and with it the QPainter on the bitmap, before the image is
        // returned.
        MockupCanvas canvas(image);
        MockupBackdropPainter::draw(canvas, config, geometry.scale);
        drawCaptions(canvas, geometry.padX, geometry.padY * 0.62, geometry.scale, config);
        MockupFrames::draw(config.deviceFrame,
                           MockupFrameContext{canvas, geometry.stage, content, config, geometry.scale});
    }
    return image;
}

ZorvExpected<QByteArray, MockupCompositorError> renderPNGData(const std::optional<QImage>& sourceImage,
                                                              const MockupRenderConfig& config,
                                                              std::optional<int> previewMaxDimension)
{
    // A rendering error is passed on unchanged, while any encoder failure is reported as the
    // single code pngEncodingFailed.
    auto image = renderCGImage(sourceImage, config, previewMaxDimension);
    if (!image) {
        return image.error();
    }
    auto png = MockupPngEncoder::encode(*image);
    if (!png) {
        return MockupCompositorError::pngEncodingFailed;
    }
    return std::move(*png);
}

std::optional<QImage> renderBuiltInSampleCanvas(int width, int height, const QString& accentHex)
{
    QImage image = newBitmap(QSize(width, height));
    if (image.isNull()) {
        return std::nullopt;
    }
    const double w = width;
    const double h = height;
    MockupCanvas canvas(image);
    // With y up, this runs from the top left corner to the bottom right.
    QLinearGradient gradient(QPointF(0, h), QPointF(w, 0));
    gradient.setColorAt(0, rgb(0.12, 0.07, 0.14));
    gradient.setColorAt(1, rgb(0.07, 0.05, 0.10));
    QPainterPath everything;
    everything.addRect(QRectF(0, 0, w, h));
    canvas.fill(everything, gradient);

    // An accent that can't be parsed falls back to crimson, so the sample still renders.
    const DesignRGBColor accent = DesignRGBColor::fromHex(accentHex).value_or(DesignRGBColor::zorvCrimson);

    QPainterPath grid;
    for (double x = 40; x < w; x += 40) {
        grid.moveTo(x, 0);
        grid.lineTo(x, h);
    }
    for (double y = 40; y < h; y += 40) {
        grid.moveTo(0, y);
        grid.lineTo(w, y);
    }
    canvas.stroke(grid, rgb(1, 1, 1, 0.05), 1);

    // Takes off two margins of 70 and two gaps of 28. At w = 1280 a card is about 361 wide and the
    // third ends at 1210, which is 70 from the right edge.
    const double cardWidth = (w - 140 - 56) / 3;
    const QColor barColors[] = {rgb(accent.red, accent.green, accent.blue), rgb(0.53, 0.78, 0.90, 0.85),
                                rgb(0.71, 0.78, 0.90, 0.85)};
    for (int i = 0; i < 3; ++i) {
        const double x = 70 + i * (cardWidth + 28);
        const QPainterPath card = MockupCanvas::roundedRect(QRectF(x, 90, cardWidth, 240), 20);
        canvas.fill(card, rgb(1, 1, 1, 0.07));
        canvas.stroke(card, rgb(1, 1, 1, 0.16), 1.5);
        canvas.fill(MockupCanvas::roundedRect(QRectF(x + 24, 270, 0.45 * cardWidth, 14), 7), barColors[i]);
    }

    // Text baselines follow the height while the cards stay at 90 to 330 from the bottom. At h =
    // 800 the baselines are 496 and 416, both above the cards.
    drawCentredLine(canvas, QStringLiteral("ZorvDesign Studio"), QFont::Bold, 62, rgb(1, 1, 1, 0.96), 0.62 * h,
                    w - 120);
    drawCentredLine(canvas, QStringLiteral("Drop any PNG, JPG, or screenshot onto this canvas"), QFont::Medium, 26,
                    rgb(1, 1, 1, 0.68), 0.52 * h, w - 120);
    return image;
}

} // namespace MockupCompositorEngine
