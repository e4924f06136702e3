// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoonPhase.h"

#include "Scene.h"

#include <cmath>
#include <numbers>

namespace selvaro {

namespace {

constexpr double Pi = std::numbers::pi;

double wrapped(double angle)
{
    const double a = std::fmod(angle, 2 * Pi);
    return a < 0 ? a + 2 * Pi : a;
}

// The stored angles carry the residues of every step's rounding (at step 30
// the Moon's is 1.5e-15 past zero): a phase reached within this much counts
// as reached, so that a step that lands on it is the one that reaches it.
constexpr double Residue = 1e-9;

} // namespace

double MoonPhase::angle(double winkelMond) { return wrapped(winkelMond + Pi); }

double MoonPhase::angle(const Scene &scene) { return angle(scene.WinkelMond()); }

double MoonPhase::litFraction(double angle) { return (1 - std::cos(angle)) / 2; }

MoonPhase::Name MoonPhase::name(double angle)
{
    const double degrees = wrapped(angle) * 180 / Pi;
    // Each phase's own days, then the days between it and the next.
    const int quarter = int(std::floor((degrees + NamedDegrees) / 90)) % 4;
    double fromIt = degrees - quarter * 90.0;
    if (fromIt > 180)
        fromIt -= 360;
    const bool onIt = std::abs(fromIt) <= NamedDegrees;
    return Name(quarter * 2 + (onIt ? 0 : 1));
}

double MoonPhase::sunDirection(double winkelErde) { return wrapped(winkelErde + Pi); }

double MoonPhase::sunDirection(const Scene &scene) { return sunDirection(scene.WinkelErde()); }

PhaseTarget::PhaseTarget(Goal goal, const Scene &scene) : goal_(goal), angle_(MoonPhase::angle(scene)) { }

bool PhaseTarget::stepped(const Scene &scene)
{
    const double before = angle_;
    angle_ = MoonPhase::angle(scene);
    return reaches(goal_, before, angle_);
}

bool PhaseTarget::reaches(Goal goal, double before, double after)
{
    if (after < before)
        after += 2 * Pi;
    const double phase = goal == Vollmond ? Pi : goal == Neumond ? 0 : Pi / 2;
    const double every = goal == Halbmond ? Pi : 2 * Pi;
    // The goal's phases from just below before up to after.
    for (double t = phase; t - Residue <= after; t += every)
        if (before < t - Residue)
            return true;
    return false;
}

} // namespace selvaro
