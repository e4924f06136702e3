// SPDX-License-Identifier: GPL-3.0-or-later
// The phase tracker against places worked out here from the model's rates
// alone: after a layout the Earth stands at 90 degrees and the Moon at 0 from
// the Sun-Earth line, and a step adds 1 and 12 degrees. Full moon is at 0,
// the last quarter at 90 (7.5 steps), new moon at 180 (15 steps), the first
// quarter at 270 (22.5 steps).
#include "PhaseTracker.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

using selvaro::PhaseTracker;
using selvaro::Scene;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int SB = 19;

struct Place {
    PhaseTracker::Phase phase;
    double x;
    double y;
};

// The k-th phase after the layout (k = 1 the first last quarter), for the
// scene's layout: its Sun, its Earth where the layout put it, its radii.
Place expectedPlace(const Scene &laidOut, int k)
{
    const double sunX = laidOut.Sonne().Left + laidOut.Sonne().Width / 2;
    const double sunY = laidOut.Sonne().Top + laidOut.Sonne().Height / 2;
    const double t = 7.5 * k;
    const double e = Pi / 2 + t * Pi / 180;
    double earthX = laidOut.Erde().Left + laidOut.Erde().Width / 2;
    double earthY = laidOut.Erde().Top + laidOut.Erde().Height / 2;
    if (laidOut.Frame() == selvaro::FrameSonne) {
        earthX = sunX + laidOut.AbstandErde() * std::cos(e);
        earthY = sunY - laidOut.AbstandErde() * std::sin(e);
    }
    const double seenFromSun = e + t * 12 * Pi / 180;
    const PhaseTracker::Phase order[]
        = {PhaseTracker::LetztesViertel, PhaseTracker::Neumond, PhaseTracker::ErstesViertel, PhaseTracker::Vollmond};
    return {order[(k - 1) % 4], earthX + laidOut.AbstandMond() * std::cos(seenFromSun),
            earthY - laidOut.AbstandMond() * std::sin(seenFromSun)};
}

void expectAt(const PhaseTracker::Mark &mark, const Place &place, const std::string &what)
{
    EXPECT_EQ(mark.phase, place.phase) << what;
    EXPECT_NEAR(mark.x, place.x, 1e-6) << what;
    EXPECT_NEAR(mark.y, place.y, 1e-6) << what;
}

struct Layout {
    const char *name;
    int frame;
    int CW;
    int CH;
};

void PrintTo(const Layout &l, std::ostream *os) { *os << l.name; }

class PhasePlaces : public testing::TestWithParam<Layout> { };

// Ten years: a year's 48 phases, each where the angle passes it, and no
// place twice after that, though the stored angles gather residues.
TEST_P(PhasePlaces, WhereTheAnglePassesEachPhaseOncePerPlace)
{
    const Layout &l = GetParam();
    Scene scene;
    scene.setMondSpur(true);
    scene.MMneuClick(l.CW, l.CH, SB, l.frame);
    const Scene laidOut = scene;
    PhaseTracker tracker;
    tracker.start(scene);
    std::size_t added = 0;
    for (int i = 0; i < 3600; ++i) {
        scene.TimerAnimationTimer();
        added += tracker.stepped(scene);
    }
    const auto &marks = tracker.marks();
    ASSERT_EQ(marks.size(), std::size_t(48));
    EXPECT_EQ(added, marks.size());
    for (int k = 1; k <= 48; ++k)
        expectAt(marks[std::size_t(k - 1)], expectedPlace(laidOut, k), "phase " + std::to_string(k));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PhasePlaces,
                         testing::Values(Layout{"Erde_start_size", selvaro::FrameErde, 792, 554},
                                         Layout{"Sonne_start_size", selvaro::FrameSonne, 792, 554},
                                         Layout{"Erde_odd_size", selvaro::FrameErde, 901, 677},
                                         Layout{"Sonne_odd_size", selvaro::FrameSonne, 901, 677}),
                         [](const auto &info) { return std::string(info.param.name); });

// The steps as they come: none before the first quarter passes, which it
// does between the seventh and the eighth step.
TEST(PhaseTracker, AQuarterComesWithTheStepThatPassesIt)
{
    Scene scene;
    scene.setMondSpur(true);
    scene.MMneuClick(792, 554, SB, selvaro::FrameSonne);
    PhaseTracker tracker;
    tracker.start(scene);
    std::vector<std::size_t> added;
    for (int i = 0; i < 8; ++i) {
        scene.TimerAnimationTimer();
        added.push_back(tracker.stepped(scene));
    }
    EXPECT_EQ(added, (std::vector<std::size_t>{0, 0, 0, 0, 0, 0, 0, 1}));
}

// Only steps that leave a dot behind the Moon mark a phase: the quarter
// passed with the trail off is not marked when the trail comes on again.
// Before it is started, the tracker takes its first step as the start.
TEST(PhaseTracker, OnlyStepsWithTheMoonsTrail)
{
    Scene scene;
    scene.MMneuClick(792, 554, SB, selvaro::FrameSonne);
    const Scene laidOut = scene;
    PhaseTracker tracker;
    for (int i = 0; i < 8; ++i) {
        scene.TimerAnimationTimer();
        EXPECT_EQ(tracker.stepped(scene), std::size_t(0));
    }
    scene.setMondSpur(true);
    for (int i = 8; i < 16; ++i) {
        scene.TimerAnimationTimer();
        tracker.stepped(scene);
    }
    ASSERT_EQ(tracker.marks().size(), std::size_t(1));
    expectAt(tracker.marks()[0], expectedPlace(laidOut, 2), "new moon");

    PhaseTracker late;
    scene.TimerAnimationTimer();
    EXPECT_EQ(late.stepped(scene), std::size_t(0));
    EXPECT_TRUE(late.marks().empty());
}

// Cleared with the trails, the places of the year before come again; a
// frame switch keeps the marks made, and the next steps start from the new
// layout.
TEST(PhaseTracker, ClearedAndLaidOutAgain)
{
    Scene scene;
    scene.setMondSpur(true);
    scene.MMneuClick(792, 554, SB, selvaro::FrameSonne);
    const Scene sonne = scene;
    PhaseTracker tracker;
    tracker.start(scene);
    const auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            scene.TimerAnimationTimer();
            tracker.stepped(scene);
        }
    };
    steps(360);
    ASSERT_EQ(tracker.marks().size(), std::size_t(48));

    scene.clearTrails();
    tracker.clear();
    EXPECT_TRUE(tracker.marks().empty());
    steps(16);
    ASSERT_EQ(tracker.marks().size(), std::size_t(2));
    expectAt(tracker.marks()[0], expectedPlace(sonne, 1), "a year on, after the clearing");
    expectAt(tracker.marks()[1], expectedPlace(sonne, 2), "a year on, after the clearing");

    scene.RGBezugssystemClick(792, 554, SB, selvaro::FrameErde);
    const Scene erde = scene;
    tracker.start(scene);
    EXPECT_EQ(tracker.marks().size(), std::size_t(2));
    steps(8);
    ASSERT_EQ(tracker.marks().size(), std::size_t(3));
    expectAt(tracker.marks().back(), expectedPlace(erde, 1), "after the frame switch");
}

} // namespace
