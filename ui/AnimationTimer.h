// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SELVARO_UI_ANIMATIONTIMER_H
#define SELVARO_UI_ANIMATIONTIMER_H

#include <QObject>

#include <functional>

// A form timer: it ticks every Interval milliseconds while Enabled, and
// changing either restarts it, so the next tick comes one full interval after
// the change. Built on a precise Qt timer, so that 1 ms means about a
// thousand ticks a second.
class AnimationTimer : public QObject {
    Q_OBJECT

public:
    // Asks the system for a timer on the given object; 0 means refused.
    using Starter = std::function<int(QObject *target, int interval)>;
    // A monotonic clock in nanoseconds.
    using Clock = std::function<qint64()>;

    // The longest run of ticks that one timer event delivers: one display
    // frame's worth, and at least one.
    static constexpr qint64 FrameNs = 16'666'667;

    explicit AnimationTimer(QObject *parent = nullptr);
    ~AnimationTimer() override;

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int Interval() const { return interval_; }
    void setInterval(int interval);

    // True while a system timer is running for it.
    bool isActive() const { return id_ != 0; }

    void setStarter(Starter starter);
    void setClock(Clock clock);

signals:
    void OnTimer();
    // The system refused a timer: nothing will tick until the next change.
    void refused();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void updateTimer();

    bool enabled_ = false;
    int interval_ = 250;
    int id_ = 0;
    Starter starter_;
    Clock clock_;
    // When the system timer started, and how many ticks it has delivered.
    qint64 startedNs_ = 0;
    qint64 ticked_ = 0;
    int starts_ = 0;
};

#endif
