/*
 * Works out where a popup opens beside a tray icon, using rectangle arithmetic without stored
 * state. An anchor first selects the nearest screen, then the edge its panel sits on; the popup is
 * set a gap away from the icon on the inner side and finally clamped into the usable area. Without
 * an icon rectangle the pointer takes its place. The + 1 terms are there because QRect's right()
 * and bottom() name the last pixel inside, not the one after it.
 */
#include "PopoverPlacement.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kGap = 6;
constexpr int kMenuGap = 4;
// A point this close to the top or bottom edge sits in a horizontal panel, even where the
// desktop tells no usable area (Wayland) and a side edge is nearer.
constexpr int kPanelReach = 48;
constexpr int kIconSide = 24;

QPoint clampInto(QPoint topLeft, QSize size, QRect area)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. In an area from 0 to 1919 a popup 340 wide can start at 1580 at most; one wider
    // than the area starts at its left edge and overhangs on the right.
    const int x = std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return {x, y};
}

enum class Edge
{
    top,
    bottom,
    left,
    right
};

Edge panelEdge(QPoint centre, QRect screen, QRect available)
{
    // Inside a strip the usable area leaves out: that strip is the panel.
    if (available.isValid() && available != screen) {
        // Top and bottom are tested before the sides, so a corner left out by two strips counts as
        // a horizontal panel.
        if (centre.y() < available.top()) {
            return Edge::top;
        }
        if (centre.y() > available.bottom()) {
            return Edge::bottom;
        }
        if (centre.x() < available.left()) {
            return Edge::left;
        }
        if (centre.x() > available.right()) {
            return Edge::right;
        }
    }
    const int toTop = centre.y() - screen.top();
    const int toBottom = screen.bottom() - centre.y();
    const int toLeft = centre.x() - screen.left();
    const int toRight = screen.right() - centre.x();
    // On a 1920x1080 screen an icon centred at (1900, 40) is 19 from the right and 40 from the
    // top, yet the answer is top, as 40 is within reach.
    if (std::min(toTop, toBottom) <= kPanelReach) {
        return toTop <= toBottom ? Edge::top : Edge::bottom;
    }
    const int nearest = std::min({toTop, toBottom, toLeft, toRight});
    if (nearest == toTop) {
        return Edge::top;
    }
    if (nearest == toBottom) {
        return Edge::bottom;
    }
    return nearest == toLeft ? Edge::left : Edge::right;
}

// Horizontal and vertical distance added together; zero for a point inside.
int distanceTo(QPoint point, QRect rect)
{
    const int dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const int dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx + dy;
}

} // namespace

QPoint popoverPosition(std::optional<QRect> trayIconGeometry, QSize popoverSize, QRect screenGeometry,
                       QRect availableGeometry, QPoint pointer, PopupAnchoring anchoring)
{
    if (!trayIconGeometry || !trayIconGeometry->isValid() || trayIconGeometry->isEmpty()) {
        // Open at the pointer, flipped to the side with room.
        QPoint topLeft = pointer;
        // With the usable area ending at 1079, a pointer at 1000 and a height of 300 would reach
        // 1300, so the popup starts at 700 instead.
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
    const bool centred = anchoring == PopupAnchoring::centred;
    const int gap = centred ? kGap : kMenuGap;
    // Across the panel's direction, a centred popup straddles the icon's middle, while the other
    // kind lines up with its left or top edge.
    const int x = centred ? centre.x() - popoverSize.width() / 2 : icon.left();
    const int y = centred ? centre.y() - popoverSize.height() / 2 : icon.top();
    QPoint topLeft;
    switch (panelEdge(centre, screenGeometry, availableGeometry)) {
    case Edge::top:
        topLeft = {x, icon.bottom() + 1 + gap};
        break;
    case Edge::bottom:
        // For an icon top at 1050, a gap of 6 and a height of 300, the popup covers rows 744 to
        // 1043, leaving six free.
        topLeft = {x, icon.top() - gap - popoverSize.height()};
        break;
    case Edge::left:
        topLeft = {icon.right() + 1 + gap, y};
        break;
    case Edge::right:
        topLeft = {icon.left() - gap - popoverSize.width(), y};
        break;
    }
    // Near a corner this slides the popup along the panel, so it may no longer be centred on the
    // icon.
    return clampInto(topLeft, popoverSize, availableGeometry);
}

// A side of 24 puts the start 11 before the point: 100 gives 89 to 112, whose centre rounds down
// to 100.
QRect trayIconAround(QPoint point)
{
    // QRect::center() rounds down: the square's centre is the point itself.
    return {point - QPoint((kIconSide - 1) / 2, (kIconSide - 1) / 2), QSize(kIconSide, kIconSide)};
}

int popoverScreenFor(QPoint point, const QList<PopoverScreenArea>& screens)
{
    int best = -1;
    int bestDistance = INT_MAX;
    for (int i = 0; i < screens.size(); ++i) {
        const int distance = distanceTo(point, screens[i].geometry);
        // Strictly less, so the earlier screen wins a tie, as with overlapping screens. An empty
        // list leaves -1.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QPoint popoverPositionOnScreens(QRect anchor, QSize popoverSize, const QList<PopoverScreenArea>& screens,
                                PopupAnchoring anchoring)
{
    const int index = popoverScreenFor(anchor.center(), screens);
    if (index < 0) {
        return anchor.bottomLeft();
    }
    const PopoverScreenArea& screen = screens[index];
    // Where no usable area is known the whole screen stands in, and panelEdge() then judges by
    // distance alone.
    const QRect available = screen.available.isValid() ? screen.available : screen.geometry;
    return popoverPosition(anchor, popoverSize, screen.geometry, available, anchor.center(), anchoring);
}

QPoint logicalPointFromDevice(QPoint device, const QList<PopoverScreenArea>& screens)
{
    QList<PopoverScreenArea> native;
    for (const PopoverScreenArea& screen : screens) {
        const QSize size(int(std::lround(screen.geometry.width() * screen.devicePixelRatio)),
                         int(std::lround(screen.geometry.height() * screen.devicePixelRatio)));
        // Only the size is scaled; the origin stays as it is. A 1920x1080 screen at (1920, 0) with
        // ratio 2 spans x from 1920 to 5759, so device point (2920, 200) has offset (1000, 200)
        // and maps to (2420, 100).
        native.append({QRect(screen.geometry.topLeft(), size), {}, screen.devicePixelRatio});
    }
    const int index = popoverScreenFor(device, native);
    if (index < 0) {
        return device;
    }
    const QPoint origin = screens[index].geometry.topLeft();
    // A ratio of zero or less counts as 1, so the division below holds.
    const qreal ratio = screens[index].devicePixelRatio > 0 ? screens[index].devicePixelRatio : 1.0;
    const QPointF offset = QPointF(device - origin) / ratio;
    return origin + offset.toPoint();
}
