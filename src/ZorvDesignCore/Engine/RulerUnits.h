#pragma once

// The units the ruler shows lengths in. Lengths come in logical pixels: pt is the CSS point (3/4
// of a pixel), rem divides by a base of pixels, and mm and in use the output's physical size,
// which only outputs that report one have.

#include <QString>

#include <optional>
#include <vector>

enum class RulerUnit
{
    px,
    pt,
    rem,
    mm,
    in,
};

struct RulerUnitScale
{
    static constexpr double defaultRemBase = 16;

    double remBase = defaultRemBase;
    // Logical pixels per physical inch (QScreen::physicalDotsPerInch), when the output reports a
    // physical size.
    std::optional<double> physicalDotsPerInch;

    // px, pt and rem, then mm and in where the output has a physical size.
    std::vector<RulerUnit> available() const;
    bool offers(RulerUnit unit) const;
    // The unit after `unit` among the available ones, round to px.
    RulerUnit next(RulerUnit unit) const;
    // `unit`, or px where it is not offered.
    RulerUnit effective(RulerUnit unit) const;

    double convert(double pixels, RulerUnit unit) const;
    // "12.5 px", "0.781 rem", "3.2 mm": the number in the effective unit and its symbol.
    QString format(double pixels, RulerUnit unit) const;
    // The number alone, as `format` writes it.
    QString number(double pixels, RulerUnit unit) const;

    bool operator==(const RulerUnitScale&) const = default;
};

QString rulerUnitSymbol(RulerUnit unit); // "px", "pt", "rem", "mm", "in"
std::optional<RulerUnit> rulerUnitFromSymbol(const QString& symbol);
