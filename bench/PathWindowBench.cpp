// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Mondbahn bei jedem Abstand": a move of its slider recomputes
// the year's path and paints it, within one display frame.
#include "BenchSupport.h"
#include "PathWindow.h"
#include "RatioReporter.h"
#include "Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// From one end of the slider to the other and back, a position at a time,
// each move painted at once, as a drag shows it; the window at its own size
// and at full screen on a large monitor.
void BM_SliderMove(benchmark::State &state)
{
    PathWindow window;
    window.resize(int(state.range(0)), int(state.range(1)));
    if (!bench::showExposed(window)) {
        state.SkipWithError("the window did not show");
        return;
    }
    int position = 0, direction = 1;
    double worst = 0, total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window.slider()->setValue(position);
        window.pathView()->repaint();
        const double seconds = double(clock.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        total += seconds;
        if (position + direction < 0 || position + direction > PathWindow::SliderSteps)
            direction = -direction;
        position += direction * 10;
        position = std::clamp(position, 0, int(PathWindow::SliderSteps));
    }
    state.counters["move_ms"] = total * 1e3 / double(state.iterations());
    state.counters["worst_ms"] = worst * 1e3;
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    selvaro::initializeApplication(app);
    benchmark::RegisterBenchmark("BM_SliderMove", BM_SliderMove)
        ->Args({640, 760})
        ->Args({2560, 1440})
        ->Iterations(200)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    using R = RatioReporter;
    return R::run(argc, argv,
                  {R::value("BM_SliderMove/640/760", "move_ms", R::atMost(16)),
                   R::value("BM_SliderMove/2560/1440", "move_ms", R::atMost(16))});
}
