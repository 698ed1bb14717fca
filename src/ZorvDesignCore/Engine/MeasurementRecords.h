#pragma once

// The result of a two-point measurement and its reduced aspect ratio, with their display strings.

#include <QString>

#include <cstdint>
#include <optional>

struct AspectRatioSummary
{
    std::int64_t numerator = 1;
    std::int64_t denominator = 1;
    // A well-known ratio the measured one is close to, when it reads differently from the exact one.
    std::optional<QString> commonName;

    QString formatted() const; // "1920:1081 (16:9)" or "16:9"
    QString compact() const;   // the common name, else "16:9"
    bool operator==(const AspectRatioSummary&) const = default;
};

struct PixelMeasurement
{
    double dx = 0;
    double dy = 0;
    double width = 0;
    double height = 0;
    double hypotenuse = 0;
    double angleDegrees = 0;
    AspectRatioSummary aspectRatio;
    double goldenRatioWidth = 0;
    double goldenRatioHeight = 0;
    bool isAlignedTo8ptGrid = false;
    std::int64_t snapped8ptWidth = 0;
    std::int64_t snapped8ptHeight = 0;
    // Set when the ruler shows rem: the CSS copy is then in rem at this many pixels to one.
    std::optional<double> cssRemBase;

    QString pixelSummary() const;         // "320 × 200 px"
    QString cssDimensionsSnippet() const; // width, height and a comment line; px unless cssRemBase
    bool operator==(const PixelMeasurement&) const = default;
};
