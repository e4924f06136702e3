// SPDX-License-Identifier: GPL-3.0-or-later
// The counter's numbers: a step is a day, 360 make a year and 30 a lunar
// cycle; and the steps a second that the speed's words are chosen from.
#include "Counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

using selvaro::Counter;

namespace {

// One step count and the whole calendar that Counter::calendar must give for it.
struct CalendarCase {
    std::uint64_t steps;
    Counter::Calendar expected;
};

// GoogleTest finds this by argument lookup and uses it to name a failing parameter by its step
// count.
void PrintTo(const CalendarCase &c, std::ostream *os) { *os << c.steps << " steps"; }

class CounterCalendar : public testing::TestWithParam<CalendarCase> { };

TEST_P(CounterCalendar, DaysYearsAndCycles)
{
    // Each field is checked on its own so a failure names the one that is wrong. For 10000000
    // steps: 10000000 / 360 = 27777 years, 10000000 - 27777 * 360 = 280 days of the year, and
    // 10000000 / 30 = 333333 cycles.
    const Counter::Calendar c = Counter::calendar(GetParam().steps);
    const Counter::Calendar &e = GetParam().expected;
    EXPECT_EQ(c.days, e.days);
    EXPECT_EQ(c.years, e.years);
    EXPECT_EQ(c.daysOfYear, e.daysOfYear);
    EXPECT_EQ(c.cycles, e.cycles);
}

// The cases sit on the edges: 29/30 is the first cycle and 359/360 the first year. 390 is 1 year
// and 30 days, which is 13 cycles.
INSTANTIATE_TEST_SUITE_P(Steps, CounterCalendar,
                         testing::Values(CalendarCase{0, {0, 0, 0, 0}}, CalendarCase{1, {1, 0, 1, 0}},
                                         CalendarCase{27, {27, 0, 27, 0}}, CalendarCase{28, {28, 0, 28, 0}},
                                         CalendarCase{30, {30, 0, 30, 1}}, CalendarCase{359, {359, 0, 359, 11}},
                                         CalendarCase{360, {360, 1, 0, 12}}, CalendarCase{390, {390, 1, 30, 13}},
                                         // Ten million steps, as a long lesson at 1 ms makes.
                                         CalendarCase{10000000, {10000000, 27777, 280, 333333}}),
                         [](const auto &info) { return std::to_string(info.param.steps); });

// A lap is 360/13 = 27.69 days: the 28th day completes the first, and a
// year of 360 days holds 13 of them against 12 lunar cycles.
TEST(CounterLaps, SiderealMonths)
{
    // Pairs of steps and completed laps. 55 * 13 / 360 = 1.99 gives 1 lap, while 56 * 13 / 360 =
    // 2.02 gives 2.
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {
        {0, 0},
        {1, 0},
        {27, 0},
        {28, 1},
        {30, 1},
        {55, 1},
        {56, 2},
        {359, 12},
        {360, 13},
        {390, 14},
        {10000000, 361111},
    };
    for (const auto &[steps, laps] : cases) {
        EXPECT_EQ(Counter::laps(steps), laps) << steps << " steps";
        // The same count comes from floor(steps * 13 / 360) in double. Every product here is far
        // below 2^53, so the double is exact enough to floor.
        EXPECT_EQ(Counter::laps(steps), std::uint64_t(std::floor(double(steps) * 13 / 360))) << steps << " steps";
    }
}

struct RateCase {
    const char *name;
    int intervalMs;
    Counter::Rate expected;
};

void PrintTo(const RateCase &c, std::ostream *os) { *os << c.intervalMs << " ms"; }

class CounterRate : public testing::TestWithParam<RateCase> { };

TEST_P(CounterRate, StepsASecondAsWritten)
{
    // stepsPerSecond is compared exactly, so rate must give the very double of each literal, for
    // example 1.7. With 600 ms, 1000 / 600 = 1.667 is written 1.7 at one decimal. From 10 up it is
    // whole: 95 ms gives 10.53, which becomes 11. 0 ms gives 1000, as 1 ms does.
    const Counter::Rate r = Counter::rate(GetParam().intervalMs);
    EXPECT_EQ(r.stepsPerSecond, GetParam().expected.stepsPerSecond);
    EXPECT_EQ(r.decimals, GetParam().expected.decimals);
}

INSTANTIATE_TEST_SUITE_P(Intervals, CounterRate,
                         testing::Values(RateCase{"start", 250, {4, 0}}, RateCase{"slowest", 1000, {1, 0}},
                                         // 1.001 and 1.996 read whole at one decimal.
                                         RateCase{"next_to_slowest", 999, {1, 0}}, RateCase{"nearly_two", 501, {2, 0}},
                                         RateCase{"one_decimal", 600, {1.7, 1}},
                                         RateCase{"just_below_ten", 105, {9.5, 1}},
                                         RateCase{"last_below_ten", 101, {9.9, 1}}, RateCase{"ten", 100, {10, 0}},
                                         RateCase{"whole_from_ten", 95, {11, 0}}, RateCase{"many", 3, {333, 0}},
                                         RateCase{"fastest", 1, {1000, 0}}, RateCase{"below_one_ms", 0, {1000, 0}}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
