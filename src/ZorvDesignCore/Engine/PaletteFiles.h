#pragma once

// Palettes in the files other design tools read and write: GIMP/Inkscape .gpl, Adobe .ase, CSS
// custom properties, Tailwind 3 and 4 themes and W3C Design Tokens (DTCG) JSON out; .gpl, .ase and
// DTCG JSON in. Pure functions over bytes, safe on any thread. Colours are "#RRGGBB" text.

#include "ZorvKit/Utilities/ZorvExpected.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class PaletteFileFormat
{
    gpl,
    ase,
    css,
    tailwind3,
    tailwind4,
    dtcg
};

namespace PaletteFileFormatCases {

QString rawValue(PaletteFileFormat format); // "gpl", "ase", "css", "tailwind3", "tailwind4", "dtcg"
std::optional<PaletteFileFormat> fromRawValue(const QString& text);
const std::vector<PaletteFileFormat>& allCases();
// What a file of the format ends with: "gpl", "ase", "css", "js", "css", "tokens.json".
QString fileSuffix(PaletteFileFormat format);
// For menus and save panels: "GIMP / Inkscape palette".
QString displayName(PaletteFileFormat format);
// A save panel's filter: "GIMP / Inkscape palette (*.gpl)".
QString nameFilter(PaletteFileFormat format);

} // namespace PaletteFileFormatCases

struct PaletteFileError
{
    QString message; // English, for people: what is wrong with the file
};

struct ImportedPalette
{
    QString name;
    QStringList hexColors;
    PaletteFileFormat format = PaletteFileFormat::gpl;

    bool operator==(const ImportedPalette&) const = default;
};

namespace PaletteFiles {

// Limits a file must keep to be read: a palette is a few kilobytes (Inkscape's Munsell chart,
// 5,414 colours, is 70), and these stop a hostile or mistaken file long before it costs memory or
// time. The colours are bounded by the bytes alone: reading takes time in proportion to them.
inline constexpr qint64 maxFileBytes = 2 * 1024 * 1024;
inline constexpr int maxNameLength = 200;
inline constexpr int maxTokenDepth = 32;

// The palette as a file of the format. The name is made safe for it: a line of its own in .gpl, a
// comment that cannot close early in CSS and JavaScript, a group key DTCG allows, and identifiers
// (from its letters and digits) for the variables and classes. Colours that do not parse are left
// out.
QByteArray exportPalette(const QString& name, const QStringList& hexColors, PaletteFileFormat format);

// A name as one line of plain text: control characters and line or paragraph separators become
// spaces, runs of white space one, and it is cut to maxNameLength UTF-16 units at a character's
// boundary (an emoji or a flag is kept whole or left out).
QString singleLineName(const QString& name);

// The CSS and Tailwind identifier of a palette name: "Deep Crimson Glass" -> "deep-crimson-glass";
// "palette" when nothing is left.
QString identifier(const QString& name);

// Reads a .gpl, .ase or DTCG JSON palette, told apart by content. `fallbackName` names a palette
// whose file has no name of its own (usually the file's base name). Fails with a message for a
// file of another kind, one past the limits above, one without colours, or a damaged one.
ZorvExpected<ImportedPalette, PaletteFileError> importPalette(const QByteArray& data, const QString& fallbackName);

} // namespace PaletteFiles
