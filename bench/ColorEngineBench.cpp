// The colour lab inspects on every pointer move of the eyedropper, and every imported asset gets a
// dominant palette: both must stay far below a frame.

#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvDesignCore/Engine/DominantPalette.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void BM_Inspect(benchmark::State& state)
{
    const DesignRGBColor color = *DesignRGBColor::fromHex(QStringLiteral("#FF6B9D"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColorAndGeometryEngine::inspect(color));
    }
}
BENCHMARK(BM_Inspect);

void BM_DominantPalette(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    QImage image(side, side, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, side, side);
    gradient.setColorAt(0, QColor(0x7A, 0x22, 0x48));
    gradient.setColorAt(0.5, QColor(0xFF, 0x6B, 0x9D));
    gradient.setColorAt(1, QColor(0x47, 0xE6, 0xC1));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColorAndGeometryEngine::extractDominantPalette(image, 6));
    }
}
BENCHMARK(BM_DominantPalette)->Arg(64)->Arg(512)->Arg(2048)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
