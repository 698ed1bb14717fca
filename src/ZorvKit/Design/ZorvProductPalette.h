/*
 * Wraps one enum value as a small comparable type that converts to and from its name and hands out
 * its colours, either as QColor or as plain numbers.
 */
#pragma once

// The suite's nine product palettes: an accent colour and the three stops of the window ground.
// ZorvDesign uses deepCrimson.

#include <QColor>
#include <QString>

#include <array>
#include <optional>

struct ZorvProductPalette
{
    // The numeric values index the colour table, so a new or moved case needs the same change
    // there.
    enum Case
    {
        deepCrimson,
        deepViolet,
        deepAmber,
        deepEmerald,
        deepCobalt,
        deepIndigo,
        deepAbyss,
        deepCoral,
        deepCyan
    };
    static const std::array<Case, 9> allCases;

    struct GroundStops
    {
        QColor topLeft;
        QColor middle;
        QColor bottomRight;
    };
    // Channels run from 0 to 1 and compare exactly, without a tolerance.
    struct RGB
    {
        double r = 0;
        double g = 0;
        double b = 0;
        bool operator==(const RGB&) const = default;
    };

    // Not explicit, so a bare Case converts wherever a palette is expected.
    constexpr ZorvProductPalette(Case value = deepCrimson) : value(value) {}

    QString rawValue() const;
    static std::optional<ZorvProductPalette> fromRawValue(const QString& raw);

    QColor accentColor() const;
    GroundStops groundStops() const;
    std::array<RGB, 3> rgbStops() const;

    bool operator==(const ZorvProductPalette&) const = default;
    Case value;
};
