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
// the backing store and the trail layer; it must be the same at 10,000 dots
// (more than a year of steps, the whole picture of the trails) as at 10
// million. Against 10 dots it is more by the tiles that the larger picture
// lies on (48 of 16 KB, 0.78 MB), which follow the picture, not the dots.
// It is counted in live heap bytes, as the allocator reports them: resident
// memory also holds the free memory the allocator keeps for the next dots, a
// few megabytes that come and go with the order in which the trails' blocks
// and their index were allocated.
//
// - A long run: the scene stepped a million and a billion times (11.6 days
//   at 1 ms), half of them in each frame, both trails on: the trails keep
//   what the picture shows, so the second holds at most 64 KB more.
// - The worst case: layouts for hundreds of client sizes in both frames, a
//   year of steps in each, lay dots nearly everywhere: what a distinct dot
//   costs.
// - A huge window, 10000 x 10000, shown with both trails for two years of
//   steps, against the same window without trails; and how much longer the
//   window takes to grow to that size with trails than without.
// - A client area of 10000 x 10000 showing a million distinct dots, made by
//   layouts for some 1,400 client sizes with a year each: what the trails
//   hold for each distinct dot beyond the raster of the visible area.
// - A year of both trails in a client area of 792 x 554, repainted in full.
// - The picture that copy and save take after a 20000 x 20000 layout.
#include "BenchSupport.h"
#include "RatioReporter.h"
#include "Scene.h"
#include "ScenePicture.h"
#include "SceneView.h"
#include "Shared.h"
#include "Startup.h"
#include "USelvaro.h"

#include <QApplication>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

std::int64_t dotsOf(const selvaro::Scene &scene) { return std::int64_t(scene.SpurPunkte().made()); }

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

// Half the steps in frame "Sonne", then the other half in "Erde".
int longRunChild(std::int64_t steps)
{
    const Reading started = now();
    selvaro::Scene scene;
    for (int frame : {selvaro::FrameSonne, selvaro::FrameErde}) {
        scene.RGBezugssystemClick(792, 554, 19, frame);
        for (std::int64_t i = 0; i < steps / 2; ++i)
            scene.TimerAnimationTimer(frame, true, true);
    }
    const Reading end = now();
    std::printf("%lld %lld %llu\n", end.resident - started.resident, end.heap - started.heap,
                static_cast<unsigned long long>(scene.SpurPunkte().size()));
    return 0;
}

int worstCaseChild()
{
    const Reading started = now();
    selvaro::Scene scene;
    for (int width = 200; width < 3200; width += 11)
        for (int frame : {selvaro::FrameSonne, selvaro::FrameErde}) {
            scene.RGBezugssystemClick(width, width * 2 / 3 + (width % 7), 19, frame);
            for (int i = 0; i < 360; ++i)
                scene.TimerAnimationTimer(frame, true, true);
        }
    const Reading end = now();
    std::printf("%lld %lld %llu\n", end.resident - started.resident, end.heap - started.heap,
                static_cast<unsigned long long>(scene.SpurPunkte().size()));
    return 0;
}

int hugeWindowChild(int argc, char **argv, bool trails)
{
    QApplication app(argc, argv);
    selvaro::initializeApplication(app);
    TForm1 form;
    if (trails)
        shared::sunWithBothTrails(form);
    else
        form.RGBezugssystemSonne->click();
    if (!bench::showExposed(form))
        return 1;
    // A year at the window's own size, then the window grown with those
    // dots in it, laid out afresh, and another year.
    const auto year = [&] {
        for (int i = 0; i < 360; ++i) {
            form.TimerAnimationTimer(nullptr);
            if (i % 16 == 0)
                QCoreApplication::processEvents();
        }
    };
    year();
    const long long startedNs = bench::monotonicNs();
    form.resize(10000, 10000);
    QCoreApplication::processEvents();
    form.RGBezugssystemClick(nullptr);
    form.ClientArea->repaint();
    const long long resizeNs = bench::monotonicNs() - startedNs;
    year();
    QCoreApplication::processEvents();
    form.ClientArea->repaint();
    std::printf("%lld %lld %llu\n", now().resident, resizeNs,
                static_cast<unsigned long long>(form.scene().SpurPunkte().size()));
    return 0;
}

// The scene laid out for ever other client sizes, a year each, in a client
// area of 10000 x 10000 that follows it, until a million distinct dots; then
// a paint, which draws the visible part's raster.
int manyLayoutsChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    selvaro::initializeApplication(app);
    selvaro::Scene scene;
    SceneView view;
    view.resize(10000, 10000);
    view.setScene(&scene);
    scene.MMneuClick(10000, 10000, 19, selvaro::FrameSonne);
    view.sceneReset();
    const Reading started = now();
    for (int width = 300; scene.SpurPunkte().size() < 1000000 && width < 10000; width += 6) {
        scene.RGBezugssystemClick(width, width * 3 / 4 + width % 13, 19, selvaro::FrameSonne);
        view.sceneLaidOut();
        for (int i = 0; i < 360; ++i) {
            scene.TimerAnimationTimer(selvaro::FrameSonne, true, true);
            view.sceneStepped();
        }
    }
    QImage pixel(1, 1, QImage::Format_RGB32);
    view.render(&pixel, QPoint(), QRegion(0, 0, 1, 1), QWidget::DrawWindowBackground);
    const Reading end = now();
    std::printf("%lld %lld %llu\n", end.heap - started.heap, static_cast<long long>(view.trails().rasterBytes()),
                static_cast<unsigned long long>(scene.SpurPunkte().size()));
    return 0;
}

// The picture that copy and save take, after a year in a 20000 x 20000
// layout: how long it takes and how much memory it holds.
int hugePictureChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    selvaro::initializeApplication(app);
    selvaro::Scene scene;
    SceneView view;
    view.resize(20000, 20000);
    view.setScene(&scene);
    scene.MMneuClick(20000, 20000, 19, selvaro::FrameSonne);
    view.sceneReset();
    for (int i = 0; i < 360; ++i) {
        scene.TimerAnimationTimer(selvaro::FrameSonne, true, true);
        view.sceneStepped();
    }
    const Reading started = now();
    const long long startedNs = bench::monotonicNs();
    const ScenePicture picture(view);
    const long long tookNs = bench::monotonicNs() - startedNs;
    std::printf("%lld %lld %lld\n", now().heap - started.heap, tookNs,
                static_cast<long long>(picture.image().width()) * picture.image().height());
    return 0;
}

// Three figures a child printed on one line.
bool figures(const QStringList &arguments, long long (&f)[3], benchmark::State &state)
{
    QString error;
    const QByteArray out = bench::runSelf(arguments, error, 3600000);
    if (std::sscanf(out.constData(), "%lld %lld %lld", &f[0], &f[1], &f[2]) != 3) {
        state.SkipWithError(error.toStdString().c_str());
        return false;
    }
    return true;
}

// The long run's trails, in heap bytes by its steps, and the resident
// bytes of the shortest.
std::map<std::int64_t, long long> longRun;
long long longResident = 0;

void BM_LongRun(benchmark::State &state)
{
    const std::int64_t steps = state.range(0);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        long long f[3];
        if (!figures({QStringLiteral("--child=long"), QStringLiteral("--steps=%1").arg(steps)}, f, state))
            return;
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["trails_KB"] = double(f[0]) / 1024;
        state.counters["heap_KB"] = double(f[1]) / 1024;
        state.counters["distinct_dots"] = double(f[2]);
        // The goal is on what the trails hold, their live heap: resident
        // memory also counts code and library pages that a long run first
        // touches late (seen: the same 1081 dots and heap after a million
        // steps and after a billion, with 136 KB more resident).
        longRun[steps] = f[1];
        if (const auto &[fewest, atFewest] = *longRun.begin(); fewest < steps) {
            state.counters["more_KB"] = double(f[1] - atFewest) / 1024;
            state.counters["more_resident_KB"] = double(f[0] - longResident) / 1024;
        } else {
            longResident = f[0];
        }
    }
}

void BM_WorstCase(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        long long f[3];
        if (!figures({QStringLiteral("--child=worst")}, f, state))
            return;
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["distinct_dots"] = double(f[2]);
        state.counters["bytes_per_dot"] = double(f[0]) / double(f[2]);
        state.counters["heap_per_dot"] = double(f[1]) / double(f[2]);
    }
}

// Three runs each way, in turns, and the medians: growing a window this
// large takes seconds, and load from elsewhere moves single runs a lot.
void BM_HugeWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::vector<double> figure[2][2];
        for (int run = 0; run < 3; ++run)
            for (int trails : {1, 0}) {
                long long f[3];
                if (!figures({QStringLiteral("--child=huge"), QStringLiteral("--trails=%1").arg(trails)}, f, state))
                    return;
                figure[trails][0].push_back(double(f[0]));
                figure[trails][1].push_back(double(f[1]));
            }
        const double with[2] = {bench::median(figure[1][0]), bench::median(figure[1][1])};
        const double without[2] = {bench::median(figure[0][0]), bench::median(figure[0][1])};
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["trails_MB"] = with[0] / 1e6;
        state.counters["bare_MB"] = without[0] / 1e6;
        state.counters["resize_s"] = with[1] / 1e9;
        state.counters["bare_resize_s"] = without[1] / 1e9;
        // Qt's own part of growing a window to 10000 x 10000 (its backing
        // store, the first full paint) takes seconds, with or without
        // trails, as a bare main window of the same size does: what the
        // trails add is what they may cost.
        state.counters["trails_resize_s"] = (with[1] - without[1]) / 1e9;
        state.counters["ratio"] = with[0] / without[0];
    }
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
        // Ten thousand dots are more than a year's steps: their picture is
        // already the one that ten million draw, on as many tiles.
        if (const auto year = besideDots.find(10000); dots > 10000 && year != besideDots.end() && year->second > 0)
            state.counters["vs_10000"] = beside / year->second;
    }
}

void BM_ManyLayouts(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        long long f[3];
        if (!figures({QStringLiteral("--child=layouts")}, f, state))
            return;
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["distinct_dots"] = double(f[2]);
        state.counters["raster_MB"] = double(f[1]) / 1e6;
        state.counters["trails_MB"] = double(f[0]) / 1e6;
        state.counters["beyond_raster_per_dot"] = double(f[0] - f[1]) / double(f[2]);
    }
}

void BM_HugePicture(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        long long f[3];
        if (!figures({QStringLiteral("--child=picture")}, f, state))
            return;
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["held_MB"] = double(f[0]) / 1e6;
        state.counters["picture_s"] = double(f[1]) / 1e9;
        state.counters["megapixels"] = double(f[2]) / 1e6;
    }
}

// A year of both trails, then full repaints of the client area alone, in
// a window of its own; the median.
void BM_YearRepaint(benchmark::State &state)
{
    selvaro::Scene scene;
    SceneView view;
    view.resize(792, 554);
    view.setScene(&scene);
    scene.MMneuClick(792, 554, 19, selvaro::FrameSonne);
    view.sceneReset();
    if (!bench::showExposed(view)) {
        state.SkipWithError("the client area could not be shown");
        return;
    }
    for (int i = 0; i < 360; ++i) {
        scene.TimerAnimationTimer(selvaro::FrameSonne, true, true);
        view.sceneStepped();
    }
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        view.repaint();
        const double took = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(took);
        times.push_back(took);
    }
    state.counters["dots"] = double(scene.SpurPunkte().size());
    state.counters["repaint_ms"] = bench::median(times) * 1e3;
}

BENCHMARK(BM_TrailMemory)->Arg(10)->Arg(10000)->Arg(10000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_WorstCase)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_HugeWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_HugePicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ManyLayouts)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_YearRepaint)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    const std::int64_t steps = std::stoll(bench::takeOption(argc, argv, "steps", "0"));
    if (child == "long")
        return longRunChild(steps);
    if (child == "worst")
        return worstCaseChild();
    if (child == "picture")
        return hugePictureChild(argc, argv);
    if (child == "layouts")
        return manyLayoutsChild(argc, argv);
    if (child == "huge")
        return hugeWindowChild(argc, argv, bench::takeOption(argc, argv, "trails") == "1");

    // --long-steps=N replaces the billion steps of the long run (about ten
    // minutes), for a shorter one.
    const std::int64_t longSteps = std::stoll(bench::takeOption(argc, argv, "long-steps", "1000000000"));
    benchmark::RegisterBenchmark("BM_LongRun", BM_LongRun)
        ->Arg(1000000)
        ->Arg(longSteps)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);

    QApplication app(argc, argv);
    using R = RatioReporter;
    return R::run(argc, argv,
                  {R::ratio("BM_TrailMemory/10000000", "BM_TrailMemory/10000000 beside_dots_MB",
                            "BM_TrailMemory/10 beside_dots_MB", std::nullopt),
                   R::value("BM_TrailMemory/10000000", "vs_10000", R::atMost(1.05)),
                   R::value("BM_TrailMemory/10000000", "bytes_per_dot", R::atMost(16)),
                   R::value("BM_LongRun/" + std::to_string(longSteps), "more_KB", R::atMost(64)),
                   R::value("BM_WorstCase", "bytes_per_dot", R::atMost(32)),
                   R::ratio("BM_HugeWindow", "BM_HugeWindow trails_MB", "bare_MB", R::atMost(1.2)),
                   R::value("BM_HugeWindow", "trails_resize_s", R::atMost(0.5)),
                   R::value("BM_ManyLayouts", "beyond_raster_per_dot", R::atMost(64)),
                   R::value("BM_YearRepaint", "repaint_ms", R::atMost(1)),
                   R::value("BM_HugePicture", "picture_s", R::atMost(1)),
                   R::value("BM_HugePicture", "held_MB", R::atMost(200))});
}
