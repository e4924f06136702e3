// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_TICKSCHEDULE_H
#define SELVARO_SCENE_TICKSCHEDULE_H

#include <cstdint>

namespace selvaro {

// Which ticks of a form timer a wake delivers: the timer ticks every
// interval from its start, and a wake makes every tick due by then. Below a
// display frame's interval the wakes come once a frame; after a stall (a
// busy machine, a hidden page) only one frame's worth of ticks is made up,
// so the animation goes on from where it stood rather than racing through
// the time it lost. At or above a frame's interval a late wake makes one
// tick, as a classic timer does. Pure arithmetic on the caller's clock, in
// nanoseconds.
class TickSchedule {
public:
    // The timer starts (or restarts, after a change) at now: the first tick
    // is due one interval later.
    void start(std::int64_t nowNs, int intervalMs)
    {
        startedNs_ = nowNs;
        intervalNs_ = std::int64_t(intervalMs > 0 ? intervalMs : 1) * 1000000;
        ticked_ = 0;
    }

    std::int64_t intervalNs() const { return intervalNs_; }

    // How many ticks are due at now, for a display frame of frameNs; they
    // count as delivered.
    std::int64_t take(std::int64_t nowNs, std::int64_t frameNs)
    {
        const std::int64_t due = nowNs > startedNs_ ? (nowNs - startedNs_) / intervalNs_ : 0;
        const std::int64_t perFrame = intervalNs_ < frameNs ? frameNs / intervalNs_ : 1;
        if (intervalNs_ >= frameNs) {
            if (ticked_ < due - 1)
                ticked_ = due - 1;
        } else if (due - ticked_ > 2 * perFrame) {
            ticked_ = due - perFrame;
        }
        const std::int64_t n = due > ticked_ ? due - ticked_ : 0;
        ticked_ += n;
        return n;
    }

    // The time the next tick is due.
    std::int64_t nextDueNs() const { return startedNs_ + (ticked_ + 1) * intervalNs_; }

private:
    std::int64_t startedNs_ = 0;
    std::int64_t intervalNs_ = 250000000;
    std::int64_t ticked_ = 0;
};

} // namespace selvaro

#endif
