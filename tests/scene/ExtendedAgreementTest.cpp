// SPDX-License-Identifier: GPL-3.0-or-later
// The scene stepped through a table of layouts, on every platform, against
// one set of expected results kept in AgreementExpected.h: a hash of every
// stored angle and every position, and the places of Earth and Moon, after
// 10^4, 10^5 and 10^6 steps. Where long double is the x87 type and MPFR is
// there as well, the two arithmetics also run side by side with the scene and
// must agree with it bit for bit at every step.
//
// SELVARO_AGREEMENT_STEPS sets how many steps each layout runs (10^6 unless
// it says otherwise); the expected results are checked at every mark the run
// reaches. MPFR's side-by-side run stops at 10^5 steps, or where
// SELVARO_AGREEMENT_MPFR_STEPS says.
// SELVARO_AGREEMENT_RECORD=1 prints the table anew instead.
#include "AgreementExpected.h"
#include "Orbit.h"
#include "Scene.h"
#if SELVARO_HAVE_MPFR
#include "MpfrExtended.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

using namespace selvaro;

namespace selvaro {
// Found by GoogleTest beside the layout's own namespace.
void PrintTo(const AgreementLayout &l, std::ostream *os)
{
    *os << (l.frame == FrameErde ? "Erde " : "Sonne ") << l.cw << "x" << l.ch;
}
} // namespace selvaro

namespace {

constexpr int SB = 19;

long stepsFromEnvironment(const char *name, long otherwise)
{
    const char *text = std::getenv(name);
    const long n = text ? std::atol(text) : 0;
    return n > 0 ? n : otherwise;
}

bool recording()
{
    const char *text = std::getenv("SELVARO_AGREEMENT_RECORD");
    return text && std::string(text) == "1";
}

// memcpy rather than std::bit_cast, which the WebAssembly build's C++
// library lacks.
std::uint64_t bitsOf(double d)
{
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof d);
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// The moving part of a scene, stepped in the arithmetic X by the scene's own
// step.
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
        selvaro::step(constants, frame == FrameSonne, winkelErde, winkelMond, sonne, erde, abstandErde, mond,
                      abstandMond);
    }

    // Whether the scene stands where this motion does, bit for bit.
    bool sameAs(const Scene &s) const
    {
        return bitsOf(winkelErde) == bitsOf(s.WinkelErde()) && bitsOf(winkelMond) == bitsOf(s.WinkelMond())
            && erde == s.Erde() && mond == s.Mond();
    }

    double winkelErde, winkelMond;
    int abstandErde, abstandMond;
    Body sonne, erde, mond;
    const StepConstants<X> constants;
};

// 64-bit FNV-1a over whole words: enough to tell two runs apart, written
// here so the expected values depend on nothing but the numbers hashed.
struct Hash {
    std::uint64_t value = 0xcbf29ce484222325ULL;
    void add(std::uint64_t word)
    {
        for (int i = 0; i < 8; ++i, word >>= 8)
            value = (value ^ (word & 0xff)) * 0x100000001b3ULL;
    }
    void add(const Scene &s)
    {
        add(bitsOf(s.WinkelErde()));
        add(bitsOf(s.WinkelMond()));
        for (const int v : {s.Erde().Left, s.Erde().Top, s.Mond().Left, s.Mond().Top})
            add(static_cast<std::uint32_t>(v));
    }
};

std::string describe(const Scene &s)
{
    char text[160];
    std::snprintf(text, sizeof text, "Erde %d,%d Mond %d,%d angles %a %a", s.Erde().Left, s.Erde().Top, s.Mond().Left,
                  s.Mond().Top, s.WinkelErde(), s.WinkelMond());
    return text;
}

class Agreement : public testing::TestWithParam<AgreementLayout> { };

TEST_P(Agreement, SceneMatchesTheExpectedResults)
{
    const AgreementLayout &l = GetParam();
    Scene scene;
    scene.MMneuClick(l.cw, l.ch, SB, l.frame);
    // Beside the scene, whichever arithmetic it is not built with, and the
    // x87 one only where it is the real thing.
    std::optional<Motion<long double>> x87;
    if constexpr (LongDoubleIsX87)
        x87.emplace(scene);
#if SELVARO_HAVE_MPFR
    Motion<MpfrExtended> mpfr(scene);
#endif

    const long steps = stepsFromEnvironment("SELVARO_AGREEMENT_STEPS", 1000000);
    // MPFR side by side costs most of the run (nine tenths at 10^6 steps):
    // it stops at 10^5 unless asked for more, while the scene goes on
    // against the expected results.
    const long mpfrSteps = stepsFromEnvironment("SELVARO_AGREEMENT_MPFR_STEPS", std::min(steps, 100000L));
    Hash hash;
    int mark = 0;
    for (long i = 1; i <= steps; ++i) {
        scene.TimerAnimationTimer(l.frame, false, false);
        hash.add(scene);
        if (x87) {
            x87->step(l.frame);
            ASSERT_TRUE(x87->sameAs(scene))
                << "the x87 arithmetic and the scene differ first after step " << i << ": scene " << describe(scene);
        }
#if SELVARO_HAVE_MPFR
        if (i <= mpfrSteps) {
            mpfr.step(l.frame);
            ASSERT_TRUE(mpfr.sameAs(scene))
                << "MPFR and the scene differ first after step " << i << ": scene " << describe(scene);
        }
#endif
        if (mark < AgreementMarks && i == agreementSteps[mark]) {
            const AgreementResult &want = l.results[mark];
            const AgreementResult got{hash.value, scene.Erde().Left, scene.Erde().Top, scene.Mond().Left,
                                      scene.Mond().Top};
            if (recording()) {
                std::printf("record %d %d %d %ld {0x%016llxULL, %d, %d, %d, %d}\n", l.frame, l.cw, l.ch, i,
                            static_cast<unsigned long long>(got.hash), got.erdeLeft, got.erdeTop, got.mondLeft,
                            got.mondTop);
            } else {
                EXPECT_EQ(got, want) << "after " << i << " steps: " << describe(scene) << ", hash " << std::hex
                                     << got.hash << " instead of " << want.hash << std::dec << "; Erde "
                                     << want.erdeLeft << "," << want.erdeTop << " Mond " << want.mondLeft << ","
                                     << want.mondTop << " expected";
            }
            ++mark;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Extended, Agreement, testing::ValuesIn(agreementLayouts), [](const auto &info) {
    return std::string(info.param.frame == FrameErde ? "Erde_" : "Sonne_") + std::to_string(info.param.cw) + "x"
        + std::to_string(info.param.ch);
});

#if SELVARO_HAVE_MPFR
// How far this platform's extended sine and cosine lie from the correctly
// rounded values, over the angles the scene itself gives them in its first
// 10^5 steps in frame "Sonne". glibc's lie within one ulp; MinGW's x87
// fsincos lies further, which is only reported, since the scene's pixels are
// what must agree, and the table above checks those.
TEST(ExtendedSine, DistanceFromCorrectlyRoundedValues)
{
    if constexpr (!LongDoubleIsX87) {
        GTEST_SKIP() << "long double is not the x87 type: the scene computes with MPFR's own sine";
    } else {
        Scene s;
        s.MMneuClick(792, 554, SB, FrameSonne);
        long values = 0, differ = 0, beyondOneUlp = 0;
        long double worst = 0;
        const auto compare = [&](long double angle) {
            for (const bool sine : {true, false}) {
                mpfr_t a, r;
                mpfr_init2(a, 64);
                mpfr_init2(r, 64);
                mpfr_set_ld(a, angle, MPFR_RNDN);
                sine ? mpfr_sin(r, a, MPFR_RNDN) : mpfr_cos(r, a, MPFR_RNDN);
                const long double want = mpfr_get_ld(r, MPFR_RNDN);
                const long double got = sine ? std::sin(angle) : std::cos(angle);
                mpfr_clear(a);
                mpfr_clear(r);
                ++values;
                if (got == want)
                    continue;
                ++differ;
                const long double ulp
                    = std::nextafter(std::abs(want), std::numeric_limits<long double>::infinity()) - std::abs(want);
                const long double off = std::abs(got - want) / ulp;
                worst = std::max(worst, off);
                beyondOneUlp += off > 1;
            }
        };
        for (int i = 0; i < 100000; ++i) {
            s.TimerAnimationTimer(FrameSonne, false, false);
            compare(static_cast<long double>(s.WinkelErde()));
            compare(static_cast<long double>(s.WinkelErde()) + static_cast<long double>(s.WinkelMond()));
        }
        std::printf("extended sine and cosine: %ld of %ld values differ from the correctly rounded ones, %ld by "
                    "more than one ulp; the worst by %.3Lg ulp\n",
                    differ, values, beyondOneUlp, worst);
        RecordProperty("differ", std::to_string(differ));
        RecordProperty("beyond_one_ulp", std::to_string(beyondOneUlp));
        RecordProperty("worst_ulp", std::to_string(static_cast<double>(worst)));
#ifdef __GLIBC__
        EXPECT_EQ(beyondOneUlp, 0) << "glibc's extended sine and cosine lie within one ulp";
#endif
    }
}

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
    if constexpr (!LongDoubleIsX87)
        GTEST_SKIP() << "long double is not the x87 type to compare with";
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

#endif

} // namespace
