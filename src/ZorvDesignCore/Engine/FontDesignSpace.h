#pragma once

// What a face offers beyond its outlines: its variation axes and named instances (fvar), the
// OpenType features a user can switch (GSUB/GPOS), and the settings chosen over them, with the
// CSS that asks a browser for the same.

#include <QString>

#include <map>
#include <optional>
#include <vector>

struct FontVariationAxis
{
    QString tag;  // "wght", "opsz", or a custom axis such as "GRAD"
    QString name; // the font's own name for it
    double minimum = 0;
    double defaultValue = 0;
    double maximum = 0;
    bool isHidden = false; // the font asks that it not be offered

    bool operator==(const FontVariationAxis&) const = default;
};

struct FontNamedInstance
{
    QString name;
    std::vector<double> coordinates; // one per axis, in the axes' order

    bool operator==(const FontNamedInstance&) const = default;
};

struct OpenTypeFeature
{
    QString tag;
    QString fontLabel;          // the font's own name for a stylistic set or character variant, if it has one
    bool isOnByDefault = false; // a shaper applies it unless told not to (liga, calt, kern, clig)

    bool operator==(const OpenTypeFeature&) const = default;
};

struct FontDesignSpace
{
    std::vector<FontVariationAxis> axes;
    std::vector<FontNamedInstance> namedInstances;
    // Where the opened face sits: its named instance, else the axes' defaults.
    std::vector<double> startCoordinates;
    // Switchable features, in the order a panel lists them.
    std::vector<OpenTypeFeature> features;

    bool isVariable() const { return !axes.empty(); }
    const FontVariationAxis* axis(const QString& tag) const;
    std::optional<double> startValue(const QString& tag) const;

    bool operator==(const FontDesignSpace&) const = default;
};

// Choices over a face; what is absent stays as the face has it.
struct FontVariationSettings
{
    std::map<QString, double> axisValues;
    std::map<QString, bool> features;

    bool isEmpty() const { return axisValues.empty() && features.empty(); }
    bool operator==(const FontVariationSettings&) const = default;
};

namespace FontVariationCSS {
// `"opsz" 28, "wght" 650`; empty when no axis is set.
QString variationSettings(const FontVariationSettings& settings);
// `"liga" 0, "tnum" 1`; empty when no feature is set.
QString featureSettings(const FontVariationSettings& settings);
// The `font-variation-settings` and `font-feature-settings` declarations for what is set, one a
// line; empty when nothing is.
QString declarations(const FontVariationSettings& settings);
// An axis value as CSS writes it: at most two decimals, no trailing zeros ("650", "-7.5").
QString number(double value);
} // namespace FontVariationCSS
