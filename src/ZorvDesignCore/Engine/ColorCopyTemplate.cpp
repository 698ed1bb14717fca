/*
 * Parses a user's copy template into a list of pieces and renders that list for a colour. parse()
 * walks the text once, collecting literal runs and handing each single opening brace to
 * parsePlaceholder, which checks the name and precision against the placeholders table. The first
 * fault ends parsing and is returned in place of a template. render() relies on that check: it
 * looks names up in the same table without testing for a miss.
 */
#include "ColorCopyTemplate.h"

#include "CSSNamedColors.h"
#include "ColorConversions.h"
#include "ColorMatching.h"
#include "ZorvKit/Utilities/ZorvNumberFormat.h"

#include <algorithm>
#include <optional>

namespace {

using ZorvNumberFormat::fixed;
using Error = ColorCopyTemplate::Error;

// One row of the table that parse() validates against, render() takes default precisions from and
// the help text lists in order.
struct PlaceholderInfo
{
    const char* name;
    int defaultPrecision; // -1: a text, which takes no precision
};

// Case matters: {l} is HSL lightness, {L} OKLCH lightness; {hex} is lower case, {HEX} upper.
constexpr PlaceholderInfo placeholders[] = {
    {"hex", -1}, {"HEX", -1}, {"r", 0}, {"g", 0}, {"b", 0},      {"h", 0},     {"s", 0},
    {"l", 0},    {"L", 4},    {"C", 4}, {"H", 1}, {"token", -1}, {"name", -1},
};

// Null for a name that isn't in the table. The comparison is case-sensitive, and the pointer
// refers to static data, so it stays valid.
const PlaceholderInfo* findPlaceholder(const QString& name)
{
    for (const PlaceholderInfo& info : placeholders) {
        if (name == QLatin1String(info.name)) {
            return &info;
        }
    }
    return nullptr;
}

// Parses "{name}" or "{name:.N}" from just after the opening brace; the position of the closing
// brace in `end`.
std::optional<Error> parsePlaceholder(const QString& text, int open, int& end, QString& name, int& precision)
{
    const int close = text.indexOf(QLatin1Char('}'), open + 1);
    // Another opening brace before the next closing one means this one was never closed: "{r {g}"
    // is reported at position 0 as unclosed, not as an unknown placeholder called "r {g".
    const int nextOpen = text.indexOf(QLatin1Char('{'), open + 1);
    if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
        return Error{Error::Kind::unclosedBrace, open, {}};
    }
    // For "{L:.2}" the body is "L:.2", the colon is at 1 and the name is "L".
    const QString body = text.mid(open + 1, close - open - 1);
    const int colon = body.indexOf(QLatin1Char(':'));
    name = colon < 0 ? body : body.left(colon);
    const PlaceholderInfo* info = findPlaceholder(name);
    // This also rejects "{}", since no row has an empty name. render() depends on it, because an
    // empty placeholder marks a piece as literal text.
    if (!info) {
        return Error{Error::Kind::unknownPlaceholder, open, name};
    }
    // Without a colon the precision stays -1, which render() replaces with the default of the
    // placeholder.
    precision = -1;
    if (colon >= 0) {
        // Tested before the digits are looked at, so "{hex:zz}" is reported as text that takes no
        // precision, not as a bad precision.
        if (info->defaultPrecision < 0) {
            return Error{Error::Kind::precisionNotAllowed, open, name};
        }
        // ".N": a point and one or two digits.
        const QString decimals = body.mid(colon + 1);
        // The size is tested first, so front() isn't called on the empty text of "{L:}". Sizes 2
        // and 3 count the point: ".2" and ".10" pass, while ".12" is well formed but exceeds
        // maxPrecision.
        const bool wellFormed = decimals.size() >= 2 && decimals.size() <= 3 && decimals.front() == QLatin1Char('.') &&
                                std::all_of(decimals.begin() + 1, decimals.end(),
                                            [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        const int digits = wellFormed ? decimals.mid(1).toInt() : -1;
        if (!wellFormed || digits > ColorCopyTemplate::maxPrecision) {
            return Error{Error::Kind::badPrecision, open, name};
        }
        precision = digits;
    }
    // Set only on success; after an error the caller must not use the output arguments.
    end = close;
    return std::nullopt;
}

} // namespace

const QStringList& ColorCopyTemplate::placeholderNames()
{
    static const QStringList names = [] {
        QStringList all;
        for (const PlaceholderInfo& info : placeholders) {
            all.append(QString::fromLatin1(info.name));
        }
        return all;
    }();
    return names;
}

QString ColorCopyTemplate::Error::message() const
{
    // Positions are stored from 0 and shown from 1.
    const QString at = QStringLiteral(" at character %1").arg(position + 1);
    switch (kind) {
    case Kind::empty:
        return QStringLiteral("the template is empty");
    case Kind::unclosedBrace:
        return QStringLiteral("a \"{\" is not closed") + at + QStringLiteral(" (write \"{{\" for a brace)");
    case Kind::strayClosingBrace:
        return QStringLiteral("a \"}\" closes nothing") + at + QStringLiteral(" (write \"}}\" for a brace)");
    case Kind::unknownPlaceholder:
        // The name is the user's own text and may contain a percent sign. The rest is joined on
        // after arg(), so nothing in the name is taken for a further marker.
        return QStringLiteral("{%1} is not a placeholder").arg(placeholder) + at + QStringLiteral(" (use ") +
               QStringLiteral("{") + placeholderNames().join(QStringLiteral("} {")) + QStringLiteral("})");
    case Kind::badPrecision:
        // Chaining arg() works here because this fault is raised only after the name was found in
        // the table, and no name there contains a percent sign.
        return QStringLiteral("{%1} has a bad precision").arg(placeholder) + at +
               QStringLiteral(" (write {%1:.2}, at most .%2)").arg(placeholder).arg(maxPrecision);
    case Kind::precisionNotAllowed:
        return QStringLiteral("{%1} is text and takes no precision").arg(placeholder) + at;
    }
    return {};
}

std::variant<ColorCopyTemplate, ColorCopyTemplate::Error> ColorCopyTemplate::parse(const QString& text)
{
    if (text.isEmpty()) {
        return Error{Error::Kind::empty, 0, {}};
    }
    ColorCopyTemplate result;
    result.m_text = text;
    QString literal;
    // Closes the current run of literal text as one piece. An empty run adds nothing, so
    // neighbouring placeholders have no blank piece between them.
    auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            result.m_pieces.push_back({literal, {}, -1});
            literal.clear();
        }
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Doubled braces must be tested before single ones. "{{{r}}}" reads from the left as a
        // literal "{", the placeholder {r} and a literal "}", so a red of 255 renders as "{255}".
        const bool doubled = i + 1 < text.size() && text.at(i + 1) == c;
        if (c == QLatin1Char('{') && doubled) {
            literal.append(c);
            // Skips the second brace of the pair, which would otherwise be read as a brace of its
            // own.
            ++i;
        } else if (c == QLatin1Char('}') && doubled) {
            literal.append(c);
            ++i;
        } else if (c == QLatin1Char('}')) {
            return Error{Error::Kind::strayClosingBrace, i, {}};
        } else if (c == QLatin1Char('{')) {
            int end = i;
            QString name;
            int precision = -1;
            if (const auto error = parsePlaceholder(text, i, end, name, precision)) {
                return *error;
            }
            // The text before the placeholder has to be stored first, or the pieces would render
            // out of order.
            flushLiteral();
            result.m_pieces.push_back({{}, name, precision});
            // Moves to the closing brace; the loop's own increment then steps past it.
            i = end;
        } else {
            literal.append(c);
        }
    }
    // Stores the text after the last placeholder, or the whole template when it has none.
    flushLiteral();
    return result;
}

QString ColorCopyTemplate::render(const DesignRGBColor& color) const
{
    // Each reading is made once, and only when a placeholder asks for it.
    std::optional<HSLColor> hsl;
    std::optional<OKLCHColor> oklch;
    auto readHSL = [&]() -> const HSLColor& {
        if (!hsl) {
            hsl = ColorAndGeometryEngine::toHSL(color);
        }
        return *hsl;
    };
    auto readOKLCH = [&]() -> const OKLCHColor& {
        if (!oklch) {
            oklch = ColorAndGeometryEngine::toOKLCH(color);
        }
        return *oklch;
    };
    QString out;
    for (const Piece& piece : m_pieces) {
        if (piece.placeholder.isEmpty()) {
            out += piece.literal;
            continue;
        }
        const QString& name = piece.placeholder;
        // The lookup can't fail, because parse() admits only names from the table. An explicit 0,
        // as in "{L:.0}", counts as given; only -1 selects the default, which is 4 decimals for L.
        const int precision = piece.precision >= 0 ? piece.precision : findPlaceholder(name)->defaultPrecision;
        if (name == QLatin1String("hex")) {
            out += color.hexString().mid(1).toLower();
        } else if (name == QLatin1String("HEX")) {
            out += color.hexString().mid(1);
        } else if (name == QLatin1String("token")) {
            out += ColorAndGeometryEngine::nearestTailwindToken(color).token;
        } else if (name == QLatin1String("name")) {
            out += CSSNamedColors::nearest(color).name;
        } else {
            double value = 0;
            if (name == QLatin1String("r")) {
                // The channels are read as 8-bit values, so asking for decimals adds no detail to
                // them.
                value = color.r255();
            } else if (name == QLatin1String("g")) {
                value = color.g255();
            } else if (name == QLatin1String("b")) {
                value = color.b255();
            } else if (name == QLatin1String("h")) {
                value = readHSL().hue;
            } else if (name == QLatin1String("s")) {
                value = readHSL().saturation;
            } else if (name == QLatin1String("l")) {
                value = readHSL().lightness;
            } else if (name == QLatin1String("L")) {
                value = readOKLCH().l;
            } else if (name == QLatin1String("C")) {
                value = readOKLCH().c;
            } else {
                // This last branch serves {H}. A new numeric placeholder needs a branch of its own
                // above, or it would print the OKLCH hue.
                value = readOKLCH().h;
            }
            out += fixed(value, precision);
        }
    }
    return out;
}
