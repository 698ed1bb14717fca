#pragma once

// An sRGB colour without alpha: three gamma-encoded channels, 0 to 1. Every constructor clamps;
// only JSON decoding can yield channels outside the range, and the formatters clamp for display.

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

class QColor;

struct DesignRGBColor
{
    double red = 0;
    double green = 0;
    double blue = 0;

    DesignRGBColor() = default;
    // Each channel clamped into [0, 1]; NaN becomes 0.
    DesignRGBColor(double red, double green, double blue);

    // Each value clamped into 0…255, then divided by 255.
    static DesignRGBColor fromRGB255(std::int64_t r255, std::int64_t g255, std::int64_t b255);
    // #RGB, #RRGGBB or #RRGGBBAA (alpha ignored), with "#", "0x", "0X" or no prefix, any case,
    // surrounded by any whitespace; nothing for anything else.
    static std::optional<DesignRGBColor> fromHex(const QString& text);
    // The colour's red, green and blue in sRGB; alpha is ignored.
    static DesignRGBColor fromQColor(const QColor& color);

    static const DesignRGBColor white;
    static const DesignRGBColor black;
    // The product accent (#FF6B9D), and the fallback for configured hex text that does not parse.
    static const DesignRGBColor zorvCrimson;

    int r255() const;
    int g255() const;
    int b255() const;
    std::uint32_t hexUInt32() const;
    QString hexString() const;   // "#FF6B9D"
    QString rgbCSS() const;      // "rgb(255, 107, 157)"
    QString swiftUICode() const; // "Color(hex: 0xFF6B9D)"
    QColor qColor() const;

    // {"red", "green", "blue"}; decoding takes the numbers as stored.
    QJsonObject toJson() const;
    static std::optional<DesignRGBColor> fromJson(const QJsonObject& object);

    bool operator==(const DesignRGBColor&) const = default;
};

// Clamps into [0, 1]; NaN becomes 0.
double clampUnit(double value);

// Rounds to the nearest integer with halves away from zero, as every rounding in the engine does.
std::int64_t roundHalfAwayFromZero(double value);
