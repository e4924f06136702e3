// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_COLOURSCHEME_H
#define SELVARO_UI_COLOURSCHEME_H

#include "Body.h"

namespace selvaro {

// The picture's colours. The screen's are the scene's own. A projector
// washes out the cream and thin lines: its ground is paler and the bodies'
// outlines are twice as strong. On paper printed in grey the blue Earth
// came out as dark as the new-moon mark (grey 40): printed, the ground is
// white and the Earth a light blue that greys to about 175.
enum class ColourScheme { Screen, Projector, Print };

struct SchemeColours {
    TColor ground;
    // The outline's width in logical pixels.
    int outline;
};

inline constexpr TColor clProjectorGround = 0xF8FEFF;
inline constexpr TColor clPrintGround = 0xFFFFFF;
inline constexpr TColor clPrintEarth = 0xF0B48C;

inline constexpr SchemeColours coloursOf(ColourScheme scheme)
{
    switch (scheme) {
    case ColourScheme::Projector:
        return {clProjectorGround, 2};
    case ColourScheme::Print:
        return {clPrintGround, 2};
    case ColourScheme::Screen:
        break;
    }
    return {clCream, 1};
}

// A body's fill in the scheme: only the printed Earth changes.
inline constexpr TColor fillOf(ColourScheme scheme, TColor scene)
{
    return scheme == ColourScheme::Print && scene == clBlue ? clPrintEarth : scene;
}

} // namespace selvaro

#endif
