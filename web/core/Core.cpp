// SPDX-License-Identifier: GPL-3.0-or-later
// The scene for the web page: one scene behind a handful of plain C
// functions, so that the page's script reads the bodies and the new trail
// dots straight out of the module's memory, one call a display frame.
#include "Counter.h"
#include "LunarPath.h"
#include "MoonPhase.h"
#include "PhaseTracker.h"
#include "Scene.h"
#include "TickSchedule.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

using namespace selvaro;

namespace {

Scene scene;
TickSchedule schedule;
// The phase marks, told what the scene does as the window's lesson menu
// tells its own: they are there whether or not the page shows them, and
// showing them starts them afresh.
PhaseTracker tracker;
bool phasesOn = false;
// Marks as phase, centre x, centre y, in the order they were made.
std::vector<double> marks;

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

void noteMarks(std::size_t from)
{
    const std::vector<PhaseTracker::Mark> &all = tracker.marks();
    for (std::size_t i = from; i < all.size(); ++i) {
        marks.push_back(double(all[i].phase));
        marks.push_back(all[i].x);
        marks.push_back(all[i].y);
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
    tracker.start(scene);
    noteBodies();
}

EMSCRIPTEN_KEEPALIVE void selvaro_reset(int cw, int ch, int sb, int frame)
{
    scene.MMneuClick(cw, ch, sb, frame);
    restartTarget();
    tracker.clear();
    tracker.start(scene);
    noteBodies();
}

EMSCRIPTEN_KEEPALIVE void selvaro_clear_trails()
{
    scene.clearTrails();
    tracker.clear();
}

// "Mondphasen auf der Mond-Spur": marks from the next step on.
EMSCRIPTEN_KEEPALIVE void selvaro_set_phases(int on)
{
    phasesOn = on != 0;
    tracker.clear();
    tracker.start(scene);
}

EMSCRIPTEN_KEEPALIVE const double *selvaro_marks() { return marks.data(); }

// Every mark kept, at selvaro_marks(); their number the result.
EMSCRIPTEN_KEEPALIVE int selvaro_all_marks()
{
    marks.clear();
    noteMarks(0);
    return int(marks.size() / 3);
}

// The marks the last steps made, at selvaro_marks(); their number the
// result.
EMSCRIPTEN_KEEPALIVE int selvaro_new_marks() { return int(marks.size() / 3); }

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
// made are at selvaro_dots(), their number the result, and the phase marks
// they made at selvaro_marks().
EMSCRIPTEN_KEEPALIVE int selvaro_steps(int n)
{
    dots.clear();
    marks.clear();
    for (int i = 0; i < n && !reached; ++i) {
        const std::uint64_t erde = scene.ErdSpurGemacht(), mond = scene.MondSpurGemacht();
        scene.TimerAnimationTimer();
        if (scene.ErdSpurGemacht() != erde)
            noteDot(dotAt(scene.Erde()));
        if (scene.MondSpurGemacht() != mond)
            noteDot(dotAt(scene.Mond()));
        if (phasesOn) {
            const std::size_t added = tracker.stepped(scene);
            noteMarks(tracker.marks().size() - added);
        }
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

// The Moon's path at any distance, for "Mondbahn bei jedem Abstand": the
// points as x, y at selvaro_path_points().
std::vector<double> pathPoints;

void notePoints(const std::vector<LunarPath::Point> &points)
{
    for (const LunarPath::Point &p : points) {
        pathPoints.push_back(p.x);
        pathPoints.push_back(p.y);
    }
}

EMSCRIPTEN_KEEPALIVE const double *selvaro_path_points() { return pathPoints.data(); }

// The program's ratio, the true one, the cusps', the convex path's, and the
// step of the first new moon.
EMSCRIPTEN_KEEPALIVE const double *selvaro_path_ratios()
{
    static const double ratios[]{LunarPath::ProgramRatio, LunarPath::TrueRatio, LunarPath::CuspRatio,
                                 LunarPath::ConvexRatio, LunarPath::firstNewMoon()};
    return ratios;
}

EMSCRIPTEN_KEEPALIVE int selvaro_path_year(double ratio, int samplesPerStep)
{
    pathPoints.clear();
    notePoints(LunarPath::year(ratio, samplesPerStep));
    return int(pathPoints.size() / 2);
}

// The Earth's way and then the Moon's about the first new moon; the number
// of points of each the result.
EMSCRIPTEN_KEEPALIVE int selvaro_path_near(double ratio, int samples)
{
    pathPoints.clear();
    const LunarPath::Stretch near = LunarPath::nearFirstNewMoon(ratio, samples);
    notePoints(near.earth);
    notePoints(near.moon);
    return int(near.earth.size());
}

EMSCRIPTEN_KEEPALIVE int selvaro_path_earth(double t)
{
    pathPoints.clear();
    notePoints({LunarPath::earth(t)});
    return 1;
}

EMSCRIPTEN_KEEPALIVE int selvaro_path_shape(double ratio) { return int(LunarPath::shape(ratio)); }
}
