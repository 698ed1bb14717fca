#pragma once

// Title bar geometry: how far a header must stay clear of the window buttons, and the window set-up
// for a header that shares the title bar row.
//
// On Linux the window manager draws its own decorations outside our content, so no window button
// ever sits inside the window: measuring reports none, and the header keeps a constant clearance
// of `fullscreenLeading` (16) instead of the macOS fallback.

#include <QString>

class QWidget;

enum class ZorvUnifiedTitlebarMode
{
    unifiedHeader,
    fullHeightSidebar
};

struct ZorvUnifiedTitlebarMetrics
{
    static constexpr double standardHeight = 52;
    static constexpr double fallbackLeadingClearance = 93;
    static constexpr double fullscreenLeadingMargin = 16;
    static constexpr double trafficLightGap = 14;
    static constexpr double sidebarTrafficLightVerticalGap = 14;

    double leadingClearance = fallbackLeadingClearance;
    double trafficLightCenterY = 26;
    double trafficLightBottomY = 33;
    double sidebarTopClearance = 37;
    bool isFullScreen = false;

    // The measurement's arithmetic from given numbers (window-top coordinates, y downwards).
    static ZorvUnifiedTitlebarMetrics calculate(double trafficLightMaxX, double trafficLightCenterY,
                                                double trafficLightBottomY, bool isFullScreen, double fullscreenLeading,
                                                double gap, double sidebarVerticalGap);

    bool operator==(const ZorvUnifiedTitlebarMetrics&) const = default;
};

// Sets what applies on Linux: the title and the window's minimum size. Decorations stay the
// window manager's.
void zorvConfigureUnifiedTitlebar(QWidget* window, ZorvUnifiedTitlebarMode mode, const QString& title, int minimumWidth,
                                  int minimumHeight);

ZorvUnifiedTitlebarMetrics
zorvMeasureTitlebarMetrics(const QWidget* window,
                           double fullscreenLeading = ZorvUnifiedTitlebarMetrics::fullscreenLeadingMargin,
                           double gap = ZorvUnifiedTitlebarMetrics::trafficLightGap);
