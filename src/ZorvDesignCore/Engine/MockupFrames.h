#pragma once

// The five device frames of the mockup compositor, each drawn into a stage rectangle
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

void draw(MockupDeviceFrame frame, const MockupFrameContext& context);

// An sRGB colour from 0–1 channels; alpha is clamped into 0–1.
QColor rgb(double r, double g, double b, double alpha = 1);
// max(value, floor), where a value that is not a number takes the floor.
double atLeast(double value, double floor);

} // namespace MockupFrames
