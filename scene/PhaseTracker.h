// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_PHASETRACKER_H
#define SELVARO_SCENE_PHASETRACKER_H

#include <cstddef>
#include <set>
#include <tuple>
#include <vector>

namespace selvaro {

class Scene;

// Where on the Moon's path new moon, the quarters and full moon fall. The
// phase is the Moon's angle from the direction Sun -> Earth, WinkelMond: full
// moon at 0, last quarter at 90 degrees, new moon at 180, first quarter at
// 270. A step turns it by 12 degrees, so a quarter falls between two steps
// (7.5 steps after full moon); its place is worked out where the angle passes
// it, from the scene's angles before and after the step and its bodies. The
// places are kept apart from the trails, one per distinct place, and come
// only from steps that left a dot behind the Moon.
//
// Whoever drives the scene tells the tracker what it did: start() after a
// layout (a frame switch keeps the places, the next step starts from the new
// angles), clear() with the trails ("neu", "Spuren löschen"), stepped()
// after each step.
class PhaseTracker {
public:
    enum Phase { Vollmond, LetztesViertel, Neumond, ErstesViertel };
    struct Mark {
        Phase phase;
        // The Moon's centre at that moment, in the scene's pixels.
        double x;
        double y;
    };

    // The scene as it is now is where the next step starts from.
    void start(const Scene &scene);
    // After a step: the marks of every phase the step passed, in the frame
    // the step was made in, that lie on no place marked before. Returns how
    // many were added, at the end of marks().
    std::size_t stepped(const Scene &scene);
    void clear();

    const std::vector<Mark> &marks() const { return marks_; }

private:
    bool started_ = false;
    double winkelErde_ = 0;
    double winkelMond_ = 0;
    std::vector<Mark> marks_;
    std::set<std::tuple<int, long long, long long>> places_;
};

} // namespace selvaro

#endif
