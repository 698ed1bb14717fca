#include "ZorvHotkeyDescriptor.h"

#include "ZorvKit/Utilities/ZorvStrictJson.h"

QJsonObject ZorvHotkeyDescriptor::toJson() const
{
    return {{QStringLiteral("keyCode"), static_cast<qint64>(keyCode)},
            {QStringLiteral("carbonModifiers"), static_cast<qint64>(carbonModifiers)}};
}

std::optional<ZorvHotkeyDescriptor> ZorvHotkeyDescriptor::fromJson(const QJsonObject& object)
{
    ZorvStrictJson::Reader reader(object);
    const std::int64_t key = reader.integer(QStringLiteral("keyCode"));
    const std::int64_t modifiers = reader.integer(QStringLiteral("carbonModifiers"));
    if (!reader.ok() || key < 0 || key > UINT32_MAX || modifiers < 0 || modifiers > UINT32_MAX) {
        return std::nullopt;
    }
    return ZorvHotkeyDescriptor{static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(modifiers)};
}
