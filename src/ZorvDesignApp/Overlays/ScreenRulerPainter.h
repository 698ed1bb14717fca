#pragma once

// Everything the laser ruler draws for one frame: the dimming, the crosshair with ticks, the
// selection with its card (or the cursor pill) and the shortcut bar. Bottom-left view coordinates.

#include "ZorvDesignCore/Engine/DesignRGBColor.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

struct ScreenRulerFrame
{
    DesignRGBColor accent;
    QPointF cursorPoint;
    std::optional<QPointF> dragOrigin;
    std::optional<QPointF> dragCurrent;
    bool showCopiedFlash = false;
    // False on a screen the pointer is not on: the dimming only, and a selection kept there.
    bool hasPointer = true;
};

namespace ScreenRulerPainter {

// The ruler covers the whole screen, the tray too: the bar says that Esc and the hotkey end it.
QString shortcutBarText();

void paint(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame);

// Where the card of the given size lands for a point, kept on screen and clear of the shortcut bar.
QRectF cardRect(QSizeF viewSize, QSizeF cardSize, QPointF near);

// The two lines of the selection card.
QString selectionPrimaryText(QPointF from, QPointF to, bool copied);
QString selectionSecondaryText(QPointF from, QPointF to);

} // namespace ScreenRulerPainter
