// SPDX-License-Identifier: GPL-3.0-or-later
// What a paint of the client area costs with long trails against what it
// costs with none: the part one step damages, and the whole area as an
// expose paints it.
//
// Both go through Qt's own paint path: repaint() hands the region to the
// window's repaint manager, which paints the client area and any control
// over it into the backing store and flushes it, just as it does for the
// update() calls of a step or for an expose. The step's region is the one
// Qt itself asked the client area to paint after a real step.
//
// And a paint at another pixel ratio, which draws its dots straight from the
// kept ones, after a billion steps (11.6 days at 1 ms) against after ten
// thousand.
#include "BenchSupport.h"
#include "RatioReporter.h"
#include "Scene.h"
#include "SceneView.h"
#include "Startup.h"
#include "USelvaro.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QRegion>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records the regions the client area is asked to paint.
class PaintWatch : public QObject {
public:
    QRegion last;
    std::int64_t paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            last = static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        return false;
    }
};

// A shown window in frame "Sonne" whose two trails hold the given number of
// dots between them, and the region its last step painted.
struct TrailedWindow {
    std::int64_t dots = 0;
    std::unique_ptr<TForm1> form;
    PaintWatch watch;
    QRegion stepRegion;

    bool build(std::int64_t count)
    {
        dots = count;
        form = std::make_unique<TForm1>();
        form->RGBezugssystemSonne->click();
        form->CBErdspur->setChecked(count > 0);
        form->CBMondspur->setChecked(count > 0);
        // Every count leaves the bodies at the same place, 5,000 steps on
        // (modulo a year and a lunar cycle), so each paints the same pixels.
        const std::int64_t steps = count > 0 ? count / 2 : 5000;
        // The hidden window draws its dots into the layer without asking
        // for paints, which keeps setting up ten million dots quick.
        for (std::int64_t i = 1; i < steps; ++i)
            form->TimerAnimationTimer(nullptr);
        form->ClientArea->installEventFilter(&watch);
        if (!bench::showExposed(*form))
            return false;
        watch.last = QRegion();
        form->TimerAnimationTimer(nullptr);
        // Shown at the next display frame.
        QElapsedTimer waited;
        waited.start();
        while (watch.last.isEmpty() && waited.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        stepRegion = watch.last;
        // Both boxes ticked in every window, so that they paint alike.
        form->CBErdspur->setChecked(true);
        form->CBMondspur->setChecked(true);
        QCoreApplication::processEvents();
        return !stepRegion.isEmpty() && std::int64_t(form->scene().SpurPunkte().made()) == count;
    }
};

// One window for each count, built once for all the benchmarks of its
// count; they must go before the application object does.
std::map<std::int64_t, std::unique_ptr<TrailedWindow>> windows;

TrailedWindow *windowWith(std::int64_t dots)
{
    std::unique_ptr<TrailedWindow> &w = windows[dots];
    if (!w) {
        w = std::make_unique<TrailedWindow>();
        if (!w->build(dots))
            w->form.reset();
    }
    return w->form ? w.get() : nullptr;
}

double area(const QRegion &region)
{
    double pixels = 0;
    for (const QRect &r : region)
        pixels += double(r.width()) * r.height();
    return pixels;
}

// Each iteration paints the window with dots and the one without in turn,
// a block of the given number of paints each, so that both see the same
// load from elsewhere on the machine; the medians of the blocks leave out
// those a burst of that load fell on.
template<typename Paint>
void comparePaints(benchmark::State &state, int perBlock, Paint paint, const QRegion &painted)
{
    TrailedWindow *dotted = windowWith(state.range(0));
    TrailedWindow *empty = windowWith(0);
    if (!dotted || !empty) {
        state.SkipWithError("the windows could not be set up");
        return;
    }
    const auto block = [&](TrailedWindow &w) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < perBlock; ++i)
            paint(w);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> withDots, withNone;
    const std::int64_t paintsBefore = dotted->watch.paints;
    bool dottedFirst = true;
    for (auto _ : state) {
        double d = 0, e = 0;
        if (dottedFirst) {
            d = block(*dotted);
            e = block(*empty);
        } else {
            e = block(*empty);
            d = block(*dotted);
        }
        dottedFirst = !dottedFirst;
        withDots.push_back(d / perBlock);
        withNone.push_back(e / perBlock);
        state.SetIterationTime(d + e);
    }
    state.counters["dots"] = double(dotted->dots);
    state.counters["pixels"] = area(painted);
    state.counters["paints"] = double(dotted->watch.paints - paintsBefore) / double(perBlock * withDots.size());
    const double dots = bench::median(withDots), none = bench::median(withNone);
    state.counters["dots_us"] = dots * 1e6;
    state.counters["none_us"] = none * 1e6;
    if (none > 0)
        state.counters["ratio"] = dots / none;
}

// What one step damages, as Qt asked the client area to paint it.
void BM_StepPaint(benchmark::State &state)
{
    TrailedWindow *w = windowWith(state.range(0));
    comparePaints(
        state, 64, [](TrailedWindow &w) { w.form->ClientArea->repaint(w.stepRegion); }, w ? w->stepRegion : QRegion());
}

// The whole client area with the controls on it, as an expose paints it.
void BM_ExposePaint(benchmark::State &state)
{
    TrailedWindow *w = windowWith(state.range(0));
    comparePaints(
        state, 4, [](TrailedWindow &w) { w.form->ClientArea->repaint(); },
        w ? QRegion(w->form->ClientArea->rect()) : QRegion());
}

// A scene stepped the given number of times in frame "Sonne" with both trails,
// half of them before a frame switch and back, and a client area showing it.
struct SteppedView {
    selvaro::Scene scene;
    std::unique_ptr<SceneView> view;
};
std::map<std::int64_t, std::unique_ptr<SteppedView>> steppedViews;

SteppedView &viewAfter(std::int64_t steps)
{
    std::unique_ptr<SteppedView> &v = steppedViews[steps];
    if (!v) {
        v = std::make_unique<SteppedView>();
        v->scene.MMneuClick(792, 554, 19, selvaro::FrameSonne);
        for (std::int64_t i = 0; i < steps; ++i) {
            if (i == steps / 2) {
                v->scene.RGBezugssystemClick(792, 554, 19, selvaro::FrameErde);
                v->scene.RGBezugssystemClick(792, 554, 19, selvaro::FrameSonne);
            }
            v->scene.TimerAnimationTimer(selvaro::FrameSonne, true, true);
        }
        v->view = std::make_unique<SceneView>();
        v->view->resize(792, 554);
        v->view->setScene(&v->scene);
        v->view->sceneReset();
    }
    return *v;
}

// Each paint at the other pixel ratio draws from the store; the paint itself
// covers one pixel.
void BM_Redraw(benchmark::State &state)
{
    SteppedView &v = viewAfter(state.range(0));
    QImage pictures[2] = {QImage(2, 2, QImage::Format_RGB32), QImage(4, 4, QImage::Format_RGB32)};
    pictures[1].setDevicePixelRatio(2);
    std::vector<double> times;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        v.view->render(&pictures[++i % 2], QPoint(), QRegion(0, 0, 1, 1), QWidget::DrawWindowBackground);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        times.push_back(took.count());
    }
    state.counters["dots"] = double(v.scene.SpurPunkte().size());
    state.counters["redraw_ms"] = bench::median(times) * 1e3;
    static double fewest = 0;
    if (state.range(0) == 10000)
        fewest = bench::median(times);
    else if (fewest > 0)
        state.counters["ratio"] = bench::median(times) / fewest;
}

BENCHMARK(BM_StepPaint)->Arg(10000)->Arg(1000000)->Arg(10000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExposePaint)->Arg(10000)->Arg(1000000)->Arg(10000000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    selvaro::initializeApplication(app);
    // --redraw-steps=N replaces the billion steps (about ten minutes) for a
    // shorter run.
    const std::int64_t redrawSteps = std::stoll(bench::takeOption(argc, argv, "redraw-steps", "1000000000"));
    benchmark::RegisterBenchmark("BM_Redraw", BM_Redraw)
        ->Arg(10000)
        ->Arg(redrawSteps)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    using R = RatioReporter;
    const std::string redraw = "BM_Redraw/" + std::to_string(redrawSteps);
    const auto against = [](const std::string &paint, std::optional<R::Bound> goal) {
        return R::ratio(paint, paint + " dots_us", paint + " none_us", goal);
    };
    const int result = R::run(
        argc, argv,
        {against("BM_StepPaint/10000", std::nullopt), against("BM_StepPaint/1000000", R::atMost(1.2)),
         against("BM_StepPaint/10000000", R::atMost(1.5)), against("BM_ExposePaint/10000", std::nullopt),
         against("BM_ExposePaint/1000000", R::atMost(1.2)), against("BM_ExposePaint/10000000", R::atMost(1.5)),
         R::value(redraw, "redraw_ms", R::atMost(2)), R::ratio(redraw, redraw, "BM_Redraw/10000", R::atMost(1.2))});
    windows.clear();
    steppedViews.clear();
    return result;
}
