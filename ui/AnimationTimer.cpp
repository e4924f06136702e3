// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnimationTimer.h"

#include <QDeadlineTimer>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

AnimationTimer::AnimationTimer(QObject *parent)
    : QObject(parent),
      starter_([](QObject *target, int interval) { return target->startTimer(interval, Qt::PreciseTimer); }),
      frameStarter_(starter_),
      clock_([] { return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs(); }),
      frameRate_([] { return qreal(60); })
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
    // Stopped, it shows the steps that were due until the click.
    deliverDue();
    enabled_ = enabled;
    updateTimer();
}

void AnimationTimer::setInterval(int interval)
{
    if (interval == interval_)
        return;
    deliverDue();
    interval_ = interval;
    updateTimer();
}

void AnimationTimer::setStarter(Starter starter) { starter_ = std::move(starter); }

void AnimationTimer::setFrameStarter(Starter starter) { frameStarter_ = std::move(starter); }

void AnimationTimer::setClock(Clock clock) { clock_ = std::move(clock); }

void AnimationTimer::setFrameRate(FrameRate rate) { frameRate_ = std::move(rate); }

qint64 AnimationTimer::frameNs() const
{
    const qreal rate = frameRate_();
    return qint64(1e9 / (rate >= 20 && rate <= 1000 ? rate : 60));
}

void AnimationTimer::updateTimer()
{
    if (id_ != 0) {
        killTimer(id_);
        id_ = 0;
    }
    paced_ = false;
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

void AnimationTimer::deliverDue()
{
    if (paced_ && id_ != 0)
        deliver(clock_());
}

// Each wake delivers the ticks that the clock says are due, so the rate
// follows the interval rather than the wake-ups: Qt waits in whole
// milliseconds and drops a tick whenever one comes more than an interval
// late. At a frame or longer a late tick is one step, as a form timer gives,
// and not a jump of the Moon. Below a frame, a wake delivers a frame's ticks;
// whatever falls behind more than a frame further (a stopped process, a busy
// or suspended machine) is let go, and the next wake brings a frame's worth.
void AnimationTimer::deliver(qint64 nowNs)
{
    const int starts = starts_;
    const qint64 intervalNs = qint64(interval_) * 1000000;
    const qint64 due = (nowNs - startedNs_) / intervalNs;
    const qint64 frame = frameNs();
    const qint64 perFrame = std::max<qint64>(1, frame / intervalNs);
    if (intervalNs >= frame)
        ticked_ = std::max(ticked_, due - 1);
    else if (due - ticked_ > 2 * perFrame)
        ticked_ = due - perFrame;
    while (starts_ == starts && ticked_ < due) {
        ++ticked_;
        emit OnTimer();
    }
}

void AnimationTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != id_ || id_ == 0) {
        QObject::timerEvent(event);
        return;
    }
    const int starts = starts_;
    emit wakeBegins();
    deliver(clock_());
    emit wakeEnds();
    // Measured at 1 ms, frame "Sonne", both trails: a wake per tick cost
    // twice the CPU of a bare 1 ms timer; a wake per frame, below one.
    const qint64 frame = frameNs();
    if (starts_ == starts && !paced_ && qint64(interval_) * 1000000 < frame) {
        killTimer(id_);
        paced_ = true;
        // Rounded up to whole milliseconds, so that each wake finds a frame
        // gone, and the frame pacer paints at once, without a wake of its own.
        id_ = frameStarter_(this, int(std::max<qint64>(1, (frame + 999999) / 1000000)));
        if (id_ == 0)
            emit refused();
    }
}
