// SPDX-License-Identifier: GPL-3.0-or-later
#include "Extended.h"
#include "Scene.h"
#include "TrailDots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

using namespace selvaro;

namespace {

constexpr int CW = 792;
constexpr int CH = 554;
constexpr int SB = 19;
// The full turn in extended precision; the range checks compare against it in long double, so the
// double just below 2 pi counts as inside.
constexpr long double TwoPi = Vollkreis.toLongDouble();
constexpr double TwoPiDouble = static_cast<double>(TwoPi); // the double nearest 2 pi, just below it

// MMneuClick lays the scene out and empties the trails, so each call starts from the layout with
// no dots; every step is given the frame and the trail flags explicitly.
Scene afterSteps(int frame, int steps, bool erdSpur = false, bool mondSpur = false)
{
    Scene s;
    s.MMneuClick(CW, CH, SB, frame);
    for (int i = 0; i < steps; ++i)
        s.TimerAnimationTimer(frame, erdSpur, mondSpur);
    return s;
}

// Left and Top of the Earth and of the Moon after a number of steps from a fresh layout, with both
// trails off.
struct StepCase {
    int frame;
    int step;
    int erdeLeft, erdeTop, mondLeft, mondTop;
};

std::string stepName(const testing::TestParamInfo<StepCase> &info)
{
    return std::string(info.param.frame == FrameErde ? "Erde" : "Sonne") + "_" + std::to_string(info.param.step);
}

void PrintTo(const StepCase &c, std::ostream *os) { *os << "frame " << c.frame << ", step " << c.step; }

class StepTable : public testing::TestWithParam<StepCase> { };

TEST_P(StepTable, PositionsAfterSteps)
{
    const StepCase &c = GetParam();
    const Scene s = afterSteps(c.frame, c.step);
    EXPECT_EQ(s.Erde().Left, c.erdeLeft);
    EXPECT_EQ(s.Erde().Top, c.erdeTop);
    EXPECT_EQ(s.Mond().Left, c.mondLeft);
    EXPECT_EQ(s.Mond().Top, c.mondTop);
}

// In frame Erde the Earth keeps the layout's 381, 252 and only the Moon moves. In frame Sonne
// every 90 steps make a quarter orbit about the Sun's centre 395, 267: step 90 puts the Earth's
// centre at 196 + 15 = 211, 184 to the left, and step 180 at 436 + 15 = 451, 184 below. Step 360
// comes back one pixel left of the layout's places.
INSTANTIATE_TEST_SUITE_P(
    Scene, StepTable,
    testing::Values(StepCase{FrameErde, 1, 381, 252, 345, 64}, StepCase{FrameErde, 2, 381, 252, 301, 79},
                    StepCase{FrameErde, 3, 381, 252, 263, 104}, StepCase{FrameSonne, 1, 377, 68, 374, 23},
                    StepCase{FrameSonne, 2, 374, 68, 359, 28}, StepCase{FrameSonne, 3, 370, 68, 344, 34},
                    StepCase{FrameSonne, 30, 288, 93, 269, 54}, StepCase{FrameSonne, 90, 196, 252, 150, 261},
                    StepCase{FrameSonne, 180, 380, 436, 389, 500}, StepCase{FrameSonne, 270, 564, 252, 628, 261},
                    StepCase{FrameSonne, 360, 380, 68, 389, 22}, StepCase{FrameSonne, 390, 288, 93, 270, 54}),
    stepName);

// Where the Moon's exact coordinate lies on a half pixel, the residues that
// the stored angles have gathered decide the side.
struct HalfPixelCase {
    int step;
    bool horizontal;
    int value;
};

void PrintTo(const HalfPixelCase &c, std::ostream *os) { *os << "step " << c.step; }

class HalfPixels : public testing::TestWithParam<HalfPixelCase> { };

TEST_P(HalfPixels, ResiduesDecide)
{
    const HalfPixelCase &c = GetParam();
    const Scene s = afterSteps(FrameSonne, c.step);
    EXPECT_EQ(c.horizontal ? s.Mond().Left : s.Mond().Top, c.value);
}

// Steps 30 and 390 lie a whole Earth orbit and whole Moon cycles apart, yet the Moon's Left rounds
// to 269 at one and to 270 at the other.
INSTANTIATE_TEST_SUITE_P(Scene, HalfPixels,
                         testing::Values(HalfPixelCase{30, true, 269}, HalfPixelCase{330, true, 509},
                                         HalfPixelCase{390, true, 270}, HalfPixelCase{60, false, 141},
                                         HalfPixelCase{240, false, 381}),
                         [](const auto &info) { return "Step" + std::to_string(info.param.step); });

// 29 steps of 12 degrees leave the Moon at 348 degrees, about 6.07 radians; the 30th step reaches
// the full turn and wraps to a small positive residue, not to exactly 0.
TEST(SceneStep, MoonAngleWrapsToATinyResidueAfterThirtySteps)
{
    Scene s = afterSteps(FrameSonne, 29);
    EXPECT_GT(s.WinkelMond(), 6.0);
    s.TimerAnimationTimer(FrameSonne, false, false);
    EXPECT_GT(s.WinkelMond(), 0.0);
    EXPECT_LT(s.WinkelMond(), 1e-14);
    EXPECT_NEAR(s.WinkelMond(), 1.53e-15, 0.05e-15);
}

// From pi / 2 at a degree per step, 270 steps reach the full turn, but the stored angle stays
// 4.8e-14 below the double nearest 2 pi and does not wrap; step 271 wraps to about one degree,
// which is under 0.0175 radians.
TEST(SceneStep, EarthAngleWrapsOnlyAtStep271)
{
    Scene s = afterSteps(FrameSonne, 270);
    EXPECT_LT(s.WinkelErde(), 2 * std::numbers::pi);
    EXPECT_NEAR(TwoPiDouble - s.WinkelErde(), 4.8e-14, 0.1e-14);
    s.TimerAnimationTimer(FrameSonne, false, false);
    EXPECT_LT(s.WinkelErde(), 0.0175);
    EXPECT_GT(s.WinkelErde(), 0.0);

    s = afterSteps(FrameSonne, 360);
    EXPECT_NEAR(StartWinkelErde - s.WinkelErde(), 4.7e-14, 0.1e-14);
}

// Angles stay in (0, 2 pi] however long the animation runs.
TEST(SceneStep, AnglesStayInRangeOverManyOrbits)
{
    // 36000 steps are 100 orbits of the Earth and 1200 cycles of the Moon; ASSERT stops the test
    // at the first step that leaves the range.
    Scene s;
    s.MMneuClick(CW, CH, SB, FrameSonne);
    for (int i = 0; i < 36000; ++i) {
        s.TimerAnimationTimer(FrameSonne, false, false);
        ASSERT_GT(s.WinkelErde(), 0.0);
        ASSERT_LE(static_cast<long double>(s.WinkelErde()), TwoPi);
        ASSERT_GT(s.WinkelMond(), 0.0);
        ASSERT_LE(static_cast<long double>(s.WinkelMond()), TwoPi);
    }
    // The double nearest 2 pi lies below the extended limit and stays unwrapped.
    EXPECT_LT(static_cast<long double>(TwoPiDouble), TwoPi);
}

// Frame Erde and two indices that are neither frame: over 50 steps with the Earth's trail on, the
// Earth neither moves nor leaves a dot.
TEST(SceneStep, EarthRestsInItsFrameForAnyOtherIndex)
{
    for (int frame : {FrameErde, 2, -1}) {
        Scene s;
        s.MMneuClick(CW, CH, SB, FrameErde);
        const Body erde = s.Erde();
        for (int i = 0; i < 50; ++i)
            s.TimerAnimationTimer(frame, true, false);
        EXPECT_EQ(s.Erde(), erde) << frame;
        EXPECT_EQ(s.ErdSpurGemacht(), 0u) << frame;
        EXPECT_TRUE(s.SpurPunkte().empty()) << frame;
    }
}

// Each row gives the frame, the two flags and the dots one step should add to each trail; in frame
// Erde the Earth's trail stays empty even with its flag set. made() counts the dots of both trails
// together.
TEST(SceneTrails, OneDotPerStepPerCheckedTrailAtTheNewCentre)
{
    struct Case {
        int frame;
        bool erd, mond;
        size_t erdDots, mondDots;
    };
    for (const Case &c : {Case{FrameSonne, true, true, 1, 1}, Case{FrameSonne, true, false, 1, 0},
                          Case{FrameSonne, false, true, 0, 1}, Case{FrameSonne, false, false, 0, 0},
                          Case{FrameErde, true, true, 0, 1}, Case{FrameErde, true, false, 0, 0}}) {
        Scene s;
        s.MMneuClick(CW, CH, SB, c.frame);
        for (size_t step = 1; step <= 40; ++step) {
            s.TimerAnimationTimer(c.frame, c.erd, c.mond);
            ASSERT_EQ(s.ErdSpurGemacht(), step * c.erdDots);
            ASSERT_EQ(s.MondSpurGemacht(), step * c.mondDots);
            ASSERT_EQ(s.SpurPunkte().made(), step * (c.erdDots + c.mondDots));
            // The step's dots are the newest, the Earth's made first.
            auto newest = s.SpurPunkte().end();
            if (c.mondDots) {
                ASSERT_EQ(*--newest, dotAt(s.Mond()));
            }
            if (c.erdDots) {
                ASSERT_EQ(*--newest, dotAt(s.Erde()));
            }
        }
    }
}

TEST(SceneTrails, DotsOfTheFirstSunFrameStep)
{
    // The Earth's dot lies 12 pixels right of and below its Left and Top (377 + 12 = 389), the
    // Moon's 3 pixels (374 + 3 = 377); the Earth's dot comes first.
    const Scene s = afterSteps(FrameSonne, 1, true, true);
    // Earth at 377, 68 and Moon at 374, 23 after the first step.
    EXPECT_EQ(traildots::all(s.SpurPunkte()), (std::vector<TrailDot>{{389, 80, clBlue}, {377, 26, clMoon}}));
}

// Switching the frame keeps every dot and lays the scene out afresh; the next
// step continues from the start positions.
TEST(SceneTrails, FrameSwitchKeepsDotsAndRestartsAngles)
{
    // Dots and counts after 25 steps, to check that RGBezugssystemClick, unlike MMneuClick, leaves
    // them as they are.
    Scene s = afterSteps(FrameSonne, 25, true, true);
    const TrailStore dots = s.SpurPunkte();
    const std::uint64_t erd = s.ErdSpurGemacht();
    const std::uint64_t mond = s.MondSpurGemacht();

    s.RGBezugssystemClick(CW, CH, SB, FrameErde);
    EXPECT_EQ(s.SpurPunkte(), dots);
    EXPECT_EQ(s.ErdSpurGemacht(), erd);
    EXPECT_EQ(s.MondSpurGemacht(), mond);
    EXPECT_EQ(s.WinkelErde(), StartWinkelErde);
    EXPECT_EQ(s.WinkelMond(), 0.0);
    EXPECT_FALSE(s.Sonne().Visible);

    // This step matches the first frame Erde step of the table, 345, 64; frame Erde adds a Moon
    // dot but no Earth dot.
    s.TimerAnimationTimer(FrameErde, true, true);
    EXPECT_EQ(s.Mond().Left, 345);
    EXPECT_EQ(s.Mond().Top, 64);
    EXPECT_EQ(s.ErdSpurGemacht(), erd);
    EXPECT_EQ(s.MondSpurGemacht(), mond + 1);
    EXPECT_EQ(s.SpurPunkte().back(), dotAt(s.Mond()));
}

TEST(SceneTrails, ResetEmptiesBothTrailsAndLaysOut)
{
    Scene s = afterSteps(FrameSonne, 100, true, true);
    ASSERT_EQ(s.ErdSpurGemacht(), 100u);
    s.MMneuClick(CW, CH, SB, FrameSonne);
    EXPECT_TRUE(s.SpurPunkte().empty());
    EXPECT_EQ(s.SpurPunkte().made(), 0u);
    EXPECT_EQ(s.ErdSpurGemacht(), 0u);
    EXPECT_EQ(s.MondSpurGemacht(), 0u);
    EXPECT_EQ(s.Erde().Left, 381);
    EXPECT_EQ(s.Erde().Top, 68);
    EXPECT_EQ(s.WinkelErde(), StartWinkelErde);

    // A reset with no dots does nothing beyond the layout.
    s.MMneuClick(CW, CH, SB, FrameSonne);
    EXPECT_TRUE(s.SpurPunkte().empty());
    EXPECT_EQ(s.Mond().Top, 22);
}

// The scene's own step applies what it was last told: the frame of its last
// layout and the trail flags as last set, whoever drives it; it counts its
// steps until the next "neu", which clearing the trails does not restart.
TEST(SceneState, StepsApplyTheFrameAndTrailsSetBeforeThem)
{
    // own drives itself with the argumentless step, while given is told the frame and the flags
    // each time; with the same changes at steps 20 and 35, both must end with the same dots, Moon
    // and angle.
    Scene own, given;
    own.MMneuClick(CW, CH, SB, FrameSonne);
    given.MMneuClick(CW, CH, SB, FrameSonne);
    own.setErdSpur(true);
    own.setMondSpur(true);
    for (int i = 0; i < 50; ++i) {
        if (i == 20)
            own.setErdSpur(false);
        if (i == 35) {
            own.RGBezugssystemClick(CW, CH, SB, FrameErde);
            given.RGBezugssystemClick(CW, CH, SB, FrameErde);
        }
        own.TimerAnimationTimer();
        given.TimerAnimationTimer(i < 35 ? FrameSonne : FrameErde, i < 20, true);
    }
    EXPECT_EQ(own.Frame(), FrameErde);
    EXPECT_FALSE(own.ErdSpur());
    EXPECT_TRUE(own.MondSpur());
    EXPECT_EQ(own.SpurPunkte(), given.SpurPunkte());
    EXPECT_EQ(own.Mond(), given.Mond());
    EXPECT_EQ(own.WinkelMond(), given.WinkelMond());
    EXPECT_EQ(own.Schritte(), 50u);

    // Schritte counts the steps since the last MMneuClick: clearTrails keeps the 50, and
    // MMneuClick sets 0 along with the frame it is given.
    own.clearTrails();
    EXPECT_EQ(own.Schritte(), 50u);
    own.MMneuClick(CW, CH, SB, FrameSonne);
    EXPECT_EQ(own.Schritte(), 0u);
    EXPECT_EQ(own.Frame(), FrameSonne);
}

} // namespace
