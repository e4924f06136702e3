// SPDX-License-Identifier: GPL-3.0-or-later
// One animation step against the cost of the four extended sine and cosine
// calls it cannot avoid, and the step's arithmetic on MPFR against the x87
// long double.
#include "Extended.h"
#include "Orbit.h"
#include "RatioReporter.h"
#include "Scene.h"

#include <cmath>
#include <ctime>
#include <optional>
#include <type_traits>
#include <vector>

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
    constexpr long double erdSchritt = ErdSchritt.toLongDouble();
    constexpr long double mondSchritt = MondSchritt.toLongDouble();
    constexpr long double vollkreis = Vollkreis.toLongDouble();
    long double erde = StartWinkelErde;
    long double mond = 0.0L;
    const double start = threadCpuSeconds();
    for (auto _ : state) {
        erde += erdSchritt;
        mond += mondSchritt;
        if (erde > vollkreis)
            erde -= vollkreis;
        if (mond > vollkreis)
            mond -= vollkreis;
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

#if SELVARO_HAVE_MPFR
// A step in frame Sonne with both trails, its arithmetic in X, as the scene
// makes it: so the MPFR path can be timed beside the native one in one run
// (the scene itself is built with one of them).
template<class X>
void BM_StepIn(benchmark::State &state)
{
    Scene layout;
    layout.MMneuClick(792, 554, 19, FrameSonne);
    const StepConstants<X> constants;
    double winkelErde = layout.WinkelErde();
    double winkelMond = layout.WinkelMond();
    Body erde = layout.Erde();
    Body mond = layout.Mond();
    std::vector<TrailDot> erdSpur, mondSpur;
    const double start = threadCpuSeconds();
    for (auto _ : state) {
        step(constants, true, winkelErde, winkelMond, layout.Sonne(), erde, layout.AbstandErde(), mond,
             layout.AbstandMond());
        erdSpur.push_back(dotAt(erde));
        mondSpur.push_back(dotAt(mond));
        benchmark::DoNotOptimize(erdSpur.data());
        benchmark::DoNotOptimize(mondSpur.data());
    }
    state.counters["steps_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The native step is registered first, so the MPFR one finds it.
    static double nativeSeconds = 0;
    const double step = (threadCpuSeconds() - start) / double(state.iterations());
    if (std::is_same_v<X, long double>)
        nativeSeconds = step;
    else if (nativeSeconds > 0)
        state.counters["ratio"] = step / nativeSeconds;
}

BENCHMARK(BM_StepIn<long double>)->Name("BM_StepIn/long_double");
BENCHMARK(BM_StepIn<MpfrExtended>)->Name("BM_StepIn/mpfr");
#endif

BENCHMARK(BM_FourLibmCalls);
BENCHMARK_CAPTURE(BM_Step, sonne_bare, FrameSonne, false);
BENCHMARK_CAPTURE(BM_Step, sonne_trails, FrameSonne, true);
BENCHMARK_CAPTURE(BM_Step, erde_trails, FrameErde, true);

} // namespace

int main(int argc, char **argv)
{
    // The 1.5 bound holds the step to its four sinl and cosl calls; a scene
    // built on MPFR computes its own sines, so there the ratio is only shown.
    using R = RatioReporter;
    const std::optional<R::Bound> stepGoal
        = std::is_same_v<Extended, long double> ? std::optional(R::atMost(1.5)) : std::nullopt;
    std::vector<R::Goal> goals;
    for (const char *step : {"BM_Step/sonne_trails", "BM_Step/sonne_bare", "BM_Step/erde_trails"})
        goals.push_back(R::ratio(step, step, "BM_FourLibmCalls", stepGoal));
    // The trails' store may cost half a step at most.
    goals.push_back(R::value("BM_Step/sonne_trails", "vs_bare", R::atMost(1.5)));
#if SELVARO_HAVE_MPFR
    // How much slower MPFR makes a step: only reported. Fast enough that the
    // timer, not the arithmetic, limits the animation: 20 times the fastest
    // setting of one step a millisecond.
    goals.push_back(R::ratio("BM_StepIn/mpfr", "BM_StepIn/mpfr", "BM_StepIn/long_double", std::nullopt));
    goals.push_back(R::value("BM_StepIn/mpfr", "steps_per_s", R::atLeast(20000)));
#endif
    return R::run(argc, argv, goals);
}
