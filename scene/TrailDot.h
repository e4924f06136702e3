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
    constexpr int centreX() const { return Left + Size / 2; }
    constexpr int centreY() const { return Top + Size / 2; }
    friend constexpr bool operator==(const TrailDot &, const TrailDot &) = default;
};

static_assert(sizeof(TrailDot) == 12);

// The dot a body leaves: centred on the body's centre, in its colour.
constexpr TrailDot dotAt(const Body &b)
{
    return {b.centreX() - TrailDot::Size / 2, b.centreY() - TrailDot::Size / 2, b.BrushColor};
}

} // namespace selvaro

#endif
