// SPDX-License-Identifier: GPL-3.0-or-later
// What the trails cost in resident memory. Each measurement runs in a fresh
// copy of this program, so that no memory freed by an earlier one is reused
// and hides growth.
//
// - The window, shown in frame "Sonne" with both trails on, stepped until
//   the trails hold the given number of dots, painting as it goes: its
//   growth per dot.
// - A bare scene stepped the same way: the dots' own storage.
// The window's memory beside the dots' (what the window's heap took since the
// application started, less what the bare scene's took) holds the widgets,
// the backing store and the trail layer; it must be the same at 10 dots as
// at 10 million. It is counted in live heap bytes, as the allocator reports
// them: resident memory also holds the free memory the allocator keeps for
// the next dots, a few megabytes that come and go with the order in which
// the trails' blocks and their index were allocated.
#include "BenchSupport.h"
#include "RatioReporter.h"
#include "Scene.h"
#include "Shared.h"
#include "Startup.h"
#include "USelvaro.h"

#include <QApplication>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Live bytes on the heap, in the allocator's arena and in blocks of their own.
long long heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

struct Reading {
    long long resident = 0;
    long long heap = 0;
};

Reading now() { return {shared::residentBytes(), heapBytes()}; }

void print(const Reading &started, const Reading &shown, const Reading &end, std::int64_t dots)
{
    std::printf("%lld %lld %lld %lld %lld %lld %lld\n", started.resident, shown.resident, end.resident, started.heap,
                shown.heap, end.heap, static_cast<long long>(dots));
}

std::int64_t dotsOf(const selvaro::Scene &scene)
{
    return std::int64_t(scene.SpurPunkte().made());
}

int windowChild(int argc, char **argv, std::int64_t dots)
{
    QApplication app(argc, argv);
    selvaro::initializeApplication(app);
    const Reading started = now();
    TForm1 form;
    shared::sunWithBothTrails(form);
    if (!bench::showExposed(form))
        return 1;
    const Reading shown = now();
    // The event loop turns after every step, painting what it changed, as
    // it does while the animation runs.
    for (std::int64_t i = 0; i < dots / 2; ++i) {
        form.TimerAnimationTimer(nullptr);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    form.ClientArea->repaint();
    print(started, shown, now(), dotsOf(form.scene()));
    return 0;
}

int sceneChild(std::int64_t dots)
{
    const Reading started = now();
    selvaro::Scene scene;
    scene.MMneuClick(792, 554, 19, selvaro::FrameSonne);
    for (std::int64_t i = 0; i < dots / 2; ++i)
        scene.TimerAnimationTimer(selvaro::FrameSonne, true, true);
    print(started, started, now(), dotsOf(scene));
    return 0;
}

// What a child printed: its readings when it started, once its window was
// shown, and at the end, and how many dots it made.
struct Sample {
    Reading started, shown, end;
    long long dots = 0;
};

bool sample(const char *kind, std::int64_t dots, Sample &s, benchmark::State &state)
{
    QString error;
    const QByteArray out = bench::runSelf(
        {QStringLiteral("--child=%1").arg(QLatin1String(kind)), QStringLiteral("--dots=%1").arg(dots)}, error);
    if (std::sscanf(out.constData(), "%lld %lld %lld %lld %lld %lld %lld", &s.started.resident, &s.shown.resident,
                    &s.end.resident, &s.started.heap, &s.shown.heap, &s.end.heap, &s.dots)
        != 7) {
        state.SkipWithError((QStringLiteral("%1 child: ").arg(QLatin1String(kind)) + error).toStdString().c_str());
        return false;
    }
    if (s.dots != dots) {
        state.SkipWithError("the child made another number of dots");
        return false;
    }
    return true;
}

// The window's memory beside the dots, by the number of dots; the fewest
// stand for what the window takes with no trails to speak of.
std::map<std::int64_t, double> besideDots;

void BM_TrailMemory(benchmark::State &state)
{
    const std::int64_t dots = state.range(0);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Sample window, scene;
        if (!sample("window", dots, window, state) || !sample("scene", dots, scene, state))
            return;
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        const double growth = double(window.end.resident - window.shown.resident);
        const double storage = double(scene.end.resident - scene.started.resident);
        state.counters["dots"] = double(dots);
        state.counters["window_MB"] = double(window.end.resident - window.started.resident) / 1e6;
        state.counters["bytes_per_dot"] = growth / double(dots);
        state.counters["storage_per_dot"] = storage / double(dots);
        const double beside
            = double((window.end.heap - window.started.heap) - (scene.end.heap - scene.started.heap)) / 1e6;
        state.counters["beside_dots_MB"] = beside;
        besideDots[dots] = beside;
        if (const auto &[fewest, atFewest] = *besideDots.begin(); fewest < dots && atFewest > 0)
            state.counters["ratio"] = beside / atFewest;
    }
}

BENCHMARK(BM_TrailMemory)->Arg(10)->Arg(10000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatform();
    const std::string child = bench::takeOption(argc, argv, "child");
    const std::int64_t dots = std::stoll(bench::takeOption(argc, argv, "dots", "0"));
    if (child == "window")
        return windowChild(argc, argv, dots);
    if (child == "scene")
        return sceneChild(dots);

    QCoreApplication app(argc, argv);
    using R = RatioReporter;
    return R::run(argc, argv,
                  {R::ratio("BM_TrailMemory/10000000", "BM_TrailMemory/10000000 beside_dots_MB",
                            "BM_TrailMemory/10 beside_dots_MB", R::atMost(1.05)),
                   R::value("BM_TrailMemory/10000000", "bytes_per_dot", R::atMost(16))});
}
