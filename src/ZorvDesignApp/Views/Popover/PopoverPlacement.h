#pragma once

// Where the tray popover and the tray menu open: beside the tray icon on the side facing away
// from the panel (below a top panel, above a bottom one, beside a side one), kept inside the
// usable area; at the pointer when the tray reports no geometry. The popover is centred on the
// icon; the menu starts at the icon's edge, 4 pixels off, as a menu under a button does. A host
// that tells only the point of the click gives an icon-sized square around that point.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

enum class PopupAnchoring
{
    centred, // the popover
    leading, // the menu
};

QPoint popoverPosition(std::optional<QRect> trayIconGeometry, QSize popoverSize, QRect screenGeometry,
                       QRect availableGeometry, QPoint pointer, PopupAnchoring anchoring = PopupAnchoring::centred);

struct PopoverScreenArea
{
    QRect geometry;  // logical
    QRect available; // logical, without the panels
    qreal devicePixelRatio = 1.0;
};

// The icon-sized square a host's click point stands for.
QRect trayIconAround(QPoint point);
// The screen holding `point` (else the nearest), as an index into `screens`; -1 for none.
int popoverScreenFor(QPoint point, const QList<PopoverScreenArea>& screens);
// Beside `anchor` on the screen that holds its centre.
QPoint popoverPositionOnScreens(QRect anchor, QSize popoverSize, const QList<PopoverScreenArea>& screens,
                                PopupAnchoring anchoring = PopupAnchoring::centred);
// A host's point in device pixels as a logical point: each screen keeps its origin and divides
// the rest by its ratio, as Qt's scaling does.
QPoint logicalPointFromDevice(QPoint device, const QList<PopoverScreenArea>& screens);
