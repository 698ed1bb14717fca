/*
 * Wraps a painter whose transform lets callers work with y pointing up. Paths go through that
 * transform directly, while shadows are built in device pixels and drawn with the transform
 * switched off. Images and glyphs are stored top-down, so both are flipped once more when drawn.
 * Text relies on fonts made at one fixed reference size, which measuring and drawing both divide
 * out.
 */
#include "MockupCanvas.h"

#include "BottomLeftGeometry.h"
#include "GaussianShadow.h"

#include <QFontMetricsF>

#include <cmath>
#include <mutex>

namespace {

// Fonts are laid out at this pixel size and scaled, so any fractional size is exact.
constexpr int referencePixelSize = 256;

QColor screenColor()
{
    return QColor::fromRgbF(0.06f, 0.07f, 0.10f);
}

} // namespace

// The painter stays active on the image for the canvas's lifetime, so the image must outlive the
// canvas.
MockupCanvas::MockupCanvas(QImage& image)
    : m_painter(&image), m_bounds(image.rect()), m_width(image.width()), m_height(image.height())
{
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setTransform(BottomLeftGeometry::toQt(m_height));
}

QPainterPath MockupCanvas::roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Limits the radius to half the shorter side: a 100 × 40 rectangle asked for 30 gets 20. Sides
    // must not be negative, or the clamp's bounds would cross.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

void MockupCanvas::fill(const QPainterPath& path, const QBrush& brush)
{
    m_painter.fillPath(path, brush);
}

void MockupCanvas::stroke(const QPainterPath& path, const QColor& color, double lineWidth)
{
    // The width is in canvas units and scales with the current transform.
    QPen pen(color, lineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.strokePath(path, pen);
}

void MockupCanvas::fillWithShadow(const QPainterPath& path, const QBrush& brush, const MockupShadow& shadow)
{
    // The shadow's offset and blur live in the surface's own space; only the shape is transformed.
    const QPainterPath devicePath = m_painter.transform().map(path);
    // Device y points down, so the sign flips: an offset of -12 moves the shadow 12 pixels lower.
    // Half the blur serves as sigma, so a blur of 40 gives 20.
    const QPointF deviceOffset(shadow.offset.x(), -shadow.offset.y());
    const GaussianShadow::Layer layer =
        GaussianShadow::render(devicePath.translated(deviceOffset), m_bounds, shadow.color, shadow.blur / 2);
    if (!layer.image.isNull()) {
        m_painter.save();
        // The layer is already in device pixels; the current transform would move and flip it a
        // second time.
        m_painter.resetTransform();
        m_painter.drawImage(layer.topLeft, layer.image);
        m_painter.restore();
    }
    fill(path, brush);
}

void MockupCanvas::placeContent(const QImage& content, const QRectF& screen, const QPainterPath& shape)
{
    // Painted first so the screen has a background when there is no image, or where the image is
    // transparent.
    fill(shape, screenColor());
    if (content.isNull() || content.width() <= 0 || content.height() <= 0) {
        return;
    }
    const double aspect = static_cast<double>(content.width()) / content.height();
    const double screenAspect = screen.width() / std::max(screen.height(), 1.0);
    QRectF placed;
    // The image covers the screen and the excess is cut evenly. A 1600 × 900 image on a 400 × 300
    // screen is placed 533.3 wide, losing about 66.7 on either side.
    if (aspect > screenAspect) {
        const double w = aspect * screen.height();
        placed = QRectF(screen.center().x() - w / 2, screen.y(), w, screen.height());
    } else {
        const double h = screen.width() / aspect;
        placed = QRectF(screen.x(), screen.center().y() - h / 2, screen.width(), h);
    }

    // Large downscales go through an area-averaging resize first; bilinear sampling alone would alias.
    const QTransform device = m_painter.transform();
    const QRectF deviceRect = device.mapRect(placed);
    QImage source = content;
    // Resizes only when the image has over 1.5 times the device width; the 1600 pixel image above,
    // shown at 533.3, is first reduced to 534.
    if (deviceRect.width() * 1.5 < content.width() && deviceRect.width() >= 1 && deviceRect.height() >= 1) {
        source = content.scaled(static_cast<int>(std::ceil(deviceRect.width())),
                                static_cast<int>(std::ceil(deviceRect.height())), Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation);
    }
    // Image rows run top-down: row 0 lands at the rectangle's top (its larger y).
    QTransform toPlaced;
    // The scale uses the size of the possibly resized source. A texture brush repeats outside its
    // image, so the shape should stay within the screen rectangle.
    toPlaced.translate(placed.x(), placed.y() + placed.height());
    toPlaced.scale(placed.width() / source.width(), -placed.height() / source.height());
    QBrush brush(source);
    brush.setTransform(toPlaced);
    m_painter.fillPath(shape, brush);
}

QFont MockupCanvas::captionFont(QFont::Weight weight)
{
    // Font substitutions are global to the process, so they are registered once even when several
    // threads ask for a font.
    static std::once_flag substitutions;
    std::call_once(substitutions, [] {
        // Helvetica Neue is rarely installed on Linux; prefer the metric-compatible Helveticas.
        QFont::insertSubstitutions(QStringLiteral("Helvetica Neue"),
                                   {QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    });
    QFont font(QStringLiteral("Helvetica Neue"));
    font.setWeight(weight);
    // Text passed to textWidth and drawTextLine must use a font of this size, because both divide
    // by it. Hinting is off so that widths scale evenly.
    font.setPixelSize(referencePixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

double MockupCanvas::textWidth(const QString& text, const QFont& font, double size)
{
    return QFontMetricsF(font).horizontalAdvance(text) * size / referencePixelSize;
}

void MockupCanvas::drawTextLine(const QString& text, const QFont& font, double size, const QColor& color,
                                QPointF origin, double scale)
{
    m_painter.save();
    // Moving before scaling keeps the origin in canvas units, and the baseline start stays fixed
    // whatever the factor.
    m_painter.translate(origin);
    const double factor = scale * size / referencePixelSize;
    // Negative y scale turns the glyphs upright in the y-up space.
    m_painter.scale(factor, -factor);
    m_painter.setFont(font);
    m_painter.setPen(color);
    m_painter.drawText(QPointF(0, 0), text);
    m_painter.restore();
}
