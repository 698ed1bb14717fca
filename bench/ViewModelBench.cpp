// A slider drag in the studio: 100 grid changes in a burst. Reports the UI-thread time per change
// and how many settings writes the burst caused (goal: under 0.2 ms a change, and one write after
// the burst, none inside it).

#include "ZorvDesignApp/ViewModels/DesignConfigSaver.h"
#include "ZorvDesignApp/ViewModels/OverlaysViewModel.h"
#include "support/DesignStudioFakes.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_SliderBurst(benchmark::State& state)
{
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    harness.settle();
    int writesInsideBursts = 0;
    int writesAfterBursts = 0;
    int bursts = 0;
    for (auto _ : state) {
        const int before = vm.configSaver().writesStarted();
        for (int i = 0; i < 100; ++i) {
            vm.overlays().updateGridConfig([i](DesignGridConfig& grid) { grid.marginPx = 8 * (i % 30); },
                                           DesignConfigCommit::debounced);
        }
        state.PauseTiming();
        writesInsideBursts += vm.configSaver().writesStarted() - before;
        harness.timers->advance(DesignConfigSaver::debounceMilliseconds);
        harness.settle();
        writesAfterBursts += vm.configSaver().writesStarted() - before;
        ++bursts;
        state.ResumeTiming();
    }
    // Seconds per change: the burst's time over its 100 changes.
    state.counters["per_change"] =
        benchmark::Counter(double(state.iterations()) * 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["writes_inside_burst"] = double(writesInsideBursts) / bursts;
    state.counters["writes_per_burst"] = double(writesAfterBursts) / bursts;
}
BENCHMARK(BM_SliderBurst)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
