// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnimationTimer.h"

#include "RefreshRate.h"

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

qint64 AnimationTimer::frameNs() const { return qint64(1e9 / selvaro::saneRefreshRate(frameRate_())); }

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
        schedule_.start(clock_(), interval_);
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

bool AnimationTimer::pacedAt(qint64 frameNs) const { return qint64(interval_) * 1000000 <= frameNs; }

// Each wake delivers the ticks that the clock says are due, so the rate
// follows the interval rather than the wake-ups: Qt waits in whole
// milliseconds and drops a tick whenever one comes more than an interval
// late. Above a frame a late tick is one step, as a form timer gives, and not
// a jump of the Moon. Up to a frame, a wake delivers a wake's ticks, and as
// many again when it comes late; whatever falls behind further (a stopped
// process, a busy or suspended machine) is let go, and the next wake brings
// a frame's worth. The ticks a wake may make follow the period the system
// timer runs at, not the frame alone: when the display's rate changes, the
// wakes come at the old period until the first of them has restarted it
// (measured: at 1 ms, a cap for a 144 Hz frame on wakes still 17 ms apart
// made 354 steps a second). What a wake may make late is never less than at
// 60 Hz, two wakes of 17 ms: at 1000 Hz, 1 ms wakes come late by 2 ms and
// more so often that two wakes' ticks made 902 steps a second.
void AnimationTimer::deliver(qint64 nowNs)
{
    const int starts = starts_;
    const qint64 frame = frameNs();
    const qint64 wakeNs = !paced_ && !pacedAt(frame) ? 0 : paced_ ? schedule_.gridFrameNs() : frame;
    for (qint64 n = schedule_.take(nowNs, frame, wakeNs); n > 0 && starts_ == starts; --n)
        emit OnTimer();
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
    if (starts_ != starts)
        return;
    // Measured at 1 ms, frame "Sonne", both trails: a wake per tick cost
    // twice the CPU of a bare 1 ms timer; a wake per frame, below one. The
    // display's rate is asked at every wake, as it may change while running
    // (another mode, the window on another screen). Each wake starts the
    // timer anew for the next frame of the display's grid, 16 or 17 ms at
    // 60 Hz: a period of 17 ms showed 58.8 frames a second.
    const qreal rate = selvaro::saneRefreshRate(frameRate_());
    const qint64 frame = qint64(1e9 / rate);
    if (pacedAt(frame)) {
        killTimer(id_);
        paced_ = true;
        id_ = frameStarter_(this, int(schedule_.msToNextFrame(clock_(), rate)));
    } else if (paced_) {
        // A tick a wake again, counted from now, so that each wake comes
        // as its tick falls due rather than just before it.
        killTimer(id_);
        paced_ = false;
        schedule_.start(clock_(), interval_);
        id_ = starter_(this, interval_);
    } else {
        return;
    }
    if (id_ == 0)
        emit refused();
}
