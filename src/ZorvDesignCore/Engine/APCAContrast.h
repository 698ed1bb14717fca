#pragma once

// APCA lightness contrast (Lc) of text on a background, with the APCA-W3 0.0.98G-4g constants:
// positive for dark text on a light background, negative for light on dark, 0 below the
// low-contrast clip. The use-case levels follow APCA's simple (bronze) guidance, on |Lc|.

#include "DesignRGBColor.h"

#include <QString>

struct APCAContrastReport
{
    static constexpr double bodyTextMinimum = 75;  // fluent reading of body text
    static constexpr double largeTextMinimum = 60; // 24 px regular or 16 px bold content text
    static constexpr double nonTextMinimum = 45;   // headlines, icons and other discernible non-text

    double lc = 0; // unrounded, signed
    bool bodyText = false;
    bool largeText = false;
    bool nonText = false;

    static APCAContrastReport forLc(double lc);
    QString formattedLc() const; // "Lc 63.1", "Lc -68.5"
    bool operator==(const APCAContrastReport&) const = default;
};

namespace ColorAndGeometryEngine {

APCAContrastReport apcaContrast(const DesignRGBColor& text, const DesignRGBColor& background);

} // namespace ColorAndGeometryEngine
