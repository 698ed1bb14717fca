#pragma once

// A measurement the ruler keeps on screen until it closes: a drag's two ends, or the run of like
// pixels the edge caliper found around a point. Bottom-left view coordinates, logical pixels.

#include "ZorvDesignCore/Engine/MeasurementRecords.h"
#include "ZorvDesignCore/Engine/ScreenEdgeFinder.h"

#include <QPointF>
#include <QRectF>

#include <optional>

// Pins kept at once while the ruler is open.
inline constexpr int screenRulerMaxPins = 20;

struct ScreenRulerPin
{
    QPointF from;
    QPointF to;
    // An edge measurement: the point it was taken from and its four distances (up is towards a
    // larger y); from and to are then the corners of the run.
    std::optional<QPointF> edgePoint;
    std::optional<ColorAndGeometryEngine::EdgeDistances> edges;

    static ScreenRulerPin distance(QPointF from, QPointF to);
    static ScreenRulerPin edge(QPointF point, const ColorAndGeometryEngine::EdgeDistances& edges);

    QRectF bounds() const { return QRectF(from, to).normalized(); }
    // Whether a point is on the pin: within its bounds or a few pixels from them.
    bool contains(QPointF point) const;
    // For an edge pin, the horizontal and vertical totals as width and height.
    PixelMeasurement measurement() const;

    bool operator==(const ScreenRulerPin&) const = default;
};
