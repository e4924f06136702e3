// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scene.h"

#include <cmath>
#include <limits>

namespace selvaro {

static_assert(std::numeric_limits<long double>::digits == 64, "the positions depend on 80-bit extended arithmetic");

namespace {

// The extended values nearest pi/180, pi/15 and 2 pi.
constexpr long double ErdSchritt = 0.0174532925199432957692369076848861271344L;
constexpr long double MondSchritt = 0.2094395102393195492308428922186335256131L;
constexpr long double Vollkreis = 6.2831853071795864769252867665590057683936L;

constexpr double StartWinkelErde = 1.5707963267948966;

// Adds the step in extended precision and wraps strictly above the extended
// full turn. The angle is stored as a double after each operation, and no
// double equals the extended 2 pi, so one subtraction always suffices.
double advance(double angle, long double step)
{
    angle = static_cast<double>(static_cast<long double>(angle) + step);
    while (Vollkreis < static_cast<long double>(angle))
        angle = static_cast<double>(static_cast<long double>(angle) - Vollkreis);
    return angle;
}

// Round to nearest, ties to even, under the default rounding mode. lrint gives
// the same integer as nearbyint but converts in one instruction instead of
// saving and restoring the floating-point environment.
int roundEven(long double x) { return static_cast<int>(std::lrint(x)); }

// Puts the body's centre on the circle of the given radius about the centre's
// centre. The integer terms are exact; the rest is evaluated left to right in
// extended precision and rounded once.
void placeOnCircle(Body &body, long double angle, int radius, const Body &centre)
{
    const long double r = radius;
    const long double cx = centre.Left + centre.Width / 2;
    const long double cy = centre.Top + centre.Height / 2;
    body.Left = roundEven(std::cos(angle) * r + cx - static_cast<long double>(body.Width / 2));
    body.Top = roundEven(cy - std::sin(angle) * r - static_cast<long double>(body.Height / 2));
}

// A dot centred on the body's centre, in its color.
void addDot(TrailStore &store, const Body &b)
{
    store.add({b.Left + b.Width / 2 - TrailDot::Size / 2, b.Top + b.Height / 2 - TrailDot::Size / 2, b.BrushColor});
}

} // namespace

Scene::Scene()
    : erde_{352, 240, 30, 30, clBlue, true, true},
      sonne_{288, 232, 60, 60, clYellow, true, true},
      mond_{416, 248, 15, 15, clMoon, true, true}
{ }

void Scene::RGBezugssystemClick(int CW, int CH, int SB, int F)
{
    winkelErde_ = StartWinkelErde;
    winkelMond_ = 0.0;

    sonne_.Width = 75;
    sonne_.Height = sonne_.Width;
    sonne_.Left = (CW - sonne_.Width) / 2;
    sonne_.Top = (CH - SB - sonne_.Height) / 2;

    if (F == FrameErde || F == FrameSonne) {
        const bool sonne = F == FrameSonne;
        sonne_.Visible = sonne;
        erde_.Width = 30;
        erde_.Height = erde_.Width;
        erde_.Left = (CW - erde_.Width) / 2;
        erde_.Top = sonne ? sonne_.centreY() / 5 + erde_.Height / 2 : (CH - SB - erde_.Height) / 2;
    }

    abstandErde_ = sonne_.centreY() - erde_.centreY();

    mond_.Width = 12;
    mond_.Height = mond_.Width;
    mond_.Left = (CW - mond_.Width) / 2;
    mond_.Top = erde_.centreY() / 5 + mond_.Height / 2;

    abstandMond_ = erde_.centreY() - mond_.centreY();
}

void Scene::MMneuClick(int CW, int CH, int SB, int F)
{
    RGBezugssystemClick(CW, CH, SB, F);
    spurPunkte_.clear();
    erdSpurGemacht_ = 0;
    mondSpurGemacht_ = 0;
}

void Scene::TimerAnimationTimer(int F, bool erdSpur, bool mondSpur)
{
    winkelErde_ = advance(winkelErde_, ErdSchritt);
    winkelMond_ = advance(winkelMond_, MondSchritt);

    if (F == FrameSonne) {
        placeOnCircle(erde_, winkelErde_, abstandErde_, sonne_);
        if (erdSpur) {
            addDot(spurPunkte_, erde_);
            ++erdSpurGemacht_;
        }
    }

    const long double theta = static_cast<long double>(winkelErde_) + static_cast<long double>(winkelMond_);
    placeOnCircle(mond_, theta, abstandMond_, erde_);
    if (mondSpur) {
        addDot(spurPunkte_, mond_);
        ++mondSpurGemacht_;
    }
}

} // namespace selvaro
