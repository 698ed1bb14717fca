/*
 * Turns a colour into the one seen with a given deficiency by multiplying its linear light with
 * one 3 x 3 table per deficiency. simulate decodes the channels, takes its table from matrix,
 * multiplies and encodes the result again. The text side is separate: fromName walks allCases and
 * compares with name, so a new enumerator has to be added to the list and to both switches before
 * it can be read back from text.
 */
#include "ColorVisionSimulation.h"

#include "ColorConversions.h"

namespace ColorVisionSimulation {
namespace {

// Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of Color Vision
// Deficiency", IEEE TVCG 15(6), 2009: the severity 1.0 rows of their table.
constexpr Matrix protanopia{{
    {0.152286, 1.052583, -0.204868},
    {0.114503, 0.786281, 0.099216},
    {-0.003882, -0.048116, 1.051998},
}};
// Each row sums to 1 within rounding (here 0.367322 + 0.860646 - 0.227968 = 1), so white and greys
// come out as they went in. Keep that when changing a coefficient.
constexpr Matrix deuteranopia{{
    {0.367322, 0.860646, -0.227968},
    {0.280085, 0.672501, 0.047413},
    {-0.011820, 0.042940, 0.968881},
}};
constexpr Matrix tritanopia{{
    {1.255528, -0.076749, -0.178779},
    {-0.078411, 0.930809, 0.147602},
    {0.004733, 0.691367, 0.303900},
}};
// WCAG's relative luminance, so a simulated pair keeps its contrast ratio.
constexpr Matrix achromatopsia{{
    {0.2126, 0.7152, 0.0722},
    {0.2126, 0.7152, 0.0722},
    {0.2126, 0.7152, 0.0722},
}};

} // namespace

const std::vector<ColorVisionDeficiency>& allCases()
{
    static const std::vector<ColorVisionDeficiency> all{
        ColorVisionDeficiency::protanopia, ColorVisionDeficiency::deuteranopia, ColorVisionDeficiency::tritanopia,
        ColorVisionDeficiency::achromatopsia};
    return all;
}

QString name(ColorVisionDeficiency type)
{
    switch (type) {
    case ColorVisionDeficiency::protanopia:
        return QStringLiteral("protan");
    case ColorVisionDeficiency::deuteranopia:
        return QStringLiteral("deutan");
    case ColorVisionDeficiency::tritanopia:
        return QStringLiteral("tritan");
    case ColorVisionDeficiency::achromatopsia:
        return QStringLiteral("achroma");
    }
    // Reached only by a value outside the enumerators; the empty result then stands for no name.
    return {};
}

std::optional<ColorVisionDeficiency> fromName(const QString& text)
{
    for (ColorVisionDeficiency type : allCases()) {
        // Case is ignored but spaces are not: "Deutan" matches, " deutan" does not.
        if (text.compare(name(type), Qt::CaseInsensitive) == 0) {
            return type;
        }
    }
    return std::nullopt;
}

const Matrix& matrix(ColorVisionDeficiency type)
{
    switch (type) {
    case ColorVisionDeficiency::protanopia:
        return protanopia;
    case ColorVisionDeficiency::deuteranopia:
        return deuteranopia;
    case ColorVisionDeficiency::tritanopia:
        return tritanopia;
    case ColorVisionDeficiency::achromatopsia:
        // Leaves the switch rather than returning, so that a value outside the enumerators also
        // gets a valid reference.
        break;
    }
    return achromatopsia;
}

DesignRGBColor simulate(const DesignRGBColor& color, ColorVisionDeficiency type)
{
    using ColorAndGeometryEngine::linearToSRGB;
    using ColorAndGeometryEngine::sRGBToLinear;
    const std::array<double, 3> linear{sRGBToLinear(color.red), sRGBToLinear(color.green), sRGBToLinear(color.blue)};
    const Matrix& m = matrix(type);
    std::array<double, 3> out{};
    for (std::size_t row = 0; row < 3; ++row) {
        // Pure red under protanopia gives 0.152286, 0.114503 and -0.003882, the first column of
        // the table.
        out[row] = m[row][0] * linear[0] + m[row][1] * linear[1] + m[row][2] * linear[2];
    }
    // linearToSRGB clamps: a dichromat's matrix reaches a little outside the gamut.
    return {linearToSRGB(out[0]), linearToSRGB(out[1]), linearToSRGB(out[2])};
}

} // namespace ColorVisionSimulation
