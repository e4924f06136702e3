// SPDX-License-Identifier: GPL-3.0-or-later
// One animation step against the cost of the four extended sine and cosine
// calls it cannot avoid, and the step's arithmetic on MPFR against the x87
// long double.
#include "Extended.h"
#include "Orbit.h"
#include "RatioReporter.h"
#include "Scene.h"

#include <cmath>
#include <type_traits>
#include <vector>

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
    state.counters["dots"] = double(scene.ErdSpurPunkte().size() + scene.MondSpurPunkte().size());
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
    const X erdSchritt = extended<X>(ErdSchritt);
    const X mondSchritt = extended<X>(MondSchritt);
    const X vollkreis = extended<X>(Vollkreis);
    double winkelErde = layout.WinkelErde();
    double winkelMond = layout.WinkelMond();
    Body erde = layout.Erde();
    Body mond = layout.Mond();
    std::vector<TrailDot> erdSpur, mondSpur;
    for (auto _ : state) {
        winkelErde = advance(winkelErde, erdSchritt, vollkreis);
        winkelMond = advance(winkelMond, mondSchritt, vollkreis);
        placeOnCircle(erde, X(winkelErde), layout.AbstandErde(), layout.Sonne());
        erdSpur.push_back({erde.centreX() - 3, erde.centreY() - 3, erde.BrushColor});
        placeOnCircle(mond, X(winkelErde) + X(winkelMond), layout.AbstandMond(), erde);
        mondSpur.push_back({mond.centreX() - 3, mond.centreY() - 3, mond.BrushColor});
        benchmark::DoNotOptimize(erdSpur.data());
        benchmark::DoNotOptimize(mondSpur.data());
    }
    state.counters["steps_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_StepIn<long double>)->Name("BM_StepIn/long_double");
BENCHMARK(BM_StepIn<MpfrExtended>)->Name("BM_StepIn/mpfr");
#endif

BENCHMARK(BM_FourLibmCalls);
BENCHMARK_CAPTURE(BM_Step, sonne_trails, FrameSonne, true);
BENCHMARK_CAPTURE(BM_Step, sonne_bare, FrameSonne, false);
BENCHMARK_CAPTURE(BM_Step, erde_trails, FrameErde, true);

} // namespace

int main(int argc, char **argv)
{
    // The 1.5 bound holds the step to its four sinl and cosl calls; a scene
    // built on MPFR computes its own sines, so there the ratio is only shown.
    const double stepGoal = std::is_same_v<Extended, long double> ? 1.5 : 0;
    return RatioReporter::run(argc, argv,
                              {{"BM_Step/sonne_trails", "BM_FourLibmCalls", stepGoal},
                               {"BM_Step/sonne_bare", "BM_FourLibmCalls", stepGoal},
                               {"BM_Step/erde_trails", "BM_FourLibmCalls", stepGoal},
                               // How much slower MPFR makes a step: no bound, only reported.
                               {"BM_StepIn/mpfr", "BM_StepIn/long_double", 0}},
                              // Fast enough that the timer, not the arithmetic, limits the
                              // animation: 20 times the fastest setting of one step a millisecond.
                              {{"BM_StepIn/mpfr", "steps_per_s", 20000, true}});
}
