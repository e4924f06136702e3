// SPDX-License-Identifier: GPL-3.0-or-later
// How many steps the animation timer delivers when the system wakes it late,
// on a clock the test moves by hand.
#include "AnimationTimer.h"

#include <QCoreApplication>
#include <QList>
#include <QTest>
#include <QTimerEvent>

#include <chrono>

namespace {

// An animation timer whose system timer never fires by itself: the test
// moves the clock and then delivers the system timer's event.
struct ManualTimer {
    AnimationTimer timer;
    qint64 nowNs = 1'000'000'000;
    int id = 0;
    int ticks = 0;

    explicit ManualTimer(int interval)
    {
        timer.setClock([this] { return nowNs; });
        timer.setStarter([this](QObject *target, int) {
            id = target->startTimer(std::chrono::hours(1));
            return id;
        });
        QObject::connect(&timer, &AnimationTimer::OnTimer, [this] { ++ticks; });
        timer.setInterval(interval);
        timer.setEnabled(true);
    }

    // Lets ms pass, then wakes the timer; returns the steps it delivered.
    int wakeAfter(int ms)
    {
        nowNs += qint64(ms) * 1'000'000;
        ticks = 0;
        QTimerEvent event(id);
        QCoreApplication::sendEvent(&timer, &event);
        return ticks;
    }
};

} // namespace

class AnimationTimerTest : public QObject {
    Q_OBJECT

private slots:
    void lateWakeUps_data();
    void lateWakeUps();
    void otherTimersPassOn();
};

void AnimationTimerTest::lateWakeUps_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QList<int>>("wakeUps");
    QTest::addColumn<QList<int>>("steps");

    // At a frame or longer, a late tick is one step and the next comes on
    // time: the Moon never jumps.
    QTest::newRow("250 ms, on time") << 250 << QList<int>{250, 250, 250} << QList<int>{1, 1, 1};
    QTest::newRow("250 ms, frozen 0.6 s") << 250 << QList<int>{600, 250, 250} << QList<int>{1, 1, 1};
    QTest::newRow("250 ms, frozen 1 s") << 250 << QList<int>{1000, 250} << QList<int>{1, 1};
    QTest::newRow("250 ms, frozen 5 s") << 250 << QList<int>{5000, 250} << QList<int>{1, 1};
    QTest::newRow("1000 ms, frozen 3.5 s") << 1000 << QList<int>{3500, 1000} << QList<int>{1, 1};
    QTest::newRow("17 ms, frozen 0.1 s") << 17 << QList<int>{100, 17} << QList<int>{1, 1};
    // Below a frame, the ticks Qt drops are made up, up to a frame's worth,
    // so that 1 ms still makes a thousand steps a second.
    QTest::newRow("1 ms, Qt drops ticks") << 1 << QList<int>{1, 3, 1, 2, 1, 1} << QList<int>{1, 3, 1, 2, 1, 1};
    QTest::newRow("1 ms, a frame late") << 1 << QList<int>{16, 1} << QList<int>{16, 1};
    QTest::newRow("1 ms, frozen 5 s") << 1 << QList<int>{5000, 1, 1} << QList<int>{16, 1, 1};
    QTest::newRow("8 ms, frozen 1 s") << 8 << QList<int>{1000, 8} << QList<int>{2, 1};
    QTest::newRow("5 ms, two ticks late") << 5 << QList<int>{15, 5} << QList<int>{3, 1};
}

void AnimationTimerTest::lateWakeUps()
{
    QFETCH(int, interval);
    QFETCH(QList<int>, wakeUps);
    QFETCH(QList<int>, steps);
    ManualTimer t(interval);
    QVERIFY(t.timer.isActive());
    QList<int> delivered;
    for (int ms : wakeUps)
        delivered << t.wakeAfter(ms);
    QCOMPARE(delivered, steps);
}

// A timer event of another timer on the same object is not a tick.
void AnimationTimerTest::otherTimersPassOn()
{
    ManualTimer t(1);
    const int other = t.timer.startTimer(std::chrono::hours(1));
    t.nowNs += 10'000'000;
    QTimerEvent event(other);
    QCoreApplication::sendEvent(&t.timer, &event);
    QCOMPARE(t.ticks, 0);
    t.timer.killTimer(other);
}

QTEST_GUILESS_MAIN(AnimationTimerTest)
#include "AnimationTimerTest.moc"
