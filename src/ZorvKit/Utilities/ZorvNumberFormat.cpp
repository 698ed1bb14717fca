/*
 * Formats numbers through std::to_chars, which ignores the locale; not-a-number and infinities get
 * fixed names first.
 */
#include "ZorvNumberFormat.h"

#include <charconv>
#include <cmath>

namespace ZorvNumberFormat {
namespace {

QString format(double value, std::chars_format style, int precision)
{
    if (std::isnan(value)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    }
    // The largest double has 309 digits before the point in fixed style; with sign and point, that
    // leaves 89 places for decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, style, precision);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

QString fixed(double value, int precision)
{
    return format(value, std::chars_format::fixed, precision);
}

QString general(double value, int precision)
{
    return format(value, std::chars_format::general, precision);
}

} // namespace ZorvNumberFormat
