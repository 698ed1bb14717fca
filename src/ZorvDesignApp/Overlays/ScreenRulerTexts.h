#pragma once

// The laser ruler's words, in the frame's language: the shortcut bar for each mode, the status
// line (tolerance, unit, pins) and the labels of the edge distances and pins. Keys are named as
// QKeySequence names them.

#include "ScreenRulerPainter.h"

#include <QString>

namespace ScreenRulerTexts {

QString keyName(int key);

QString shortcutBar(const ScreenRulerFrame& frame);
// The selection card's first line for a moment after C copied the measurement ("200 × 150 px").
QString copiedCSS(const QString& measurement, ZorvLanguage language);
// The second line of the card that follows the pointer before a measurement.
QString cursorHint(const ScreenRulerFrame& frame);
// Empty when there is nothing to say: px, no pins and not in edge mode.
QString statusLine(const ScreenRulerFrame& frame);

// "50 px", or "≥ 50 px" where no edge was found before the frame's side.
QString edgeLabel(double distance, bool found, const ScreenRulerFrame& frame);
// "↔ 100 px   ↕ 50 px"
QString edgeTotals(const ColorAndGeometryEngine::EdgeDistances& edges, const ScreenRulerFrame& frame);
// "#3  100 × 50 px" or "#3  ↔ 100 px   ↕ 50 px"
QString pinLabel(size_t index, const ScreenRulerPin& pin, const ScreenRulerFrame& frame);

} // namespace ScreenRulerTexts
