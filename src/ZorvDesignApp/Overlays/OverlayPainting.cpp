#include "OverlayPainting.h"

#include "ZorvDesignCore/Engine/BottomLeftGeometry.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>

namespace OverlayPainting {
namespace {

QFont sized(QFont font, double points, QFont::Weight weight, const QPaintDevice* device)
{
    // A view point is one logical pixel: convert to the device's notion of a typographic point.
    const double dpi = device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72.0;
    font.setPointSizeF(points * 72.0 / dpi);
    font.setWeight(weight);
    return font;
}

} // namespace

void begin(QPainter& painter, double height)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setTransform(BottomLeftGeometry::toQt(height));
}

QFont systemFont(double points, QFont::Weight weight, const QPaintDevice* device)
{
    return sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), points, weight, device);
}

QFont monospacedSystemFont(double points, QFont::Weight weight, const QPaintDevice* device)
{
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), points, weight, device);
}

QSizeF textSize(const QString& text, const QFont& font, const QPaintDevice* device)
{
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void drawText(QPainter& painter, const QString& text, const QFont& font, const QColor& color, QPointF origin)
{
    const QFontMetricsF metrics(font, painter.device());
    painter.save();
    // Back to y-down around the baseline so the glyphs stand upright.
    painter.translate(origin.x(), origin.y() + metrics.descent());
    painter.scale(1, -1);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

QColor rgb(double r, double g, double b, double alpha)
{
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                            static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

} // namespace OverlayPainting
