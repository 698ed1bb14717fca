#pragma once

// Everything the laser ruler draws for one frame: the dimming (over the frozen frame in edge
// mode), the crosshair with ticks or the edge distances, the pins, the selection with its card (or
// the cursor pill), the shortcut bar and the status line. Bottom-left view coordinates.

#include "ScreenRulerPin.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvDesignCore/Engine/RulerUnits.h"
#include "ZorvDesignCore/Engine/ScreenEdgeFinder.h"
#include "ZorvKit/Localization/ZorvLanguage.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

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
    ZorvLanguage language = ZorvLanguage::en;
    bool edgeMode = false;
    bool hasFrozenFrame = false;
    // Drawn under everything in edge mode, so what is measured is what is seen.
    QImage frozenFrame{};
    double edgeTolerance = ColorAndGeometryEngine::defaultEdgeTolerance;
    std::optional<ColorAndGeometryEngine::EdgeDistances> edges{};
    std::vector<ScreenRulerPin> pins{};
    std::optional<size_t> hoveredPin{};
    bool pinLimitReached = false;
    RulerUnit unit = RulerUnit::px;
    RulerUnitScale unitScale{};
};

namespace ScreenRulerPainter {

void paint(QPainter& painter, QSizeF size, const ScreenRulerFrame& frame);

// The lowest a card may sit: clear of a one-line shortcut bar.
inline constexpr double defaultCardFloor = 56;

// Where the card of the given size lands for a point, kept on screen and no lower than `floor`
// (clear of the shortcut bar).
QRectF cardRect(QSizeF viewSize, QSizeF cardSize, QPointF near, double floor = defaultCardFloor);
// Just above the shortcut bar and the status line as they are laid out for the frame.
double cardFloor(const QPainter& painter, QSizeF size, const ScreenRulerFrame& frame);

// The two lines of the selection card; the first in the frame's unit when given one, and the
// copied flash in the frame's language.
QString selectionPrimaryText(QPointF from, QPointF to, bool copied, ZorvLanguage language = ZorvLanguage::en);
QString selectionPrimaryText(QPointF from, QPointF to, bool copied, RulerUnit unit, const RulerUnitScale& scale,
                             ZorvLanguage language = ZorvLanguage::en);
QString selectionSecondaryText(QPointF from, QPointF to);

// A rounded card with two lines near a point (its lower-left corner), kept on screen; its size.
// For the edge and pin drawing.
void drawCard(QPainter& painter, QSizeF size, const QString& primary, const QString& secondary, const QColor& badge,
              QPointF near, double floor = defaultCardFloor);
QSizeF cardSize(QPainter& painter, const QString& primary, const QString& secondary);
// A one-line pill placed by `alignment` around `anchor` (bottom-left when none), kept on screen.
QRectF drawPill(QPainter& painter, QSizeF size, const QString& text, const QColor& stroke, QPointF anchor,
                Qt::Alignment alignment = {}, double fontPoints = 10.5);

} // namespace ScreenRulerPainter
