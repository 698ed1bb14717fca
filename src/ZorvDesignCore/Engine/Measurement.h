#pragma once

// Geometry of the engine: two points or a rectangle into a measurement, aspect ratios, grid
// snapping and CSS spacing tokens. Units are the caller's points. Pure functions.

#include "MeasurementRecords.h"

#include <QPointF>
#include <QRectF>

namespace ColorAndGeometryEngine {

inline constexpr double goldenRatio = 1.618033988749895;

PixelMeasurement measure(QPointF from, QPointF to);
// From the minimum to the maximum corner of the normalised rectangle.
PixelMeasurement measure(const QRectF& rect);
AspectRatioSummary simplifyAspectRatio(std::int64_t width, std::int64_t height);
// Euclid on absolute values, at least 1.
std::int64_t gcd(std::int64_t first, std::int64_t second);
// Steps below 1 count as 1.
double snapToGrid(double value, double step);
// e.g. "gap: 24px; /* 1.5rem · 3×8pt */"
QString cssSpacingToken(double value, const QString& property);

} // namespace ColorAndGeometryEngine
