// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_TRAILDOT_H
#define SELVARO_SCENE_TRAILDOT_H

#include "Body.h"

#include <cstdint>

namespace selvaro {

// One dot of a trail. Every dot is a 6x6 circle without outline, so only its
// corner and colour are kept.
struct TrailDot {
    std::int32_t Left;
    std::int32_t Top;
    TColor Color;

    static constexpr int Size = 6;
    friend constexpr bool operator==(const TrailDot &, const TrailDot &) = default;
};

static_assert(sizeof(TrailDot) == 12);

} // namespace selvaro

#endif
