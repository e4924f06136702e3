// SPDX-License-Identifier: GPL-3.0-or-later
#include "MpfrExtended.h"

namespace selvaro {

namespace {

// The exponent range of the x87 type in MPFR's terms (a significand in
// [1/2, 1)): the largest finite value is just below 2^16384 and the smallest
// subnormal is 2^-16445. MPFR keeps the range per thread, so each thread sets
// it before its first operation.
constexpr mpfr_exp_t ExtendedEmin = -16444;
constexpr mpfr_exp_t ExtendedEmax = 16384;

void useExtendedRange()
{
    thread_local const bool set = [] {
        mpfr_set_emin(ExtendedEmin);
        mpfr_set_emax(ExtendedEmax);
        return true;
    }();
    (void)set;
}

// After an operation rounded to 64 bits within the range, rounds a result
// that fell below the normal range once more as the hardware's subnormals do.
void finish(mpfr_ptr x, int ternary) { mpfr_subnormalize(x, ternary, MPFR_RNDN); }

} // namespace

MpfrExtended::MpfrExtended()
{
    mpfr_custom_init(limbs_, Precision);
    mpfr_custom_init_set(value_, MPFR_ZERO_KIND, 0, Precision, limbs_);
}

MpfrExtended::MpfrExtended(int value) : MpfrExtended() { mpfr_set_si(value_, value, MPFR_RNDN); }

MpfrExtended::MpfrExtended(double value) : MpfrExtended() { mpfr_set_d(value_, value, MPFR_RNDN); }

MpfrExtended::MpfrExtended(const MpfrExtended &other) : MpfrExtended() { mpfr_set(value_, other.value_, MPFR_RNDN); }

MpfrExtended &MpfrExtended::operator=(const MpfrExtended &other)
{
    mpfr_set(value_, other.value_, MPFR_RNDN);
    return *this;
}

MpfrExtended MpfrExtended::scaled(std::uint64_t significand, int exponent)
{
    useExtendedRange();
    MpfrExtended r;
    mpfr_set_uj(r.value_, significand, MPFR_RNDN);
    finish(r.value_, mpfr_mul_2si(r.value_, r.value_, exponent, MPFR_RNDN));
    return r;
}

MpfrExtended::operator double() const { return mpfr_get_d(value_, MPFR_RNDN); }

MpfrExtended operator+(const MpfrExtended &a, const MpfrExtended &b)
{
    useExtendedRange();
    MpfrExtended r;
    finish(r.value_, mpfr_add(r.value_, a.value_, b.value_, MPFR_RNDN));
    return r;
}

MpfrExtended operator-(const MpfrExtended &a, const MpfrExtended &b)
{
    useExtendedRange();
    MpfrExtended r;
    finish(r.value_, mpfr_sub(r.value_, a.value_, b.value_, MPFR_RNDN));
    return r;
}

MpfrExtended operator*(const MpfrExtended &a, const MpfrExtended &b)
{
    useExtendedRange();
    MpfrExtended r;
    finish(r.value_, mpfr_mul(r.value_, a.value_, b.value_, MPFR_RNDN));
    return r;
}

bool operator<(const MpfrExtended &a, const MpfrExtended &b) { return mpfr_less_p(a.value_, b.value_); }

bool operator==(const MpfrExtended &a, const MpfrExtended &b) { return mpfr_equal_p(a.value_, b.value_); }

MpfrExtended sin(const MpfrExtended &x)
{
    useExtendedRange();
    MpfrExtended r;
    finish(r.value_, mpfr_sin(r.value_, x.value_, MPFR_RNDN));
    return r;
}

MpfrExtended cos(const MpfrExtended &x)
{
    useExtendedRange();
    MpfrExtended r;
    finish(r.value_, mpfr_cos(r.value_, x.value_, MPFR_RNDN));
    return r;
}

int roundEven(const MpfrExtended &x) { return static_cast<int>(mpfr_get_si(x.value_, MPFR_RNDN)); }

} // namespace selvaro
