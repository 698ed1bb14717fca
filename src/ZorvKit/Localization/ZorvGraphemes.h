#pragma once

// Text measured in user-perceived characters (grapheme clusters), as the localization rules count
// them: "é" written with a combining accent is one character, as is a flag emoji.

#include <QList>
#include <QString>

namespace ZorvGraphemes {

// Code-unit offsets of every cluster boundary, from 0 to the text's size.
QList<qsizetype> boundaries(const QString& text);
qsizetype count(const QString& text);
// The first / last n characters (the whole text when it is shorter).
QString leading(const QString& text, qsizetype n);
QString trailing(const QString& text, qsizetype n);
bool isBoundary(const QString& text, qsizetype position);
// The longest start of the text that ends on a character's boundary and holds at most `units`
// UTF-16 code units: a cut that never splits an emoji, a flag or a letter from its accent.
QString fitting(const QString& text, qsizetype units);

} // namespace ZorvGraphemes
