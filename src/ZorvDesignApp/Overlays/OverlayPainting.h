#pragma once

// Painting helpers shared by the overlay canvases, which describe their drawing in bottom-left
// view coordinates (y up, as the design's numbers are given). `begin` flips the painter once;
// text is then drawn upright with its box's lower-left corner at a point.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace OverlayPainting {

// Flips `painter` so that (0, 0) is the bottom-left corner of a surface `height` points tall.
void begin(QPainter& painter, double height);

// The system font (or the fixed-pitch one) at a size in view points, whatever the device's DPI.
QFont systemFont(double points, QFont::Weight weight, const QPaintDevice* device);
QFont monospacedSystemFont(double points, QFont::Weight weight, const QPaintDevice* device);

// Advance width and line height of a single line.
QSizeF textSize(const QString& text, const QFont& font, const QPaintDevice* device);

// Draws one line whose box (textSize) has its lower-left corner at `origin`, in the flipped space.
void drawText(QPainter& painter, const QString& text, const QFont& font, const QColor& color, QPointF origin);

// An sRGB colour from 0–1 channels.
QColor rgb(double r, double g, double b, double alpha = 1);
// A horizontal or vertical line in the painter's pen, sharp on the device: its width is rounded to
// whole device pixels (at least one; down at a fractional device pixel ratio, so a 1-point hairline
// is one device pixel at 125, 150 and 175 %) and it is centred on a pixel row or column, so a hairline
// covers one row at its full alpha instead of two at half. The ends are flat, so a tick is exactly
// as long as asked. Any other line is drawn as it is.
void crispLine(QPainter& painter, QPointF from, QPointF to);

} // namespace OverlayPainting
