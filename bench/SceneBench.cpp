// SPDX-License-Identifier: GPL-3.0-or-later
// One animation step against the cost of the four extended sine and cosine
// calls it cannot avoid.
#include "RatioReporter.h"
#include "Scene.h"

#include <cmath>
#include <ctime>

using namespace selvaro;

namespace {

// CPU seconds of this thread: the clock Google Benchmark times these by.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// What an iteration of BM_FourLibmCalls cost in its last run, in CPU
// seconds. It is registered first, so the steps find it; 0 when a filter
// left it out, and the steps then report no ratio.
double libmSeconds = 0;
// What a step without trails cost in frame "Sonne", likewise.
double bareSeconds = 0;

void BM_Step(benchmark::State &state, int frame, bool trails)
{
    Scene scene;
    scene.MMneuClick(792, 554, 19, frame);
    const double start = threadCpuSeconds();
    for (auto _ : state) {
        scene.TimerAnimationTimer(frame, trails, trails);
        benchmark::DoNotOptimize(&scene);
    }
    const double step = (threadCpuSeconds() - start) / double(state.iterations());
    state.counters["dots"] = double(scene.SpurPunkte().made());
    if (libmSeconds > 0)
        state.counters["ratio"] = step / libmSeconds;
    if (frame == FrameSonne && !trails)
        bareSeconds = step;
    else if (frame == FrameSonne && bareSeconds > 0)
        state.counters["vs_bare"] = step / bareSeconds;
}

// sinl and cosl of the Earth's angle and of the Moon's, over the same angles
// as the step.
void BM_FourLibmCalls(benchmark::State &state)
{
    long double erde = 1.5707963267948966L;
    long double mond = 0.0L;
    const double start = threadCpuSeconds();
    for (auto _ : state) {
        erde += 0.0174532925199432957692L;
        mond += 0.2094395102393195492308L;
        if (erde > 6.2831853071795864769L)
            erde -= 6.2831853071795864769L;
        if (mond > 6.2831853071795864769L)
            mond -= 6.2831853071795864769L;
        const long double theta = erde + mond;
        long double a = std::cos(erde);
        long double b = std::sin(erde);
        long double c = std::cos(theta);
        long double d = std::sin(theta);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(d);
    }
    libmSeconds = (threadCpuSeconds() - start) / double(state.iterations());
}

BENCHMARK(BM_FourLibmCalls);
BENCHMARK_CAPTURE(BM_Step, sonne_bare, FrameSonne, false);
BENCHMARK_CAPTURE(BM_Step, sonne_trails, FrameSonne, true);
BENCHMARK_CAPTURE(BM_Step, erde_trails, FrameErde, true);

} // namespace

int main(int argc, char **argv)
{
    std::vector<RatioReporter::Goal> goals;
    for (const char *step : {"BM_Step/sonne_trails", "BM_Step/sonne_bare", "BM_Step/erde_trails"})
        goals.push_back(RatioReporter::ratio(step, step, "BM_FourLibmCalls", RatioReporter::atMost(1.5)));
    // The trails' store may cost half a step at most.
    goals.push_back(RatioReporter::value("BM_Step/sonne_trails", "vs_bare", RatioReporter::atMost(1.5)));
    return RatioReporter::run(argc, argv, goals);
}
