// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon's path around the Sun at any distance: the shape named against
// the shape of the path itself, seen from its sampled points, on either side
// of where it changes; the year's path and the stretch about the first new
// moon.
#include "LunarPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

using selvaro::LunarPath;
using Shape = LunarPath::Shape;
using Point = LunarPath::Point;

namespace {

constexpr double Degree = std::numbers::pi / 180;

struct Seen {
    double turning = 0; // of the direction of motion, in degrees
    bool turnsBack = false; // more than a right angle between two samples
    bool left = false;
    bool right = false;
};

Seen look(const std::vector<Point> &points)
{
    Seen seen;
    for (std::size_t i = 2; i < points.size(); ++i) {
        const double ax = points[i - 1].x - points[i - 2].x, ay = points[i - 1].y - points[i - 2].y;
        const double bx = points[i].x - points[i - 1].x, by = points[i].y - points[i - 1].y;
        const double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
        // Where the path is straight for an instant (at 1/169), rounding
        // leaves a cross product of either sign far below the others.
        const double straight = 1e-9 * std::hypot(ax, ay) * std::hypot(bx, by);
        seen.left |= cross > straight;
        seen.right |= cross < -straight;
        seen.turnsBack |= dot < 0;
        seen.turning += std::atan2(cross, dot) / Degree;
    }
    return seen;
}

// From full moon to full moon, about the first new moon, where the path
// bends least, at a hundredth of a step: the loops, cusps and outward bends
// all lie there, once a cycle. The Earth turns 30 degrees on its way; a loop
// turns the Moon's direction a whole turn more.
Shape shapeSeen(double ratio)
{
    std::vector<Point> points;
    for (int i = 0; i <= 3000; ++i)
        points.push_back(LunarPath::moon(ratio, 30.0 * i / 3000));
    const Seen seen = look(points);
    if (seen.turning > 360)
        return Shape::Schleifen;
    if (seen.turnsBack)
        return Shape::Spitzen;
    if (seen.left && seen.right)
        return Shape::Wellen;
    return Shape::NachInnenGekruemmt;
}

struct ShapeCase {
    const char *name;
    double ratio;
    Shape expected;
    // Next to a threshold the path differs from its shape there by less
    // than the samples can show: the name alone is checked.
    bool sampled = true;
};

void PrintTo(const ShapeCase &c, std::ostream *os) { *os << c.name; }

class PathShape : public testing::TestWithParam<ShapeCase> { };

TEST_P(PathShape, NamedAsThePathIs)
{
    const ShapeCase &c = GetParam();
    EXPECT_EQ(LunarPath::shape(c.ratio), c.expected);
    if (c.sampled) {
        EXPECT_EQ(shapeSeen(c.ratio), c.expected);
    }
}

constexpr double Cusp = LunarPath::CuspRatio;
constexpr double Convex = LunarPath::ConvexRatio;

INSTANTIATE_TEST_SUITE_P(
    Ratios, PathShape,
    testing::Values(ShapeCase{"program", LunarPath::ProgramRatio, Shape::Schleifen},
                    ShapeCase{"above_1_13", Cusp * 1.01, Shape::Schleifen},
                    ShapeCase{"next_above_1_13", std::nextafter(Cusp, 1.0), Shape::Schleifen, false},
                    ShapeCase{"at_1_13", Cusp, Shape::Spitzen},
                    ShapeCase{"next_below_1_13", std::nextafter(Cusp, 0.0), Shape::Wellen, false},
                    ShapeCase{"below_1_13", Cusp * 0.99, Shape::Wellen},
                    ShapeCase{"between", std::sqrt(Cusp *Convex), Shape::Wellen},
                    ShapeCase{"above_1_169", Convex * 1.01, Shape::Wellen},
                    ShapeCase{"next_above_1_169", std::nextafter(Convex, 1.0), Shape::Wellen, false},
                    ShapeCase{"at_1_169", Convex, Shape::NachInnenGekruemmt},
                    ShapeCase{"below_1_169", Convex * 0.99, Shape::NachInnenGekruemmt},
                    ShapeCase{"true", LunarPath::TrueRatio, Shape::NachInnenGekruemmt}),
    [](const auto &info) { return std::string(info.param.name); });

// The year at the program's distance: from straight above the Sun, with the
// Moon on the far side, round to the same point, with twelve loops, so that
// its direction turns thirteen times.
TEST(LunarPath, TheYearHasTwelveLoopsAndCloses)
{
    const double r = LunarPath::ProgramRatio;
    const std::vector<Point> year = LunarPath::year(r, 6);
    ASSERT_EQ(year.size(), std::size_t(360 * 6 + 1));
    EXPECT_NEAR(year.front().x, 0, 1e-15);
    EXPECT_DOUBLE_EQ(year.front().y, 1 + r);
    EXPECT_NEAR(year.back().x, year.front().x, 1e-12);
    EXPECT_NEAR(year.back().y, year.front().y, 1e-12);
    EXPECT_EQ(std::lround(look(year).turning / 360), 13);
}

// About the first new moon, as far as the Earth goes in 3.75 Moon distances
// (at most half a cycle): the Moon in the middle between the Earth and the
// Sun.
TEST(LunarPath, TheStretchAboutTheFirstNewMoon)
{
    for (const double r : {LunarPath::TrueRatio, 0.01, LunarPath::ProgramRatio}) {
        const LunarPath::Stretch s = LunarPath::nearFirstNewMoon(r, 600);
        ASSERT_EQ(s.earth.size(), std::size_t(601));
        ASSERT_EQ(s.moon.size(), std::size_t(601));
        const Point earth = s.earth[300], moon = s.moon[300];
        EXPECT_NEAR(std::hypot(earth.x, earth.y), 1, 1e-12) << r;
        EXPECT_NEAR(moon.x, earth.x * (1 - r), 1e-12) << r;
        EXPECT_NEAR(moon.y, earth.y * (1 - r), 1e-12) << r;
        const double swept = std::acos(s.earth.front().x * s.earth.back().x + s.earth.front().y * s.earth.back().y);
        EXPECT_NEAR(swept, 2 * std::min(3.75 * r, 15 * Degree), 1e-9) << r;
    }
}

} // namespace
