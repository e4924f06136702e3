// SPDX-License-Identifier: GPL-3.0-or-later
#include "TickSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using selvaro::TickSchedule;

namespace {

constexpr std::int64_t ms = 1000000;
constexpr std::int64_t Frame60 = 16666667;

struct Wakes {
    const char *name;
    int intervalMs;
    std::int64_t frameNs;
    std::int64_t wakeNs; // 0: a wake for each tick
    std::vector<std::int64_t> wakesNs; // since the start
    std::vector<std::int64_t> ticks; // delivered by each wake
};

class TickScheduleTest : public testing::TestWithParam<Wakes> { };

TEST_P(TickScheduleTest, DeliversTheTicksDueAtEachWake)
{
    const Wakes &w = GetParam();
    TickSchedule s;
    const std::int64_t start = 5000 * ms;
    s.start(start, w.intervalMs);
    std::vector<std::int64_t> got;
    for (const std::int64_t t : w.wakesNs)
        got.push_back(s.take(start + t, w.frameNs, w.wakeNs));
    EXPECT_EQ(got, w.ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickScheduleTest,
    testing::Values(
        // The first tick one interval after the start, none before.
        Wakes{"first_tick_one_interval_after_start",
              250,
              Frame60,
              0,
              {249 * ms, 250 * ms, 499 * ms, 500 * ms},
              {0, 1, 0, 1}},
        // At 1 ms a wake each frame makes that frame's ticks.
        Wakes{"one_ms_paced_by_frames", 1, Frame60, 17 * ms, {17 * ms, 34 * ms, 51 * ms, 68 * ms}, {17, 17, 17, 17}},
        // After a stall at 1 ms only one frame's ticks are made up.
        Wakes{"stall_makes_up_one_frame", 1, Frame60, 17 * ms, {17 * ms, 600 * ms, 617 * ms}, {17, 16, 17}},
        // At or above a frame, a late wake makes one tick, as a classic
        // timer's late message does.
        Wakes{"late_wake_at_a_long_interval", 100, Frame60, 0, {100 * ms, 450 * ms, 500 * ms}, {1, 1, 1}},
        // A wake that comes early makes nothing.
        Wakes{"early_wake", 20, Frame60, 0, {10 * ms, 19 * ms, 21 * ms}, {0, 0, 1}},
        // At 1000 Hz, 1 ms wakes that come 3 ms late still make every tick:
        // what a wake may make late is no less than at 60 Hz.
        Wakes{"late_wakes_at_1000_hz", 1, 1 * ms, 1 * ms, {4 * ms, 8 * ms, 12 * ms}, {4, 4, 4}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TickSchedule, AThousandTicksASecondAtOneMillisecond)
{
    TickSchedule s;
    s.start(0, 1);
    std::int64_t ticks = 0;
    for (std::int64_t frame = 1; frame <= 60; ++frame)
        ticks += s.take(frame * 1000 * ms / 60, Frame60, 17 * ms);
    EXPECT_EQ(ticks, 1000);
}

TEST(TickSchedule, RestartCountsFromTheRestart)
{
    TickSchedule s;
    s.start(0, 10);
    EXPECT_EQ(s.take(35 * ms, Frame60, 0), 1);
    s.start(35 * ms, 10);
    EXPECT_EQ(s.take(44 * ms, Frame60, 0), 0);
    EXPECT_EQ(s.nextDueNs(), 45 * ms);
    EXPECT_EQ(s.take(45 * ms, Frame60, 0), 1);
}

// The window's animation timer as it uses the schedule: up to a frame's
// interval, a system timer of whole milliseconds started after each wake's
// work, to wake on the next frame of the grid; above, a wake each interval.
// Every wake comes a little late, as a system timer's do.
struct GridRun {
    std::int64_t wakes = 0;
    std::int64_t ticks = 0;
    // Wakes that made no tick, one, or more.
    std::int64_t idle = 0;
    std::int64_t single = 0;
    std::int64_t multiple = 0;
    // Frames of the grid without a wake of their own, or with two.
    std::int64_t framesMissed = 0;
    std::int64_t framesTwice = 0;
    std::int64_t lastFrameNs = 0;
    std::int64_t lastWakeNs = 0;
};

constexpr std::int64_t Start = 5000 * ms;
constexpr std::int64_t WorkNs = 300000;
constexpr std::int64_t LateNs = 60000;

GridRun runFor(TickSchedule &s, std::int64_t &now, std::int64_t untilNs, int intervalMs, double rate)
{
    GridRun r;
    const auto frameNs = std::int64_t(1e9 / rate);
    const bool paced = std::int64_t(intervalMs) * ms <= frameNs;
    std::int64_t frame = -1;
    while (now < untilNs) {
        if (paced) {
            const std::int64_t wake = s.msToNextFrame(now, rate);
            const std::int64_t next = s.nextFrameNs(now, rate);
            now += wake * ms + LateNs;
            // The frame this wake shows: the last one that began by now.
            const auto shown = std::int64_t(std::floor(double(now - Start) * rate / 1e9 + 1e-9));
            if (frame >= 0) {
                r.framesMissed += shown > frame + 1 ? shown - frame - 1 : 0;
                r.framesTwice += shown == frame;
            }
            frame = shown;
            r.lastFrameNs = next;
        } else {
            now = s.nextDueNs() + LateNs;
        }
        const std::int64_t n = s.take(now, frameNs, paced ? frameNs : 0);
        ++r.wakes;
        r.ticks += n;
        r.lastWakeNs = now;
        (n == 0 ? r.idle : n == 1 ? r.single : r.multiple) += 1;
        now += WorkNs;
    }
    return r;
}

struct Grid {
    const char *name;
    double rate;
    int intervalMs;
};

class FrameGridTest : public testing::TestWithParam<Grid> { };

// An hour of frames: a wake for every frame of the display, none twice, the
// last on the hour as the grid has it, and every tick made. At an interval
// that divides into the frame each frame shows one new step; where it does
// not, the steps that are left over go to single frames as they fall due.
TEST_P(FrameGridTest, AWakeOnEveryFrameForAnHour)
{
    const Grid &g = GetParam();
    TickSchedule s;
    std::int64_t now = Start;
    s.start(now, g.intervalMs);
    const std::int64_t hour = 3600 * std::int64_t(1000) * ms;
    const GridRun r = runFor(s, now, Start + hour, g.intervalMs, g.rate);
    const auto frameNs = std::int64_t(1e9 / g.rate);
    EXPECT_EQ(r.ticks, (r.lastWakeNs - Start) / (std::int64_t(g.intervalMs) * ms));
    if (std::int64_t(g.intervalMs) * ms > frameNs) {
        // A wake of its own for each tick, as before.
        EXPECT_EQ(r.wakes, r.single);
        return;
    }
    const auto frames = std::int64_t(std::llround(double(hour) * g.rate / 1e9));
    EXPECT_NEAR(double(r.wakes), double(frames), 1);
    EXPECT_EQ(r.framesMissed, 0);
    EXPECT_EQ(r.framesTwice, 0);
    // Frame k of the grid at start + k / rate, to the nanosecond's rounding,
    // after an hour as after a second.
    const double k = std::round(double(r.lastFrameNs - Start) * g.rate / 1e9);
    EXPECT_NEAR(double(r.lastFrameNs - Start), k * 1e9 / g.rate, 1.0);
    if (g.intervalMs == 1)
        return;
    // More ticks than frames: the surplus frames show two steps, the others
    // one, and none shows none.
    EXPECT_EQ(r.idle, 0);
    EXPECT_EQ(r.multiple, r.ticks - r.wakes);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameGridTest,
                         testing::Values(Grid{"at_60_hz_1_ms", 60, 1}, Grid{"at_60_hz_16_ms", 60, 16},
                                         Grid{"at_60_hz_17_ms", 60, 17}, Grid{"at_60_hz_100_ms", 60, 100},
                                         Grid{"at_59_94_hz_1_ms", 60000.0 / 1001, 1},
                                         Grid{"at_59_94_hz_16_ms", 60000.0 / 1001, 16}, Grid{"at_144_hz_1_ms", 144, 1},
                                         Grid{"at_144_hz_5_ms", 144, 5}, Grid{"at_144_hz_16_ms", 144, 16}),
                         [](const auto &info) { return std::string(info.param.name); });

// The waits at 60 Hz from the start: 17, 17 and 16 ms, three frames in
// 50 ms, and a wait never ends before its frame.
TEST(FrameGrid, WaitsOfSixteenAndSeventeenMilliseconds)
{
    TickSchedule s;
    s.start(0, 1);
    std::vector<std::int64_t> waits;
    std::int64_t now = 0;
    for (int i = 0; i < 6; ++i) {
        const std::int64_t wait = s.msToNextFrame(now, 60);
        waits.push_back(wait);
        now += wait * ms;
    }
    EXPECT_EQ(waits, (std::vector<std::int64_t>{17, 17, 16, 17, 17, 16}));
    EXPECT_EQ(now, 100 * ms);
}

// A stall lets the frames it covered go: the next wake is on the grid's
// next frame, not a frame after the stall, and it makes up one frame's
// ticks, not the stall's.
TEST(FrameGrid, AStallSkipsTheFramesItCovered)
{
    TickSchedule s;
    s.start(0, 1);
    std::int64_t now = 0;
    std::int64_t ticks = 0;
    for (int i = 0; i < 3; ++i) {
        now += s.msToNextFrame(now, 60) * ms;
        ticks += s.take(now, Frame60, Frame60);
    }
    EXPECT_EQ(ticks, 50);
    now += 600 * ms;
    EXPECT_EQ(s.nextFrameNs(now, 60), 666666667);
    EXPECT_EQ(s.take(now, Frame60, Frame60), 16);
    now = 666666667 + 100000;
    EXPECT_EQ(s.take(now, Frame60, Frame60), 16);
    EXPECT_EQ(s.nextFrameNs(now, 60), 683333333);
}

// Another refresh rate while running: its grid begins at the frame last
// woken for, so that no frame is shorter than the new rate's.
TEST(FrameGrid, ANewRateStartsAGridAtTheLastFrame)
{
    TickSchedule s;
    s.start(0, 1);
    EXPECT_EQ(s.nextFrameNs(0, 60), 16666667);
    EXPECT_EQ(s.nextFrameNs(16666667 + 200000, 60), 33333333);
    EXPECT_EQ(s.nextFrameNs(33333333 + 100000, 144), 33333333 + 6944444);
    EXPECT_EQ(s.gridFrameNs(), 6944444);
    // A restart starts the grid again.
    s.start(50 * ms, 1);
    EXPECT_EQ(s.nextFrameNs(50 * ms, 144), 50 * ms + 6944444);
}

} // namespace
