/*
 * Works out a preferred top-left corner from the icon or the pointer, then lets clampInto() move
 * it into the available area. The screen's geometry only decides which edge is nearest.
 */
#include "PopoverPlacement.h"

#include <algorithm>

namespace {

constexpr int kGap = 6;

// QRect::right() is left + width - 1, hence the + 1: a 340 px panel in an area from 0 to 1919 gets
// at most x = 1580. The inner std::max keeps the bounds in order when the panel is larger than the
// area; it then starts at the top left.
QPoint clampInto(QPoint topLeft, QSize size, QRect area)
{
    const int x = std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return {x, y};
}

} // namespace

QPoint popoverPosition(std::optional<QRect> trayIconGeometry, QSize popoverSize, QRect screenGeometry,
                       QRect availableGeometry, QPoint pointer)
{
    if (!trayIconGeometry || !trayIconGeometry->isValid() || trayIconGeometry->isEmpty()) {
        // Open at the pointer, flipped to the side with room.
        QPoint topLeft = pointer;
        if (pointer.y() + popoverSize.height() > availableGeometry.bottom() + 1) {
            topLeft.setY(pointer.y() - popoverSize.height());
        }
        if (pointer.x() + popoverSize.width() > availableGeometry.right() + 1) {
            topLeft.setX(pointer.x() - popoverSize.width());
        }
        return clampInto(topLeft, popoverSize, availableGeometry);
    }
    const QRect icon = *trayIconGeometry;
    const QPoint centre = icon.center();
    // The panel runs along the screen edge nearest to the icon.
    const int toTop = centre.y() - screenGeometry.top();
    const int toBottom = screenGeometry.bottom() - centre.y();
    const int toLeft = centre.x() - screenGeometry.left();
    const int toRight = screenGeometry.right() - centre.x();
    // An icon centred at (1800, 1060) on a 1920 x 1080 screen has 19 px to the bottom and 119 to
    // the right, so the panel opens above it. Ties go to top, bottom, left, in that order.
    const int nearest = std::min({toTop, toBottom, toLeft, toRight});
    QPoint topLeft;
    if (nearest == toTop) {
        topLeft = {centre.x() - popoverSize.width() / 2, icon.bottom() + 1 + kGap};
    } else if (nearest == toBottom) {
        topLeft = {centre.x() - popoverSize.width() / 2, icon.top() - kGap - popoverSize.height()};
    } else if (nearest == toLeft) {
        topLeft = {icon.right() + 1 + kGap, centre.y() - popoverSize.height() / 2};
    } else {
        topLeft = {icon.left() - kGap - popoverSize.width(), centre.y() - popoverSize.height() / 2};
    }
    return clampInto(topLeft, popoverSize, availableGeometry);
}
