// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_MOONPHASE_H
#define SELVARO_SCENE_MOONPHASE_H

namespace selvaro {

class Scene;

// The Moon as seen from the Earth, worked out from the scene's two angles.
// Seen from the Earth the Sun lies at WinkelErde + pi (the Earth stands at
// WinkelErde from the Sun) and the Moon at WinkelErde + WinkelMond, so the
// angle between them is WinkelMond + pi, in either frame.
//
// The Sun is some 400 times farther from the Earth than the Moon is, so its
// light falls on both as from one direction: the direction in which the
// Earth sees the Sun. The picture, not to scale, would put the Sun 17
// degrees off that line for a Moon at a quarter; the phases follow the sky,
// not the picture.
class MoonPhase {
public:
    // The names a class learns, in the order the Moon goes through them.
    enum Name {
        Neumond,
        ZunehmendeSichel,
        ErstesViertel,
        ZunehmenderMond,
        Vollmond,
        AbnehmenderMond,
        LetztesViertel,
        AbnehmendeSichel,
    };

    // The angle from the Sun to the Moon seen from the Earth, in radians in
    // [0, 2 pi), counted the way the Moon goes: 0 at new moon, pi/2 at the
    // first quarter, pi at full moon, 3 pi/2 at the last quarter.
    static double angle(double winkelMond);
    static double angle(const Scene &scene);

    // The part of the Moon's disc that is lit, seen from the Earth: 0 at new
    // moon, 1/2 at a quarter, 1 at full moon.
    static double litFraction(double angle);

    // A quarter, new and full moon name the days within 15 degrees of
    // them: in the model a day turns the Moon by 12 degrees, so the day of
    // the phase and, where it falls between two days, both days beside it.
    // The names between take the rest.
    static Name name(double angle);
    static constexpr double NamedDegrees = 15;

    // Where the sunlight comes from, seen from the Earth and from the Moon:
    // the scene's angle of the Sun from the Earth, WinkelErde + pi, in
    // [0, 2 pi).
    static double sunDirection(double winkelErde);
    static double sunDirection(const Scene &scene);
};

// Steps towards the next new moon, full moon or quarter: told after each
// step, it says whether that step is the first at or after the phase, where
// the phase angle has passed the phase's. A step that starts on the phase
// does not count: from full moon, the next full moon is a month away.
class PhaseTarget {
public:
    enum Goal { Vollmond, Neumond, Halbmond };

    // From the scene as it is now.
    PhaseTarget(Goal goal, const Scene &scene);

    Goal goal() const { return goal_; }
    // After a step: whether it reached the phase. The steps after that one
    // count towards the next.
    bool stepped(const Scene &scene);

    // Whether the angle, going from before to after (less than a full turn,
    // across 2 pi if after is smaller), reaches the goal's phase.
    static bool reaches(Goal goal, double before, double after);

private:
    Goal goal_;
    double angle_;
};

} // namespace selvaro

#endif
