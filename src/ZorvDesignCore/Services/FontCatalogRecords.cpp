#include "FontCatalogRecords.h"
#include "ZorvKit/Utilities/ZorvEnumCases.h"

#include <QJsonArray>

namespace FontClassificationCases {

QString rawValue(FontClassification classification)
{
    switch (classification) {
    case FontClassification::sans:
        return QStringLiteral("sans");
    case FontClassification::serif:
        return QStringLiteral("serif");
    case FontClassification::mono:
        return QStringLiteral("mono");
    case FontClassification::display:
        break;
    }
    return QStringLiteral("display");
}

std::optional<FontClassification> fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}

QString labelEN(FontClassification classification)
{
    switch (classification) {
    case FontClassification::sans:
        return QStringLiteral("Sans-Serif");
    case FontClassification::serif:
        return QStringLiteral("Serif");
    case FontClassification::mono:
        return QStringLiteral("Monospace");
    case FontClassification::display:
        break;
    }
    return QStringLiteral("Display / Script");
}

QString labelTR(FontClassification classification)
{
    switch (classification) {
    case FontClassification::sans:
        return QStringLiteral("Sans-Serif");
    case FontClassification::serif:
        return QStringLiteral("Serif");
    case FontClassification::mono:
        return QStringLiteral("Eş Aralıklı (Mono)");
    case FontClassification::display:
        break;
    }
    return QStringLiteral("Ekran / El Yazısı");
}

} // namespace FontClassificationCases

namespace FontFilterCategoryCases {

QString rawValue(FontFilterCategory category)
{
    switch (category) {
    case FontFilterCategory::all:
        return QStringLiteral("all");
    case FontFilterCategory::sans:
        return QStringLiteral("sans");
    case FontFilterCategory::serif:
        return QStringLiteral("serif");
    case FontFilterCategory::mono:
        return QStringLiteral("mono");
    case FontFilterCategory::variable:
        return QStringLiteral("variable");
    case FontFilterCategory::favorites:
        break;
    }
    return QStringLiteral("favorites");
}

std::optional<FontFilterCategory> fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}

} // namespace FontFilterCategoryCases

int FontFaceInfo::cssWeight() const
{
    // First matching row; every bound is a strict less-than.
    static constexpr std::array<std::pair<double, int>, 8> bands{{
        {-0.6, 100}, {-0.35, 200}, {-0.15, 300}, {0.12, 400}, {0.28, 500}, {0.38, 600}, {0.55, 700}, {0.75, 800}}};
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
    if (filePath) {
        object.insert(QStringLiteral("filePath"), *filePath);
    }
    return object;
}

QJsonObject FontFamilyRecord::toJson() const
{
    QJsonArray faceArray;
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
