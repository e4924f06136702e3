// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scene.h"

#include "Orbit.h"

namespace selvaro {

namespace {

// The scene's constants in its own extended type, converted once.
const StepConstants<Extended> constants;

} // namespace

Scene::Scene()
    : erde_{352, 240, 30, 30, clBlue, true},
      sonne_{288, 232, 60, 60, clYellow, true},
      mond_{416, 248, 15, 15, clMoon, true}
{ }

// Restarts both angles before any body is placed; the Sun is laid out first because the Earth's
// place in frame Sonne is worked out from it.
void Scene::RGBezugssystemClick(int CW, int CH, int SB, int F)
{
    frame_ = F;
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

    // Taken after the Earth is placed, so in any other frame it measures from where the Earth was
    // left.
    abstandErde_ = sonne_.centreY() - erde_.centreY();

    mond_.Width = 12;
    mond_.Height = mond_.Width;
    mond_.Left = (CW - mond_.Width) / 2;
    mond_.Top = erde_.centreY() / 5 + mond_.Height / 2;

    // Depends on the Earth's final place, so the Moon must be laid out after it.
    abstandMond_ = erde_.centreY() - mond_.centreY();
}

void Scene::MMneuClick(int CW, int CH, int SB, int F)
{
    // Lays the scene out first; the trails and the step count are reset after it.
    RGBezugssystemClick(CW, CH, SB, F);
    clearTrails();
    schritte_ = 0;
}

void Scene::clearTrails()
{
    spurPunkte_.clear();
    erdSpurGemacht_ = 0;
    mondSpurGemacht_ = 0;
}

void Scene::TimerAnimationTimer() { TimerAnimationTimer(frame_, erdSpur_, mondSpur_); }

void Scene::TimerAnimationTimer(int F, bool erdSpur, bool mondSpur)
{
    ++schritte_;
    // The Earth moves only in frame Sonne, so only then can it leave a dot; the Moon leaves one
    // whenever its flag is on.
    const bool erdeMoves = F == FrameSonne;
    step(constants, erdeMoves, winkelErde_, winkelMond_, sonne_, erde_, abstandErde_, mond_, abstandMond_);
    if (erdeMoves && erdSpur) {
        spurPunkte_.add(dotAt(erde_));
        ++erdSpurGemacht_;
    }
    if (mondSpur) {
        spurPunkte_.add(dotAt(mond_));
        ++mondSpurGemacht_;
    }
}

} // namespace selvaro
