#pragma once

// A mockup backdrop beyond the built-in presets: a two- or three-stop gradient of the user's
// colours at an angle, a picture filling the canvas (optionally blurred), or nothing at all,
// which exports as a PNG with alpha.

#include "DesignRGBColor.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

enum class MockupBackdropKind
{
    preset,
    gradient,
    picture,
    transparent
};

namespace MockupBackdropKindCases {
inline constexpr std::array<MockupBackdropKind, 4> allCases{MockupBackdropKind::preset, MockupBackdropKind::gradient,
                                                            MockupBackdropKind::picture,
                                                            MockupBackdropKind::transparent};
QString rawValue(MockupBackdropKind kind);
std::optional<MockupBackdropKind> fromRawValue(const QString& raw);
QString titleEN(MockupBackdropKind kind);
QString titleTR(MockupBackdropKind kind);
} // namespace MockupBackdropKindCases

struct MockupBackdrop
{
    static constexpr double maximumBlur = 120;

    MockupBackdropKind kind = MockupBackdropKind::preset;
    // Two or three "#RRGGBB" stops, first at the start of the angle's line.
    QStringList gradientColors{QStringLiteral("#FF6B9D"), QStringLiteral("#7C3AED"), QStringLiteral("#0F172A")};
    // CSS convention: 0° runs bottom to top, 90° left to right, 135° top-left to bottom-right.
    double gradientAngle = 135;
    QString picturePath;
    // Blur radius in preset pixels (0 to maximumBlur), scaled with the output like every length.
    double pictureBlur = 0;

    std::vector<DesignRGBColor> gradientStops() const;

    // {"kind", "colors", "angle", "picture", "blur"}: every key required inside the object.
    QJsonObject toJson() const;
    static std::optional<MockupBackdrop> fromJson(const QJsonObject& object);

    bool operator==(const MockupBackdrop&) const = default;
};
