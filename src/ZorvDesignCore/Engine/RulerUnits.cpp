/*
 * Turns lengths in logical pixels into text in a chosen unit, and steps through the units an
 * output can show. Conversion, precision and symbol each go through effective(), which swaps a
 * unit that is not offered for px, so the three agree on the unit. offers() is the one test behind
 * the list, the stepping and that fallback.
 */
#include "RulerUnits.h"

#include "ZorvKit/Utilities/ZorvNumberFormat.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The order here is the order available() lists and next() steps through. rulerUnitFromSymbol()
// searches it too, so a unit left out could be neither stepped to nor parsed.
constexpr std::array allUnits{RulerUnit::px, RulerUnit::pt, RulerUnit::rem, RulerUnit::mm, RulerUnit::in};

// Decimals shown per unit: enough to tell a pixel apart at 2x, no more.
int decimals(RulerUnit unit)
{
    switch (unit) {
    case RulerUnit::px:
    case RulerUnit::pt:
    case RulerUnit::in:
        return 2;
    case RulerUnit::rem:
        return 3;
    case RulerUnit::mm:
        return 1;
    }
    return 2;
}

// Fixed decimals with the trailing zeros (and a bare point) dropped: "12", "12.5", "0.781".
QString trimmed(double value, int precision)
{
    QString text = ZorvNumberFormat::fixed(value, precision);
    // Zeros are dropped only after a point: without this test a text such as "100" would shrink to
    // "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    // A tiny negative such as -0.001 can round to "-0.00", which the trimming leaves as "-0".
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

} // namespace

std::vector<RulerUnit> RulerUnitScale::available() const
{
    std::vector<RulerUnit> units;
    std::copy_if(allUnits.begin(), allUnits.end(), std::back_inserter(units),
                 [this](RulerUnit u) { return offers(u); });
    return units;
}

bool RulerUnitScale::offers(RulerUnit unit) const
{
    if (unit == RulerUnit::mm || unit == RulerUnit::in) {
        // The comparison with 0 also rejects NaN. convert() dereferences and divides by this value
        // with no check of its own, so it depends on this test.
        return physicalDotsPerInch && *physicalDotsPerInch > 0 && std::isfinite(*physicalDotsPerInch);
    }
    return true;
}

RulerUnit RulerUnitScale::next(RulerUnit unit) const
{
    const std::vector<RulerUnit> units = available();
    const auto at = std::find(units.begin(), units.end(), unit);
    // The end test must come first, since stepping past end() is undefined. With no physical size
    // rem is last and wraps to px; with one, rem goes on to mm.
    if (at == units.end() || at + 1 == units.end()) {
        return RulerUnit::px;
    }
    return *(at + 1);
}

RulerUnit RulerUnitScale::effective(RulerUnit unit) const
{
    return offers(unit) ? unit : RulerUnit::px;
}

double RulerUnitScale::convert(double pixels, RulerUnit unit) const
{
    switch (effective(unit)) {
    case RulerUnit::px:
        return pixels;
    case RulerUnit::pt:
        // 16 px gives 12 pt.
        return pixels * 0.75;
    case RulerUnit::rem:
        // A base that is zero, negative or NaN falls back to 16: 12.5 px is then 0.78125 rem,
        // shown as "0.781".
        return pixels / (remBase > 0 ? remBase : defaultRemBase);
    case RulerUnit::mm:
        // An inch is 25.4 mm: at 96 pixels per inch, 12 px is 0.125 in or 3.175 mm.
        return pixels / *physicalDotsPerInch * 25.4;
    case RulerUnit::in:
        return pixels / *physicalDotsPerInch;
    }
    return pixels;
}

QString RulerUnitScale::number(double pixels, RulerUnit unit) const
{
    return trimmed(convert(pixels, unit), decimals(effective(unit)));
}

QString RulerUnitScale::format(double pixels, RulerUnit unit) const
{
    return number(pixels, unit) + QLatin1Char(' ') + rulerUnitSymbol(effective(unit));
}

QString rulerUnitSymbol(RulerUnit unit)
{
    switch (unit) {
    case RulerUnit::px:
        return QStringLiteral("px");
    case RulerUnit::pt:
        return QStringLiteral("pt");
    case RulerUnit::rem:
        return QStringLiteral("rem");
    case RulerUnit::mm:
        return QStringLiteral("mm");
    case RulerUnit::in:
        return QStringLiteral("in");
    }
    return QStringLiteral("px");
}

std::optional<RulerUnit> rulerUnitFromSymbol(const QString& symbol)
{
    for (RulerUnit unit : allUnits) {
        if (rulerUnitSymbol(unit) == symbol) {
            return unit;
        }
    }
    return std::nullopt;
}
