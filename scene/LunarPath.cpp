// SPDX-License-Identifier: GPL-3.0-or-later
#include "LunarPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace selvaro {

namespace {

constexpr double Degree = std::numbers::pi / 180;
constexpr double Start = std::numbers::pi / 2;

} // namespace

LunarPath::Point LunarPath::earth(double t) { return {std::cos(Start + t * Degree), std::sin(Start + t * Degree)}; }

LunarPath::Point LunarPath::moon(double ratio, double t)
{
    // Seen from the Sun, the Moon turns 1 + 12 degrees a step.
    const double a = Start + 13 * t * Degree;
    const Point e = earth(t);
    return {e.x + ratio * std::cos(a), e.y + ratio * std::sin(a)};
}

std::vector<LunarPath::Point> LunarPath::year(double ratio, int samplesPerStep)
{
    const int n = StepsPerYear * std::max(samplesPerStep, 1);
    std::vector<Point> points;
    points.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        points.push_back(moon(ratio, double(i) * StepsPerYear / n));
    return points;
}

LunarPath::Stretch LunarPath::nearFirstNewMoon(double ratio, int samples)
{
    // The Earth moves one degree a step, pi/180 of its distance.
    const double span = std::min(15.0, 1.5 * 2.5 * ratio * 180 / std::numbers::pi);
    const double newMoon = firstNewMoon();
    const int n = std::max(samples, 1);
    Stretch stretch;
    stretch.earth.reserve(std::size_t(n) + 1);
    stretch.moon.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = newMoon - span + 2 * span * i / n;
        stretch.earth.push_back(earth(t));
        stretch.moon.push_back(moon(ratio, t));
    }
    return stretch;
}

// The path's curvature has the sign of (1 - 13 r)(1 - 169 r) where it bends
// least, at new moon: it keeps one sign with loops (r > 1/13) and when convex
// (r <= 1/169), and changes sign between, where the path waves; at 1/13 the
// Moon stands still for an instant, a cusp.
LunarPath::Shape LunarPath::shape(double ratio)
{
    if (ratio > CuspRatio)
        return Shape::Schleifen;
    if (ratio == CuspRatio)
        return Shape::Spitzen;
    if (ratio > ConvexRatio)
        return Shape::Wellen;
    return Shape::NachInnenGekruemmt;
}

} // namespace selvaro
