// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnimationTimer.h"

#include <QTimerEvent>

#include <utility>

AnimationTimer::AnimationTimer(QObject *parent)
    : QObject(parent),
      starter_([](QObject *target, int interval) { return target->startTimer(interval, Qt::PreciseTimer); })
{
}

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
    if (enabled_ && interval_ > 0) {
        id_ = starter_(this, interval_);
        if (id_ == 0)
            emit refused();
    }
}

void AnimationTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == id_ && id_ != 0)
        emit OnTimer();
}
