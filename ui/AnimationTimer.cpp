// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnimationTimer.h"

#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace {

// After a stall, such as a message box or a suspended machine, the clock is
// let go rather than caught up with a burst of ticks.
constexpr qint64 MaxCatchUp = 4;

} // namespace

AnimationTimer::AnimationTimer(QObject *parent)
    : QObject(parent),
      starter_([](QObject *target, int interval) { return target->startTimer(interval, Qt::PreciseTimer); })
{ }

AnimationTimer::~AnimationTimer()
{
    if (id_ != 0)
        killTimer(id_);
}

void AnimationTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    updateTimer();
}

void AnimationTimer::setInterval(int interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    updateTimer();
}

void AnimationTimer::setStarter(Starter starter) { starter_ = std::move(starter); }

void AnimationTimer::updateTimer()
{
    if (id_ != 0) {
        killTimer(id_);
        id_ = 0;
    }
    ++starts_;
    if (enabled_ && interval_ > 0) {
        // Started before the system timer, so that its first event finds a
        // whole interval gone.
        clock_.start();
        ticked_ = 0;
        id_ = starter_(this, interval_);
        if (id_ == 0)
            emit refused();
    }
}

// Qt waits for a timer in whole milliseconds, rounded up, and drops a tick
// whenever one comes more than an interval late, so at 1 ms it loses one
// tick in every few. Each event therefore delivers the ticks that the clock
// says are due, and the rate follows the interval rather than the wake-ups.
void AnimationTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != id_ || id_ == 0)
        return;
    const int starts = starts_;
    const qint64 due = clock_.nsecsElapsed() / (qint64(interval_) * 1000000);
    ticked_ = std::max(ticked_, due - MaxCatchUp);
    while (starts_ == starts && ticked_ < due) {
        ++ticked_;
        emit OnTimer();
    }
}
