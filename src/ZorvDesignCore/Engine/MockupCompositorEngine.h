#pragma once

// Renders a screenshot (or the built-in sample screen) inside a device frame on a gradient
// backdrop with captions, at a canvas preset's size or a reduced preview, and encodes it as PNG.
// Stateless and reentrant: call it from background threads.

#include "MockupTypes.h"
#include "ZorvKit/Utilities/ZorvExpected.h"

#include <QByteArray>
#include <QImage>

namespace MockupCompositorEngine {

// Output size for a preset, reduced so its longest side is at most `previewMaxDimension`
// (never below 120 on either side).
QSize outputSize(MockupCanvasPreset preset, std::optional<int> previewMaxDimension);

// Where everything goes, in bottom-left pixels of the output.
struct MockupLayout
{
    QSize size;
    double scale = 1; // s: output width / preset width
    double padX = 0;
    double padY = 0;
    double captionHeight = 0; // C: what the headline and subtitle take under the top margin
    QRectF stage;             // the frame is drawn into this rectangle
};

MockupLayout layout(const MockupRenderConfig& config, std::optional<int> previewMaxDimension = std::nullopt);

ZorvExpected<QImage, MockupCompositorError> renderCGImage(const std::optional<QImage>& sourceImage,
                                                          const MockupRenderConfig& config,
                                                          std::optional<int> previewMaxDimension = std::nullopt);

ZorvExpected<QByteArray, MockupCompositorError> renderPNGData(const std::optional<QImage>& sourceImage,
                                                              const MockupRenderConfig& config,
                                                              std::optional<int> previewMaxDimension = std::nullopt);

// The placeholder desktop framed when no screenshot is loaded; nothing when no bitmap can be made.
std::optional<QImage> renderBuiltInSampleCanvas(int width, int height, const QString& accentHex);

} // namespace MockupCompositorEngine
