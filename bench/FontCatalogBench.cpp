// Loading the font catalog, cold (no face cache) and warm, beside `fc-list` over the same fonts,
// and `zorvdesign-cli fonts list` as a process beside fc-list as one. Prints the ratios at the end.

#include "ZorvDesignCore/Services/FontCatalogService.h"
#include "ZorvDesignCore/Services/FontFaceCache.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

void BM_FcList(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("fc-list"), {});
        process.waitForFinished();
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}
BENCHMARK(BM_FcList)->Unit(benchmark::kMillisecond);

void BM_LoadCold(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(FontFaceCache::defaultFilePath());
        state.ResumeTiming();
        benchmark::DoNotOptimize(FontCatalogService::loadSystemFontCatalog());
    }
}
BENCHMARK(BM_LoadCold)->Unit(benchmark::kMillisecond);

void BM_LoadWarm(benchmark::State& state)
{
    FontCatalogService::loadSystemFontCatalog();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FontCatalogService::loadSystemFontCatalog());
    }
}
BENCHMARK(BM_LoadWarm)->Unit(benchmark::kMillisecond);

// As commands a user runs: `zorvdesign-cli fonts list` (warm face cache) against fc-list, process
// start included on both sides.
void BM_CliFontsList(benchmark::State& state)
{
    FontCatalogService::loadSystemFontCatalog(); // the face cache is warm
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(ZORV_CLI_PATH), {QStringLiteral("fonts"), QStringLiteral("list")});
        process.waitForFinished();
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}
BENCHMARK(BM_CliFontsList)->Unit(benchmark::kMillisecond);

// Console output plus the ratios of the mean times once every run is in.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            m_seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double fcList = m_seconds["BM_FcList"];
        if (fcList <= 0) {
            return;
        }
        std::printf("\ncatalog: %zu families\n", FontCatalogService::loadSystemFontCatalog().size());
        std::printf("cold load / fc-list: %.2fx\n", m_seconds["BM_LoadCold"] / fcList);
        std::printf("warm load / fc-list: %.2fx\n", m_seconds["BM_LoadWarm"] / fcList);
        std::printf("zorvdesign-cli fonts list / fc-list (processes): %.2fx\n", m_seconds["BM_CliFontsList"] / fcList);
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv)
{
    // Keep the user's real face cache out of it.
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
