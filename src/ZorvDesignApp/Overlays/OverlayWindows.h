#pragma once

// Window flags of the overlay panels: frameless, above ordinary windows, translucent, kept out of
// the taskbar and task switcher. The grid's panels also let every click through.

#include <QWidget>

namespace OverlayWindows {

// For a panel that takes keyboard and mouse (the laser ruler).
void makeInteractivePanel(QWidget& window);
// For a click-through panel (the guide grid): input goes to the windows beneath.
void makeClickThroughPanel(QWidget& window);

} // namespace OverlayWindows
