// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_SCENE_TICKSCHEDULE_H
#define SELVARO_SCENE_TICKSCHEDULE_H

#include <cmath>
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
//
// Where wakes come once a frame, they fall on the display's frame grid,
// counted from the start: frame k at start + k / rate, 16 and 17 ms in turn
// at 60 Hz, worked out from k each time, so that an hour of frames ends on
// the hour. A period rounded up to whole milliseconds (17 ms at 60 Hz)
// showed 58.8 frames a second: on a 60 Hz screen, 1.2 refreshes a second
// repeated the last picture, and at 16 ms 3.7 frames a second jumped two
// steps.
class TickSchedule {
public:
    // The timer starts (or restarts, after a change) at now: the first tick
    // is due one interval later.
    void start(std::int64_t nowNs, int intervalMs)
    {
        startedNs_ = nowNs;
        intervalNs_ = std::int64_t(intervalMs > 0 ? intervalMs : 1) * 1000000;
        ticked_ = 0;
        gridFromNs_ = nowNs;
        gridRate_ = 0;
        frame_ = 0;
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

    // The first frame of the display's grid after now, at rate frames a
    // second. A rate other than the grid's starts a grid at the frame last
    // woken for (at now, when there was none). Frames that a late wake has
    // missed are skipped, not made up by wakes in a row.
    std::int64_t nextFrameNs(std::int64_t nowNs, double rate)
    {
        if (rate != gridRate_) {
            if (gridRate_ > 0)
                gridFromNs_ = frame_ > 0 && frameAt(frame_) <= nowNs ? frameAt(frame_) : nowNs;
            gridRate_ = rate;
            frame_ = 0;
        }
        std::int64_t k = nowNs > gridFromNs_ ? std::int64_t(double(nowNs - gridFromNs_) * rate / 1e9) : 0;
        if (k < frame_)
            k = frame_;
        // The estimate may be a frame off either way where now lies within
        // a rounding of a frame's time.
        while (k > frame_ && frameAt(k) > nowNs)
            --k;
        while (frameAt(k) <= nowNs)
            ++k;
        frame_ = k;
        return frameAt(k);
    }

    // The whole milliseconds a system timer started at now waits so as to
    // wake on the next frame or just after it: never before it, as a wake
    // just before a frame would show the one before.
    std::int64_t msToNextFrame(std::int64_t nowNs, double rate)
    {
        const std::int64_t ms = (nextFrameNs(nowNs, rate) - nowNs + 999999) / 1000000;
        return ms > 0 ? ms : 1;
    }

    // The length of a frame on the grid, in nanoseconds (0 before the first).
    std::int64_t gridFrameNs() const { return gridRate_ > 0 ? std::int64_t(1e9 / gridRate_) : 0; }

private:
    std::int64_t frameAt(std::int64_t k) const { return gridFromNs_ + std::llround(double(k) * 1e9 / gridRate_); }

    // A wake at 60 Hz, in whole milliseconds.
    static constexpr std::int64_t MinimumWakeNs = 17000000;

    std::int64_t startedNs_ = 0;
    std::int64_t intervalNs_ = 250000000;
    std::int64_t ticked_ = 0;
    // Where the frame grid begins, its rate, and the frame last woken for.
    std::int64_t gridFromNs_ = 0;
    double gridRate_ = 0;
    std::int64_t frame_ = 0;
};

} // namespace selvaro

#endif
