#pragma once

// Paints a mockup's backdrop: a preset's gradient and glow, the user's angled gradient, a picture
// filling the canvas (blurred when asked), or nothing for a transparent export.

#include "MockupCanvas.h"
#include "MockupTypes.h"

#include <QImage>

namespace MockupBackdropPainter {

// `scale` is output width / preset width; the picture's blur radius scales with it.
void draw(MockupCanvas& canvas, const MockupRenderConfig& config, double scale);

// Whether captions on this backdrop should be dark.
bool isLight(const MockupRenderConfig& config);

// The decoded picture of a backdrop (kept while the file is unchanged); null when unreadable.
QImage picture(const QString& path);

// The picture scaled to cover `size`, blurred with a Gaussian of the given radius in output
// pixels; null when the picture is unreadable.
QImage filledPicture(const QString& path, QSize size, double blurRadius);

// Where a CSS-style gradient angle's line starts and ends in a w × h bottom-left canvas.
std::pair<QPointF, QPointF> gradientLine(double angleDegrees, double w, double h);

} // namespace MockupBackdropPainter
