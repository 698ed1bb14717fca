#pragma once

// The ruler's edge caliper and pins as drawn: the four distances from the pointer with their
// numbers and the two totals, and every pin with its label. Bottom-left view coordinates, on a
// painter the ruler's painter has already flipped.

#include "ScreenRulerPainter.h"

class QPainter;

namespace ScreenRulerEdgePainting {

void drawEdges(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame);
void drawPins(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame);

} // namespace ScreenRulerEdgePainting
