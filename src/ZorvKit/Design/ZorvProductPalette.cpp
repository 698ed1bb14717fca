/*
 * Answers every palette query from one constant table. Each row holds a name, an accent and three
 * ground stops, and the accessors read the row that `value` indexes, converting on each call
 * without a cache. fromRawValue goes the other way, walking allCases and comparing names. The rows
 * must therefore stand in the order of the enum, and a case left out of allCases can no longer be
 * found by its name.
 */
#include "ZorvProductPalette.h"

#include "ZorvGlassTokens.h"

namespace {

// Colours are packed as 0xRRGGBB.
struct PaletteValues
{
    const char* name;
    std::uint32_t accent;
    std::uint32_t topLeft;
    std::uint32_t middle;
    std::uint32_t bottomRight;
};

// Siblings' values are ours to choose: each a deep ground in the hue of its accent.
constexpr std::array<PaletteValues, 9> kPalettes{{
    {"deepCrimson", 0xFF6B9D, 0x7A2248, 0x4A1634, 0x240D1D},
    {"deepViolet", 0xA98BFF, 0x4B2A80, 0x2E1A52, 0x160D2A},
    {"deepAmber", 0xFFB84D, 0x7A4A16, 0x4A2E10, 0x24160A},
    {"deepEmerald", 0x47E6C1, 0x16614F, 0x0E3D34, 0x081E1B},
    {"deepCobalt", 0x5CC4FF, 0x1F4F8A, 0x143259, 0x0A182D},
    {"deepIndigo", 0x8C9EFF, 0x2C2F80, 0x1C1E52, 0x0E0F2A},
    {"deepAbyss", 0x94A3B8, 0x1E2533, 0x131822, 0x090C12},
    {"deepCoral", 0xFF8A65, 0x7A3322, 0x4A2016, 0x24100B},
    {"deepCyan", 0x38E8FF, 0x12606E, 0x0C3C45, 0x061D22},
}};

} // namespace

const std::array<ZorvProductPalette::Case, 9> ZorvProductPalette::allCases{
    deepCrimson, deepViolet, deepAmber, deepEmerald, deepCobalt, deepIndigo, deepAbyss, deepCoral, deepCyan};

QString ZorvProductPalette::rawValue() const
{
    return QString::fromLatin1(kPalettes[value].name);
}

// The match is exact and case-sensitive; an unknown name gives nullopt rather than the default
// palette.
std::optional<ZorvProductPalette> ZorvProductPalette::fromRawValue(const QString& raw)
{
    for (Case c : allCases) {
        if (raw == QLatin1String(kPalettes[c].name)) {
            return ZorvProductPalette(c);
        }
    }
    return std::nullopt;
}

QColor ZorvProductPalette::accentColor() const
{
    return zorvColor(kPalettes[value].accent);
}

ZorvProductPalette::GroundStops ZorvProductPalette::groundStops() const
{
    const PaletteValues& v = kPalettes[value];
    return {zorvColor(v.topLeft), zorvColor(v.middle), zorvColor(v.bottomRight)};
}

std::array<ZorvProductPalette::RGB, 3> ZorvProductPalette::rgbStops() const
{
    const PaletteValues& v = kPalettes[value];
    // Splits a packed colour into channels from 0 to 1: 0x7A2248 gives 122/255, 34/255 and 72/255,
    // about 0.478, 0.133 and 0.282.
    auto rgb = [](std::uint32_t c) {
        return RGB{((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
    };
    return {rgb(v.topLeft), rgb(v.middle), rgb(v.bottomRight)};
}
