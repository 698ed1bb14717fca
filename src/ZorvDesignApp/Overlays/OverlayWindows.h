#pragma once

// Window flags of the overlay panels: frameless, above ordinary windows, translucent, kept out of
// the taskbar and task switcher. The grid's panels also let every click through.

#include <QWidget>

namespace OverlayWindows {

// For a panel that takes keyboard and mouse (the laser ruler).
void makeInteractivePanel(QWidget& window);
// For a click-through panel (the guide grid): input goes to the windows beneath.
void makeClickThroughPanel(QWidget& window);

// Stacking levels, lowest first: an overlay of a higher level stays above one of a lower level
// whichever was shown last.
enum class Level
{
    guideGrid = 1,
    laserRuler = 2,
    colorSampler = 3
};
// Shows and raises `window`, then raises every shown overlay of a higher level above it again
// (they are unmanaged windows: the window manager keeps no order among them).
void present(QWidget& window, Level level);

} // namespace OverlayWindows
