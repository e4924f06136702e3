// SPDX-License-Identifier: GPL-3.0-or-later
#include "TickSchedule.h"

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace
