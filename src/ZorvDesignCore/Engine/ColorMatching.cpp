/*
 * Measures how far apart two colours are and finds the closest entry of a Tailwind table. The
 * search converts the query to OKLab once, then compares it with each row through labDistance, the
 * same measure perceptualDistance uses. The reference palette is built from text on first use and
 * shared by later calls; rgbDistance stands apart and works on the encoded channels.
 */
#include "ColorMatching.h"

#include "ColorConversions.h"

#include <cmath>
#include <limits>

namespace ColorAndGeometryEngine {
// Takes colours already in OKLab, so a search can convert its query once instead of once per row.
double labDistance(const OKLabColor& first, const OKLabColor& second)
{
    const double dl = first.l - second.l;
    const double da = first.a - second.a;
    const double db = first.b - second.b;
    return std::sqrt(dl * dl + da * da + db * db);
}

namespace {

std::vector<TailwindEntry> buildTailwindTable()
{
    // The order carries meaning: it is the order of the palette and decides ties in the search, so
    // moving a row can change which token is reported.
    static constexpr const char* rows[][2] = {
        {"white", "#FFFFFF"},       {"black", "#000000"},       {"slate-50", "#F8FAFC"},   {"slate-200", "#E2E8F0"},
        {"slate-400", "#94A3B8"},   {"slate-500", "#64748B"},   {"slate-700", "#334155"},  {"slate-900", "#0F172A"},
        {"slate-950", "#020617"},   {"zinc-100", "#F4F4F5"},    {"zinc-500", "#71717A"},   {"zinc-800", "#27272A"},
        {"zinc-900", "#18181B"},    {"red-400", "#F87171"},     {"red-500", "#EF4444"},    {"red-700", "#B91C1C"},
        {"rose-300", "#FDA4AF"},    {"rose-400", "#FB7185"},    {"rose-500", "#F43F5E"},   {"rose-600", "#E11D48"},
        {"rose-900", "#881337"},    {"pink-400", "#F472B6"},    {"pink-500", "#EC4899"},   {"pink-700", "#BE185D"},
        {"orange-400", "#FB923C"},  {"orange-500", "#F97316"},  {"orange-600", "#EA580C"}, {"amber-300", "#FCD34D"},
        {"amber-400", "#FBBF24"},   {"amber-500", "#F59E0B"},   {"yellow-400", "#FACC15"}, {"yellow-500", "#EAB308"},
        {"lime-400", "#A3E635"},    {"green-500", "#22C55E"},   {"green-700", "#15803D"},  {"emerald-400", "#34D399"},
        {"emerald-500", "#10B981"}, {"emerald-700", "#047857"}, {"teal-400", "#2DD4BF"},   {"teal-500", "#14B8A6"},
        {"teal-800", "#115E59"},    {"cyan-400", "#22D3EE"},    {"cyan-500", "#06B6D4"},   {"cyan-700", "#0E7490"},
        {"sky-400", "#38BDF8"},     {"sky-500", "#0EA5E9"},     {"sky-700", "#0369A1"},    {"blue-400", "#60A5FA"},
        {"blue-500", "#3B82F6"},    {"blue-600", "#2563EB"},    {"blue-800", "#1E40AF"},   {"indigo-400", "#818CF8"},
        {"indigo-500", "#6366F1"},  {"indigo-600", "#4F46E5"},  {"violet-400", "#A78BFA"}, {"violet-500", "#8B5CF6"},
        {"violet-700", "#6D28D9"},  {"purple-400", "#C084FC"},  {"purple-500", "#A855F7"}, {"purple-900", "#581C87"},
        {"fuchsia-400", "#E879F9"}, {"fuchsia-500", "#D946EF"},
    };
    std::vector<TailwindEntry> table;
    table.reserve(std::size(rows));
    for (const auto& row : rows) {
        const QString hex = QString::fromLatin1(row[1]);
        // The stored hex and the parsed colour come from the same string, so they can't drift
        // apart. A hex that fails to parse doesn't stop the build: its row stays in the table with
        // a default-constructed colour.
        table.push_back({QString::fromLatin1(row[0]), hex, DesignRGBColor::fromHex(hex).value_or(DesignRGBColor{})});
    }
    return table;
}

} // namespace

double perceptualDistance(const DesignRGBColor& first, const DesignRGBColor& second)
{
    return labDistance(toOKLab(first), toOKLab(second));
}

double rgbDistance(const DesignRGBColor& first, const DesignRGBColor& second)
{
    const double dr = first.red - second.red;
    const double dg = first.green - second.green;
    const double db = first.blue - second.blue;
    // Dividing by 3 scales the result: black to white sums to 3 and gives 1, while a full
    // difference in a single channel gives about 0.577.
    return std::sqrt((dr * dr + dg * dg + db * db) / 3);
}

const std::vector<TailwindEntry>& tailwindReferencePalette()
{
    // A function-local static is initialised exactly once, thread-safely.
    static const std::vector<TailwindEntry> table = buildTailwindTable();
    // The reference stays valid for the rest of the run, and the table is const, so callers can
    // read it without copying.
    return table;
}

TailwindTokenMatch nearestTailwindToken(const DesignRGBColor& color)
{
    return nearestTailwindToken(color, tailwindReferencePalette());
}

TailwindTokenMatch nearestTailwindToken(const DesignRGBColor& color, const std::vector<TailwindEntry>& table)
{
    // Infinity lets the first row with a finite distance replace this starting value, so slate-500
    // is only a fallback unless it wins on its own row.
    TailwindTokenMatch best{QStringLiteral("slate-500"), QStringLiteral("#64748B"),
                            std::numeric_limits<double>::infinity()};
    const OKLabColor query = toOKLab(color);
    for (const TailwindEntry& entry : table) {
        // Rows hold RGB only, so each is converted again on every call: 62 conversions for the
        // reference palette, which counts when the search runs for many colours.
        const double distance = labDistance(query, toOKLab(entry.rgb));
        // The strict comparison keeps the earlier row on a tie; with <= the last one would win. A
        // query equal to a row's colour gives distance 0, which no later row can beat.
        if (distance < best.distance) {
            best = {entry.name, entry.hex, distance};
        }
    }
    return best;
}

} // namespace ColorAndGeometryEngine
