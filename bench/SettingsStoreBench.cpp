// Saving happens after every change in the studio, on the UI thread: keep it well under a frame.

#include "ZorvDesignCore/Services/DesignSettingsStore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

DesignAppConfig busyConfig()
{
    DesignAppConfig config;
    for (int i = 0; i < 40; ++i) {
        // Forty guides, spaced 8 apart from 0 to 312.
        config.grid.customGuides.push_back({QUuid::createUuid(), DesignGuideAxis::vertical, 8.0 * i, "#FF6B9D"});
        // Copies the first palette, so the default config must already hold at least one.
        config.savedPalettes.push_back(config.savedPalettes.front());
    }
    return config;
}

void BM_SettingsSave(benchmark::State& state)
{
    QTemporaryDir dir;
    DesignSettingsStore store(dir.path());
    // Built ahead of the loop, so creating the ids and palettes is not counted as saving.
    const DesignAppConfig config = busyConfig();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.save(config));
    }
}
BENCHMARK(BM_SettingsSave);

void BM_SettingsLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    DesignSettingsStore store(dir.path());
    // Puts a file in the fresh folder, so that load reads a full config.
    store.save(busyConfig());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.load());
    }
}
BENCHMARK(BM_SettingsLoad);

} // namespace

BENCHMARK_MAIN();
