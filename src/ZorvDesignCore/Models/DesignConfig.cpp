/*
 * Brings configuration values into their allowed ranges, supplies the default lists and tells
 * which parts differ between two configurations. Both clamped() methods change a copy, and the
 * app's calls the grid's. The default lists feed the member initialisers of DesignAppConfig, so
 * they are built whenever one is default-constructed.
 */
#include "DesignConfig.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN takes the lower bound (std::clamp would pass it through).
double clampOrLower(double value, double lower, double upper)
{
    // Infinities need no test of their own: the negative one is below the lower bound and the
    // positive one ends at the upper.
    if (std::isnan(value) || value < lower) {
        return lower;
    }
    return std::min(value, upper);
}

} // namespace

DesignGridConfig DesignGridConfig::clamped() const
{
    // The copy carries the flags, tint and custom guides over as they are; guide positions are not
    // limited here.
    DesignGridConfig copy = *this;
    // The type is spelled out because the int literals would clash with the 64-bit value in
    // template deduction. 0 becomes 1 and 30 becomes 24.
    copy.columns = std::clamp<std::int64_t>(columns, 1, 24);
    copy.gutterPx = clampOrLower(gutterPx, 0, 96);
    copy.marginPx = clampOrLower(marginPx, 0, 400);
    copy.opacity = clampOrLower(opacity, 0.05, 0.85);
    // A step of 0 becomes 4, so a clamped grid has no zero or negative spacing.
    copy.baselineStepPx = clampOrLower(baselineStepPx, 4, 64);
    return copy;
}

DesignAppConfig DesignAppConfig::clamped() const
{
    DesignAppConfig copy = *this;
    copy.grid = grid.clamped();
    // Keeps the front of the list: of 30 swatches the last six are dropped. The other lists have
    // no cap.
    if (copy.recentSwatches.size() > maxRecentSwatches) {
        copy.recentSwatches = recentSwatches.first(maxRecentSwatches);
    }
    return copy;
}

QStringList DesignAppConfig::defaultRecentSwatches()
{
    return {QStringLiteral("#FF6B9D"), QStringLiteral("#7A2248"), QStringLiteral("#47E6C1"), QStringLiteral("#5CC4FF"),
            QStringLiteral("#A98BFF"), QStringLiteral("#FFB84D"), QStringLiteral("#0F172A"), QStringLiteral("#F8FAFC")};
}

std::vector<DesignPalette> DesignAppConfig::defaultSavedPalettes()
{
    // Both palettes share one time stamp. Their ids are new on each call, so two default
    // configurations compare unequal and designConfigChanges() flags palettes, and likewise
    // collections, between them.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return {
        DesignPalette{QUuid::createUuid(),
                      QStringLiteral("Deep Crimson Glass"),
                      {QStringLiteral("#7A2248"), QStringLiteral("#4A1634"), QStringLiteral("#240D1D"),
                       QStringLiteral("#FF6B9D"), QStringLiteral("#3EE6A8"), QStringLiteral("#F8FAFC")},
                      now},
        DesignPalette{QUuid::createUuid(),
                      QStringLiteral("Editorial Contrast"),
                      {QStringLiteral("#09090B"), QStringLiteral("#18181B"), QStringLiteral("#F43F5E"),
                       QStringLiteral("#F59E0B"), QStringLiteral("#10B981"), QStringLiteral("#FAFAFA")},
                      now},
    };
}

QStringList DesignAppConfig::defaultFavoriteFonts()
{
    return {QStringLiteral("SF Pro"), QStringLiteral("Helvetica Neue"), QStringLiteral("Menlo")};
}

std::vector<FontCollection> DesignAppConfig::defaultFontCollections()
{
    return {
        FontCollection{QUuid::createUuid(),
                       QStringLiteral("UI Sans"),
                       {QStringLiteral("Helvetica Neue"), QStringLiteral("Avenir Next")}},
        FontCollection{QUuid::createUuid(),
                       QStringLiteral("Code Mono"),
                       {QStringLiteral("Menlo"), QStringLiteral("Monaco"), QStringLiteral("Courier New")}},
    };
}

DesignConfigKeys designConfigChanges(const DesignAppConfig& before, const DesignAppConfig& after)
{
    DesignConfigKeys keys;
    // Compares the whole grid, custom guides included, and numbers exactly. A NaN in it is unequal
    // even to itself, so the flag is then set.
    keys.setFlag(DesignConfigKey::grid, before.grid != after.grid);
    keys.setFlag(DesignConfigKey::ruler,
                 before.rulerSnapTo8pt != after.rulerSnapTo8pt || before.rulerAccentHex != after.rulerAccentHex);
    keys.setFlag(DesignConfigKey::swatches, before.recentSwatches != after.recentSwatches);
    keys.setFlag(DesignConfigKey::palettes, before.savedPalettes != after.savedPalettes);
    keys.setFlag(DesignConfigKey::favourites, before.favoriteFonts != after.favoriteFonts);
    keys.setFlag(DesignConfigKey::collections, before.fontCollections != after.fontCollections);
    // Two fields share this flag, as with the ruler: a change in either one sets it.
    keys.setFlag(DesignConfigKey::preferences,
                 before.hideDockIcon != after.hideDockIcon || before.startInMenuBarOnly != after.startInMenuBarOnly);
    return keys;
}
