// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_COUNTER_H
#define SELVARO_SCENE_COUNTER_H

#include <cstdint>

namespace selvaro {

// What the lesson's counter says, as numbers: the steps since "neu" in the
// model's calendar, where a step is a day, and the animation's speed. The
// words around them are the face's own.
class Counter {
public:
    static constexpr std::uint64_t StepsPerYear = 360;
    static constexpr std::uint64_t StepsPerCycle = 30;
    // Seen from the resting Earth the Moon turns 13 degrees a day, 12 of its
    // own and 1 of the Earth's: one lap round the Earth (the sidereal
    // month) takes 360/13 days, while the same phase comes again only after
    // 30 (the synodic month), as the Earth has moved on round the Sun.
    static constexpr std::uint64_t LapDegreesPerStep = 13;
    static constexpr double StepsPerLap = 360.0 / LapDegreesPerStep;

    struct Calendar {
        std::uint64_t days;
        std::uint64_t years;
        // The days past the whole years.
        std::uint64_t daysOfYear;
        std::uint64_t cycles;
    };

    // Steps a second as they are written: whole from 10 on, one decimal
    // below, and a rate that reads whole at that precision (999 ms: 1.001)
    // as the whole one, so that one number always comes in the same words.
    struct Rate {
        double stepsPerSecond;
        int decimals;
    };

    static constexpr Calendar calendar(std::uint64_t steps)
    {
        return {steps, steps / StepsPerYear, steps % StepsPerYear, steps / StepsPerCycle};
    }

    // The Moon's whole laps round the Earth in that many steps.
    static constexpr std::uint64_t laps(std::uint64_t steps) { return steps * LapDegreesPerStep / 360; }

    // At one step every intervalMs milliseconds; below 1 ms, as at 1 ms.
    static Rate rate(int intervalMs);
};

} // namespace selvaro

#endif
