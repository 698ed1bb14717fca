/*
 * Draws the chosen device frame and the content inside it, fitted to the stage rectangle. A frame
 * takes its size from whichever stage side is tighter, then paints from back to front: shadow and
 * body, outline, content, and the small details that must cover the content. Rectangles are
 * bottom-left based, so a rectangle's y is its lower edge and maxY its upper one. Sizes are mostly
 * fractions of the body or multiples of the scale, with pixel minimums for small previews. All
 * drawing goes through the canvas in the context, whose painter state has to be left as it was
 * found.
 */
#include "MockupFrames.h"

#include "BottomLeftGeometry.h"

#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace MockupFrames {

// A configured offset replaces the fallback completely and, unlike the fallbacks passed in here,
// doesn't grow with the shadow depth. A drop of 26 at scale 0.5 becomes (0, -13), which is
// downwards.
QPointF shadowOffset(const MockupFrameContext& c, double fallbackDrop)
{
    // Presets give the offset y down in preset pixels; the canvas is y up.
    const QPointF offset = c.config.shadowOffset.value_or(QPointF(0, fallbackDrop));
    return {offset.x() * c.scale, -offset.y() * c.scale};
}

namespace {

using BottomLeftGeometry::maxY;
using BottomLeftGeometry::minY;

// The drop shadow under phone, tablet, browser and card bodies.
std::optional<MockupShadow> dropShadow(const MockupFrameContext& c)
{
    // Written as a negation so that a NaN depth also means no shadow.
    if (!(c.config.shadowDepth > 0.01)) {
        return std::nullopt;
    }
    // One depth drives opacity, fallback drop and blur together: 0.5 at scale 1 gives alpha 0.28,
    // a drop of 13 and a blur of 32.
    const double d = std::min(c.config.shadowDepth, 1.0);
    return MockupShadow{rgb(0, 0, 0, 0.56 * d), shadowOffset(c, 26 * d), 64 * c.scale * d};
}

} // namespace

// Has to come before the outline and content of a frame, since the shadow would otherwise be
// painted over them.
void fillBody(const MockupFrameContext& c, const QPainterPath& body, const QColor& color)
{
    if (const auto shadow = dropShadow(c)) {
        c.canvas.fillWithShadow(body, color, *shadow);
    } else {
        c.canvas.fill(body, color);
    }
}

QRectF centred(const QRectF& stage, double width, double height)
{
    return QRectF(stage.center().x() - width / 2, stage.center().y() - height / 2, width, height);
}

// The content's aspect ratio for sizing a frame; 1.6 for an image without height.
double contentAspect(const QImage& content, double minimum, double maximum)
{
    // A null image has height 0 and ends up here, which avoids the division. 1.6 lies inside both
    // ranges used below.
    if (content.height() <= 0) {
        return 1.6;
    }
    // Limits the frame's shape for extreme pictures: 1000 × 4000 is 0.25 but gives a card of 0.6.
    // The content is then cropped to fill, not stretched.
    return std::clamp(static_cast<double>(content.width()) / content.height(), minimum, maximum);
}

// Alpha is clamped because callers multiply it by configured values: a laptop shadow of depth 2
// asks for 1.1 and gets 1. NaN becomes fully transparent.
QColor rgb(double r, double g, double b, double alpha)
{
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                            static_cast<float>(std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0)));
}

// The explicit test is needed because std::max returns its first argument when that is NaN.
double atLeast(double value, double floor)
{
    return std::isnan(value) ? floor : std::max(value, floor);
}

void drawMacBookPro(const MockupFrameContext& c)
{
    const double s = c.scale;
    const double sw = c.stage.width();
    const double sh = c.stage.height();
    const double cx = c.stage.center().x();
    constexpr double k = 320.0 / 207.0;
    // The lid is limited by height or by width. A 1600 × 1000 stage allows about 1441 by height
    // but 1408 by width, so the lid is 1408 × 911 and the deck about 1605 × 62.
    const double lidWidth = std::min(0.932 * sh * k, 0.88 * sw);
    const double lidHeight = lidWidth / k;
    const double deckWidth = 1.14 * lidWidth;
    const double deckHeight = std::max(0.068 * lidHeight, 14 * s);
    // Lid and deck are centred vertically as one block. The deck takes the lower part from y0, and
    // the lid stands directly on it.
    const double y0 = c.stage.y() + (sh - (lidHeight + deckHeight)) / 2;
    const QRectF lid(cx - lidWidth / 2, y0 + deckHeight, lidWidth, lidHeight);
    const QRectF deck(cx - deckWidth / 2, y0, deckWidth, deckHeight);

    // The laptop's own shadow: unclamped depth, cast by the lid alone.
    const double r = c.config.shadowDepth;
    if (r > 0.01) {
        c.canvas.fillWithShadow(MockupCanvas::roundedRect(lid, 22 * s), rgb(0.06, 0.06, 0.08),
                                MockupShadow{rgb(0, 0, 0, 0.55 * r), shadowOffset(c, 24 * r), 62 * s * r});
    }
    // Minimums like this one matter in reduced previews: 22 * s falls below 10 once s is under
    // about 0.45.
    const double bodyRadius = std::max(22 * s, 10.0);
    const QPainterPath lidPath = MockupCanvas::roundedRect(lid, bodyRadius);
    c.canvas.fill(lidPath, rgb(0.07, 0.075, 0.095));
    c.canvas.stroke(lidPath, rgb(0.78, 0.80, 0.86, 0.45), std::max(2.2 * s, 1.0));

    const double bezel = std::max(0.022 * lidWidth, 6.0);
    const QRectF screen = lid.adjusted(bezel, bezel, -bezel, -bezel);
    c.canvas.placeContent(c.content, screen, MockupCanvas::roundedRect(screen, std::max(0.56 * bodyRadius, 6.0)));

    const double notchWidth = 0.14 * lidWidth;
    const double notchHeight = std::max(1.05 * bezel, 6.0);
    // Hangs from the top of the screen and reaches 2 pixels beyond it into the bezel, whose colour
    // it shares, so no strip of content shows between them.
    const QRectF notch(screen.center().x() - notchWidth / 2, maxY(screen) - notchHeight, notchWidth, notchHeight + 2);
    c.canvas.fill(MockupCanvas::roundedRect(notch, 0.42 * notchHeight), rgb(0.07, 0.075, 0.095));

    // Runs from the deck's top edge to its bottom, light to dark.
    QLinearGradient deckGradient(QPointF(0, maxY(deck)), QPointF(0, minY(deck)));
    deckGradient.setColorAt(0, rgb(0.72, 0.74, 0.79));
    deckGradient.setColorAt(0.55, rgb(0.52, 0.54, 0.59));
    deckGradient.setColorAt(1, rgb(0.34, 0.36, 0.41));
    c.canvas.fill(MockupCanvas::roundedRect(deck, 0.42 * deckHeight), deckGradient);

    const double recessWidth = 0.13 * deckWidth;
    const double recessHeight = 0.38 * deckHeight;
    // Set against the deck's top edge, just under the lid, and drawn after the gradient so that it
    // stays visible.
    const QRectF recess(cx - recessWidth / 2, maxY(deck) - recessHeight, recessWidth, recessHeight);
    c.canvas.fill(MockupCanvas::roundedRect(recess, recessHeight / 2), rgb(0.26, 0.28, 0.32, 0.85));
}

void drawIPhonePro(const MockupFrameContext& c)
{
    const double s = c.scale;
    constexpr double aspect = 45.0 / 97.0;
    // The largest height whose matching width still fits. A 1600 × 1000 stage gives a body 1000
    // high and about 464 wide.
    const double height = std::min(c.stage.width() / aspect, c.stage.height());
    const double width = height * aspect;
    const QRectF body = centred(c.stage, width, height);
    const double radius = 0.165 * width;
    const QPainterPath bodyPath = MockupCanvas::roundedRect(body, radius);
    fillBody(c, bodyPath, rgb(0.08, 0.085, 0.105));
    c.canvas.stroke(bodyPath, rgb(0.78, 0.81, 0.88, 0.62), std::max(3.2 * s, 1.5));

    const double bezel = std::max(0.042 * width, 6.0);
    const QRectF screen = body.adjusted(bezel, bezel, -bezel, -bezel);
    // The screen's corners are tighter than the body's so the bezel looks even around them: for a
    // 464 wide body, about 77 outside and 60 inside.
    c.canvas.placeContent(c.content, screen, MockupCanvas::roundedRect(screen, std::max(radius - 0.85 * bezel, 8.0)));

    const double islandWidth = 0.29 * width;
    const double islandHeight = std::max(0.072 * width, 8.0);
    // Measured down from the screen's top edge; the island's rectangle then starts one island
    // height lower. It is painted after the content so that it covers it.
    const double islandTop = maxY(screen) - std::max(0.036 * width, 6.0);
    const QRectF island(body.center().x() - islandWidth / 2, islandTop - islandHeight, islandWidth, islandHeight);
    c.canvas.fill(MockupCanvas::roundedRect(island, islandHeight / 2), rgb(0.03, 0.03, 0.04));

    const double homeWidth = 0.34 * width;
    const double homeHeight = std::max(0.012 * width, 3.0);
    const QRectF home(body.center().x() - homeWidth / 2, minY(screen) + std::max(0.025 * width, 6.0), homeWidth,
                      homeHeight);
    c.canvas.fill(MockupCanvas::roundedRect(home, homeHeight / 2), rgb(1, 1, 1, 0.72));
}

void drawIPadPro(const MockupFrameContext& c)
{
    const double s = c.scale;
    // A landscape 4:3 body: a 1600 × 1000 stage is limited by its height and gives about 1333 ×
    // 1000.
    const double width = std::min(c.stage.height() * 4 / 3, c.stage.width());
    const QRectF body = centred(c.stage, width, width * 3 / 4);
    const double radius = std::max(0.042 * width, 14.0);
    const QPainterPath bodyPath = MockupCanvas::roundedRect(body, radius);
    fillBody(c, bodyPath, rgb(0.07, 0.075, 0.095));
    c.canvas.stroke(bodyPath, rgb(0.74, 0.78, 0.86, 0.52), std::max(2.8 * s, 1.5));

    const double bezel = std::max(0.032 * width, 8.0);
    const QRectF screen = body.adjusted(bezel, bezel, -bezel, -bezel);
    c.canvas.placeContent(c.content, screen, MockupCanvas::roundedRect(screen, std::max(radius - 0.65 * bezel, 8.0)));

    const double diameter = std::max(0.28 * bezel, 4.0);
    QPainterPath camera;
    // Half a bezel below the body's top edge, which puts the camera in the middle of the bezel and
    // clear of the screen.
    camera.addEllipse(QPointF(body.center().x(), maxY(body) - bezel / 2), diameter / 2, diameter / 2);
    c.canvas.fill(camera, rgb(0.22, 0.26, 0.34, 0.9));
}

void drawGlassBrowser(const MockupFrameContext& c)
{
    const double s = c.scale;
    const double titleBar = std::max(48 * s, 24.0);
    const double aspect = contentAspect(c.content, 1.1, 2.0);
    // The title bar's height is set aside before the content is sized, with at least 60 left for
    // it. At scale 1, a 1600 × 1000 stage and aspect 1.6 give 1.6 * 952 = 1523 wide, and the
    // window fills the stage's height.
    const double width = std::min(aspect * std::max(c.stage.height() - titleBar, 60.0), c.stage.width());
    const double contentHeight = width / aspect;
    const QRectF window = centred(c.stage, width, titleBar + contentHeight);
    const QPainterPath windowPath = MockupCanvas::roundedRect(window, atLeast(s * c.config.cornerRadius, 10));
    fillBody(c, windowPath, rgb(0.09, 0.10, 0.14, 0.96));
    c.canvas.stroke(windowPath, rgb(1, 1, 1, 0.28), std::max(1.8 * s, 1.0));

    const double barBottom = maxY(window) - titleBar;
    QPainterPath bar;
    bar.addRect(QRectF(window.x(), barBottom, width, titleBar));
    // Intersected with the window's outline so that the bar keeps the rounded top corners.
    c.canvas.fill(windowPath.intersected(bar), rgb(0.14, 0.15, 0.21, 0.94));
    QPainterPath separator;
    separator.addRect(QRectF(window.x(), barBottom, width, std::max(s, 1.0)));
    c.canvas.fill(windowPath.intersected(separator), rgb(1, 1, 1, 0.14));

    const double barMiddle = barBottom + titleBar / 2;
    const double button = std::max(13 * s, 7.0);
    const QColor buttonColors[] = {rgb(1, 0.37, 0.34), rgb(1, 0.74, 0.18), rgb(0.15, 0.79, 0.25)};
    for (int i = 0; i < 3; ++i) {
        QPainterPath circle;
        // The step is one button plus 8 * s, so at s = 1 the left edges are 18, 39 and 60 from the
        // window's edge.
        circle.addEllipse(QRectF(window.x() + 18 * s + i * (8 * s + button), barMiddle - button / 2, button, button));
        c.canvas.fill(circle, buttonColors[i]);
    }

    const double fieldWidth = std::min(420 * s, 0.46 * width);
    const double fieldHeight = 0.56 * titleBar;
    const QRectF field(window.center().x() - fieldWidth / 2, barMiddle - fieldHeight / 2, fieldWidth, fieldHeight);
    c.canvas.fill(MockupCanvas::roundedRect(field, 0.38 * fieldHeight), rgb(1, 1, 1, 0.09));

    const QString title = c.config.windowTitle.trimmed();
    if (!title.isEmpty()) {
        const QFont font = MockupCanvas::captionFont(QFont::Medium);
        const double size = std::max(14 * s, 9.0);
        const double lineWidth = MockupCanvas::textWidth(title, font, size);
        const double available = fieldWidth - 18 * s;
        // A long title is shrunk to the field less 9 * s on each side; it is never cut or
        // enlarged.
        const double fit = lineWidth > available ? available / std::max(lineWidth, 1.0) : 1;
        // The baseline lies 0.38 of the text size below the bar's middle, so the letters sit
        // around the middle instead of standing on it.
        c.canvas.drawTextLine(title, font, size, rgb(1, 1, 1, 0.78),
                              QPointF(window.center().x() - fit * lineWidth / 2, barMiddle - 0.38 * size), fit);
    }

    // The window's y is its lower edge, so the content fills everything up to the title bar.
    const QRectF screen(window.x(), window.y(), width, contentHeight);
    QPainterPath screenRect;
    screenRect.addRect(screen);
    // The clip rounds only the window's bottom corners; the content's top edge stays straight
    // against the bar.
    c.canvas.placeContent(c.content, screen, windowPath.intersected(screenRect));
}

void drawFloatingCard(const MockupFrameContext& c)
{
    const double s = c.scale;
    const double aspect = contentAspect(c.content, 0.6, 2.1);
    // Using 0.9 of the stage leaves some room for the tilted corners. A 1600 × 1000 stage with
    // aspect 1.6 gives 1440 × 900.
    const double width = std::min(aspect * 0.9 * c.stage.height(), 0.9 * c.stage.width());
    const double height = width / aspect;
    const double radius = atLeast(s * c.config.cornerRadius, 10);

    // NaN is handled separately because std::clamp would let it through into the transform.
    const double tilt = std::isnan(c.config.tiltDegrees) ? 0 : std::clamp(c.config.tiltDegrees, -14.0, 14.0);
    const double theta = tilt * std::numbers::pi / 180;
    QPainter& painter = c.canvas.painter();
    // Paired with the restore at the end; without it the tilt would carry over to whatever is
    // drawn next on this canvas.
    painter.save();
    // The origin moves to the stage's centre and the card is built around (0, 0), so it turns
    // about its own middle.
    painter.translate(c.stage.center());
    painter.rotate(0.35 * theta * 180 / std::numbers::pi);
    // Adds a slight shear, applied to the card before the rotation. At a tilt of 14 the rotation
    // is 4.9 degrees and the shear terms are about 0.019 and -0.034; at 0 both steps change
    // nothing.
    painter.setTransform(QTransform(1, 0.08 * std::sin(theta), -0.14 * std::sin(theta), 1, 0, 0), true);

    const QRectF card(-width / 2, -height / 2, width, height);
    const QPainterPath cardPath = MockupCanvas::roundedRect(card, radius);
    // The shadow's offset ignores the painter's transform, so the shadow falls the same way
    // however the card is tilted.
    fillBody(c, cardPath, rgb(0.08, 0.08, 0.11));
    c.canvas.stroke(cardPath, rgb(1, 1, 1, 0.35), std::max(2.2 * s, 1.2));
    c.canvas.placeContent(c.content, card, cardPath);
    // The content has just covered the inner half of the first outline, so the edge is stroked
    // again on top.
    c.canvas.stroke(cardPath, rgb(1, 1, 1, 0.34), std::max(2 * s, 1.2));
    painter.restore();
}

// There is no default case, so a compiler can warn about a frame without one; a value that matches
// no case draws nothing.
void draw(MockupDeviceFrame frame, const MockupFrameContext& context)
{
    switch (frame) {
    case MockupDeviceFrame::macBookPro:
        drawMacBookPro(context);
        return;
    case MockupDeviceFrame::iPhonePro:
        drawIPhonePro(context);
        return;
    case MockupDeviceFrame::iPadPro:
        drawIPadPro(context);
        return;
    case MockupDeviceFrame::glassBrowser:
        drawGlassBrowser(context);
        return;
    case MockupDeviceFrame::floatingCard:
        drawFloatingCard(context);
        return;
    case MockupDeviceFrame::lightBrowser:
        drawBrowserWindow(context, false);
        return;
    case MockupDeviceFrame::darkBrowser:
        drawBrowserWindow(context, true);
        return;
    case MockupDeviceFrame::terminal:
        drawTerminalWindow(context);
        return;
    }
}

} // namespace MockupFrames
