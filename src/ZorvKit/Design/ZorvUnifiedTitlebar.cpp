/*
 * Computes how much room a header needs beside the window buttons, using fixed numbers where no
 * button position is given, and applies a window's title and minimum size.
 */
#include "ZorvUnifiedTitlebar.h"

#include <QWidget>

#include <cmath>

// A position of zero or less counts as not measured and gets a fixed value. A button edge at 69
// with a gap of 14 gives a leading clearance of 83; without an edge it is 93. Fractions round up,
// so the header never starts too early. Full screen ignores the positions and both gaps.
ZorvUnifiedTitlebarMetrics ZorvUnifiedTitlebarMetrics::calculate(double trafficLightMaxX, double trafficLightCenterY,
                                                                 double trafficLightBottomY, bool isFullScreen,
                                                                 double fullscreenLeading, double gap,
                                                                 double sidebarVerticalGap)
{
    ZorvUnifiedTitlebarMetrics metrics;
    if (isFullScreen) {
        metrics.leadingClearance = fullscreenLeading;
        metrics.trafficLightCenterY = 26;
        metrics.trafficLightBottomY = 0;
        metrics.sidebarTopClearance = fullscreenLeading;
        metrics.isFullScreen = true;
        return metrics;
    }
    metrics.trafficLightBottomY = trafficLightBottomY > 0 ? trafficLightBottomY : 23;
    metrics.trafficLightCenterY = trafficLightCenterY > 0 ? trafficLightCenterY : 26;
    metrics.sidebarTopClearance = std::ceil(metrics.trafficLightBottomY + sidebarVerticalGap);
    metrics.leadingClearance = trafficLightMaxX > 0 ? std::ceil(trafficLightMaxX + gap) : fallbackLeadingClearance;
    metrics.isFullScreen = false;
    return metrics;
}

void zorvConfigureUnifiedTitlebar(QWidget* window, ZorvUnifiedTitlebarMode, const QString& title, int minimumWidth,
                                  int minimumHeight)
{
    // The window must not be null here, unlike in zorvMeasureTitlebarMetrics(), where null counts
    // as not full screen.
    window->setWindowTitle(title);
    window->setMinimumSize(minimumWidth, minimumHeight);
}

ZorvUnifiedTitlebarMetrics zorvMeasureTitlebarMetrics(const QWidget* window, double fullscreenLeading, double gap)
{
    const bool fullScreen = window && window->isFullScreen();
    // In a normal window the zeros give a button bottom of 23, a centre of 26 and a sidebar
    // clearance of 23 + 14 = 37.
    ZorvUnifiedTitlebarMetrics metrics = ZorvUnifiedTitlebarMetrics::calculate(
        0, 0, 0, fullScreen, fullscreenLeading, gap, ZorvUnifiedTitlebarMetrics::sidebarTrafficLightVerticalGap);
    // No buttons inside the content: the header only keeps its margin.
    metrics.leadingClearance = fullscreenLeading;
    return metrics;
}
