#pragma once

// The app describes its drawing the way the original design tools do: in points with the origin at
// the bottom-left corner and y growing upwards. Qt paints with the origin at the top-left and y
// growing downwards. These helpers convert between the two, so the numbers of the design hold
// exactly: a rectangle (x, y, w, h) measured from the bottom-left of a surface of height H covers
// Qt's rectangle (x, H - y - h, w, h).
//
// On X11 a QScreen's geometry is in device-independent pixels with the origin at the top-left of
// the virtual desktop; overlays convert per screen, in that screen's own coordinates.

#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace BottomLeftGeometry {

// Maps bottom-left coordinates of a surface `height` tall onto Qt's top-left coordinates. Set it
// on a painter to draw shapes with the design's numbers (text and images need an upright flip).
inline QTransform toQt(double height)
{
    return QTransform(1, 0, 0, -1, 0, height);
}

// In bottom-left space a QRectF's y is its lowest edge; name the edges by what they mean here.
inline double minY(const QRectF& rect)
{
    return rect.y();
}

inline double maxY(const QRectF& rect)
{
    return rect.y() + rect.height();
}

inline QRectF toQtRect(const QRectF& rect, double height)
{
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

inline QPointF toQtPoint(const QPointF& point, double height)
{
    return QPointF(point.x(), height - point.y());
}

// Qt's top-left coordinates back to the design's bottom-left ones (the mapping is its own inverse).
inline QPointF fromQtPoint(const QPointF& point, double height)
{
    return toQtPoint(point, height);
}

} // namespace BottomLeftGeometry
