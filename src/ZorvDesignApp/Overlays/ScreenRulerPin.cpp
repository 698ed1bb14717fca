#include "ScreenRulerPin.h"

#include "ZorvDesignCore/Engine/Measurement.h"

namespace {

// A thin pin (a line, a one-pixel run) still catches the pointer near it.
constexpr double hitSlop = 4;

} // namespace

ScreenRulerPin ScreenRulerPin::distance(QPointF from, QPointF to)
{
    return {from, to, std::nullopt, std::nullopt};
}

ScreenRulerPin ScreenRulerPin::edge(QPointF point, const ColorAndGeometryEngine::EdgeDistances& edges)
{
    return {QPointF(point.x() - edges.left, point.y() - edges.down),
            QPointF(point.x() + edges.right, point.y() + edges.up), point, edges};
}

bool ScreenRulerPin::contains(QPointF point) const
{
    return bounds().adjusted(-hitSlop, -hitSlop, hitSlop, hitSlop).contains(point);
}

PixelMeasurement ScreenRulerPin::measurement() const
{
    return ColorAndGeometryEngine::measure(from, to);
}
