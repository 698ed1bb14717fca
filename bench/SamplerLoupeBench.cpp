// The eyedropper on a layer-shell compositor, from the pick (what Ctrl+Alt+C starts) to the loupe
// committed on the frozen surfaces, ten times: the median, the fastest and the slowest (goal: the
// loupe within 100 ms, median of ten, on sway and on KWin), and how long pick() held the GUI
// thread before the event loop had it back.
//
//   tests/wayland/run-in-sway.sh build/bin/bench_sampler_loupe
//   tests/wayland/run-in-kwin.sh build/bin/bench_sampler_loupe

#include "ZorvDesignApp/Platform/WaylandLayerColorSampler.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::vector<double> held;
    std::vector<double> drawn;
    for (int run = 0; run < 11; ++run) {
        // A sampler of its own each time: the one before takes its surfaces along.
        auto sampler = WaylandLayerColorSampler::create();
        if (!sampler) {
            std::fprintf(stderr, "no layer shell with screen copies or KWin's screenshots here\n");
            return 77;
        }
        QElapsedTimer timer;
        timer.start();
        sampler->pick([](const ScreenColorSampler::Outcome&) {});
        const double returned = double(timer.nsecsElapsed()) / 1e6;
        if (!sampler->waitUntilDrawn(5000)) {
            std::fprintf(stderr, "the loupe was not drawn\n");
            return 1;
        }
        if (run > 0) { // the first warms the compositor's copy path
            held.push_back(returned);
            drawn.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("pick to loupe drawn: median %.1f ms, fastest %.1f ms, slowest %.1f ms (10 picks)\n", median(drawn),
                *std::min_element(drawn.begin(), drawn.end()), *std::max_element(drawn.begin(), drawn.end()));
    std::printf("the pick held the GUI thread: median %.2f ms, longest %.2f ms\n", median(held),
                *std::max_element(held.begin(), held.end()));
    return 0;
}
