/*
 * Converts a stored shortcut to and from JSON and into Qt's key combination. The two numbers are
 * kept as stored until keyCombination() looks the key code up in a fixed table and maps the
 * modifier bits one by one. A key outside the table still loads and saves; it just has no
 * combination.
 */
#include "ZorvHotkeyDescriptor.h"

#include "ZorvKit/Utilities/ZorvStrictJson.h"

#include <QHash>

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
    // The range is checked on the 64-bit values because the casts below would wrap: 4294967296
    // would turn into 0, which is the key A.
    if (!reader.ok() || key < 0 || key > UINT32_MAX || modifiers < 0 || modifiers > UINT32_MAX) {
        return std::nullopt;
    }
    return ZorvHotkeyDescriptor{static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(modifiers)};
}

char32_t ZorvHotkeyDescriptor::characterForKeyCode(std::uint32_t keyCode)
{
    // Codes follow key positions, not the alphabet or digit order (0x16 is 6, 0x17 is 5). Code 0
    // is a real key, so "not supported" is told by the character, never by the code.
    static const QHash<std::uint32_t, char32_t> table{
        {0x00, 'A'}, {0x01, 'S'}, {0x02, 'D'}, {0x03, 'F'}, {0x04, 'H'}, {0x05, 'G'}, {0x06, 'Z'}, {0x07, 'X'},
        {0x08, 'C'}, {0x09, 'V'}, {0x0B, 'B'}, {0x0C, 'Q'}, {0x0D, 'W'}, {0x0E, 'E'}, {0x0F, 'R'}, {0x10, 'Y'},
        {0x11, 'T'}, {0x12, '1'}, {0x13, '2'}, {0x14, '3'}, {0x15, '4'}, {0x16, '6'}, {0x17, '5'}, {0x19, '9'},
        {0x1A, '7'}, {0x1C, '8'}, {0x1D, '0'}, {0x1F, 'O'}, {0x20, 'U'}, {0x22, 'I'}, {0x23, 'P'}, {0x25, 'L'},
        {0x26, 'J'}, {0x28, 'K'}, {0x2D, 'N'}, {0x2E, 'M'}, {0x31, ' '},
    };
    return table.value(keyCode, 0);
}

std::optional<QKeyCombination> ZorvHotkeyDescriptor::keyCombination() const
{
    const char32_t character = characterForKeyCode(keyCode);
    if (character == 0) {
        return std::nullopt;
    }
    Qt::KeyboardModifiers modifiers;
    if (carbonModifiers & controlKey) {
        modifiers |= Qt::ControlModifier;
    }
    if (carbonModifiers & optionKey) {
        modifiers |= Qt::AltModifier;
    }
    // Command becomes Meta, not Control: key 15 with 0x1800 gives Ctrl+Alt+R, with 0x100 Meta+R.
    if (carbonModifiers & commandKey) {
        modifiers |= Qt::MetaModifier;
    }
    if (carbonModifiers & shiftKey) {
        modifiers |= Qt::ShiftModifier;
    }
    // Qt's keys for letters, digits and space are their upper-case ASCII codes.
    return QKeyCombination(modifiers, Qt::Key(character));
}
