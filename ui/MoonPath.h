// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_MOONPATH_H
#define SELVARO_UI_MOONPATH_H

#include <QPointF>
#include <QVector>

// The Moon's path around the Sun for one year of the model, for a Moon
// distance r given as a ratio of the Earth's distance R (R = 1): the Earth
// turns 1 degree a step about the Sun, the Moon 12 degrees a step further
// about the Earth, both starting straight above the Sun with the Moon on
// the side away from it, as the scene starts. Worked in double precision,
// in the Sun's frame with y up.
class MoonPath {
public:
    enum class Shape { Schleifen, Spitzen, Wellen, NachInnenGekruemmt };

    // The program's own ratio (55 px against 184 px at its start size), the
    // true one (384,400 km against 149.6 million km), and where the shape
    // changes: cusps at 1/13, convex from 1/169 down.
    static constexpr double ProgramRatio = 0.30;
    static constexpr double TrueRatio = 384400.0 / 149.6e6;
    static constexpr double CuspRatio = 1.0 / 13;
    static constexpr double ConvexRatio = 1.0 / 169;
    static constexpr int StepsPerYear = 360;

    // The Earth and the Moon after t steps (t need not be whole).
    static QPointF earth(double t);
    static QPointF moon(double ratio, double t);

    // The year's path, sampled samplesPerStep times a step, first and last
    // point the same.
    static QVector<QPointF> year(double ratio, int samplesPerStep);

    // The step at which the Moon stands between the Earth and the Sun for
    // the first time, where its path bends least.
    static double firstNewMoon() { return 15.0; }

    static Shape shape(double ratio);
};

#endif
