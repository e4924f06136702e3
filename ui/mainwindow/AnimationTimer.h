// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_ANIMATIONTIMER_H
#define SELVARO_UI_ANIMATIONTIMER_H

#include "TickSchedule.h"

#include <QObject>

#include <functional>

// A form timer: it ticks every Interval milliseconds while Enabled, and
// changing either restarts it, so the next tick comes one full interval after
// the change. Built on a precise Qt timer, so that 1 ms means a thousand
// ticks a second. Up to a display frame's interval the system wakes it once a
// frame, on the display's frame grid, and each wake delivers every tick due
// by then: the screen shows no
// more than a frame, and the process wakes no more often than that either.
// The wakes follow the display's refresh rate when it changes while running.
class AnimationTimer : public QObject {
    Q_OBJECT

public:
    // Asks the system for a timer on the given object; 0 means refused.
    using Starter = std::function<int(QObject *target, int interval)>;
    // A monotonic clock in nanoseconds.
    using Clock = std::function<qint64()>;
    // The display's refresh rate, in frames a second.
    using FrameRate = std::function<qreal()>;

    explicit AnimationTimer(QObject *parent = nullptr);
    ~AnimationTimer() override;

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int Interval() const { return interval_; }
    void setInterval(int interval);

    // True while a system timer is running for it.
    bool isActive() const { return id_ != 0; }

    // Delivers now the ticks that are due but wait for the next frame's
    // wake, so that a change the user makes applies to the steps after it
    // only. Does nothing while each tick has a wake of its own.
    void deliverDue();

    // The timer for the first tick after a change, at the interval.
    void setStarter(Starter starter);
    // The timer that wakes it once a frame up to a frame's interval.
    void setFrameStarter(Starter starter);
    void setClock(Clock clock);
    void setFrameRate(FrameRate rate);

signals:
    void OnTimer();
    // Around the ticks of one wake of the system timer: what they change
    // can be shown at the wake's end, at once.
    void wakeBegins();
    void wakeEnds();
    // The system refused a timer: nothing will tick until the next change.
    void refused();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void updateTimer();
    void deliver(qint64 nowNs);
    qint64 frameNs() const;
    // Whether the system timer wakes once a frame at this frame's length.
    bool pacedAt(qint64 frameNs) const;

    bool enabled_ = false;
    int interval_ = 250;
    int id_ = 0;
    // Whether the system timer wakes once a frame rather than once a tick.
    bool paced_ = false;
    Starter starter_;
    Starter frameStarter_;
    Clock clock_;
    FrameRate frameRate_;
    // When the system timer started, the ticks it has delivered, and the
    // display's frames it wakes on.
    selvaro::TickSchedule schedule_;
    int starts_ = 0;
};

#endif
