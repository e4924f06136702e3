// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_EXTENDED_H
#define SELVARO_SCENE_EXTENDED_H

#include <cmath>
#include <cstdint>
#include <limits>

#if SELVARO_HAVE_MPFR
#include "MpfrExtended.h"
#endif

namespace selvaro {

// A constant of the 80-bit extended type, held exactly as its 64-bit
// significand times a power of two, so that it reaches either arithmetic
// without a decimal conversion in between.
struct ExtendedConstant {
    std::uint64_t significand;
    int exponent;

    // Exact wherever long double has a significand of 64 bits or more (the
    // x87 type, the 128-bit quad type of AArch64).
    constexpr long double toLongDouble() const
    {
        long double x = static_cast<long double>(significand);
        for (int e = exponent; e < 0; ++e)
            x /= 2;
        for (int e = exponent; e > 0; --e)
            x *= 2;
        return x;
    }
};

// The extended values nearest pi/180, pi/15 and 2 pi: one degree, twelve
// degrees and the limit at which an angle wraps.
inline constexpr ExtendedConstant ErdSchritt{0x8efa351294e9c8aeULL, -69};
inline constexpr ExtendedConstant MondSchritt{0xd6774f9bdf5ead05ULL, -66};
inline constexpr ExtendedConstant Vollkreis{0xc90fdaa22168c235ULL, -61};

// The Earth's angle after a layout: the double nearest pi/2, straight up.
inline constexpr double StartWinkelErde = 1.5707963267948966;

// True where long double is the x87 type, whose arithmetic the positions are
// defined by; the native arithmetic below is then exactly that arithmetic.
inline constexpr bool LongDoubleIsX87 = std::numeric_limits<long double>::digits == 64
    && std::numeric_limits<long double>::max_exponent == 16384
    && std::numeric_limits<long double>::min_exponent == -16381;

// The constant in the extended type X.
template<class X>
X extended(ExtendedConstant c);

template<>
inline long double extended<long double>(ExtendedConstant c)
{
    return c.toLongDouble();
}

// Round to nearest, ties to even, under the default rounding mode. lrint gives
// the same integer as nearbyint but converts in one instruction instead of
// saving and restoring the floating-point environment.
inline int roundEven(long double x) { return static_cast<int>(std::lrint(x)); }

#if SELVARO_HAVE_MPFR
template<>
inline MpfrExtended extended<MpfrExtended>(ExtendedConstant c)
{
    return MpfrExtended::scaled(c.significand, c.exponent);
}
#endif

// The type of the scene's extended arithmetic, chosen when the build is
// configured: long double where it is the x87 type, MPFR emulating that type
// everywhere else (and wherever SELVARO_EXTENDED_MPFR asks for it).
#if SELVARO_EXTENDED_MPFR
using Extended = MpfrExtended;
#else
static_assert(LongDoubleIsX87, "long double is not the 80-bit extended type: configure with MPFR");
using Extended = long double;
#endif

} // namespace selvaro

#endif
