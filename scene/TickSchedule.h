// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_TICKSCHEDULE_H
#define SELVARO_SCENE_TICKSCHEDULE_H

#include <cstdint>

namespace selvaro {

// Which ticks of a form timer a wake delivers: the timer ticks every
// interval from its start, and a wake makes every tick due by then, so the
// rate follows the interval rather than the wakes. Where each tick has a
// wake of its own, a late wake makes one tick, as a classic timer's late
// message does, and not a jump of the Moon. Where wakes come once a frame
// (an interval up to a frame's), a wake makes a wake's ticks, and as many
// again when it comes late; whatever falls behind further (a stopped
// process, a busy machine, a hidden page) is let go, and the next wake
// brings a frame's worth. What a wake may make late is never less than at
// 60 Hz, so that short frames keep the speed when wakes come late. Pure
// arithmetic on the caller's clock, in nanoseconds: the window's animation
// timer and the web page's frames share it.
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

    // How many ticks are due at now; they count as delivered. wakeNs is the
    // period of wakes that come once a frame (frameNs long), or 0 where each
    // tick has a wake of its own.
    std::int64_t take(std::int64_t nowNs, std::int64_t frameNs, std::int64_t wakeNs)
    {
        const std::int64_t due = nowNs > startedNs_ ? (nowNs - startedNs_) / intervalNs_ : 0;
        if (wakeNs <= 0) {
            if (ticked_ < due - 1)
                ticked_ = due - 1;
        } else {
            const std::int64_t wake = wakeNs > MinimumWakeNs ? wakeNs : MinimumWakeNs;
            const std::int64_t perWake = (wake + intervalNs_ - 1) / intervalNs_;
            const std::int64_t perFrame = frameNs / intervalNs_;
            if (due - ticked_ > 2 * perWake)
                ticked_ = due - (perFrame > 1 ? perFrame : 1);
        }
        const std::int64_t n = due > ticked_ ? due - ticked_ : 0;
        ticked_ += n;
        return n;
    }

    // The time the next tick is due.
    std::int64_t nextDueNs() const { return startedNs_ + (ticked_ + 1) * intervalNs_; }

private:
    // A wake at 60 Hz, in whole milliseconds.
    static constexpr std::int64_t MinimumWakeNs = 17000000;

    std::int64_t startedNs_ = 0;
    std::int64_t intervalNs_ = 250000000;
    std::int64_t ticked_ = 0;
};

} // namespace selvaro

#endif
