#include "OverlayPainting.h"

#include "ZorvDesignCore/Engine/BottomLeftGeometry.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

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
    // A painter on a layer surface takes the application's direction; measurements never mirror.
    painter.setLayoutDirection(Qt::LeftToRight);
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

void crispLine(QPainter& painter, QPointF from, QPointF to)
{
    const double ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform toDevice = painter.deviceTransform();
    QPointF a = toDevice.map(from);
    QPointF b = toDevice.map(to);
    QPen pen = painter.pen();
    const double asked = pen.widthF() * ratio; // device pixels
    // At a fractional ratio a 1-point hairline (1.5 device pixels at 150 %) stays one device pixel
    // rather than doubling: widths round down there, to nearest at whole ratios.
    const bool fractional = std::abs(ratio - std::round(ratio)) > 1e-6;
    const double width = std::max(1.0, fractional ? std::floor(asked + 1e-6) : std::round(asked));
    // Odd widths sit on a pixel's centre, even ones on the edge between two.
    const auto centred = [width](double v) {
        return std::fmod(width, 2.0) == 1.0 ? std::floor(v) + 0.5 : std::round(v);
    };
    if (std::abs(a.y() - b.y()) < 1e-9) {
        a.setY(centred(a.y()));
        b.setY(a.y());
    } else if (std::abs(a.x() - b.x()) < 1e-9) {
        a.setX(centred(a.x()));
        b.setX(a.x());
    } else {
        painter.drawLine(from, to);
        return;
    }
    painter.save();
    // Device pixels as the drawing space: world scale 1/ratio undoes the device's scale.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    if (pen.style() == Qt::CustomDashLine && asked > 0) {
        // Dash lengths are in line widths: keep their length in points as the width changes.
        QList<qreal> pattern = pen.dashPattern();
        for (qreal& length : pattern) {
            length *= asked / width;
        }
        pen.setDashPattern(pattern);
    }
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(a, b);
    painter.restore();
}

QColor rgb(double r, double g, double b, double alpha)
{
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                            static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

} // namespace OverlayPainting
