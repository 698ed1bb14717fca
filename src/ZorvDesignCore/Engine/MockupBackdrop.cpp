/*
 * Converts a backdrop to and from JSON, supplies its gradient colours for painting, and names the
 * backdrop kinds. Reading is strict: fromJson returns either a fully checked backdrop or nothing,
 * while gradientStops tolerates bad colours in a backdrop that was built another way.
 */
#include "MockupBackdrop.h"

#include "ZorvKit/Utilities/ZorvEnumCases.h"
#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <QJsonArray>

#include <cmath>

namespace {

struct KindRow
{
    const char* raw;
    const char* titleEN;
    const char* titleTR;
};

// Indexed by the enumerator's value, so the rows must stay in the enum's order and a new kind
// needs its row here.
const KindRow& kindRow(MockupBackdropKind kind)
{
    static constexpr KindRow rows[] = {
        {"preset", "Preset", "Hazır"},
        {"gradient", "Gradient", "Gradyan"},
        {"picture", "Picture", "Resim"},
        {"transparent", "Transparent", "Saydam"},
    };
    return rows[static_cast<int>(kind)];
}

} // namespace

namespace MockupBackdropKindCases {
QString rawValue(MockupBackdropKind kind)
{
    return QString::fromLatin1(kindRow(kind).raw);
}
std::optional<MockupBackdropKind> fromRawValue(const QString& raw)
{
    return ZorvEnumCases::caseNamed(allCases, rawValue, raw);
}
QString titleEN(MockupBackdropKind kind)
{
    return QString::fromUtf8(kindRow(kind).titleEN);
}
QString titleTR(MockupBackdropKind kind)
{
    return QString::fromUtf8(kindRow(kind).titleTR);
}
} // namespace MockupBackdropKindCases

std::vector<DesignRGBColor> MockupBackdrop::gradientStops() const
{
    std::vector<DesignRGBColor> stops;
    for (const QString& hex : gradientColors) {
        // An unreadable colour is replaced rather than dropped, which keeps the number of stops
        // and so their spacing along the gradient.
        stops.push_back(DesignRGBColor::fromHex(hex).value_or(DesignRGBColor::zorvCrimson));
    }
    return stops;
}

QJsonObject MockupBackdrop::toJson() const
{
    return {
        {QStringLiteral("kind"), MockupBackdropKindCases::rawValue(kind)},
        {QStringLiteral("colors"), QJsonArray::fromStringList(gradientColors)},
        {QStringLiteral("angle"), gradientAngle},
        {QStringLiteral("picture"), picturePath},
        {QStringLiteral("blur"), pictureBlur},
    };
}

std::optional<MockupBackdrop> MockupBackdrop::fromJson(const QJsonObject& object)
{
    ZorvStrictJson::Reader reader(object);
    MockupBackdrop backdrop;
    // Held apart until the checks below have passed, since an unknown name leaves it empty.
    const auto kind = MockupBackdropKindCases::fromRawValue(reader.string(QStringLiteral("kind")));
    backdrop.gradientColors = reader.stringArray(QStringLiteral("colors"));
    backdrop.gradientAngle = reader.number(QStringLiteral("angle"));
    backdrop.picturePath = reader.string(QStringLiteral("picture"));
    backdrop.pictureBlur = reader.number(QStringLiteral("blur"));
    // The blur test is written as a negated range so that NaN fails it too. The angle only has to
    // be finite, so -45 or 720 is accepted.
    if (!reader.ok() || !kind || backdrop.gradientColors.size() < 2 || backdrop.gradientColors.size() > 3 ||
        !std::isfinite(backdrop.gradientAngle) || !(backdrop.pictureBlur >= 0 && backdrop.pictureBlur <= maximumBlur)) {
        return std::nullopt;
    }
    // Colours are checked whatever the kind, so a picture backdrop with one bad colour is rejected
    // as well.
    for (const QString& hex : backdrop.gradientColors) {
        if (!DesignRGBColor::fromHex(hex)) {
            return std::nullopt;
        }
    }
    backdrop.kind = *kind;
    return backdrop;
}
