/*
 * Gives the catalog's enums their text forms, maps a face's normalised weight to a CSS weight, and
 * writes faces and families as JSON. The row tables are indexed by the enumerator's numeric value,
 * so a reordered enum needs its table reordered too. A family's JSON nests that of its faces and
 * carries the raw classification name, not a translated label.
 */
#include "FontCatalogRecords.h"

#include "ZorvKit/Utilities/ZorvEnumCases.h"

#include <QJsonArray>

namespace {

struct ClassificationRow
{
    // The key written to JSON. It is read as Latin-1 and so stays plain ASCII, while the labels
    // are read as UTF-8.
    const char* raw;
    const char* labelEN;
    const char* labelTR;
};

// In declaration order of FontClassification.
constexpr ClassificationRow classificationRows[] = {
    {"sans", "Sans-Serif", "Sans-Serif"},        {"serif", "Serif", "Serif"},
    {"mono", "Monospace", "Eş Aralıklı (Mono)"}, {"display", "Display / Script", "Ekran / El Yazısı"},
    {"symbol", "Symbols", "Semboller"},
};

// In declaration order of FontFilterCategory.
constexpr const char* filterCategoryRows[] = {"all", "sans", "serif", "mono", "variable", "favorites"};

} // namespace

namespace FontClassificationCases {

QString rawValue(FontClassification classification)
{
    return QString::fromLatin1(classificationRows[static_cast<int>(classification)].raw);
}

std::optional<FontClassification> fromRawValue(const QString& raw)
{
    // Looks the text up through rawValue over allCases, so there is no second table to keep in
    // step. A case left out of allCases could be written but not read back.
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}

QString labelEN(FontClassification classification)
{
    return QString::fromUtf8(classificationRows[static_cast<int>(classification)].labelEN);
}

QString labelTR(FontClassification classification)
{
    return QString::fromUtf8(classificationRows[static_cast<int>(classification)].labelTR);
}

} // namespace FontClassificationCases

namespace FontFilterCategoryCases {

QString rawValue(FontFilterCategory category)
{
    // Expects a declared enumerator, because its value is used directly as the array index.
    return QString::fromLatin1(filterCategoryRows[static_cast<int>(category)]);
}

std::optional<FontFilterCategory> fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}

} // namespace FontFilterCategoryCases

// Maps the normalised weight to a hundred. For example 0 is not below -0.15 but is below 0.12,
// giving 400; exactly 0.12 moves on to 500; 0.4 gives 700. Anything from 0.75 up passes every row
// and gives 900.
int FontFaceInfo::cssWeight() const
{
    // First matching row; every bound is a strict less-than.
    static constexpr std::array<std::pair<double, int>, 8> bands{
        {{-0.6, 100}, {-0.35, 200}, {-0.15, 300}, {0.12, 400}, {0.28, 500}, {0.38, 600}, {0.55, 700}, {0.75, 800}}};
    for (const auto& [bound, weight] : bands) {
        if (weightValue < bound) {
            return weight;
        }
    }
    return 900;
}

QJsonObject FontFaceInfo::toJson() const
{
    QJsonObject object{
        {QStringLiteral("postScriptName"), postScriptName},
        {QStringLiteral("styleName"), styleName},
        {QStringLiteral("weightValue"), weightValue},
        {QStringLiteral("isBold"), isBold},
        {QStringLiteral("isItalic"), isItalic},
        {QStringLiteral("isMonospace"), isMonospace},
        {QStringLiteral("isVariable"), isVariable},
        {QStringLiteral("glyphCount"), glyphCount},
        {QStringLiteral("variationAxes"), QJsonArray::fromStringList(variationAxes)},
    };
    // Optional values are left out rather than written as null, so a reader has to test for the
    // key.
    if (filePath) {
        object.insert(QStringLiteral("filePath"), *filePath);
    }
    if (cssWeightRange) {
        object.insert(QStringLiteral("weightRange"), QJsonArray{cssWeightRange->first, cssWeightRange->second});
    }
    return object;
}

QJsonObject FontFamilyRecord::toJson() const
{
    QJsonArray faceArray;
    // The array keeps the order of faces, so the order chosen when the family was built reaches
    // the reader.
    for (const FontFaceInfo& face : faces) {
        faceArray.append(face.toJson());
    }
    QJsonObject object{
        {QStringLiteral("familyName"), familyName},
        {QStringLiteral("classification"), FontClassificationCases::rawValue(classification)},
        {QStringLiteral("faces"), faceArray},
        {QStringLiteral("isMonospace"), isMonospace},
        {QStringLiteral("isSerif"), isSerif},
        {QStringLiteral("isVariable"), isVariable},
        {QStringLiteral("glyphCount"), glyphCount},
        {QStringLiteral("variationAxes"), QJsonArray::fromStringList(variationAxes)},
        {QStringLiteral("primaryPostScriptName"), primaryPostScriptName},
    };
    if (primaryFilePath) {
        object.insert(QStringLiteral("primaryFilePath"), *primaryFilePath);
    }
    return object;
}
