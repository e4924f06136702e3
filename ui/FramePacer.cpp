// SPDX-License-Identifier: GPL-3.0-or-later
#include "FramePacer.h"

#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>

FramePacer::FramePacer(QWidget *target) : QObject(target), target_(target)
{
    frame_.setSingleShot(true);
    frame_.setTimerType(Qt::PreciseTimer);
    connect(&frame_, &QTimer::timeout, this, &FramePacer::flushDamage);
}

void FramePacer::addMove(std::size_t body, const QRect &rect) { damage_[body] |= rect; }

void FramePacer::addDamage(const QRect &rect)
{
    for (const QRect &r : damage_)
        if (r.contains(rect))
            return;
    damage_.back() |= rect;
}

bool FramePacer::hasDamage() const
{
    return std::any_of(damage_.begin(), damage_.end(), [](const QRect &r) { return !r.isNull(); });
}

void FramePacer::scheduleFrame()
{
    if (frame_.isActive() || flushQueued_ || flushAtRelease_ || !hasDamage())
        return;
    const qint64 frameNs = qint64(1e9 / frameRate());
    const qint64 sinceNs = sinceFrame_.isValid() ? sinceFrame_.nsecsElapsed() : frameNs;
    // A timer woken once a frame comes a little early as often as late: a
    // quarter frame's slack spares those wakes a timer of the pacer's own
    // (measured at 16 ms: one on every second or third step).
    if (sinceNs >= frameNs - frameNs / 4) {
        // After the event that made the step: a timer's wake makes all its
        // due steps at once, and they are shown together.
        if (held_) {
            flushAtRelease_ = true;
            return;
        }
        flushQueued_ = true;
        QMetaObject::invokeMethod(this, &FramePacer::flushDamage, Qt::QueuedConnection);
    } else {
        frame_.start(int((frameNs - sinceNs + 999999) / 1000000));
    }
}

void FramePacer::flushDamage() { flush(false); }

void FramePacer::flush(bool now)
{
    frame_.stop();
    flushQueued_ = false;
    flushAtRelease_ = false;
    // Rectangles close together are painted as their bounding rectangle:
    // overlapping ones make a region of many bands, each painted and put on
    // the screen on its own.
    QRect all;
    qint64 area = 0;
    for (const QRect &r : damage_) {
        all |= r;
        area += qint64(r.width()) * r.height();
    }
    QRegion region;
    if (qint64(all.width()) * all.height() <= 2 * area) {
        region = all;
    } else {
        for (const QRect &r : damage_)
            region += r;
    }
    damage_.fill(QRect());
    sinceFrame_.start();
    if (region.isEmpty())
        return;
    if (now)
        target_->repaint(region);
    else
        target_->update(region);
}

void FramePacer::clear()
{
    frame_.stop();
    flushQueued_ = false;
    flushAtRelease_ = false;
    damage_.fill(QRect());
}

void FramePacer::hold() { held_ = true; }

void FramePacer::release()
{
    held_ = false;
    if (flushAtRelease_)
        flush(true);
}

qreal FramePacer::frameRate() const
{
    const QScreen *s = target_->screen();
    const qreal rate = s ? s->refreshRate() : 0;
    // Where the screen cannot tell, or tells nonsense, a common 60 Hz.
    return rate >= 20 && rate <= 1000 ? rate : 60;
}
