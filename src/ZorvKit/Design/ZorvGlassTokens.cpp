/*
 * Builds every token colour on demand through zorvColor, with no stored state, so callers get
 * their own QColor by value.
 */
#include "ZorvGlassTokens.h"

#include <algorithm>

QColor zorvColor(std::uint32_t rgb24, double opacity)
{
    QColor color;
    // Shifting and masking pick one byte per channel, and dividing by 255 maps it to 0…1: in
    // 0x3EE6A8 red is 0x3E = 62, about 0.243. Bits above the lowest 24 are dropped, so an alpha
    // byte there has no effect. The clamp keeps the opacity within what setRgbF accepts.
    color.setRgbF(float(((rgb24 >> 16) & 0xFF) / 255.0), float(((rgb24 >> 8) & 0xFF) / 255.0),
                  float((rgb24 & 0xFF) / 255.0), float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

namespace ZorvGlassTokens {

QColor surface1()
{
    return zorvColor(0xFFFFFF, 0.06);
}
QColor surface2()
{
    return zorvColor(0xFFFFFF, 0.10);
}
QColor surface3()
{
    return zorvColor(0xFFFFFF, 0.16);
}
QColor borderSubtle()
{
    return zorvColor(0xFFFFFF, 0.14);
}
QColor borderStrong()
{
    return zorvColor(0xFFFFFF, 0.28);
}
QColor textPrimary()
{
    return zorvColor(0xFFFFFF, 0.96);
}
// Small text reaches 4.5:1 on the lightest glass (the ground's highlighted corner under a card).
QColor textSecondary()
{
    return zorvColor(0xFFFFFF, 0.82);
}
QColor textMuted()
{
    return zorvColor(0xFFFFFF, 0.76);
}
QColor success()
{
    return zorvColor(0x3EE6A8);
}
QColor warning()
{
    return zorvColor(0xFFB84D);
}
QColor danger()
{
    return zorvColor(0xFF647C);
}
QColor accentViolet()
{
    return zorvColor(0xA98BFF);
}
QColor accentCyan()
{
    return zorvColor(0x38E8FF);
}
QColor focusRing()
{
    return zorvColor(0x38E8FF, 0.95);
}

} // namespace ZorvGlassTokens
