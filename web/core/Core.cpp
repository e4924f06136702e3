// SPDX-License-Identifier: GPL-3.0-or-later
// The scene for the web page: one scene behind a handful of plain C
// functions, so that the page's script reads the bodies and the new trail
// dots straight out of the module's memory, one call a display frame.
#include "Counter.h"
#include "MoonPhase.h"
#include "Scene.h"
#include "TickSchedule.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

using namespace selvaro;

namespace {

Scene scene;
TickSchedule schedule;

std::int64_t nanoseconds(double ms) { return std::int64_t(ms * 1e6); }

// Erde, Sonne, Mond in their painting order: Left, Top, Width, Height,
// colour, visible.
std::int32_t bodies[3 * 6];
// Dots as Left, Top, colour, in the order they were made.
std::vector<std::int32_t> dots;
// The phase the animation runs to, while it does, and whether the last
// steps reached it.
std::optional<PhaseTarget> target;
bool reached = false;

// The way to the phase is counted from the scene as it is now: "neu" and a
// frame switch start the angles afresh.
void restartTarget()
{
    if (target)
        target.emplace(target->goal(), scene);
}

void noteBodies()
{
    int i = 0;
    for (const Body *b : scene.Bodies()) {
        bodies[i++] = b->Left;
        bodies[i++] = b->Top;
        bodies[i++] = b->Width;
        bodies[i++] = b->Height;
        bodies[i++] = std::int32_t(b->BrushColor);
        bodies[i++] = b->Visible;
    }
}

void noteDot(const TrailDot &d)
{
    dots.push_back(d.Left);
    dots.push_back(d.Top);
    dots.push_back(std::int32_t(d.Color));
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const std::int32_t *selvaro_bodies() { return bodies; }
EMSCRIPTEN_KEEPALIVE const std::int32_t *selvaro_dots() { return dots.data(); }

EMSCRIPTEN_KEEPALIVE void selvaro_layout(int cw, int ch, int sb, int frame)
{
    scene.RGBezugssystemClick(cw, ch, sb, frame);
    restartTarget();
    noteBodies();
}

EMSCRIPTEN_KEEPALIVE void selvaro_reset(int cw, int ch, int sb, int frame)
{
    scene.MMneuClick(cw, ch, sb, frame);
    restartTarget();
    noteBodies();
}

EMSCRIPTEN_KEEPALIVE void selvaro_clear_trails() { scene.clearTrails(); }

// What the steps apply, set when the user changes a box: the frame is the
// last layout's.
EMSCRIPTEN_KEEPALIVE void selvaro_set_trails(int erdSpur, int mondSpur)
{
    scene.setErdSpur(erdSpur != 0);
    scene.setMondSpur(mondSpur != 0);
}

// Runs to the next full moon (0), new moon (1) or half moon (2): the steps
// stop on the first step at or after it. Any other goal forgets it.
EMSCRIPTEN_KEEPALIVE void selvaro_seek(int goal)
{
    reached = false;
    if (goal >= PhaseTarget::Vollmond && goal <= PhaseTarget::Halbmond)
        target.emplace(PhaseTarget::Goal(goal), scene);
    else
        target.reset();
}

// The goal sought, or -1.
EMSCRIPTEN_KEEPALIVE int selvaro_seeking() { return target ? int(target->goal()) : -1; }

// Whether the last steps stopped on the phase sought; told once.
EMSCRIPTEN_KEEPALIVE int selvaro_reached()
{
    const bool r = reached;
    reached = false;
    return r;
}

// Makes n steps, fewer where one reaches the phase sought; the dots they
// made are at selvaro_dots(), their number the result.
EMSCRIPTEN_KEEPALIVE int selvaro_steps(int n)
{
    dots.clear();
    for (int i = 0; i < n && !reached; ++i) {
        const std::uint64_t erde = scene.ErdSpurGemacht(), mond = scene.MondSpurGemacht();
        scene.TimerAnimationTimer();
        if (scene.ErdSpurGemacht() != erde)
            noteDot(dotAt(scene.Erde()));
        if (scene.MondSpurGemacht() != mond)
            noteDot(dotAt(scene.Mond()));
        if (target && target->stepped(scene)) {
            target.reset();
            reached = true;
        }
    }
    noteBodies();
    return int(dots.size() / 3);
}

// The steps since "neu".
EMSCRIPTEN_KEEPALIVE double selvaro_schritte() { return double(scene.Schritte()); }

// Whether the Moon's trail has dots since "neu" or "Spuren löschen".
EMSCRIPTEN_KEEPALIVE int selvaro_mond_spur() { return scene.MondSpurGemacht() > 0; }

// The counter's numbers at one step every intervalMs: days, years, the days
// past them, lunar cycles, steps a second, the decimals to write them with,
// and the Moon's laps round the Earth with the days a lap takes.
EMSCRIPTEN_KEEPALIVE const double *selvaro_counter(int intervalMs)
{
    static double counter[8];
    const Counter::Calendar c = Counter::calendar(scene.Schritte());
    const Counter::Rate r = Counter::rate(intervalMs);
    counter[0] = double(c.days);
    counter[1] = double(c.years);
    counter[2] = double(c.daysOfYear);
    counter[3] = double(c.cycles);
    counter[4] = r.stepsPerSecond;
    counter[5] = r.decimals;
    counter[6] = double(Counter::laps(scene.Schritte()));
    counter[7] = Counter::StepsPerLap;
    return counter;
}

// The Moon as the Earth sees it and where the sunlight comes from: the
// phase angle and the Sun's direction in whole degrees (the steps turn both
// by whole degrees, so each names one of the pictures made for it), the lit
// part in hundredths as the inset rounds it, and the phase's name.
EMSCRIPTEN_KEEPALIVE const std::int32_t *selvaro_phase()
{
    static std::int32_t phase[4];
    const auto degrees = [](double a) { return std::int32_t(std::lround(a * 180 / std::numbers::pi)) % 360; };
    const double angle = MoonPhase::angle(scene);
    phase[0] = degrees(angle);
    phase[1] = degrees(MoonPhase::sunDirection(scene));
    phase[2] = std::int32_t(std::lround(MoonPhase::litFraction(angle) * 100));
    phase[3] = MoonPhase::name(angle);
    return phase;
}

// Every distinct dot kept, in the order they are drawn, at selvaro_dots();
// their number the result. A picture drawn afresh (another pixel ratio, a
// zoom) draws these.
EMSCRIPTEN_KEEPALIVE int selvaro_all_dots()
{
    dots.clear();
    for (const TrailDot &d : scene.SpurPunkte())
        noteDot(d);
    return int(dots.size() / 3);
}

// The animation timer's ticks, on the page's clock in milliseconds: the
// timer (re)starts at now with the interval, and each display frame takes
// the ticks due by then.
EMSCRIPTEN_KEEPALIVE void selvaro_timer_start(double nowMs, int intervalMs)
{
    schedule.start(nanoseconds(nowMs), intervalMs);
}

// The page wakes at each display frame: up to a frame's interval the wakes
// are the frames themselves.
EMSCRIPTEN_KEEPALIVE int selvaro_timer_take(double nowMs, double frameMs)
{
    const std::int64_t frame = nanoseconds(frameMs);
    return int(schedule.take(nanoseconds(nowMs), frame, schedule.intervalNs() <= frame ? frame : 0));
}
}
