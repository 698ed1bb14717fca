#pragma once

// A global shortcut as the suite stores it: a virtual key code of the ANSI keyboard (R = 15,
// G = 5, C = 8) and a Carbon modifier mask. Back ends translate both to their own platform.

#include <QJsonObject>
#include <QKeyCombination>

#include <cstdint>
#include <optional>

struct ZorvHotkeyDescriptor
{
    static constexpr std::uint32_t commandKey = 0x100;
    static constexpr std::uint32_t shiftKey = 0x200;
    static constexpr std::uint32_t optionKey = 0x800;
    static constexpr std::uint32_t controlKey = 0x1000;
    static constexpr std::uint32_t cmdShiftFlags = 0x300;
    static constexpr std::uint32_t cmdOptionFlags = 0x900;

    std::uint32_t keyCode = 0;
    std::uint32_t carbonModifiers = 0;

    QJsonObject toJson() const;
    // Both keys required, each a whole number in 0…2^32-1.
    static std::optional<ZorvHotkeyDescriptor> fromJson(const QJsonObject& object);

    // The character on an ANSI key (upper-case letters, digits, space), 0 when not supported.
    static char32_t characterForKeyCode(std::uint32_t keyCode);
    // Qt's key and modifiers for this shortcut; nothing when the key is not supported.
    std::optional<QKeyCombination> keyCombination() const;

    bool operator==(const ZorvHotkeyDescriptor&) const = default;
};
