#pragma once

// The persistent configuration records: grid and guides, palettes, font collections and the whole
// app configuration. Plain values; clamping is their only behaviour.

#include "DesignGuideAxis.h"

#include <QDateTime>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <vector>

struct DesignGuideLine
{
    QUuid id;
    DesignGuideAxis axis = DesignGuideAxis::vertical;
    double positionPx = 0;
    QString colorHex;

    bool operator==(const DesignGuideLine&) const = default;
};

struct DesignPalette
{
    QUuid id;
    QString name;
    QStringList hexColors;
    QDateTime createdAt;

    bool operator==(const DesignPalette&) const = default;
};

struct FontCollection
{
    QUuid id;
    QString name;
    QStringList familyNames;

    bool operator==(const FontCollection&) const = default;
};

struct DesignGridConfig
{
    std::int64_t columns = 12;
    double gutterPx = 20;
    double marginPx = 64;
    double opacity = 0.24;
    bool showColumns = true;
    bool showBaselineGrid = true;
    double baselineStepPx = 8;
    QString tintHex = QStringLiteral("#FF6B9D");
    std::vector<DesignGuideLine> customGuides;

    DesignGridConfig clamped() const;

    bool operator==(const DesignGridConfig&) const = default;
};

struct DesignAppConfig
{
    static constexpr int maxRecentSwatches = 24;

    DesignGridConfig grid;
    bool rulerSnapTo8pt = false;
    QString rulerAccentHex = QStringLiteral("#FF6B9D");
    QStringList recentSwatches = defaultRecentSwatches();
    std::vector<DesignPalette> savedPalettes = defaultSavedPalettes();
    QStringList favoriteFonts = defaultFavoriteFonts();
    std::vector<FontCollection> fontCollections = defaultFontCollections();
    bool hideDockIcon = false;
    bool startInMenuBarOnly = false;

    DesignAppConfig clamped() const;

    // Fresh every call: new UUIDs and the current date for the palettes.
    static DesignAppConfig defaults() { return DesignAppConfig{}; }
    static QStringList defaultRecentSwatches();
    static std::vector<DesignPalette> defaultSavedPalettes();
    static QStringList defaultFavoriteFonts();
    static std::vector<FontCollection> defaultFontCollections();

    bool operator==(const DesignAppConfig&) const = default;
};

// The parts of the configuration that change on their own, so that each view follows only its own.
enum class DesignConfigKey : unsigned
{
    grid = 1u << 0,
    ruler = 1u << 1,
    swatches = 1u << 2,
    palettes = 1u << 3,
    favourites = 1u << 4,
    collections = 1u << 5,
    preferences = 1u << 6,
};
Q_DECLARE_FLAGS(DesignConfigKeys, DesignConfigKey)
Q_DECLARE_OPERATORS_FOR_FLAGS(DesignConfigKeys)

DesignConfigKeys designConfigChanges(const DesignAppConfig& before, const DesignAppConfig& after);
