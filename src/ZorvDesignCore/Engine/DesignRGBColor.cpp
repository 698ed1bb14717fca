/*
 * Parses, stores and formats sRGB colours as three channels of 0 to 1. Text and integer input goes
 * through fromRGB255 and the clamping constructor, while fromJson writes the fields directly. The
 * formatters all build on channel255, which clamps and rounds once more, so the hex and CSS forms
 * of a colour agree.
 */
#include "DesignRGBColor.h"

#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <algorithm>
#include <cmath>

double clampUnit(double value)
{
    // NaN needs its own test: it fails every comparison, and std::min would hand it back
    // unchanged.
    if (std::isnan(value) || value < 0) {
        return 0;
    }
    return std::min(value, 1.0);
}

namespace {

int channel255(double value)
{
    // The fields are public and fromJson does not limit them, so the clamp is repeated here. A
    // channel of 0.5 gives 127.5 and rounds to 128.
    return static_cast<int>(roundHalfAwayFromZero(clampUnit(value) * 255));
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// Base-16 parse of an unsigned 32-bit number: one leading "+" is allowed, and a leading "-" only
// when the value is zero (as the standard unsigned parsers behave).
std::optional<std::uint32_t> parseUnsignedHex(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Wider than the result so that the range check can see an overflow: the value is at most
    // 0xFFFFFFFF before each step, and sixteen times that plus 15 still fits in 64 bits.
    std::uint64_t value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFull) {
            return std::nullopt;
        }
    }
    if (negative && value != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::int64_t roundHalfAwayFromZero(double value)
{
    return static_cast<std::int64_t>(std::round(value));
}

// The constructor is not constexpr, so these may be set at run time; a static initialiser in
// another source file must not rely on them.
const DesignRGBColor DesignRGBColor::white{1, 1, 1};
const DesignRGBColor DesignRGBColor::black{0, 0, 0};
const DesignRGBColor DesignRGBColor::zorvCrimson{1, 107.0 / 255.0, 157.0 / 255.0};

DesignRGBColor::DesignRGBColor(double red, double green, double blue)
    : red(clampUnit(red)), green(clampUnit(green)), blue(clampUnit(blue))
{
}

DesignRGBColor DesignRGBColor::fromRGB255(std::int64_t r255, std::int64_t g255, std::int64_t b255)
{
    auto unit = [](std::int64_t v) { return static_cast<double>(std::clamp<std::int64_t>(v, 0, 255)) / 255.0; };
    return {unit(r255), unit(g255), unit(b255)};
}

std::optional<DesignRGBColor> DesignRGBColor::fromHex(const QString& text)
{
    // Trimming comes first so that a prefix after leading spaces is still found at the start. One
    // prefix at most is removed, and the lengths below count what remains.
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('#'))) {
        digits.remove(0, 1);
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits.remove(0, 2);
    }
    if (digits.size() == 3) {
        QString expanded;
        for (QChar c : digits) {
            // Doubling each digit is the CSS short form: "F6C" becomes "FF66CC".
            expanded.append(c).append(c);
        }
        digits = expanded;
    } else if (digits.size() == 8) {
        digits.truncate(6);
    }
    if (digits.size() != 6) {
        return std::nullopt;
    }
    const auto value = parseUnsignedHex(digits);
    if (!value) {
        return std::nullopt;
    }
    // Red sits in the top byte: 0xFF6B9D splits into 255, 107 and 157.
    return fromRGB255((*value >> 16) & 0xFF, (*value >> 8) & 0xFF, *value & 0xFF);
}

int DesignRGBColor::r255() const
{
    return channel255(red);
}

int DesignRGBColor::g255() const
{
    return channel255(green);
}

int DesignRGBColor::b255() const
{
    return channel255(blue);
}

std::uint32_t DesignRGBColor::hexUInt32() const
{
    return static_cast<std::uint32_t>(r255()) << 16 | static_cast<std::uint32_t>(g255()) << 8 |
           static_cast<std::uint32_t>(b255());
}

QString DesignRGBColor::hexString() const
{
    // The zero padding to six digits keeps dark colours whole: a blue of 1 alone gives "#000001".
    return QStringLiteral("#%1").arg(hexUInt32(), 6, 16, QLatin1Char('0')).toUpper();
}

QString DesignRGBColor::rgbCSS() const
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(r255()).arg(g255()).arg(b255());
}

QString DesignRGBColor::swiftUICode() const
{
    return QStringLiteral("Color(hex: 0x%1)").arg(hexString().mid(1));
}

QJsonObject DesignRGBColor::toJson() const
{
    return {{QStringLiteral("red"), red}, {QStringLiteral("green"), green}, {QStringLiteral("blue"), blue}};
}

std::optional<DesignRGBColor> DesignRGBColor::fromJson(const QJsonObject& object)
{
    ZorvStrictJson::Reader reader(object);
    DesignRGBColor color;
    // Assigned field by field because the constructor would clamp; this way a stored number
    // outside 0 to 1 survives a round trip through toJson. The reader is asked once, after all
    // three reads, whether they succeeded.
    color.red = reader.number(QStringLiteral("red"));
    color.green = reader.number(QStringLiteral("green"));
    color.blue = reader.number(QStringLiteral("blue"));
    return reader.ok() ? std::optional(color) : std::nullopt;
}
