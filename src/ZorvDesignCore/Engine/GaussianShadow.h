#pragma once

// Soft drop shadows: a shape's coverage, blurred with a Gaussian of the given sigma (three box
// blurs over a tight bounding box), tinted and composited onto an image.

#include <QColor>
#include <QImage>
#include <QPainterPath>

namespace GaussianShadow {

struct Layer
{
    QPoint topLeft;
    QImage image; // premultiplied, to draw at topLeft
};

// The shadow of `devicePath` (pixel coordinates, top-left origin), limited to what can reach
// `visible`; a null image when nothing shows.
Layer render(const QPainterPath& devicePath, const QRect& visible, const QColor& color, double sigma);

// Blurs an 8-bit coverage buffer in place; exposed for tests.
void blurAlpha(QImage& alpha8, double sigma);

} // namespace GaussianShadow
