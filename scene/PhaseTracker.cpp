// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhaseTracker.h"

#include "Scene.h"

#include <cmath>
#include <numbers>

namespace selvaro {

namespace {

constexpr double Pi = std::numbers::pi;

struct Centre {
    double x;
    double y;
};

Centre centreOf(const Body &b) { return {double(b.Left + b.Width / 2), double(b.Top + b.Height / 2)}; }

// The point at that distance and angle from the centre, y down as on the
// screen.
Centre around(Centre c, double distance, double angle)
{
    return {c.x + distance * std::cos(angle), c.y + distance * -std::sin(angle)};
}

} // namespace

void PhaseTracker::start(const Scene &scene)
{
    winkelErde_ = scene.WinkelErde();
    winkelMond_ = scene.WinkelMond();
    started_ = true;
}

void PhaseTracker::clear()
{
    marks_.clear();
    places_.clear();
}

std::size_t PhaseTracker::stepped(const Scene &scene)
{
    if (!started_ || !scene.MondSpur()) {
        start(scene);
        return 0;
    }
    const int F = scene.Frame();
    const double e0 = winkelErde_, m0 = winkelMond_;
    double e1 = scene.WinkelErde(), m1 = scene.WinkelMond();
    start(scene);
    // The angles are wrapped at a full turn; across it they go on.
    if (e1 < e0)
        e1 += 2 * Pi;
    if (m1 < m0)
        m1 += 2 * Pi;
    if (m1 <= m0)
        return 0;
    const std::size_t before = marks_.size();
    for (int k = 1; k <= 8; ++k) {
        const double target = k * Pi / 2;
        if (!(m0 < target && target <= m1))
            continue;
        const double f = (target - m0) / (m1 - m0);
        const double e = e0 + f * (e1 - e0);
        // The Earth where it was at that moment: on its circle about the Sun
        // in frame "Sonne", still in frame "Erde".
        const Centre earth
            = F == FrameSonne ? around(centreOf(scene.Sonne()), scene.AbstandErde(), e) : centreOf(scene.Erde());
        const Centre moon = around(earth, scene.AbstandMond(), e + target);
        const Phase phase = Phase(k % 4);
        // A hundredth of a pixel tells places apart: the angles' residues
        // move a mark by far less over a million steps.
        if (places_.emplace(int(phase), std::llround(moon.x * 100), std::llround(moon.y * 100)).second)
            marks_.push_back({phase, moon.x, moon.y});
    }
    return marks_.size() - before;
}

} // namespace selvaro
