// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnimationTimer.h"

#include <QDeadlineTimer>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

AnimationTimer::AnimationTimer(QObject *parent)
    : QObject(parent),
      starter_([](QObject *target, int interval) { return target->startTimer(interval, Qt::PreciseTimer); }),
      clock_([] { return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs(); })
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

void AnimationTimer::setClock(Clock clock) { clock_ = std::move(clock); }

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
        startedNs_ = clock_();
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
// But never more than a display frame's worth at once: at an interval of a
// frame or longer a late tick is one step, as a form timer gives, and not a
// jump of the Moon. Whatever falls behind further (a stopped process, a busy
// or suspended machine) is let go.
void AnimationTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != id_ || id_ == 0) {
        QObject::timerEvent(event);
        return;
    }
    const int starts = starts_;
    const qint64 intervalNs = qint64(interval_) * 1000000;
    const qint64 due = (clock_() - startedNs_) / intervalNs;
    const qint64 perEvent = std::max<qint64>(1, FrameNs / intervalNs);
    ticked_ = std::max(ticked_, due - perEvent);
    while (starts_ == starts && ticked_ < due) {
        ++ticked_;
        emit OnTimer();
    }
}
