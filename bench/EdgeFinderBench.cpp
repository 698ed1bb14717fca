// The ruler's edge caliper runs on every pointer move over a frozen 4K frame: the goal is at most
// 4 ms a move. The worst case is a frame whose pixels all differ a little (noise within the
// tolerance): every pixel of the row and the column is converted to OKLab.

#include "ZorvDesignCore/Engine/ScreenEdgeFinder.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <random>

namespace {

// 3840 x 2160 device pixels at 2x.
QImage frame4K(bool noisy)
{
    QImage image(3840, 2160, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(qRgb(246, 246, 248));
    if (noisy) {
        std::mt19937 random(4);
        std::uniform_int_distribution<int> jitter(-2, 2);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                row[x] = qRgb(200 + jitter(random), 200 + jitter(random), 200 + jitter(random));
            }
        }
    } else {
        QPainter painter(&image);
        painter.fillRect(QRectF(120, 80, 600, 400), QColor(0x1F, 0x2A, 0x44));
        painter.fillRect(QRectF(800, 300, 900, 500), QColor(0xFF, 0x6B, 0x9D));
    }
    return image;
}

void BM_FindEdges(benchmark::State& state)
{
    const QImage image = frame4K(state.range(0) != 0);
    double x = 300;
    for (auto _ : state) {
        // A new point each time, as a moving pointer gives.
        x = x > 1800 ? 300 : x + 7;
        benchmark::DoNotOptimize(
            ColorAndGeometryEngine::findEdges(image, {x, 540}, ColorAndGeometryEngine::defaultEdgeTolerance));
    }
}
BENCHMARK(BM_FindEdges)->ArgName("noisy")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SnapBounds(benchmark::State& state)
{
    const QImage image = frame4K(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColorAndGeometryEngine::snapBounds(image, QRectF(700, 250, 1100, 620),
                                                                    ColorAndGeometryEngine::defaultEdgeTolerance));
    }
}
BENCHMARK(BM_SnapBounds)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
