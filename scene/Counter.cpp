// SPDX-License-Identifier: GPL-3.0-or-later
#include "Counter.h"

#include <algorithm>
#include <cmath>

namespace selvaro {

Counter::Rate Counter::rate(int intervalMs)
{
    // Intervals of zero or below count as 1 ms, so the division never divides by zero.
    const double exact = 1000.0 / std::max(intervalMs, 1);
    // For 300 ms, 3.333 rounds to one decimal, giving 3.3; for 16 ms, 62.5 rounds whole to 63.
    const double shown = exact >= 10 ? std::round(exact) : std::round(exact * 10) / 10;
    // For 999 ms, 1.001 was rounded to 1.0, which has no fraction, so it gets 0 decimals.
    return {shown, shown == std::round(shown) ? 0 : 1};
}

} // namespace selvaro
