#pragma once

// The suite's glass colour tokens: translucent whites for surfaces, borders and text, and a few
// opaque signal colours.

#include <QColor>

#include <cstdint>

// An sRGB colour from 0xRRGGBB and an opacity in 0…1.
QColor zorvColor(std::uint32_t rgb24, double opacity = 1.0);

namespace ZorvGlassTokens {

QColor surface1();      // white 0.06
QColor surface2();      // white 0.10
QColor surface3();      // white 0.16, active glass buttons
QColor borderSubtle();  // white 0.14
QColor borderStrong();  // white 0.28
QColor textPrimary();   // white 0.96
QColor textSecondary(); // white 0.82
QColor textMuted();     // white 0.76
QColor success();       // #3EE6A8
QColor warning();       // #FFB84D
QColor danger();        // #FF647C
QColor accentViolet();  // #A98BFF
QColor accentCyan();    // #38E8FF
QColor focusRing();     // #38E8FF 0.95: keyboard focus in lists and grids, apart from the chosen item's accent

} // namespace ZorvGlassTokens
