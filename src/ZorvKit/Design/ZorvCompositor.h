#pragma once

// Whether a compositing manager runs, so translucent windows really show what is behind them.

// True under Wayland and on X11 when the _NET_WM_CM_S0 selection has an owner; false on X11
// without one and on platforms that cannot tell (offscreen), where surfaces are drawn opaque.
bool zorvHasCompositor();
