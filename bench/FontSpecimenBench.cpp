// The font tab reshapes its specimen line and eight waterfall rows on every slider step, in the
// background: one such job should take well under a frame so a drag follows the pointer.
// Reads Inter from Debian's fonts-inter-variable.

#include "ZorvDesignCore/Engine/FontShapingFace.h"
#include "ZorvDesignCore/Services/FontCatalogService.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

const QString kInter = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter.var.ttf");
const QString kSample = QStringLiteral("Hızlı kahverengi tilki · Pack my box with five dozen liquor jugs — 0123456789");

void BM_OpenAndReadDesignSpace(benchmark::State& state)
{
    if (!QFile::exists(kInter)) {
        state.SkipWithError("fonts-inter-variable is not installed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(FontShapingFace::open(kInter, {}, QStringLiteral("Regular")));
    }
}
BENCHMARK(BM_OpenAndReadDesignSpace)->Unit(benchmark::kMillisecond);

// Arg: the device pixel ratio.
void BM_SpecimenAndWaterfall(benchmark::State& state)
{
    const auto face = FontShapingFace::open(kInter);
    if (!face) {
        state.SkipWithError("fonts-inter-variable is not installed");
        return;
    }
    const double ratio = static_cast<double>(state.range(0));
    std::vector<FontSpecimenLine> lines{{kSample, 40, Qt::white, ratio, 780}};
    for (const double size : FontCatalogService::waterfallSizes()) {
        lines.push_back({kSample, size, Qt::white, ratio, 640});
    }
    FontVariationSettings settings;
    settings.axisValues = {{QStringLiteral("wght"), 780}, {QStringLiteral("slnt"), -8}};
    settings.features = {{QStringLiteral("tnum"), true}, {QStringLiteral("ss01"), true}};
    double weight = 780;
    for (auto _ : state) {
        // Each step a new weight, as a drag gives.
        weight = weight >= 900 ? 100 : weight + 7;
        settings.axisValues[QStringLiteral("wght")] = weight;
        for (const FontSpecimenLine& line : lines) {
            benchmark::DoNotOptimize(face->render(line, settings));
        }
    }
}
BENCHMARK(BM_SpecimenAndWaterfall)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
