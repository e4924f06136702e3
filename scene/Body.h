// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_BODY_H
#define SELVARO_SCENE_BODY_H

#include <cstdint>

namespace selvaro {

// A colour as $00BBGGRR: red in the low byte, green in the next, blue in the third.
using TColor = std::uint32_t;

inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMoon = 33023; // $0080FF: red 255, green 128, blue 0

constexpr int redOf(TColor c) { return int(c & 0xFF); }
constexpr int greenOf(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(TColor c) { return int((c >> 16) & 0xFF); }

// A circle inscribed in its Width x Height box, filled with BrushColor and
// always outlined by a 1-pixel solid black pen.
struct Body {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TColor BrushColor = 0;
    bool Visible = true;

    constexpr int centreX() const { return Left + Width / 2; }
    constexpr int centreY() const { return Top + Height / 2; }
    friend constexpr bool operator==(const Body &, const Body &) = default;
};

} // namespace selvaro

#endif
