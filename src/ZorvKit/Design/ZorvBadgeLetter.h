#pragma once

// A badge letter (the tray icon's "R" and "G") drawn from a face compiled into the application,
// as outlines: the same shape on every machine, whatever fonts it has installed.

#include <QChar>
#include <QColor>
#include <QRectF>

class QPainter;

namespace ZorvBadgeLetter {

// The letter centred in `box`, its cap height a fraction of the box's height.
void paint(QPainter& painter, const QRectF& box, QChar letter, const QColor& color, qreal capHeightFraction = 0.56);

} // namespace ZorvBadgeLetter
