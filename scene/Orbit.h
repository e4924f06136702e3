// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_ORBIT_H
#define SELVARO_SCENE_ORBIT_H

#include "Body.h"
#include "Extended.h"

#include <cmath>

namespace selvaro {

// The arithmetic of a step, written once for either extended type X (long
// double where it is the x87 type, MpfrExtended elsewhere), so that both can
// be run side by side and compared.

// Adds the step in extended precision and wraps strictly above the extended
// full turn, storing the angle as a double after each operation. For the
// scene's own angles the loop runs at most once: an angle in (0, 2 pi] plus a
// step below 2 pi stays below 4 pi, and since no double equals the extended
// 2 pi, one subtraction never lands on the limit. The loop is the rule as it
// reads, and it stays right for an angle from anywhere else.
template<class X>
double advance(double angle, const X &step, const X &fullTurn)
{
    angle = static_cast<double>(X(angle) + step);
    while (fullTurn < X(angle))
        angle = static_cast<double>(X(angle) - fullTurn);
    return angle;
}

// Moves the body so that its centre lies on the circle of the given radius
// around the centre of the body `hub`. The integer terms are exact; the rest
// is evaluated left to right in extended precision and rounded once.
template<class X>
void placeOnCircle(Body &body, const X &angle, int radius, const Body &hub)
{
    using std::cos;
    using std::sin;
    const X r(radius);
    const X cx(hub.Left + hub.Width / 2);
    const X cy(hub.Top + hub.Height / 2);
    body.Left = roundEven(cos(angle) * r + cx - X(body.Width / 2));
    body.Top = roundEven(cy - sin(angle) * r - X(body.Height / 2));
}

// The step's three constants in X, converted once.
template<class X>
struct StepConstants {
    X erdSchritt = extended<X>(ErdSchritt);
    X mondSchritt = extended<X>(MondSchritt);
    X vollkreis = extended<X>(Vollkreis);
};

// One animation step in X: both angles advanced, the Earth placed on its
// circle around the Sun when it moves (frame "Sonne"), then the Moon on its
// circle around the Earth at the sum of both angles.
template<class X>
void step(const StepConstants<X> &k, bool erdeMoves, double &winkelErde, double &winkelMond, const Body &sonne,
          Body &erde, int abstandErde, Body &mond, int abstandMond)
{
    winkelErde = advance(winkelErde, k.erdSchritt, k.vollkreis);
    winkelMond = advance(winkelMond, k.mondSchritt, k.vollkreis);
    if (erdeMoves)
        placeOnCircle(erde, X(winkelErde), abstandErde, sonne);
    placeOnCircle(mond, X(winkelErde) + X(winkelMond), abstandMond, erde);
}

} // namespace selvaro

#endif
