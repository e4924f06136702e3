// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_SCENE_H
#define SELVARO_SCENE_SCENE_H

#include "Body.h"
#include "TrailDot.h"
#include "TrailStore.h"

#include <array>
#include <cstdint>

namespace selvaro {

// Reference frames, as the radio group's item index.
inline constexpr int FrameErde = 0;
inline constexpr int FrameSonne = 1;

// Sun, Earth and Moon with their angles, orbit radii and trails.
//
// The scene knows nothing of windows: whoever drives it passes in the client
// size, the status bar's height, the frame and the trail flags. All pixel
// arithmetic is on int with truncating division; angles are summed and the
// positions computed in 80-bit extended precision, which the positions depend
// on to the pixel.
class Scene {
public:
    Scene();

    // Lays the bodies out for frame F in a client area of CW x CH whose bottom
    // SB pixels belong to the status bar, and restarts both angles; the steps
    // after it are made in frame F. Trails are left as they are. Any frame
    // other than 0 and 1 leaves the Earth and the Sun's visibility alone.
    void RGBezugssystemClick(int CW, int CH, int SB, int F);

    // The layout followed by emptying both trails, the Earth's first, and
    // restarting the count of steps.
    void MMneuClick(int CW, int CH, int SB, int F);

    // Empties both trails and nothing else: the bodies, the angles and the
    // radii stay as they are.
    void clearTrails();

    // Whether the steps leave a dot behind the Earth and the Moon. Whoever
    // drives the scene sets them when the user changes them: a step applies
    // the flags as they are when it is made.
    void setErdSpur(bool on) { erdSpur_ = on; }
    void setMondSpur(bool on) { mondSpur_ = on; }

    // One animation step in the scene's own frame, with its own trail flags.
    void TimerAnimationTimer();
    // One animation step: the Earth one degree, the Moon twelve degrees
    // further, with a trail dot at each moved body whose trail is on.
    void TimerAnimationTimer(int F, bool erdSpur, bool mondSpur);

    // The frame of the last layout, and the trail flags: what the next step
    // applies, and what the last one applied.
    int Frame() const { return frame_; }
    bool ErdSpur() const { return erdSpur_; }
    bool MondSpur() const { return mondSpur_; }
    // The steps made since the last "neu".
    std::uint64_t Schritte() const { return schritte_; }

    const Body &Sonne() const { return sonne_; }
    const Body &Erde() const { return erde_; }
    const Body &Mond() const { return mond_; }
    // The bodies in the order they were made, which is the order they are
    // painted in: each above the ones before it.
    std::array<const Body *, 3> Bodies() const { return {&erde_, &sonne_, &mond_}; }
    double WinkelErde() const { return winkelErde_; }
    double WinkelMond() const { return winkelMond_; }
    int AbstandErde() const { return abstandErde_; }
    int AbstandMond() const { return abstandMond_; }
    // The dots of both trails, in the order they are drawn. A dot's color is
    // its body's, so it tells the trail.
    const TrailStore &SpurPunkte() const { return spurPunkte_; }
    // How many dots each trail has made since the last reset.
    std::uint64_t ErdSpurGemacht() const { return erdSpurGemacht_; }
    std::uint64_t MondSpurGemacht() const { return mondSpurGemacht_; }

private:
    Body erde_;
    Body sonne_;
    Body mond_;

    double winkelErde_ = 0.0;
    double winkelMond_ = 0.0;
    int abstandErde_ = 0;
    int abstandMond_ = 0;
    TrailStore spurPunkte_;
    std::uint64_t erdSpurGemacht_ = 0;
    std::uint64_t mondSpurGemacht_ = 0;
    int frame_ = FrameErde;
    bool erdSpur_ = false;
    bool mondSpur_ = false;
    std::uint64_t schritte_ = 0;
};

} // namespace selvaro

#endif
