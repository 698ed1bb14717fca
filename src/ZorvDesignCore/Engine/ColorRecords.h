#pragma once

// Readings of one colour and of a contrast pair, with the strings the interface shows.

#include "DesignRGBColor.h"

#include <QString>

struct HSLColor
{
    double hue = 0;        // degrees, 0 <= hue < 360
    double saturation = 0; // percent
    double lightness = 0;  // percent

    QString cssString() const; // "hsl(340, 100%, 71%)"
    bool operator==(const HSLColor&) const = default;
};

struct HSBColor
{
    double hue = 0;
    double saturation = 0;
    double brightness = 0;

    QString formatted() const; // "hsb(340°, 58%, 100%)"
    bool operator==(const HSBColor&) const = default;
};

struct OKLabColor
{
    double l = 0;
    double a = 0;
    double b = 0;

    bool operator==(const OKLabColor&) const = default;
};

struct OKLCHColor
{
    double l = 0; // 0 to 1
    double c = 0; // chroma, >= 0
    double h = 0; // degrees, 0 <= h < 360

    QString cssString() const; // "oklch(72.34% 0.1854 1.8)"
    bool operator==(const OKLCHColor&) const = default;
};

struct WCAGContrastReport
{
    double ratio = 1; // 1 to 21, unrounded
    bool aaNormal = false;
    bool aaLarge = false;
    bool aaaNormal = false;
    bool aaaLarge = false;

    // The flags for a ratio; every threshold is inclusive.
    static WCAGContrastReport forRatio(double ratio);

    QString formattedRatio() const; // "4.50:1"
    QString gradeLabel() const;     // "AAA", "AA", "AA Large" or "Fail"
    bool operator==(const WCAGContrastReport&) const = default;
};

struct TailwindTokenMatch
{
    QString token;        // "slate-500"
    QString referenceHex; // the token's colour as written in the table
    double distance = 0;  // perceptual distance; 0 for an exact match

    bool operator==(const TailwindTokenMatch&) const = default;
};

struct ColorInspectionResult
{
    DesignRGBColor rgb;
    QString hex;
    QString rgbCSS;
    HSLColor hsl;
    HSBColor hsb;
    OKLCHColor oklch;
    QString swiftUICode;
    TailwindTokenMatch tailwindMatch;
    double relativeLuminance = 0;
    WCAGContrastReport contrastOnWhite;
    WCAGContrastReport contrastOnBlack;

    bool operator==(const ColorInspectionResult&) const = default;
};
