// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scene.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

using namespace selvaro;

namespace {

// The client size most cases use; its even width leaves the Sun's centre at 395, beside the 396 of
// the Earth and the Moon.
constexpr int CW = 792;
constexpr int CH = 554;
constexpr int SB = 19;

struct Rect {
    int left, top, width, height;
};

// Compares the four fields one by one, so that a failure names the field; visibility and colour
// are checked by the callers.
void expectBody(const Body &b, Rect r)
{
    EXPECT_EQ(b.Left, r.left);
    EXPECT_EQ(b.Top, r.top);
    EXPECT_EQ(b.Width, r.width);
    EXPECT_EQ(b.Height, r.height);
}

// One row per layout: the client size and frame index given to the layout, then each body's
// expected rectangle and the two radii.
struct LayoutCase {
    std::string name;
    int cw, ch, frame;
    Rect sonne;
    bool sonneVisible;
    Rect erde;
    int abstandErde;
    Rect mond;
    int abstandMond;
};

void PrintTo(const LayoutCase &c, std::ostream *os) { *os << c.name; }

class LayoutTable : public testing::TestWithParam<LayoutCase> { };

// Each case lays out a fresh scene once; in every frame the layout sets the Earth's angle to the
// double of pi / 2 and the Moon's to 0, and shows the Earth and the Moon.
TEST_P(LayoutTable, PlacesBodiesAndRadii)
{
    const LayoutCase &c = GetParam();
    Scene s;
    s.RGBezugssystemClick(c.cw, c.ch, SB, c.frame);
    expectBody(s.Sonne(), c.sonne);
    EXPECT_EQ(s.Sonne().Visible, c.sonneVisible);
    expectBody(s.Erde(), c.erde);
    EXPECT_EQ(s.AbstandErde(), c.abstandErde);
    expectBody(s.Mond(), c.mond);
    EXPECT_EQ(s.AbstandMond(), c.abstandMond);
    EXPECT_EQ(s.WinkelErde(), 1.5707963267948966);
    EXPECT_EQ(s.WinkelMond(), 0.0);
    EXPECT_TRUE(s.Erde().Visible);
    EXPECT_TRUE(s.Mond().Visible);
}

// In every row the Earth's radius is the Sun's centre y less the Earth's, and the Moon's radius is
// the Earth's centre y less the Moon's, a centre being Top plus half the height, truncated: in
// frame Sonne 267 - 83 = 184 and 83 - 28 = 55, in frame Erde 267 - 267 = 0 and 267 - 65 = 202.
INSTANTIATE_TEST_SUITE_P(
    Scene, LayoutTable,
    testing::Values(
        LayoutCase{"Erde", CW, CH, FrameErde, {358, 230, 75, 75}, false, {381, 252, 30, 30}, 0, {390, 59, 12, 12}, 202},
        LayoutCase{
            "Sonne", CW, CH, FrameSonne, {358, 230, 75, 75}, true, {381, 68, 30, 30}, 184, {390, 22, 12, 12}, 55},
        // An odd width puts all three centres on x = 396.
        LayoutCase{"OddWidthErde",
                   793,
                   CH,
                   FrameErde,
                   {359, 230, 75, 75},
                   false,
                   {381, 252, 30, 30},
                   0,
                   {390, 59, 12, 12},
                   202},
        LayoutCase{"OddWidthSonne",
                   793,
                   CH,
                   FrameSonne,
                   {359, 230, 75, 75},
                   true,
                   {381, 68, 30, 30},
                   184,
                   {390, 22, 12, 12},
                   55},
        // A client area smaller than the bodies: negative places, no clamping,
        // and division truncating toward zero.
        LayoutCase{"EmptyClientErde",
                   0,
                   0,
                   FrameErde,
                   {-37, -47, 75, 75},
                   false,
                   {-15, -24, 30, 30},
                   -1,
                   {-6, 5, 12, 12},
                   -20},
        LayoutCase{"EmptyClientSonne",
                   0,
                   0,
                   FrameSonne,
                   {-37, -47, 75, 75},
                   true,
                   {-15, 13, 30, 30},
                   -38,
                   {-6, 11, 12, 12},
                   11},
        LayoutCase{"TinyClientSonne",
                   40,
                   30,
                   FrameSonne,
                   {-17, -32, 75, 75},
                   true,
                   {5, 16, 30, 30},
                   -26,
                   {14, 12, 12, 12},
                   13}),
    [](const auto &info) { return info.param.name; });

// Half an odd size truncates: the Sun at 358, 75 wide, has its centre at 358 + 37 = 395, while the
// Earth's is at 381 + 15 = 396; one more pixel of width moves only the Sun, to 359.
TEST(SceneLayout, CentresOfTheWorkedLayout)
{
    Scene s;
    s.RGBezugssystemClick(CW, CH, SB, FrameSonne);
    EXPECT_EQ(s.Sonne().centreX(), 395);
    EXPECT_EQ(s.Sonne().centreY(), 267);
    EXPECT_EQ(s.Erde().centreX(), 396);
    EXPECT_EQ(s.Mond().centreX(), 396);
    s.RGBezugssystemClick(793, CH, SB, FrameSonne);
    EXPECT_EQ(s.Sonne().centreX(), 396);
}

// In frame "Erde" the Earth sits where the Sun does, up to truncation: the
// radius is 0 when the usable height is odd and -1 when it is even.
TEST(SceneLayout, EarthRadiusInEarthFrameFollowsParityOfUsableHeight)
{
    // The usable height ch - SB runs over 41 values from 75, the Sun's height; 553 leaves 534,
    // even, hence -1, while the worked 554 leaves 535 and a radius of 0.
    for (int ch = SB + 75; ch <= SB + 75 + 40; ++ch) {
        Scene s;
        s.RGBezugssystemClick(CW, ch, SB, FrameErde);
        EXPECT_EQ(s.AbstandErde(), (ch - SB) % 2 ? 0 : -1) << "CH = " << ch;
    }
    Scene s;
    s.RGBezugssystemClick(CW, 553, SB, FrameErde);
    EXPECT_EQ(s.AbstandErde(), -1);
}

// An index that is neither frame leaves the Earth and both visibilities as
// the last layout (or the scene's first values) left them; the Sun and the Moon
// are still laid out.
TEST(SceneLayout, OtherFrameIndexLeavesEarthAndVisibilityAlone)
{
    // Indices on both sides of the two frames and at the ends of int; in a fresh scene both radii
    // follow from the Earth it was built with.
    for (int f : {-1, 2, 7, INT_MIN, INT_MAX}) {
        Scene fresh;
        const Body storedErde = fresh.Erde();
        fresh.RGBezugssystemClick(CW, CH, SB, f);
        EXPECT_EQ(fresh.Erde(), storedErde) << f;
        EXPECT_TRUE(fresh.Sonne().Visible) << f;
        expectBody(fresh.Sonne(), {358, 230, 75, 75});
        EXPECT_EQ(fresh.AbstandErde(), 267 - 255); // stored Earth: 352, 240, 30x30
        expectBody(fresh.Mond(), {390, 57, 12, 12});
        EXPECT_EQ(fresh.AbstandMond(), 255 - 63);

        // An Earth laid out in frame Sonne survives such a layout in the same way, even at another
        // client size.
        Scene s;
        s.RGBezugssystemClick(CW, CH, SB, FrameSonne);
        const Body erde = s.Erde();
        s.RGBezugssystemClick(500, 400, SB, f);
        EXPECT_EQ(s.Erde(), erde) << f;
        EXPECT_TRUE(s.Sonne().Visible) << f;
    }
}

// Before any layout the bodies hold sizes that the layout replaces: the Sun is 60 wide against 75,
// the Moon 15 against 12.
TEST(SceneLayout, StoredStateBeforeTheFirstReset)
{
    Scene s;
    EXPECT_EQ(s.WinkelErde(), 0.0);
    EXPECT_EQ(s.WinkelMond(), 0.0);
    EXPECT_EQ(s.AbstandErde(), 0);
    EXPECT_EQ(s.AbstandMond(), 0);
    EXPECT_TRUE(s.SpurPunkte().empty());
    EXPECT_EQ(s.ErdSpurGemacht(), 0u);
    EXPECT_EQ(s.MondSpurGemacht(), 0u);
    EXPECT_EQ(s.Erde(), (Body{352, 240, 30, 30, clBlue, true}));
    EXPECT_EQ(s.Sonne(), (Body{288, 232, 60, 60, clYellow, true}));
    EXPECT_EQ(s.Mond(), (Body{416, 248, 15, 15, clMoon, true}));
}

// $00BBGGRR: red is the low byte; a stray high byte reaches no channel.
TEST(SceneColors, ChannelsOfATColor)
{
    for (const TColor c : {TColor{0x00123456}, TColor{0xAB123456}}) {
        EXPECT_EQ(redOf(c), 0x56) << std::hex << c;
        EXPECT_EQ(greenOf(c), 0x34) << std::hex << c;
        EXPECT_EQ(blueOf(c), 0x12) << std::hex << c;
    }
}

// Huge clients stay within int arithmetic without overflow.
TEST(SceneLayout, HugeClientStaysFinite)
{
    // Three steps in frame Sonne with both trails on give 3 Earth dots and 6 dots in all, and the
    // Earth's radius stays positive.
    Scene s;
    s.MMneuClick(16777215, 16777215, SB, FrameSonne);
    for (int i = 0; i < 3; ++i)
        s.TimerAnimationTimer(FrameSonne, true, true);
    EXPECT_GT(s.AbstandErde(), 0);
    EXPECT_EQ(s.ErdSpurGemacht(), 3u);
    EXPECT_EQ(s.SpurPunkte().size(), 6u);
}

} // namespace
