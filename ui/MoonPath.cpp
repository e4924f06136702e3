// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoonPath.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Degree = std::numbers::pi / 180;
constexpr double Start = std::numbers::pi / 2;

} // namespace

QPointF MoonPath::earth(double t) { return QPointF(std::cos(Start + t * Degree), std::sin(Start + t * Degree)); }

QPointF MoonPath::moon(double ratio, double t)
{
    // Seen from the Sun, the Moon turns 1 + 12 degrees a step.
    const double a = Start + 13 * t * Degree;
    return earth(t) + ratio * QPointF(std::cos(a), std::sin(a));
}

QVector<QPointF> MoonPath::year(double ratio, int samplesPerStep)
{
    const int n = StepsPerYear * std::max(samplesPerStep, 1);
    QVector<QPointF> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i)
        points << moon(ratio, double(i) * StepsPerYear / n);
    return points;
}

// The path's curvature has the sign of (1 - 13 r)(1 - 169 r) where it bends
// least, at new moon: it keeps one sign with loops (r > 1/13) and when convex
// (r <= 1/169), and changes sign between, where the path waves; at 1/13 the
// Moon stands still for an instant, a cusp.
MoonPath::Shape MoonPath::shape(double ratio)
{
    if (ratio > CuspRatio)
        return Shape::Schleifen;
    if (ratio == CuspRatio)
        return Shape::Spitzen;
    if (ratio > ConvexRatio)
        return Shape::Wellen;
    return Shape::NachInnenGekruemmt;
}
