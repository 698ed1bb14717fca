#pragma once

// The system symbols the views name ("ruler.fill", "eyedropper", …), drawn from the Material Design
// Icons font compiled into the library, in any tint and size.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;
class QRectF;

namespace ZorvSymbols {

// The glyph standing for a symbol name, or nothing for a name we do not know.
std::optional<char32_t> glyph(const QString& symbolName);
// Every symbol name the table knows.
QStringList knownNames();

// The icon font at a pixel size (loaded on first use; needs a QGuiApplication).
QFont font(int pixelSize);
// False only when the embedded font could not be registered.
bool isFontAvailable();

// Draws the symbol centred in `rect`, filling its height; an unknown name draws nothing.
void paint(QPainter& painter, const QRectF& rect, const QString& symbolName, const QColor& tint);
// Filled once per symbol, tint, size and ratio, and shared after.
QPixmap pixmap(const QString& symbolName, const QColor& tint, int logicalSize, qreal devicePixelRatio = 1.0);
// Drawn at the size and pixel ratio it is painted at, when first painted; `logicalSize` is the
// size it is meant for (its available size).
QIcon icon(const QString& symbolName, const QColor& tint, int logicalSize = 16);

// Takes every symbol's outline from the font now, on the calling thread (any thread), so that the
// first drawing of each costs only its fill.
void prepareOutlines();

} // namespace ZorvSymbols
