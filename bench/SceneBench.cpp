// SPDX-License-Identifier: GPL-3.0-or-later
// One animation step against the cost of the four extended sine and cosine
// calls it cannot avoid.
#include "RatioReporter.h"
#include "Scene.h"

#include <cmath>

using namespace selvaro;

namespace {

void BM_Step(benchmark::State &state, int frame, bool trails)
{
    Scene scene;
    scene.MMneuClick(792, 554, 19, frame);
    for (auto _ : state) {
        scene.TimerAnimationTimer(frame, trails, trails);
        benchmark::DoNotOptimize(&scene);
    }
    state.counters["dots"] = double(scene.SpurPunkte().made());
}

// sinl and cosl of the Earth's angle and of the Moon's, over the same angles
// as the step.
void BM_FourLibmCalls(benchmark::State &state)
{
    long double erde = 1.5707963267948966L;
    long double mond = 0.0L;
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
}

BENCHMARK(BM_FourLibmCalls);
BENCHMARK_CAPTURE(BM_Step, sonne_trails, FrameSonne, true);
BENCHMARK_CAPTURE(BM_Step, sonne_bare, FrameSonne, false);
BENCHMARK_CAPTURE(BM_Step, erde_trails, FrameErde, true);

} // namespace

int main(int argc, char **argv)
{
    return RatioReporter::run(argc, argv,
                              {{"BM_Step/sonne_trails", "BM_FourLibmCalls", 1.5},
                               {"BM_Step/sonne_bare", "BM_FourLibmCalls", 1.5},
                               {"BM_Step/erde_trails", "BM_FourLibmCalls", 1.5}});
}
