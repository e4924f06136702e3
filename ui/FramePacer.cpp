// SPDX-License-Identifier: GPL-3.0-or-later
#include "FramePacer.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <numeric>

FramePacer::FramePacer(QWidget *target) : QObject(target), target_(target)
{
    frame_.setSingleShot(true);
    frame_.setTimerType(Qt::PreciseTimer);
    connect(&frame_, &QTimer::timeout, this, &FramePacer::flushDamage);
}

void FramePacer::addDamage(const QRect &rect)
{
    // A new dot mostly lies within its body's damage already. Steps made
    // faster than the event loop runs (a test, a busy machine) would gather
    // ever more rectangles: past a few dozen they are painted as one.
    if (std::none_of(damage_.begin(), damage_.end(), [&](const QRect &r) { return r.contains(rect); })) {
        damage_.push_back(rect);
        if (damage_.size() > 64) {
            const QRect all = std::accumulate(damage_.begin(), damage_.end(), QRect(), std::bit_or<QRect>());
            damage_.assign(1, all);
        }
    }
}

void FramePacer::scheduleFrame()
{
    if (frame_.isActive() || damage_.empty())
        return;
    const qint64 frameNs = qint64(1e9 / frameRate());
    const qint64 sinceNs = sinceFrame_.isValid() ? sinceFrame_.nsecsElapsed() : frameNs;
    if (sinceNs >= frameNs)
        flushDamage();
    else
        frame_.start(int((frameNs - sinceNs + 999999) / 1000000));
}

void FramePacer::flushDamage()
{
    frame_.stop();
    // Rectangle by rectangle: Qt gathers them into one region for the next
    // paint, which is cheaper than merging them here a step at a time
    // (measured with callgrind: merging into a QRegion was four fifths of a
    // step's instructions).
    for (const QRect &r : damage_)
        target_->update(r);
    damage_.clear();
    sinceFrame_.start();
}

void FramePacer::clear()
{
    frame_.stop();
    damage_.clear();
}

qreal FramePacer::frameRate() const
{
    const QScreen *s = target_->screen();
    const qreal rate = s ? s->refreshRate() : 0;
    // Where the screen cannot tell, or tells nonsense, a common 60 Hz.
    return rate >= 20 && rate <= 1000 ? rate : 60;
}
