// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_LUNARPATH_H
#define SELVARO_SCENE_LUNARPATH_H

#include <vector>

namespace selvaro {

// The Moon's path around the Sun for one year of the model, for a Moon
// distance r given as a ratio of the Earth's distance R (R = 1): the Earth
// turns 1 degree a step about the Sun, the Moon 12 degrees a step further
// about the Earth, both starting straight above the Sun with the Moon on
// the side away from it, as the scene starts. Worked in double precision,
// in the Sun's frame with y up. It works from the model's rates alone and
// never touches the scene.
class LunarPath {
public:
    enum class Shape { Schleifen, Spitzen, Wellen, NachInnenGekruemmt };

    struct Point {
        double x;
        double y;
    };

    // The program's own ratio (55 px against 184 px at its start size), the
    // true one (384,400 km against 149.6 million km), and where the shape
    // changes: cusps at 1/13, convex from 1/169 down.
    static constexpr double ProgramRatio = 0.30;
    static constexpr double TrueRatio = 384400.0 / 149.6e6;
    static constexpr double CuspRatio = 1.0 / 13;
    static constexpr double ConvexRatio = 1.0 / 169;
    static constexpr int StepsPerYear = 360;

    // The Earth and the Moon after t steps (t need not be whole).
    static Point earth(double t);
    static Point moon(double ratio, double t);

    // The year's path, sampled samplesPerStep times a step, first and last
    // point the same.
    static std::vector<Point> year(double ratio, int samplesPerStep);

    // The step at which the Moon stands between the Earth and the Sun for
    // the first time, where its path bends least.
    static constexpr double firstNewMoon() { return 15.0; }

    // The Earth's and the Moon's way about the first new moon, in samples + 1
    // points (at least two), over the time the Earth takes to pass 2.5 Moon
    // distances on either side of it, and half as long again, but no more
    // than half a cycle: the path near the Earth, which shows its loops,
    // cusps and waves however small the distance is beside the Earth's
    // circle.
    struct Stretch {
        std::vector<Point> earth;
        std::vector<Point> moon;
    };
    static Stretch nearFirstNewMoon(double ratio, int samples);

    static Shape shape(double ratio);
};

} // namespace selvaro

#endif
