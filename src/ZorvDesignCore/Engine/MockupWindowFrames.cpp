// Window frames: a light and a dark browser (tab strip colours, address field, window controls)
// and a terminal window, each sized to the content's aspect ratio inside the stage.

#include "BottomLeftGeometry.h"
#include "MockupFrames.h"

#include <algorithm>

namespace MockupFrames {
namespace {

using BottomLeftGeometry::maxY;

// Filled by position in both draw functions, and all the members have the same type, so reordering
// them would swap colours without a compile error.
struct WindowPalette
{
    QColor body;
    QColor bar;
    QColor outline;
    QColor separator;
    QColor field;
    QColor title;
};

// Positions in canvas space with y pointing up: the screen starts at the window's bottom-left
// corner and ends at barBottom, where the title bar begins.
struct WindowGeometry
{
    QRectF window;
    QPainterPath shape;
    double barBottom = 0;
    double barMiddle = 0;
    QRectF screen;
};

// The window around content of the given aspect ratio, with a title bar of `titleBar` pixels.
WindowGeometry layoutWindow(const MockupFrameContext& c, double titleBar)
{
    const double s = c.scale;
    const double aspect = contentAspect(c.content, 1.1, 2.0);
    // Takes the height left under the bar, derives the width from it and caps that at the stage
    // width. With a stage 652 high, a bar of 52 and an aspect of 1.6, the content is 960 by 600;
    // if the stage is only 800 wide, it becomes 800 by 500. The floor of 60 keeps the width
    // positive when the stage is lower than the bar.
    const double width = std::min(aspect * std::max(c.stage.height() - titleBar, 60.0), c.stage.width());
    const double contentHeight = width / aspect;
    WindowGeometry g;
    g.window = centred(c.stage, width, titleBar + contentHeight);
    g.shape = MockupCanvas::roundedRect(g.window, atLeast(s * c.config.cornerRadius, 8));
    // With y pointing up, the largest y is the window's top edge, so the bar is measured down from
    // there.
    g.barBottom = maxY(g.window) - titleBar;
    g.barMiddle = g.barBottom + titleBar / 2;
    g.screen = QRectF(g.window.x(), g.window.y(), width, contentHeight);
    return g;
}

// Paints from back to front: body with its shadow, bar, separator, then the three buttons. The
// content is placed later by placeScreen.
void drawChrome(const MockupFrameContext& c, const WindowGeometry& g, const WindowPalette& colours, double titleBar)
{
    const double s = c.scale;
    fillBody(c, g.shape, colours.body);
    QPainterPath bar;
    bar.addRect(QRectF(g.window.x(), g.barBottom, g.window.width(), titleBar));
    // Intersecting with the window shape keeps the bar's square corners from showing outside the
    // rounded top corners.
    c.canvas.fill(g.shape.intersected(bar), colours.bar);
    QPainterPath separator;
    separator.addRect(QRectF(g.window.x(), g.barBottom, g.window.width(), std::max(s, 1.0)));
    c.canvas.fill(g.shape.intersected(separator), colours.separator);

    // At scale 1 the buttons are 13 wide with gaps of 8, so their left edges lie 18, 39 and 60
    // from the window's edge. The diameter never drops below 7 pixels, while the gaps keep
    // shrinking with the scale.
    const double button = std::max(13 * s, 7.0);
    const QColor buttonColors[] = {rgb(1, 0.37, 0.34), rgb(1, 0.74, 0.18), rgb(0.15, 0.79, 0.25)};
    for (int i = 0; i < 3; ++i) {
        QPainterPath circle;
        circle.addEllipse(
            QRectF(g.window.x() + 18 * s + i * (8 * s + button), g.barMiddle - button / 2, button, button));
        c.canvas.fill(circle, buttonColors[i]);
    }
}

// The window title centred at `centreX`, shrunk to `available`.
void drawTitle(const MockupFrameContext& c, double centreX, double barMiddle, double available, const QColor& color,
               bool monospace)
{
    // Trimmed first, so a title of nothing but spaces draws nothing.
    const QString title = c.config.windowTitle.trimmed();
    if (title.isEmpty()) {
        return;
    }
    QFont font = MockupCanvas::captionFont(QFont::Medium);
    if (monospace) {
        font.setFamilies(
            {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
        font.setStyleHint(QFont::Monospace);
    }
    const double size = std::max(14 * c.scale, 9.0);
    const double lineWidth = MockupCanvas::textWidth(title, font, size);
    // Shrinks a title that is too wide and never enlarges a short one. A line of 872 with 436
    // available gets a factor of 0.5 and starts 218 left of the centre, half its shrunken width.
    const double fit = lineWidth > available ? available / std::max(lineWidth, 1.0) : 1;
    c.canvas.drawTextLine(title, font, size, color, QPointF(centreX - fit * lineWidth / 2, barMiddle - 0.38 * size),
                          fit);
}

// Clips the content to the window shape, which rounds its two bottom corners; its top edge meets
// the bar and stays straight.
void placeScreen(const MockupFrameContext& c, const WindowGeometry& g)
{
    QPainterPath screenRect;
    screenRect.addRect(g.screen);
    c.canvas.placeContent(c.content, g.screen, g.shape.intersected(screenRect));
}

} // namespace

void drawBrowserWindow(const MockupFrameContext& c, bool dark)
{
    const double s = c.scale;
    const double titleBar = std::max(52 * s, 26.0);
    const WindowPalette colours =
        dark ? WindowPalette{rgb(0.13, 0.13, 0.15), rgb(0.17, 0.17, 0.19), rgb(1, 1, 1, 0.16),
                             rgb(0, 0, 0, 0.55),    rgb(1, 1, 1, 0.08),    rgb(1, 1, 1, 0.80)}
             : WindowPalette{rgb(0.98, 0.98, 0.99), rgb(0.93, 0.93, 0.95), rgb(0, 0, 0, 0.14),
                             rgb(0, 0, 0, 0.12),    rgb(1, 1, 1),          rgb(0.20, 0.21, 0.25)};
    const WindowGeometry g = layoutWindow(c, titleBar);
    drawChrome(c, g, colours, titleBar);

    // Half the window's width is the upper limit, which keeps the centred field clear of the
    // buttons: at scale 1 a window of 800 gets a field of 400 starting at 200, and the last button
    // ends at 73.
    const double fieldWidth = std::min(460 * s, 0.5 * g.window.width());
    const double fieldHeight = 0.58 * titleBar;
    const QRectF field(g.window.center().x() - fieldWidth / 2, g.barMiddle - fieldHeight / 2, fieldWidth, fieldHeight);
    const QPainterPath fieldPath = MockupCanvas::roundedRect(field, 0.3 * fieldHeight);
    c.canvas.fill(fieldPath, colours.field);
    // The light field is white on a nearly white bar, so it gets a faint outline to stand out.
    if (!dark) {
        c.canvas.stroke(fieldPath, rgb(0, 0, 0, 0.08), std::max(s, 1.0));
    }
    // The title may fill the field except for a margin of 12 scaled pixels on each side.
    drawTitle(c, g.window.center().x(), g.barMiddle, fieldWidth - 24 * s, colours.title, false);

    placeScreen(c, g);
    // Stroked last, so the content does not cover the outline.
    c.canvas.stroke(g.shape, colours.outline, std::max(1.5 * s, 1.0));
}

void drawTerminalWindow(const MockupFrameContext& c)
{
    const double s = c.scale;
    const double titleBar = std::max(40 * s, 22.0);
    // The field colour is fully transparent because a terminal window has no address field and
    // nothing here reads it.
    const WindowPalette colours{rgb(0.07, 0.08, 0.10), rgb(0.15, 0.16, 0.19), rgb(1, 1, 1, 0.18),
                                rgb(0, 0, 0, 0.6),     rgb(0, 0, 0, 0),       rgb(0.80, 0.82, 0.86)};
    const WindowGeometry g = layoutWindow(c, titleBar);
    drawChrome(c, g, colours, titleBar);
    // No field bounds the title here, so it is limited to the middle 60 percent of the window.
    drawTitle(c, g.window.center().x(), g.barMiddle, 0.6 * g.window.width(), colours.title, true);
    placeScreen(c, g);
    c.canvas.stroke(g.shape, colours.outline, std::max(1.5 * s, 1.0));
}

} // namespace MockupFrames
