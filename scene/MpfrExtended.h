// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_MPFREXTENDED_H
#define SELVARO_SCENE_MPFREXTENDED_H

// Before mpfr.h, which declares its functions on uintmax_t only after it.
#include <cstdint>

#include <mpfr.h>

namespace selvaro {

// The 80-bit x87 extended type, emulated with MPFR where long double is some
// other type: a 64-bit significand, the extended exponent range with its
// subnormals, round to nearest even, and one rounding per operation as the
// hardware does. Sine and cosine are correctly rounded.
//
// The significand lives in the object itself (MPFR's custom interface), so a
// value costs no allocation; copies therefore point the copy at its own limbs.
class MpfrExtended {
public:
    static constexpr mpfr_prec_t Precision = 64;

    MpfrExtended();
    MpfrExtended(int value); // exact
    MpfrExtended(double value); // exact
    MpfrExtended(const MpfrExtended &other);
    MpfrExtended &operator=(const MpfrExtended &other);

    // significand times 2 to the exponent, exact for any 64-bit significand.
    static MpfrExtended scaled(std::uint64_t significand, int exponent);

    // Rounded once to the nearest double, ties to even, as an angle is stored.
    explicit operator double() const;

    friend MpfrExtended operator+(const MpfrExtended &a, const MpfrExtended &b);
    friend MpfrExtended operator-(const MpfrExtended &a, const MpfrExtended &b);
    friend MpfrExtended operator*(const MpfrExtended &a, const MpfrExtended &b);
    friend bool operator<(const MpfrExtended &a, const MpfrExtended &b);
    friend bool operator==(const MpfrExtended &a, const MpfrExtended &b);
    friend MpfrExtended sin(const MpfrExtended &x);
    friend MpfrExtended cos(const MpfrExtended &x);
    // To the nearest integer, ties to even.
    friend int roundEven(const MpfrExtended &x);

    // The value itself, for MPFR's own functions (read only).
    mpfr_srcptr get() const { return value_; }

private:
    mpfr_t value_;
    mp_limb_t limbs_[(Precision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS];
};

} // namespace selvaro

#endif
