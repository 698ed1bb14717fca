/*
 * Looks palette formats up in one table and writes a palette as the bytes of a file in the chosen
 * format. exportPalette parses the hex colours once, then hands them with the raw name to the
 * writer for that format; plain CSS and Tailwind 4 share one. Each writer cleans the name itself,
 * through singleLineName, identifier or both, so none relies on its caller for that. Nothing is
 * kept between calls but two constant lists built on first use: the formats and Tailwind's colour
 * keys.
 */
#include "PaletteFiles.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvKit/Localization/ZorvGraphemes.h"

#include <QtEndian>

#include <cstring>

namespace PaletteFileFormatCases {
namespace {

struct Case
{
    PaletteFileFormat format;
    // The key fromRawValue matches on, so it must differ from row to row. The suffix need not:
    // "css" stands in two rows, so a suffix alone does not tell the format.
    const char* raw;
    const char* suffix;
    const char* name;
};

// In the order menus and the command line list them.
constexpr Case cases[] = {
    {PaletteFileFormat::gpl, "gpl", "gpl", "GIMP / Inkscape palette"},
    {PaletteFileFormat::ase, "ase", "ase", "Adobe Swatch Exchange"},
    {PaletteFileFormat::css, "css", "css", "CSS custom properties"},
    {PaletteFileFormat::tailwind3, "tailwind3", "js", "Tailwind 3 theme"},
    {PaletteFileFormat::tailwind4, "tailwind4", "css", "Tailwind 4 theme"},
    {PaletteFileFormat::dtcg, "dtcg", "tokens.json", "Design Tokens (DTCG)"},
};

const Case& caseOf(PaletteFileFormat format)
{
    for (const Case& c : cases) {
        if (c.format == format) {
            return c;
        }
    }
    // Reached only by a format without a row, which then passes for the first one. A new
    // enumerator therefore needs a row in the table.
    return cases[0];
}

} // namespace

QString rawValue(PaletteFileFormat format)
{
    return QString::fromLatin1(caseOf(format).raw);
}

std::optional<PaletteFileFormat> fromRawValue(const QString& text)
{
    for (const Case& c : cases) {
        // The match is exact and case-sensitive: "GPL" gives nothing.
        if (text == QLatin1String(c.raw)) {
            return c.format;
        }
    }
    return std::nullopt;
}

const std::vector<PaletteFileFormat>& allCases()
{
    // Filled from the table on the first call, so it keeps the table's order, and the returned
    // reference stays valid for later callers.
    static const std::vector<PaletteFileFormat> all = [] {
        std::vector<PaletteFileFormat> formats;
        for (const Case& c : cases) {
            formats.push_back(c.format);
        }
        return formats;
    }();
    return all;
}

QString fileSuffix(PaletteFileFormat format)
{
    return QString::fromLatin1(caseOf(format).suffix);
}

QString displayName(PaletteFileFormat format)
{
    return QString::fromLatin1(caseOf(format).name);
}

QString nameFilter(PaletteFileFormat format)
{
    // The DTCG row, for example, gives "Design Tokens (DTCG) (*.tokens.json)".
    return QStringLiteral("%1 (*.%2)").arg(displayName(format), fileSuffix(format));
}

} // namespace PaletteFileFormatCases

namespace PaletteFiles {
namespace {

// Inside /* … */ a name must not close the comment.
QString blockComment(const QString& name)
{
    QString text = singleLineName(name);
    text.replace(QStringLiteral("*/"), QStringLiteral("* /"));
    return QStringLiteral("/* ") + text + QStringLiteral(" */");
}

// Quotes the text as a JSON string literal. Only the quote, the backslash and units below 0x20 are
// escaped; everything else passes through and becomes UTF-8 when the caller encodes the whole
// text.
QString jsonString(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
            quoted += c;
        } else if (c.unicode() < 0x20) {
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            quoted += c;
        }
    }
    return quoted + QLatin1Char('"');
}

// DTCG names may not start with "$" nor hold "{", "}" or ".", which mark references.
QString tokenGroupName(const QString& name)
{
    QString group = singleLineName(name);
    for (QChar& c : group) {
        if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('.')) {
            // One character replaces another, so "brand.red" becomes "brand-red" and the loop can
            // edit in place.
            c = QLatin1Char('-');
        }
    }
    while (group.startsWith(QLatin1Char('$'))) {
        group.remove(0, 1);
    }
    group = group.trimmed();
    // A name such as "$$" has nothing left by now, and the group still needs a key.
    return group.isEmpty() ? QStringLiteral("palette") : group;
}

QString component(double value)
{
    // Four decimals are enough to keep neighbouring channel values apart, as they differ by 1/255,
    // about 0.0039. Fixed notation also avoids exponents.
    QString text = QString::number(value, 'f', 4);
    // The zeros go first and the point after them: 1 runs "1.0000", "1.", "1", and 128/255 runs
    // "0.5020", "0.502". The point stops the loop, so the zero of "0.0000" before it survives.
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

QByteArray gpl(const QString& name, const std::vector<DesignRGBColor>& colors)
{
    // No name, no "Name:" line: GIMP then names the palette after its file ("Name: " alone gives
    // one named "", which GIMP's own API refuses).
    const QString line = singleLineName(name);
    // Only the "Columns" literal goes through arg(); the name is joined on, so a percent sign in
    // it is not taken for a placeholder. The column count is the number of colours, but 16 at
    // most.
    QString text = QStringLiteral("GIMP Palette\n") +
                   (line.isEmpty() ? QString() : QStringLiteral("Name: ") + line + QLatin1Char('\n')) +
                   QStringLiteral("Columns: %1\n#\n").arg(std::min<std::size_t>(colors.size(), 16));
    for (const DesignRGBColor& color : colors) {
        // Channels are padded to three places and the hex text serves as the colour's name, as in
        // "255   0  16", a tab and "#FF0010".
        text += QStringLiteral("%1 %2 %3\t%4\n")
                    .arg(color.r255(), 3)
                    .arg(color.g255(), 3)
                    .arg(color.b255(), 3)
                    .arg(color.hexString());
    }
    return text.toUtf8();
}

void appendUInt16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void appendUInt32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendFloat(QByteArray& out, float value)
{
    quint32 bits = 0;
    // Copies the bit pattern, so that the float can be written in big-endian order like any 32-bit
    // integer.
    std::memcpy(&bits, &value, sizeof bits);
    appendUInt32(out, bits);
}

// Length in UTF-16 units with the closing zero, then the big-endian units and the zero.
QByteArray aseName(const QString& name)
{
    QByteArray out;
    // The count is in units, not bytes, and includes the closing zero: "#FF0010" has 7 units, so 8
    // is written and 18 bytes follow in all, counting the length itself. Names come from
    // singleLineName or hexString, so they are far too short to overflow 16 bits.
    appendUInt16(out, static_cast<quint16>(name.size() + 1));
    for (const QChar c : name) {
        appendUInt16(out, c.unicode());
    }
    appendUInt16(out, 0);
    return out;
}

QByteArray ase(const QString& name, const std::vector<DesignRGBColor>& colors)
{
    constexpr quint16 groupStart = 0xC001;
    constexpr quint16 groupEnd = 0xC002;
    constexpr quint16 colorEntry = 0x0001;
    constexpr quint16 normalColor = 2;
    QByteArray out("ASEF");
    appendUInt16(out, 1);
    appendUInt16(out, 0);
    // The group's start and end are blocks of their own, hence two more than the colours: 5
    // colours make 7 blocks.
    appendUInt32(out, static_cast<quint32>(colors.size() + 2));
    const QByteArray group = aseName(singleLineName(name));
    appendUInt16(out, groupStart);
    appendUInt32(out, static_cast<quint32>(group.size()));
    out += group;
    for (const DesignRGBColor& color : colors) {
        // Each block is built apart because its length in bytes has to be written before it.
        QByteArray block = aseName(color.hexString());
        block += "RGB ";
        appendFloat(block, static_cast<float>(color.r255() / 255.0));
        appendFloat(block, static_cast<float>(color.g255() / 255.0));
        appendFloat(block, static_cast<float>(color.b255() / 255.0));
        appendUInt16(block, normalColor);
        appendUInt16(out, colorEntry);
        appendUInt32(out, static_cast<quint32>(block.size()));
        out += block;
    }
    appendUInt16(out, groupEnd);
    // The group end has no content, but its zero length must still be written for a reader to step
    // over the block.
    appendUInt32(out, 0);
    return out;
}

// Writes one numbered variable per colour inside the given selector. With the prefix "color-" the
// first colour of "Deep Crimson Glass" is --color-deep-crimson-glass-1, and with an empty prefix
// --deep-crimson-glass-1. An empty palette still gives a complete, empty rule.
QByteArray customProperties(const QString& name, const std::vector<DesignRGBColor>& colors, const QString& selector,
                            const QString& prefix)
{
    QString text = blockComment(name) + QLatin1Char('\n') + selector + QStringLiteral(" {\n");
    const QString id = identifier(name);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        text += QStringLiteral("  --%1%2-%3: %4;\n").arg(prefix, id).arg(i + 1).arg(colors[i].hexString());
    }
    return (text + QStringLiteral("}\n")).toUtf8();
}

// The colours Tailwind 3 defines itself. extend.colors is merged into them, so a palette under one
// of these keys would replace white or black, or overwrite red-100 and its kin.
bool isTailwindsOwnColor(const QString& key)
{
    static const QStringList own{
        QStringLiteral("inherit"), QStringLiteral("current"), QStringLiteral("transparent"), QStringLiteral("black"),
        QStringLiteral("white"),   QStringLiteral("slate"),   QStringLiteral("gray"),        QStringLiteral("zinc"),
        QStringLiteral("neutral"), QStringLiteral("stone"),   QStringLiteral("red"),         QStringLiteral("orange"),
        QStringLiteral("amber"),   QStringLiteral("yellow"),  QStringLiteral("lime"),        QStringLiteral("green"),
        QStringLiteral("emerald"), QStringLiteral("teal"),    QStringLiteral("cyan"),        QStringLiteral("sky"),
        QStringLiteral("blue"),    QStringLiteral("indigo"),  QStringLiteral("violet"),      QStringLiteral("purple"),
        QStringLiteral("fuchsia"), QStringLiteral("pink"),    QStringLiteral("rose")};
    // Compares whole lower-case keys, as identifier() makes them: "Red" is caught as "red", while
    // "Red Wine" gives "red-wine" and is not.
    return own.contains(key);
}

QByteArray tailwind3(const QString& name, const std::vector<DesignRGBColor>& colors)
{
    QString key = identifier(name);
    QString text = blockComment(name) + QLatin1Char('\n');
    if (isTailwindsOwnColor(key)) {
        const QString renamed = key + QStringLiteral("-palette");
        // The note in the file tells its reader why the classes do not carry the palette's own
        // name.
        text += QStringLiteral("/* Renamed \"%1\" to \"%2\": Tailwind defines \"%1\" itself. */\n").arg(key, renamed);
        key = renamed;
    }
    text += QStringLiteral("/** @type {import('tailwindcss').Config} */\n"
                           "module.exports = {\n  theme: {\n    extend: {\n"
                           "      colors: {\n        '%1': {\n")
                .arg(key);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        text += QStringLiteral("          %1: '%2',\n").arg(i + 1).arg(colors[i].hexString());
    }
    return (text + QStringLiteral("        },\n      },\n    },\n  },\n};\n")).toUtf8();
}

QByteArray dtcg(const QString& name, const std::vector<DesignRGBColor>& colors)
{
    // The type is set once on the group, and the tokens inherit it. Each token brings its own
    // leading comma, so the JSON stays valid with no colours at all.
    QString text = QStringLiteral("{\n  %1: {\n    \"$type\": \"color\"").arg(jsonString(tokenGroupName(name)));
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const DesignRGBColor& color = colors[i];
        text += QStringLiteral(",\n    \"%1\": {\n      \"$value\": {\n        \"colorSpace\": \"srgb\",\n"
                               "        \"components\": [%2, %3, %4],\n        \"hex\": \"%5\"\n      }\n    }")
                    .arg(i + 1)
                    .arg(component(color.r255() / 255.0), component(color.g255() / 255.0),
                         component(color.b255() / 255.0), color.hexString().toLower());
    }
    return (text + QStringLiteral("\n  }\n}\n")).toUtf8();
}

} // namespace

QString singleLineName(const QString& name)
{
    QString line;
    line.reserve(name.size());
    for (const QChar c : name) {
        // Controls become spaces before simplified() runs, so they join the white space it
        // collapses: "a", two line breaks and "b" become "a b".
        line.append(c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
                        ? QLatin1Char(' ')
                        : c);
    }
    // The cut can fall just after a space, hence the second trim.
    return ZorvGraphemes::fitting(line.simplified(), maxNameLength).trimmed();
}

QString identifier(const QString& name)
{
    // Accents fall away (ç -> c); Turkish's dotless ı and German's ß have no decomposition.
    const QString decomposed = name.normalized(QString::NormalizationForm_KD).toLower();
    QString id;
    bool dash = false;
    for (const QChar c : decomposed) {
        QString mapped;
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            mapped = c;
        } else if (c == QChar(0x0131)) {
            mapped = QStringLiteral("i");
        } else if (c == QChar(0x00DF)) {
            mapped = QStringLiteral("ss");
        } else if (c.category() == QChar::Mark_NonSpacing) {
            // Skips the mark without asking for a dash; otherwise "façade" would be split in the
            // middle of the word.
            continue;
        }
        if (mapped.isEmpty()) {
            // A dash is only noted here and written before the next kept character. Runs of other
            // characters thus give one dash, and none stands at the start: " Sea & Sky!" becomes
            // "sea-sky".
            dash = !id.isEmpty();
            continue;
        }
        if (dash) {
            id += QLatin1Char('-');
            dash = false;
        }
        id += mapped;
    }
    return id.isEmpty() ? QStringLiteral("palette") : id.left(maxNameLength);
}

QByteArray exportPalette(const QString& name, const QStringList& hexColors, PaletteFileFormat format)
{
    std::vector<DesignRGBColor> colors;
    for (const QString& hex : hexColors) {
        if (const auto color = DesignRGBColor::fromHex(hex)) {
            // Colours that fail to parse leave no gap: the writers number the ones kept, from 1.
            colors.push_back(*color);
        }
    }
    switch (format) {
    case PaletteFileFormat::gpl:
        return gpl(name, colors);
    case PaletteFileFormat::ase:
        return ase(name, colors);
    case PaletteFileFormat::css:
        return customProperties(name, colors, QStringLiteral(":root"), QString());
    case PaletteFileFormat::tailwind3:
        return tailwind3(name, colors);
    case PaletteFileFormat::tailwind4:
        return customProperties(name, colors, QStringLiteral("@theme"), QStringLiteral("color-"));
    case PaletteFileFormat::dtcg:
        return dtcg(name, colors);
    }
    // No default case stands above, so a format without a case ends here with an empty file.
    return {};
}

} // namespace PaletteFiles
