// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon's phase as seen from the Earth, against angles worked out here
// from the model's rates alone: after a layout the Moon stands at full moon
// (0 degrees from the Sun-Earth line, on the side away from the Sun), and
// each step turns it 12 degrees further, so its angle from the Sun, seen
// from the Earth, is 180 + 12 n degrees after n steps.
#include "MoonPhase.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using selvaro::MoonPhase;
using selvaro::PhaseTarget;
using selvaro::Scene;

namespace {

constexpr double Pi = std::numbers::pi;

double expectedDegrees(int steps) { return std::fmod(180.0 + 12.0 * steps, 360.0); }

// What a class calls the Moon on each of a cycle's 30 days, from full moon.
MoonPhase::Name expectedName(int steps)
{
    using enum MoonPhase::Name;
    static const MoonPhase::Name days[30] = {
        Vollmond,         Vollmond,         AbnehmenderMond,  AbnehmenderMond,  AbnehmenderMond,  AbnehmenderMond,
        AbnehmenderMond,  LetztesViertel,   LetztesViertel,   AbnehmendeSichel, AbnehmendeSichel, AbnehmendeSichel,
        AbnehmendeSichel, AbnehmendeSichel, Neumond,          Neumond,          Neumond,          ZunehmendeSichel,
        ZunehmendeSichel, ZunehmendeSichel, ZunehmendeSichel, ZunehmendeSichel, ErstesViertel,    ErstesViertel,
        ZunehmenderMond,  ZunehmenderMond,  ZunehmenderMond,  ZunehmenderMond,  ZunehmenderMond,  Vollmond,
    };
    return days[steps % 30];
}

Scene laidOut(int frame)
{
    Scene scene;
    scene.MMneuClick(792, 554, 19, frame);
    return scene;
}

class MoonPhaseInFrame : public testing::TestWithParam<int> { };

// Ten cycles in either frame: the angle, the lit part and the name at every
// step, the four phases' own days included.
TEST_P(MoonPhaseInFrame, AngleLitPartAndNameAtEveryStep)
{
    Scene scene = laidOut(GetParam());
    for (int n = 0; n <= 300; ++n) {
        if (n > 0)
            scene.TimerAnimationTimer();
        const double degrees = expectedDegrees(n);
        const double angle = MoonPhase::angle(scene);
        // Near 0 the angle may lie just below a full turn.
        const double off = std::remainder(angle * 180 / Pi - degrees, 360.0);
        EXPECT_NEAR(off, 0, 1e-9) << "step " << n;
        EXPECT_NEAR(MoonPhase::litFraction(angle), (1 - std::cos(degrees * Pi / 180)) / 2, 1e-12) << "step " << n;
        EXPECT_EQ(MoonPhase::name(angle), expectedName(n)) << "step " << n << " at " << degrees << " degrees";
    }
}

// The light comes from where the Earth sees the Sun: in frame "Sonne",
// from the Earth's centre towards the Sun's as drawn, within the rounding
// of the Earth's place to whole pixels and the half pixel by which the odd
// Sun's circle lies beside the centre the Earth goes round: 1.5 pixels in
// 184.
TEST(MoonPhase, SunlightComesFromTheSunAsDrawn)
{
    Scene scene = laidOut(selvaro::FrameSonne);
    for (int n = 1; n <= 360; ++n) {
        scene.TimerAnimationTimer();
        const double dx
            = (scene.Sonne().Left + scene.Sonne().Width / 2.0) - (scene.Erde().Left + scene.Erde().Width / 2.0);
        const double dy
            = (scene.Erde().Top + scene.Erde().Height / 2.0) - (scene.Sonne().Top + scene.Sonne().Height / 2.0);
        const double drawn = std::atan2(dy, dx);
        EXPECT_NEAR(std::remainder(MoonPhase::sunDirection(scene) - drawn, 2 * Pi), 0, 1.5 / 184) << "step " << n;
    }
    // In frame "Erde" the Sun is not drawn: it stands opposite the Earth's
    // place on its orbit, which starts straight above the Sun.
    Scene erde = laidOut(selvaro::FrameErde);
    EXPECT_NEAR(MoonPhase::sunDirection(erde), 3 * Pi / 2, 1e-12);
    for (int n = 1; n <= 90; ++n)
        erde.TimerAnimationTimer();
    EXPECT_NEAR(std::remainder(MoonPhase::sunDirection(erde), 2 * Pi), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Frames, MoonPhaseInFrame, testing::Values(selvaro::FrameErde, selvaro::FrameSonne),
                         [](const auto &info) { return std::string(info.param == 0 ? "Erde" : "Sonne"); });

// The first step at or after the goal's phase, worked out from the model's
// rates: the first n after start whose angle, counted on from the start,
// has passed the goal's next angle.
int expectedStop(PhaseTarget::Goal goal, int start)
{
    const int phase = goal == PhaseTarget::Vollmond ? 180 : goal == PhaseTarget::Neumond ? 0 : 90;
    const int every = goal == PhaseTarget::Halbmond ? 180 : 360;
    // The goal's angles passed by the n-th step, counted in whole degrees.
    const auto passed = [&](int n) { return (180 + 12 * n - phase) / every; };
    for (int n = start + 1;; ++n)
        if (passed(n) > passed(n - 1))
            return n;
}

struct TargetCase {
    const char *name;
    PhaseTarget::Goal goal;
    int start;
    int stop;
};

class PhaseTargetStop : public testing::TestWithParam<TargetCase> { };

TEST_P(PhaseTargetStop, FirstStepAtOrAfterThePhase)
{
    const TargetCase &c = GetParam();
    ASSERT_EQ(expectedStop(c.goal, c.start), c.stop);
    for (const int frame : {selvaro::FrameErde, selvaro::FrameSonne}) {
        Scene scene = laidOut(frame);
        for (int n = 0; n < c.start; ++n)
            scene.TimerAnimationTimer();
        PhaseTarget target(c.goal, scene);
        int n = c.start;
        do {
            scene.TimerAnimationTimer();
            ++n;
        } while (!target.stepped(scene) && n < c.start + 40);
        EXPECT_EQ(n, c.stop) << "frame " << frame;
        // Stopped there, it goes on to the next one.
        int next = n;
        do {
            scene.TimerAnimationTimer();
            ++next;
        } while (!target.stepped(scene) && next < n + 40);
        EXPECT_EQ(next, expectedStop(c.goal, n)) << "frame " << frame;
    }
}

// From full moon (the layout), the next full moon is a cycle away; new moon
// half of one; a quarter falls between two steps, and the step after it is
// the one that reaches it. Past step 30 the Moon's angle carries a residue
// of 1.5e-15 above zero, past 390 one of its own: the same steps all the
// same.
INSTANTIATE_TEST_SUITE_P(Goals, PhaseTargetStop,
                         testing::Values(TargetCase{"Vollmond_from_full", PhaseTarget::Vollmond, 0, 30},
                                         TargetCase{"Vollmond_from_day_one", PhaseTarget::Vollmond, 1, 30},
                                         TargetCase{"Vollmond_from_the_day_before", PhaseTarget::Vollmond, 29, 30},
                                         TargetCase{"Vollmond_in_the_second_year", PhaseTarget::Vollmond, 385, 390},
                                         TargetCase{"Neumond_from_full", PhaseTarget::Neumond, 0, 15},
                                         TargetCase{"Neumond_from_new", PhaseTarget::Neumond, 15, 45},
                                         TargetCase{"Halbmond_last_quarter", PhaseTarget::Halbmond, 0, 8},
                                         TargetCase{"Halbmond_first_quarter", PhaseTarget::Halbmond, 8, 23},
                                         TargetCase{"Halbmond_after_a_year", PhaseTarget::Halbmond, 365, 368}),
                         [](const auto &info) { return std::string(info.param.name); });

// Passing means reaching the phase's angle or going past it, a step that
// starts on it (within the rounding of the stored angles) does not.
TEST(PhaseTarget, ReachesWithinTheAnglesResidues)
{
    const double step = 12 * Pi / 180;
    EXPECT_TRUE(PhaseTarget::reaches(PhaseTarget::Vollmond, Pi - step, Pi));
    EXPECT_TRUE(PhaseTarget::reaches(PhaseTarget::Vollmond, Pi - step, Pi - 1e-14));
    EXPECT_FALSE(PhaseTarget::reaches(PhaseTarget::Vollmond, Pi - 1e-14, Pi - 1e-14 + step));
    EXPECT_FALSE(PhaseTarget::reaches(PhaseTarget::Vollmond, Pi - 2 * step, Pi - step));
    // New moon lies on the wrap: just below a full turn or just above zero.
    EXPECT_TRUE(PhaseTarget::reaches(PhaseTarget::Neumond, 2 * Pi - step, 1e-15));
    EXPECT_TRUE(PhaseTarget::reaches(PhaseTarget::Neumond, 2 * Pi - step, 2 * Pi - 1e-15));
    EXPECT_FALSE(PhaseTarget::reaches(PhaseTarget::Neumond, 2 * Pi - 1e-15, step - 1e-15));
    EXPECT_TRUE(PhaseTarget::reaches(PhaseTarget::Halbmond, 3 * Pi / 2 - 1e-3, 3 * Pi / 2 + step));
    EXPECT_FALSE(PhaseTarget::reaches(PhaseTarget::Halbmond, Pi - step, Pi + step));
}

} // namespace
