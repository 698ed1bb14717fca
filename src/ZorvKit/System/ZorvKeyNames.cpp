/*
 * Turns Mac modifier glyphs in text into the key names Qt writes on this desktop. Both public
 * functions build a QKeySequence from modifier bits and an upper-case character, and leave the
 * wording to its native text.
 */
#include "ZorvKeyNames.h"

#include <QKeySequence>

#include <algorithm>

namespace ZorvKeyNames {

namespace {

int modifierOf(QChar c)
{
    switch (c.unicode()) {
    case 0x2303: // ⌃
        return Qt::CTRL;
    case 0x2325: // ⌥
        return Qt::ALT;
    case 0x21E7: // ⇧
        return Qt::SHIFT;
    case 0x2318: // ⌘
        return Qt::META;
    default:
        return 0;
    }
}

} // namespace

QString controlOption(QChar key)
{
    // Qt's key codes for letters equal their upper-case ASCII values, so 'r' must become 'R'
    // (0x52) before it is combined with the modifiers.
    return QKeySequence(int(Qt::CTRL | Qt::ALT) | int(key.toUpper().unicode())).toString(QKeySequence::NativeText);
}

QString nativeText(const QString& text)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return modifierOf(c) != 0; })) {
        return text;
    }
    QString result;
    result.reserve(text.size() + 16);
    // Each pass consumes at least one character. For "⌃⌥R" the inner loop stops at end = 2 with
    // Ctrl and Alt set, R is the key, and i moves to 3.
    for (qsizetype i = 0; i < text.size();) {
        int modifiers = 0;
        qsizetype end = i;
        while (end < text.size() && modifierOf(text.at(end)) != 0) {
            modifiers |= modifierOf(text.at(end));
            ++end;
        }
        // Limited to ASCII letters and digits, whose character codes are also Qt key codes. In "⌘
        // ⌥" a space follows the first glyph and nothing follows the second, so both are copied
        // unchanged.
        const bool keyFollows =
            end > i && end < text.size() && text.at(end).isLetterOrNumber() && text.at(end).unicode() < 0x80;
        if (keyFollows) {
            result +=
                QKeySequence(modifiers | int(text.at(end).toUpper().unicode())).toString(QKeySequence::NativeText);
            i = end + 1;
        } else if (end > i) {
            result += text.mid(i, end - i);
            i = end;
        } else {
            result += text.at(i++);
        }
    }
    return result;
}

} // namespace ZorvKeyNames
