#pragma once

// The ruler's edge caliper on a frozen frame of one output. From a point it finds the nearest edge
// left, right, up and down: the first pixel whose colour differs from the point's pixel by more
// than a tolerance. And it snaps a rough rectangle to the bounding box of the content inside it
// that differs from the rectangle's border colour.
//
// The frame is read in device pixels; points go in and distances come out in logical pixels, the
// device ones divided by the frame's devicePixelRatio, so they stay exact at 2x and at fractional
// scales. Top-left coordinates. Tolerances are OKLab ΔE scaled by 100 (L from 0 to 100), where 1
// is about the smallest difference one sees. Pure functions, safe on any thread.

#include <QPointF>
#include <QRectF>

#include <optional>

class QImage;

namespace ColorAndGeometryEngine {

inline constexpr double defaultEdgeTolerance = 5;

struct EdgeDistances
{
    // From the point to the near side of the first differing pixel, or to the frame's side when
    // none differs that way (then the matching `...Found` is false).
    double left = 0;
    double right = 0;
    double up = 0;
    double down = 0;
    bool leftFound = false;
    bool rightFound = false;
    bool upFound = false;
    bool downFound = false;

    // The run of like pixels through the point, side to side and top to bottom.
    double horizontal() const { return left + right; }
    double vertical() const { return up + down; }

    bool operator==(const EdgeDistances&) const = default;
};

// OKLab ΔE × 100 between two 8-bit sRGB colours (alpha ignored).
double oklabDeltaE(unsigned int rgbA, unsigned int rgbB);

// Nothing for a null frame or a point outside it.
std::optional<EdgeDistances> findEdges(const QImage& frame, QPointF point, double tolerance);

// The content of `rough` (clipped to the frame) that differs from the most common colour of its
// border pixels, as a logical rectangle on device-pixel bounds; nothing when all of it is like the
// border or the rectangle misses the frame.
std::optional<QRectF> snapBounds(const QImage& frame, QRectF rough, double tolerance);

} // namespace ColorAndGeometryEngine
