#pragma once

// The device and window frames of the mockup compositor, each drawn into a stage rectangle
// (bottom-left coordinates) with the content placed on its screen.

#include "MockupCanvas.h"
#include "MockupTypes.h"

struct MockupFrameContext
{
    MockupCanvas& canvas;
    QRectF stage;
    const QImage& content;
    const MockupRenderConfig& config;
    double scale; // s: output width / preset width
};

namespace MockupFrames {

void drawMacBookPro(const MockupFrameContext& context);
void drawIPhonePro(const MockupFrameContext& context);
void drawIPadPro(const MockupFrameContext& context);
void drawGlassBrowser(const MockupFrameContext& context);
void drawFloatingCard(const MockupFrameContext& context);

// Light or dark browser chrome, and a terminal window, around the content (MockupWindowFrames.cpp).
void drawBrowserWindow(const MockupFrameContext& context, bool dark);
void drawTerminalWindow(const MockupFrameContext& context);

void draw(MockupDeviceFrame frame, const MockupFrameContext& context);

// Shared by the frames: the drop shadow's offset in canvas space (the preset's, or `fallbackDrop`
// preset pixels straight down), a body filled over its drop shadow, a rectangle centred in the
// stage, and the content's aspect ratio clamped for sizing a frame.
QPointF shadowOffset(const MockupFrameContext& context, double fallbackDrop);
void fillBody(const MockupFrameContext& context, const QPainterPath& body, const QColor& color);
QRectF centred(const QRectF& stage, double width, double height);
double contentAspect(const QImage& content, double minimum, double maximum);

// An sRGB colour from 0–1 channels; alpha is clamped into 0–1.
QColor rgb(double r, double g, double b, double alpha = 1);
// max(value, floor), where a value that is not a number takes the floor.
double atLeast(double value, double floor);

} // namespace MockupFrames
