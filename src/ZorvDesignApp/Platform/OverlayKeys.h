#pragma once

// The keys the overlays use, from the keysyms their connections report (Wayland's and X11's
// alike go through xkbcommon), as Qt names them; 0 for the rest.

#include <cstdint>

int overlayQtKey(std::uint32_t keysym);
