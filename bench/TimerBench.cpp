// SPDX-License-Identifier: GPL-3.0-or-later
// How many steps a second the animation makes, with both trails on in frame
// "Sonne" and the window shown and painting, at 1, 16 and 100 ms, beside the
// ticks of a bare precise timer of the same interval in the same process over
// the same time.
//
// Beside the rate: how often the client area was painted and the animation
// timer woken (once a display frame at most), and the process's CPU time
// against the bare timer's, the window shown and idle meanwhile. At 1 ms the
// bare timer does nothing; at 16 and 100 ms it repaints a body-sized
// rectangle of a shown main window of the same size each tick, as the
// slowest animation must at least. Run it with QT_QPA_PLATFORM=xcb on a
// desktop to include the X server's share of the painting.
//
// The two take turns in slices, so that load from elsewhere on the machine
// falls on both alike. --seconds=S sets the time each gets in all (10 by
// default), --slices=N how many turns that is cut into (10).
#include "BenchSupport.h"
#include "LessonDisplay.h"
#include "LessonMenu.h"
#include "RatioReporter.h"
#include "Shared.h"
#include "Startup.h"
#include "USelvaro.h"

#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

int sliceMs = 1000;
int slices = 10;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

struct Spent {
    double wall = 0;
    double cpu = 0;
};

// Runs the event loop for a time, as precisely as a timer can end it; the
// wall and CPU seconds it took.
Spent runFor(int ms)
{
    QEventLoop loop;
    QElapsedTimer clock;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const double cpu = processCpuSeconds();
    clock.start();
    loop.exec();
    return {clock.nsecsElapsed() / 1e9, processCpuSeconds() - cpu};
}

Spent runSlice() { return runFor(sliceMs); }

class PaintCounter : public QObject {
public:
    std::int64_t paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

class WakeCounter : public QObject {
public:
    std::int64_t wakes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        wakes += event->type() == QEvent::Timer;
        return false;
    }
};

// The bare timer; with a widget, it repaints a body-sized rectangle of it
// each tick.
class TickCounter : public QObject {
public:
    std::int64_t ticks = 0;
    QWidget *repainted = nullptr;

protected:
    void timerEvent(QTimerEvent *) override
    {
        ++ticks;
        if (repainted)
            repainted->update(QRect(380, 250, 30, 30));
    }
};

// A plain main window of the form's size that paints its ground.
class Ground : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(255, 251, 240)); }
};

void BM_AnimationTimer(benchmark::State &state)
{
    const int interval = int(state.range(0));
    TForm1 form;
    shared::sunWithBothTrails(form);
    form.ScrollBarGeschw->setValue(1001 - interval);
    if (!bench::showExposed(form) || form.TimerAnimation->Interval() != interval) {
        state.SkipWithError("the window could not be shown at the interval");
        return;
    }
    QMainWindow bare;
    bare.setCentralWidget(new Ground);
    bare.resize(form.size());
    if (interval > 1 && !bench::showExposed(bare)) {
        state.SkipWithError("the bare window could not be shown");
        return;
    }
    // Each step leaves one dot per trail: the dots count the steps done.
    const auto steps = [&] { return std::int64_t(form.scene().SpurPunkte().made()) / 2; };
    PaintCounter painted;
    WakeCounter woken;
    // Start and Stop repaint the buttons and the panel once; that paint is
    // not the animation's, so it is done before a slice's clock starts.
    const auto settle = [] { QCoreApplication::sendPostedEvents(); };
    const auto animate = [&] {
        form.ButtonAnimStartClick(nullptr);
        settle();
        form.ClientArea->installEventFilter(&painted);
        form.TimerAnimation->installEventFilter(&woken);
        const Spent spent = runSlice();
        form.TimerAnimation->removeEventFilter(&woken);
        form.ClientArea->removeEventFilter(&painted);
        form.ButtonAnimStopClick(nullptr);
        settle();
        return spent;
    };
    // The bare timer and its window carry the same counting filters as the
    // animation's, so that neither pays for the counting alone.
    PaintCounter barePainted;
    WakeCounter bareWoken;
    const auto tick = [&] {
        TickCounter counter;
        if (interval > 1)
            counter.repainted = bare.centralWidget();
        bare.centralWidget()->installEventFilter(&barePainted);
        counter.installEventFilter(&bareWoken);
        const int id = counter.startTimer(interval, Qt::PreciseTimer);
        const Spent spent = runSlice();
        counter.killTimer(id);
        counter.removeEventFilter(&bareWoken);
        bare.centralWidget()->removeEventFilter(&barePainted);
        return std::pair{spent, counter.ticks};
    };

    for (auto _ : state) {
        Spent animated, plain;
        std::int64_t ticks = 0;
        const std::int64_t before = steps();
        for (int i = 0; i < slices; ++i) {
            // In the order A B B A A B ..., so neither always goes first.
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == 0) == (i % 2 == 0)) {
                    const Spent s = animate();
                    animated.wall += s.wall;
                    animated.cpu += s.cpu;
                } else {
                    const auto [s, n] = tick();
                    plain.wall += s.wall;
                    plain.cpu += s.cpu;
                    ticks += n;
                }
            }
        }
        const double done = double(steps() - before);
        const double frames = form.ClientArea->pacer().frameRate();
        state.SetIterationTime(animated.wall);
        state.counters["steps"] = done;
        state.counters["ticks"] = double(ticks);
        state.counters["steps_per_s"] = done / animated.wall;
        state.counters["ticks_per_s"] = double(ticks) / plain.wall;
        if (ticks > 0)
            state.counters["ratio"] = (done / animated.wall) / (double(ticks) / plain.wall);
        state.counters["cpu_us_per_step"] = animated.cpu / done * 1e6;
        state.counters["cpu_us_per_tick"] = plain.cpu / double(ticks) * 1e6;
        state.counters["paints_per_s"] = double(painted.paints) / animated.wall;
        state.counters["wakes_per_s"] = double(woken.wakes) / animated.wall;
        state.counters["frames_per_s"] = frames;
        state.counters["paints_per_frame"] = double(painted.paints) / animated.wall / frames;
        state.counters["wakes_per_frame"] = double(woken.wakes) / animated.wall / frames;
        state.counters["cpu_vs_bare"] = (animated.cpu / animated.wall) / (plain.cpu / plain.wall);
    }
}

BENCHMARK(BM_AnimationTimer)->Arg(1)->Arg(16)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The same at 1 ms with the lesson menu's phase marks on and off, in turns:
// steps a second and CPU time a step with the marks against without.
void BM_PhaseMarks(benchmark::State &state)
{
    TForm1 with, without;
    for (TForm1 *form : {&with, &without}) {
        shared::sunWithBothTrails(*form);
        form->ScrollBarGeschw->setValue(1000);
    }
    with.MMUnterricht->MMphasen->trigger();
    if (!bench::showExposed(with) || !bench::showExposed(without)) {
        state.SkipWithError("the windows could not be shown");
        return;
    }
    const auto run = [](TForm1 &form, Spent &spent, double &steps) {
        const std::int64_t before = std::int64_t(form.scene().SpurPunkte().made()) / 2;
        form.ButtonAnimStartClick(nullptr);
        const Spent s = runSlice();
        form.ButtonAnimStopClick(nullptr);
        spent.wall += s.wall;
        spent.cpu += s.cpu;
        steps += double(std::int64_t(form.scene().SpurPunkte().made()) / 2 - before);
    };
    for (auto _ : state) {
        Spent on, off;
        double stepsOn = 0, stepsOff = 0;
        for (int i = 0; i < slices; ++i) {
            if (i % 2 == 0) {
                run(with, on, stepsOn);
                run(without, off, stepsOff);
            } else {
                run(without, off, stepsOff);
                run(with, on, stepsOn);
            }
        }
        state.SetIterationTime(on.wall);
        state.counters["marks"] = double(with.lessonDisplay()->phaseMarks().marks().size());
        state.counters["steps_ratio"] = (stepsOn / on.wall) / (stepsOff / off.wall);
        state.counters["cpu_ratio"] = (on.cpu / stepsOn) / (off.cpu / stepsOff);
    }
}

BENCHMARK(BM_PhaseMarks)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// At 1 ms, the display's refresh rate changing from 60 Hz to the argument
// halfway through each slice: steps a second, and wake-ups a second, in the
// second halves. The animation timer is told the rate; the window's own
// paints keep the offscreen screen's.
void BM_RefreshRateChange(benchmark::State &state)
{
    TForm1 form;
    shared::sunWithBothTrails(form);
    form.ScrollBarGeschw->setValue(1000);
    qreal rate = 60;
    form.TimerAnimation->setFrameRate([&rate] { return rate; });
    if (!bench::showExposed(form)) {
        state.SkipWithError("the window could not be shown");
        return;
    }
    const auto steps = [&] { return std::int64_t(form.scene().SpurPunkte().made()) / 2; };
    WakeCounter woken;
    for (auto _ : state) {
        Spent after;
        std::int64_t done = 0;
        std::int64_t wakes = 0;
        for (int i = 0; i < slices; ++i) {
            rate = 60;
            form.ButtonAnimStartClick(nullptr);
            QCoreApplication::sendPostedEvents();
            runFor(sliceMs / 2);
            rate = qreal(state.range(0));
            const std::int64_t before = steps();
            form.TimerAnimation->installEventFilter(&woken);
            woken.wakes = 0;
            const Spent s = runFor(sliceMs - sliceMs / 2);
            form.TimerAnimation->removeEventFilter(&woken);
            form.ButtonAnimStopClick(nullptr);
            QCoreApplication::sendPostedEvents();
            after.wall += s.wall;
            after.cpu += s.cpu;
            done += steps() - before;
            wakes += woken.wakes;
        }
        state.SetIterationTime(after.wall);
        state.counters["steps_per_s"] = double(done) / after.wall;
        state.counters["wakes_per_s"] = double(wakes) / after.wall;
        state.counters["cpu_us_per_step"] = after.cpu / double(done) * 1e6;
    }
}

BENCHMARK(BM_RefreshRateChange)
    ->Arg(20)
    ->Arg(144)
    ->Arg(999)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatform();
    const double seconds = std::stod(bench::takeOption(argc, argv, "seconds", "10"));
    slices = std::max(1, std::stoi(bench::takeOption(argc, argv, "slices", "10")));
    sliceMs = std::max(1, int(seconds * 1000 / slices));
    QApplication app(argc, argv);
    selvaro::initializeApplication(app);
    using R = RatioReporter;
    std::vector<R::Goal> goals;
    for (const std::string interval : {"1", "16", "100"}) {
        const std::string name = "BM_AnimationTimer/" + interval;
        goals.push_back(R::ratio(name, name + " steps_per_s", name + " ticks_per_s", R::atLeast(0.95)));
        goals.push_back(R::value(name, "cpu_vs_bare", R::atMost(interval == "1" ? 1.0 : 1.2)));
        goals.push_back(
            R::value(name, "wakes_per_frame", interval == "1" ? std::optional(R::atMost(1.3)) : std::nullopt));
        goals.push_back(R::value(name, "paints_per_frame", R::atMost(1.1)));
    }
    goals.push_back(R::value("BM_AnimationTimer/1", "steps_per_s", R::atLeast(900)));
    goals.push_back(R::value("BM_PhaseMarks", "steps_ratio", R::atLeast(0.95)));
    goals.push_back(R::value("BM_PhaseMarks", "cpu_ratio", R::atMost(1.05)));
    for (const std::string rate : {"20", "144", "999", "1000"})
        goals.push_back(R::value("BM_RefreshRateChange/" + rate, "steps_per_s", R::atLeast(950)));
    return R::run(argc, argv, goals);
}
