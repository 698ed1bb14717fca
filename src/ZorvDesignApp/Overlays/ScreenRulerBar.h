#pragma once

// The laser ruler's shortcut bar and the status line above it: centred pills near the bottom of
// the output. A line wider than the output breaks between its items (at the " · " separators)
// into as few lines as fit, as even as they can be, so the bar reads whole on a narrow output at
// any scale and in any language. Bottom-left view coordinates, as the ruler's painter uses.

#include "ScreenRulerPainter.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class QFontMetricsF;
class QPaintDevice;
class QPainter;

namespace ScreenRulerBar {

// Where the items of a bar line are joined: "  ·  ".
QString separator();

// `text` in lines no wider than `maxWidth`, broken only at separators: one line when it fits,
// else the fewest lines that fit, the widest of them as narrow as can be. An item wider than
// `maxWidth` on its own keeps a line of its own.
QStringList breakLines(const QString& text, const QFontMetricsF& metrics, double maxWidth);

struct Pill
{
    QRectF rect;             // the pill; rect.y() is its lower edge
    QStringList lines;       // the top line first
    QList<QRectF> textRects; // each line's box, in the order of `lines`
    QFont font;
    double radius = 0;
};

struct Layout
{
    Pill bar;
    std::optional<Pill> status;
    // The upper edge of what the bar and the status line cover.
    double top() const;
};

// The bar (and the status line, when the frame has one) on a view of `size`, in `base`'s family
// at the ruler's sizes; `base` defaults to the system font.
Layout layout(const ScreenRulerFrame& frame, const QPaintDevice* device, QSizeF size,
              const std::optional<QFont>& base = std::nullopt);

void paint(QPainter& painter, const Layout& layout, const DesignRGBColor& accent);

} // namespace ScreenRulerBar
