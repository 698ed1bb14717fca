#pragma once

// Where the tray popover opens: beside the tray icon on the side facing the screen's centre (above
// a bottom panel, below a top one, beside a side one), kept inside the usable area; at the pointer
// when the tray reports no geometry.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

QPoint popoverPosition(std::optional<QRect> trayIconGeometry, QSize popoverSize, QRect screenGeometry,
                       QRect availableGeometry, QPoint pointer);
