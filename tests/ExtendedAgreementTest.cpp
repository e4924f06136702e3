// SPDX-License-Identifier: GPL-3.0-or-later
// The scene's two arithmetics, the x87 long double and MPFR emulating it, run
// side by side through the same layouts and steps: every stored angle and
// every position must agree bit for bit, and both must agree with the scene
// itself, whichever of the two it was built with.
#include "MpfrExtended.h"
#include "Orbit.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

using namespace selvaro;

namespace {

constexpr int SB = 19;

// At least a million steps per layout; SELVARO_AGREEMENT_STEPS asks for more.
long stepsFromEnvironment()
{
    const char *text = std::getenv("SELVARO_AGREEMENT_STEPS");
    const long n = text ? std::atol(text) : 0;
    return n > 1000000 ? n : 1000000;
}

// The moving part of a scene, stepped in the arithmetic X exactly as the
// scene steps itself.
template<class X>
struct Motion {
    explicit Motion(const Scene &s)
        : winkelErde(s.WinkelErde()),
          winkelMond(s.WinkelMond()),
          abstandErde(s.AbstandErde()),
          abstandMond(s.AbstandMond()),
          sonne(s.Sonne()),
          erde(s.Erde()),
          mond(s.Mond())
    { }

    void step(int frame)
    {
        winkelErde = advance(winkelErde, erdSchritt, vollkreis);
        winkelMond = advance(winkelMond, mondSchritt, vollkreis);
        if (frame == FrameSonne)
            placeOnCircle(erde, X(winkelErde), abstandErde, sonne);
        placeOnCircle(mond, X(winkelErde) + X(winkelMond), abstandMond, erde);
    }

    double winkelErde, winkelMond;
    int abstandErde, abstandMond;
    Body sonne, erde, mond;
    const X erdSchritt = extended<X>(ErdSchritt);
    const X mondSchritt = extended<X>(MondSchritt);
    const X vollkreis = extended<X>(Vollkreis);
};

std::uint64_t bitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }

// The first difference, or an empty text.
template<class A, class B>
std::string differenceOf(const A &a, const B &b)
{
    if (bitsOf(a.WinkelErde()) != bitsOf(b.WinkelErde()))
        return "WinkelErde";
    if (bitsOf(a.WinkelMond()) != bitsOf(b.WinkelMond()))
        return "WinkelMond";
    if (a.Erde() != b.Erde())
        return "Erde";
    if (a.Mond() != b.Mond())
        return "Mond";
    return {};
}

// The same read-only view as the scene's, so one comparison serves all three.
template<class X>
struct View {
    const Motion<X> &m;
    double WinkelErde() const { return m.winkelErde; }
    double WinkelMond() const { return m.winkelMond; }
    const Body &Erde() const { return m.erde; }
    const Body &Mond() const { return m.mond; }
};

struct Layout {
    int frame;
    int cw, ch;
};

void PrintTo(const Layout &l, std::ostream *os)
{
    *os << (l.frame == FrameErde ? "Erde " : "Sonne ") << l.cw << "x" << l.ch;
}

std::string describe(const Body &b) { return std::to_string(b.Left) + "," + std::to_string(b.Top); }

class Agreement : public testing::TestWithParam<Layout> { };

TEST_P(Agreement, BothArithmeticsAndTheSceneAgreeBitForBit)
{
    const Layout &l = GetParam();
    Scene scene;
    scene.MMneuClick(l.cw, l.ch, SB, l.frame);
    Motion<long double> x87(scene);
    Motion<MpfrExtended> mpfr(scene);

    const long steps = stepsFromEnvironment();
    for (long i = 1; i <= steps; ++i) {
        scene.TimerAnimationTimer(l.frame, false, false);
        x87.step(l.frame);
        mpfr.step(l.frame);
        const View<long double> a{x87};
        const View<MpfrExtended> b{mpfr};
        std::string what = differenceOf(a, b);
        if (what.empty())
            what = differenceOf(a, scene);
        ASSERT_TRUE(what.empty()) << what << " differs first after step " << i << ": x87 " << describe(x87.erde) << " "
                                  << describe(x87.mond) << " angles " << std::hexfloat << x87.winkelErde << " "
                                  << x87.winkelMond << "; MPFR " << describe(mpfr.erde) << " " << describe(mpfr.mond)
                                  << " angles " << mpfr.winkelErde << " " << mpfr.winkelMond << "; scene "
                                  << describe(scene.Erde()) << " " << describe(scene.Mond()) << " angles "
                                  << scene.WinkelErde() << " " << scene.WinkelMond();
    }
}

// The smallest area, odd and even widths and heights, the design size and its
// odd neighbour, and the largest screens a classroom is likely to have.
constexpr Layout layouts[] = {
    {FrameSonne, 2, 2},       {FrameErde, 2, 2},       {FrameSonne, 3, 5},       {FrameErde, 7, 4},
    {FrameSonne, 792, 554},   {FrameErde, 792, 554},   {FrameSonne, 793, 555},   {FrameErde, 793, 553},
    {FrameSonne, 1365, 767},  {FrameErde, 1920, 1080}, {FrameSonne, 2999, 1999}, {FrameErde, 3000, 2000},
    {FrameSonne, 3000, 2000},
};

INSTANTIATE_TEST_SUITE_P(Extended, Agreement, testing::ValuesIn(layouts), [](const auto &info) {
    return std::string(info.param.frame == FrameErde ? "Erde_" : "Sonne_") + std::to_string(info.param.cw) + "x"
        + std::to_string(info.param.ch);
});

// Each constant is the 64-bit value nearest its exact quantity, worked out
// here from pi to 256 bits.
TEST(MpfrExtended, ConstantsAreNearestTheirExactValues)
{
    struct Case {
        ExtendedConstant constant;
        long times, over;
    };
    for (const Case &c : {Case{ErdSchritt, 1, 180}, Case{MondSchritt, 1, 15}, Case{Vollkreis, 2, 1}}) {
        mpfr_t exact, nearest;
        mpfr_init2(exact, 256);
        mpfr_init2(nearest, 64);
        mpfr_const_pi(exact, MPFR_RNDN);
        mpfr_mul_si(exact, exact, c.times, MPFR_RNDN);
        mpfr_div_si(exact, exact, c.over, MPFR_RNDN);
        mpfr_set(nearest, exact, MPFR_RNDN);
        EXPECT_TRUE(mpfr_equal_p(nearest, extended<MpfrExtended>(c.constant).get())) << c.times << " pi / " << c.over;
        mpfr_clear(exact);
        mpfr_clear(nearest);
    }
}

// The emulation's own corners, which the scene's values never reach: the
// constants arrive exactly, the exponent range ends where the x87 type's does,
// with its subnormals, and ties round to even.
TEST(MpfrExtended, MatchesTheX87TypeAtItsLimits)
{
    for (const ExtendedConstant c : {ErdSchritt, MondSchritt, Vollkreis}) {
        const MpfrExtended m = extended<MpfrExtended>(c);
        EXPECT_EQ(mpfr_get_ld(m.get(), MPFR_RNDN), c.toLongDouble());
    }
    const long double largest = std::numeric_limits<long double>::max();
    const long double tiny = std::numeric_limits<long double>::denorm_min();
    MpfrExtended big = MpfrExtended::scaled(0xffffffffffffffffULL, 16384 - 64);
    EXPECT_EQ(mpfr_get_ld(big.get(), MPFR_RNDN), largest);
    EXPECT_TRUE(mpfr_inf_p((big + big).get()));
    EXPECT_EQ(mpfr_get_ld((big + big).get(), MPFR_RNDN), largest + largest);

    const MpfrExtended smallest = MpfrExtended::scaled(1, -16445);
    EXPECT_EQ(mpfr_get_ld(smallest.get(), MPFR_RNDN), tiny);
    // Half the smallest subnormal is a tie between 0 and it: even is 0.
    const MpfrExtended half = MpfrExtended::scaled(1, -1) * smallest;
    EXPECT_TRUE(mpfr_zero_p(half.get()));
    EXPECT_EQ(tiny * 0.5L, 0.0L);
    // Three halves of it round to two.
    const MpfrExtended threeHalves = MpfrExtended::scaled(3, -1) * smallest;
    EXPECT_EQ(mpfr_get_ld(threeHalves.get(), MPFR_RNDN), tiny * 1.5L);
    EXPECT_EQ(mpfr_get_ld(threeHalves.get(), MPFR_RNDN), 2 * tiny);

    for (const double d : {0.5, 1.5, 2.5, -0.5, -2.5, 1e6 + 0.5})
        EXPECT_EQ(roundEven(MpfrExtended(d)), roundEven(static_cast<long double>(d))) << d;
    // One plus half an ulp of the 64-bit significand: a tie, kept at 1.
    const MpfrExtended one(1);
    EXPECT_TRUE(one + MpfrExtended::scaled(1, -64) == one);
    EXPECT_EQ(1.0L + 0x1p-64L, 1.0L);
    EXPECT_FALSE(one + MpfrExtended::scaled(3, -65) == one);
}

} // namespace
