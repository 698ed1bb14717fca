/*
 * Plain value types that the catalog builds, filters and exports. A family owns its faces by value
 * and repeats some of their facts in merged form, so changing a face later does not update its
 * family. Each enum is paired with a namespace that lists its cases and converts them to and from
 * text.
 */
#pragma once

// Records of the font catalog: families, their faces, classification, filter chips and the
// Unicode specimen blocks.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// `symbol`: pictures or symbols instead of Latin letters (dingbats, icon fonts, math symbols).
enum class FontClassification
{
    sans,
    serif,
    mono,
    display,
    symbol
};

namespace FontClassificationCases {
// A new enumerator has to be added here and to the row table in the source file, in the same
// position.
inline constexpr std::array<FontClassification, 5> allCases{FontClassification::sans, FontClassification::serif,
                                                            FontClassification::mono, FontClassification::display,
                                                            FontClassification::symbol};
QString rawValue(FontClassification classification);
std::optional<FontClassification> fromRawValue(const QString& raw);
QString labelEN(FontClassification classification);
QString labelTR(FontClassification classification);
} // namespace FontClassificationCases

// These overlap, unlike classifications: sans and serif test the classification, mono and variable
// test flags, and favorites tests the user's own set.
enum class FontFilterCategory
{
    all,
    sans,
    serif,
    mono,
    variable,
    favorites
};

namespace FontFilterCategoryCases {
inline constexpr std::array<FontFilterCategory, 6> allCases{
    FontFilterCategory::all,  FontFilterCategory::sans,     FontFilterCategory::serif,
    FontFilterCategory::mono, FontFilterCategory::variable, FontFilterCategory::favorites};
QString rawValue(FontFilterCategory category);
std::optional<FontFilterCategory> fromRawValue(const QString& raw);
} // namespace FontFilterCategoryCases

struct FontFaceInfo
{
    QString postScriptName;
    QString styleName;
    double weightValue = 0; // normalised weight, -1 … 1
    // Set by the font's bold trait or by a weight of 0.35 and up, so a face at 0.35 is bold
    // although its cssWeight is 600.
    bool isBold = false;
    bool isItalic = false;
    bool isMonospace = false;
    bool isVariable = false;
    // Stays 0 for a face whose file was not opened.
    qint64 glyphCount = 0;
    QStringList variationAxes;
    std::optional<QString> filePath;
    std::optional<std::pair<int, int>> cssWeightRange; // a variable face's weights, least to greatest

    // Unique within a family, since the catalog skips a face whose name is already used there.
    const QString& id() const { return postScriptName; }
    int cssWeight() const;
    QJsonObject toJson() const;

    bool operator==(const FontFaceInfo&) const = default;
};

struct FontFamilyRecord
{
    QString familyName;
    FontClassification classification = FontClassification::sans;
    std::vector<FontFaceInfo> faces;
    // At most one of isMonospace and isSerif is true: spacing wins over serifs, and symbols clear
    // both.
    bool isMonospace = false;
    bool isSerif = false;
    bool isVariable = false;
    qint64 glyphCount = 0;
    QStringList variationAxes;
    QString primaryPostScriptName;
    std::optional<QString> primaryFilePath;

    const QString& id() const { return familyName; }
    QJsonObject toJson() const;

    bool operator==(const FontFamilyRecord&) const = default;
};

struct UnicodeSpecimenBlock
{
    QString id;
    QString titleEN;
    QString titleTR;
    QString characters;

    bool operator==(const UnicodeSpecimenBlock&) const = default;
};
