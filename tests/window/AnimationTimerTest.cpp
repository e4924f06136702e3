// SPDX-License-Identifier: GPL-3.0-or-later
// How many steps the animation timer delivers at each wake, on a clock the
// test moves by hand: late wakes, a wake per display frame up to a frame's
// interval, Stop, and what the window's clicks apply to.
#include "AnimationTimer.h"
#include "FormFixture.h"
#include "LessonDisplay.h"
#include "LessonMenu.h"
#include "PictureExport.h"

#include <QCoreApplication>
#include <QList>
#include <QSignalSpy>
#include <QTest>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// An animation timer whose system timers never fire by themselves: the test
// moves the clock and then delivers the system timer's event. It records the
// periods asked of the system, and can refuse the frame's timer.
struct ManualTimer {
    AnimationTimer &timer;
    qint64 nowNs = 1'000'000'000;
    int id = 0;
    int ticks = 0;
    QList<int> requests;
    bool refuseFrames = false;
    // The display's refresh rate, which the test may change while running.
    qreal rate = 60;

    explicit ManualTimer(AnimationTimer &t) : timer(t)
    {
        timer.setClock([this] { return nowNs; });
        timer.setFrameRate([this] { return rate; });
        const auto starter = [this](bool frame) {
            return [this, frame](QObject *target, int interval) {
                requests << interval;
                id = frame && refuseFrames ? 0 : target->startTimer(std::chrono::hours(1));
                return id;
            };
        };
        timer.setStarter(starter(false));
        timer.setFrameStarter(starter(true));
        QObject::connect(&timer, &AnimationTimer::OnTimer, [this] { ++ticks; });
    }

    void start(int interval)
    {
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

struct StandaloneTimer {
    AnimationTimer timer;
    ManualTimer manual{timer};
    explicit StandaloneTimer(int interval) { manual.start(interval); }
};

} // namespace

class AnimationTimerTest : public QObject {
    Q_OBJECT

private slots:
    void wakeUps_data();
    void wakeUps();
    void aWakeOnEveryFrame_data();
    void aWakeOnEveryFrame();
    void refreshRateChanges_data();
    void refreshRateChanges();
    void stopDeliversWhatWasDue();
    void refusedFrameTimer();
    void otherTimersPassOn();
    void clicksApplyToTheStepsBeforeThem_data();
    void clicksApplyToTheStepsBeforeThem();
    void everyFrameShowsTheStepsMadeOneByOne();
    void phaseMarksOfTheStepsMadeOneByOne_data();
    void phaseMarksOfTheStepsMadeOneByOne();
    void aWakeIsPaintedBeforeItsEventEnds_data();
    void aWakeIsPaintedBeforeItsEventEnds();
};

void AnimationTimerTest::wakeUps_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QList<int>>("wakeUps");
    QTest::addColumn<QList<int>>("steps");
    // The first tick's timer, and the wait for the frame after the first
    // wake.
    QTest::addColumn<QList<int>>("requests");

    // At a frame or longer, a late tick is one step and the next comes on
    // time: the Moon never jumps. Each tick has a wake of its own.
    const QList<int> only250{250}, only1000{1000}, only17{17};
    QTest::newRow("250 ms, on time") << 250 << QList<int>{250, 250, 250} << QList<int>{1, 1, 1} << only250;
    QTest::newRow("250 ms, frozen 0.6 s") << 250 << QList<int>{600, 250, 250} << QList<int>{1, 1, 1} << only250;
    QTest::newRow("250 ms, frozen 1 s") << 250 << QList<int>{1000, 250} << QList<int>{1, 1} << only250;
    QTest::newRow("250 ms, frozen 5 s") << 250 << QList<int>{5000, 250} << QList<int>{1, 1} << only250;
    QTest::newRow("1000 ms, frozen 3.5 s") << 1000 << QList<int>{3500, 1000} << QList<int>{1, 1} << only1000;
    QTest::newRow("17 ms, frozen 0.1 s") << 17 << QList<int>{100, 17} << QList<int>{1, 1} << only17;
    QTest::newRow("17 ms, on time") << 17 << QList<int>{17, 17, 17} << QList<int>{1, 1, 1} << only17;
    // Below a frame, the first step comes one interval after the start;
    // from then on the system wakes the timer once a frame, on the frames of
    // the display from the start (at 60 Hz 16.67, 33.33, 50 ms ...), and
    // each wake makes every step due by then, so that 1 ms still makes a
    // thousand steps a second.
    QTest::newRow("1 ms, woken early") << 1 << QList<int>{0, 1} << QList<int>{0, 1} << QList<int>{1, 17};
    QTest::newRow("1 ms, a wake a frame")
        << 1 << QList<int>{1, 16, 16, 17, 15, 16} << QList<int>{1, 16, 16, 17, 15, 16} << QList<int>{1, 16};
    QTest::newRow("1 ms, Qt drops ticks")
        << 1 << QList<int>{1, 3, 1, 2, 1, 1} << QList<int>{1, 3, 1, 2, 1, 1} << QList<int>{1, 16};
    QTest::newRow("1 ms, a frame late") << 1 << QList<int>{16, 1} << QList<int>{16, 1} << QList<int>{1, 1};
    QTest::newRow("1 ms, two frames late") << 1 << QList<int>{1, 32, 16} << QList<int>{1, 32, 16} << QList<int>{1, 16};
    // After a stall, one frame of steps and no more.
    QTest::newRow("1 ms, frozen 5 s") << 1 << QList<int>{5000, 1, 1} << QList<int>{16, 1, 1} << QList<int>{1, 17};
    QTest::newRow("1 ms, frozen 5 s while paced")
        << 1 << QList<int>{1, 16, 5000, 16} << QList<int>{1, 16, 16, 16} << QList<int>{1, 16};
    QTest::newRow("5 ms, a wake a frame")
        << 5 << QList<int>{5, 16, 16, 16} << QList<int>{1, 3, 3, 3} << QList<int>{5, 12};
    QTest::newRow("5 ms, two ticks late") << 5 << QList<int>{15, 5} << QList<int>{3, 1} << QList<int>{5, 2};
    QTest::newRow("8 ms, frozen 1 s") << 8 << QList<int>{1000, 8} << QList<int>{2, 1} << QList<int>{8, 17};
    QTest::newRow("16 ms, a wake a frame") << 16 << QList<int>{16, 16, 16} << QList<int>{1, 1, 1} << QList<int>{16, 1};
}

void AnimationTimerTest::wakeUps()
{
    QFETCH(int, interval);
    QFETCH(QList<int>, wakeUps);
    QFETCH(QList<int>, steps);
    QFETCH(QList<int>, requests);
    StandaloneTimer t(interval);
    QVERIFY(t.timer.isActive());
    QList<int> delivered;
    for (int ms : wakeUps)
        delivered << t.manual.wakeAfter(ms);
    QCOMPARE(delivered, steps);
    QCOMPARE(t.manual.requests.mid(0, 2), requests);
    QVERIFY(t.timer.isActive());
}

void AnimationTimerTest::aWakeOnEveryFrame_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<qreal>("rate");
    QTest::newRow("1 ms, 60 Hz") << 1 << 60.0;
    QTest::newRow("16 ms, 60 Hz") << 16 << 60.0;
    QTest::newRow("1 ms, 59.94 Hz") << 1 << 60000.0 / 1001;
    QTest::newRow("16 ms, 59.94 Hz") << 16 << 60000.0 / 1001;
    QTest::newRow("1 ms, 144 Hz") << 1 << 144.0;
    QTest::newRow("5 ms, 144 Hz") << 5 << 144.0;
}

// Woken when it asks, a little late as a system timer is, the timer wakes
// once on every frame of the display and on no frame twice, so that the
// screen shows as many pictures a second as it refreshes; each of them shows
// a new step, two only where more steps than frames fall due.
void AnimationTimerTest::aWakeOnEveryFrame()
{
    QFETCH(int, interval);
    QFETCH(qreal, rate);
    AnimationTimer timer;
    ManualTimer t(timer);
    t.rate = rate;
    t.start(interval);
    const qint64 start = t.nowNs;
    const qint64 lateNs = 80'000;
    t.wakeAfter(interval);
    // The first frame's wake may come before the second step is due.
    t.wakeAfter(t.requests.last());
    const qint64 seconds = 10;
    int wakes = 0, steps = 0, twice = 0, none = 0, missed = 0;
    qint64 lastFrame = -1;
    while (t.nowNs - start < seconds * 1'000'000'000) {
        t.nowNs += lateNs;
        const int made = t.wakeAfter(t.requests.last());
        ++wakes;
        steps += made;
        none += made == 0;
        const auto frame = qint64(std::floor(double(t.nowNs - start) * rate / 1e9));
        if (lastFrame >= 0) {
            twice += frame == lastFrame;
            missed += int(std::max<qint64>(0, frame - lastFrame - 1));
        }
        lastFrame = frame;
    }
    QCOMPARE(twice, 0);
    QCOMPARE(missed, 0);
    QVERIFY2(qAbs(wakes - rate * seconds) <= 1, qPrintable(QStringLiteral("%1 wakes in %2 s").arg(wakes).arg(seconds)));
    if (interval > 1) {
        QCOMPARE(none, 0);
        const int due = int((t.nowNs - start) / 1'000'000 / interval);
        QVERIFY(steps < due);
        QVERIFY(steps >= due - 2);
    }
}

void AnimationTimerTest::refreshRateChanges_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<qreal>("before");
    QTest::addColumn<qreal>("after");
    // Every other wake this much late, the next as much early, as Qt's
    // precise timer keeps its phase.
    QTest::addColumn<int>("lateMs");
    // The longest the system timer waits at the new rate.
    QTest::addColumn<int>("period");

    QTest::newRow("1 ms, 60 to 144 Hz") << 1 << 60.0 << 144.0 << 0 << 7;
    QTest::newRow("1 ms, 60 to 999 Hz") << 1 << 60.0 << 999.0 << 0 << 2;
    QTest::newRow("1 ms, 60 to 1000 Hz, late wakes") << 1 << 60.0 << 1000.0 << 1 << 1;
    QTest::newRow("1 ms, 144 to 60 Hz") << 1 << 144.0 << 60.0 << 0 << 17;
    QTest::newRow("1 ms, 999 to 20 Hz") << 1 << 999.0 << 20.0 << 0 << 50;
    QTest::newRow("1 ms, at 999 Hz, late wakes") << 1 << 999.0 << 999.0 << 1 << 2;
    QTest::newRow("1 ms, at 1000 Hz, wakes 3 ms late") << 1 << 1000.0 << 1000.0 << 3 << 1;
    QTest::newRow("4 ms, 60 to 144 Hz, late wakes") << 4 << 60.0 << 144.0 << 1 << 7;
    // A frame grown shorter than the interval: a wake a tick again.
    QTest::newRow("8 ms, 60 to 144 Hz") << 8 << 60.0 << 144.0 << 0 << 8;
    QTest::newRow("8 ms, 144 to 60 Hz") << 8 << 144.0 << 60.0 << 0 << 17;
}

// The display's rate may change while the animation runs (another mode, the
// window on another screen): the wakes follow it, and every step due is
// still made, at any rate from 20 to 1000 Hz.
void AnimationTimerTest::refreshRateChanges()
{
    QFETCH(int, interval);
    QFETCH(qreal, before);
    QFETCH(qreal, after);
    QFETCH(int, lateMs);
    QFETCH(int, period);
    AnimationTimer timer;
    ManualTimer t(timer);
    t.rate = before;
    t.start(interval);
    // A second at each rate, woken at the period last asked of the system.
    const auto run = [&] {
        const qint64 from = t.nowNs;
        int steps = 0;
        for (int wake = 0; t.nowNs - from < 1'000'000'000; ++wake) {
            const int late = wake % 2 == 0 ? lateMs : -lateMs;
            steps += t.wakeAfter(std::max(0, t.requests.last() + late));
        }
        const int due = int((t.nowNs - from) / 1'000'000 / interval);
        QVERIFY2(qAbs(steps - due) <= 1, qPrintable(QStringLiteral("%1 steps, %2 due").arg(steps).arg(due)));
    };
    run();
    if (QTest::currentTestFailed())
        return;
    t.rate = after;
    const qsizetype asked = t.requests.size();
    run();
    if (QTest::currentTestFailed())
        return;
    const QList<int> waits = t.requests.mid(asked);
    QVERIFY(!waits.isEmpty());
    QVERIFY(*std::max_element(waits.begin(), waits.end()) <= period);
    QVERIFY(timer.isActive());
}

// Stopped between two frames' wakes, the timer makes the steps due until
// then, and none after.
void AnimationTimerTest::stopDeliversWhatWasDue()
{
    StandaloneTimer t(1);
    QCOMPARE(t.manual.wakeAfter(1), 1);
    QCOMPARE(t.manual.wakeAfter(16), 16);
    t.manual.nowNs += 7'000'000;
    t.manual.ticks = 0;
    t.timer.setEnabled(false);
    QCOMPARE(t.manual.ticks, 7);
    QVERIFY(!t.timer.isActive());
    QCOMPARE(t.manual.wakeAfter(16), 0);
    t.timer.deliverDue();
    QCOMPARE(t.manual.ticks, 0);
}

// The frame's timer refused is told as any refused timer.
void AnimationTimerTest::refusedFrameTimer()
{
    AnimationTimer timer;
    ManualTimer manual(timer);
    manual.refuseFrames = true;
    QSignalSpy refused(&timer, &AnimationTimer::refused);
    manual.start(1);
    QCOMPARE(refused.count(), 0);
    QCOMPARE(manual.wakeAfter(1), 1);
    QCOMPARE(refused.count(), 1);
    QVERIFY(!timer.isActive());
    QVERIFY(timer.Enabled());
}

// A timer event of another timer on the same object is not a tick.
void AnimationTimerTest::otherTimersPassOn()
{
    StandaloneTimer t(1);
    const int other = t.timer.startTimer(std::chrono::hours(1));
    t.manual.nowNs += 10'000'000;
    QTimerEvent event(other);
    QCoreApplication::sendEvent(&t.timer, &event);
    QCOMPARE(t.manual.ticks, 0);
    t.timer.killTimer(other);
}

// The window at 1 ms, frame "Sonne", both trails, woken once a frame: a click
// or a command between two wakes applies to the steps after it, and the steps
// that were due before it are made before it acts, as they were.
void AnimationTimerTest::clicksApplyToTheStepsBeforeThem_data()
{
    QTest::addColumn<QString>("click");
    for (const char *click : {"Stop", "Mond-Spur", "Erd-Spur", "neu", "Erde", "Spuren löschen", "Mondphasen",
                              "Bild vergrößern", "Bild kopieren"})
        QTest::newRow(click) << QString::fromUtf8(click);
}

void AnimationTimerTest::clicksApplyToTheStepsBeforeThem()
{
    QFETCH(QString, click);
    FormFixture f;
    ManualTimer t(*f->TimerAnimation);
    f.sunWithBothTrails();
    f->ScrollBarGeschw->setValue(1000);
    f->ButtonAnimStartClick(f->ButtonAnimStart);
    QCOMPARE(t.wakeAfter(1), 1);
    QCOMPARE(t.wakeAfter(16), 16);
    // 9 ms later the user clicks: 9 steps were due, as they were.
    t.nowNs += 9'000'000;
    t.ticks = 0;
    const selvaro::Scene &s = f->scene();
    if (click == "Stop")
        f->ButtonAnimStop->click();
    else if (click == "Mond-Spur")
        f->CBMondspur->click();
    else if (click == "Erd-Spur")
        f->CBErdspur->click();
    else if (click == "neu")
        f->MMneu->trigger();
    else if (click == "Erde")
        f->RGBezugssystemErde->click();
    else if (click == QString::fromUtf8("Spuren löschen"))
        f->MMUnterricht->MMspurenLoeschen->trigger();
    else if (click == "Mondphasen")
        f->MMUnterricht->MMphasen->trigger();
    else if (click == QString::fromUtf8("Bild vergrößern"))
        f->MMUnterricht->MMgroesser->trigger();
    else
        f->PictureExporter->copy();
    QCOMPARE(t.ticks, 9);
    const std::uint64_t erd = s.ErdSpurGemacht(), mond = s.MondSpurGemacht();
    if (click == "neu" || click == QString::fromUtf8("Spuren löschen")) {
        QCOMPARE(erd, 0u);
        QCOMPARE(mond, 0u);
        QCOMPARE(s.SpurPunkte().size(), 0u);
    } else {
        QCOMPARE(erd, 26u);
        QCOMPARE(mond, 26u);
    }
    // And the next frame's steps as the click left things.
    const int next = t.wakeAfter(16);
    QCOMPARE(next, click == "Stop" ? 0 : 16);
    const int made = click == "Stop" ? 0 : 16;
    const bool erdOn = click != "Erd-Spur" && click != "Erde";
    const bool mondOn = click != "Mond-Spur";
    QCOMPARE(s.ErdSpurGemacht(), erd + (erdOn ? made : 0));
    QCOMPARE(s.MondSpurGemacht(), mond + (mondOn ? made : 0));
}

// At 1 ms, what the window paints at each frame is what stepping once per
// interval shows at that moment: the same number of steps made one by one.
void AnimationTimerTest::everyFrameShowsTheStepsMadeOneByOne()
{
    FormFixture paced, oneByOne;
    for (FormFixture *f : {&paced, &oneByOne}) {
        f->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->form.get()));
        f->sunWithBothTrails();
    }
    ManualTimer t(*paced->TimerAnimation);
    paced->ScrollBarGeschw->setValue(1000);
    paced->ButtonAnimStartClick(paced->ButtonAnimStart);
    const QList<int> frames{1, 16, 17, 16, 30, 16, 3, 16};
    for (int ms : frames) {
        const int steps = t.wakeAfter(ms);
        oneByOne.step(steps);
        QCoreApplication::processEvents();
        // The picture without the panels, whose buttons tell running or not.
        const QImage shown = paced->PictureExporter->picture().image();
        QCOMPARE(shown, oneByOne->PictureExporter->picture().image());
        QCOMPARE(paced->scene().SpurPunkte(), oneByOne->scene().SpurPunkte());
    }
    QCOMPARE(paced->scene().SpurPunkte().made(), 2u * (1 + 16 + 17 + 16 + 30 + 16 + 3 + 16));
}

void AnimationTimerTest::phaseMarksOfTheStepsMadeOneByOne_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("times");
    QTest::newRow("frame switches while running") << "frame" << 12;
    QTest::newRow("Mond-Spur unchecked while steps are due") << "Mond-Spur" << 1;
}

// The phase marks of the steps that a click lets run first are those of the
// same steps made one by one before the click: each step's marks follow the
// frame and the Moon's trail that step had, not the controls as they are
// once the click has changed them.
void AnimationTimerTest::phaseMarksOfTheStepsMadeOneByOne()
{
    QFETCH(QString, change);
    QFETCH(int, times);
    FormFixture paced, oneByOne;
    for (FormFixture *f : {&paced, &oneByOne}) {
        f->sunWithBothTrails();
        f->form->MMUnterricht->MMphasen->trigger();
    }
    const auto act = [&change](FormFixture &f) {
        if (change == "frame")
            (f->ItemIndex() == selvaro::FrameSonne ? f->RGBezugssystemErde : f->RGBezugssystemSonne)->click();
        else
            f->CBMondspur->click();
    };
    ManualTimer t(*paced->TimerAnimation);
    paced->ScrollBarGeschw->setValue(1000);
    paced->ButtonAnimStartClick(paced->ButtonAnimStart);
    oneByOne.step(t.wakeAfter(1));
    for (int i = 0; i < times; ++i) {
        oneByOne.step(t.wakeAfter(16));
        t.nowNs += 9'000'000;
        t.ticks = 0;
        act(paced);
        QCOMPARE(t.ticks, 9);
        oneByOne.step(9);
        act(oneByOne);
    }
    oneByOne.step(t.wakeAfter(16));
    const auto marks = [](FormFixture &f) {
        QStringList all;
        for (const PhaseMarks::Mark &m : f->lessonDisplay()->phaseMarks().marks())
            all << QString("%1 at %2,%3").arg(int(m.phase)).arg(m.centre.x(), 0, 'f', 6).arg(m.centre.y(), 0, 'f', 6);
        return all;
    };
    QVERIFY(marks(oneByOne).size() >= 3);
    QCOMPARE(marks(paced), marks(oneByOne));
}

void AnimationTimerTest::aWakeIsPaintedBeforeItsEventEnds_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("lateMs");
    QTest::newRow("1 ms, a frame's steps") << 1 << 16;
    QTest::newRow("250 ms, one step") << 250 << 250;
}

// The steps of one wake are on the screen when the wake's event returns:
// painted there and then, not carried to the paint by events of their own
// (each of which wakes the event loop once more).
void AnimationTimerTest::aWakeIsPaintedBeforeItsEventEnds()
{
    QFETCH(int, interval);
    QFETCH(int, lateMs);
    FormFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.sunWithBothTrails();
    ManualTimer t(*f->TimerAnimation);
    f->ScrollBarGeschw->setValue(1001 - interval);
    f->ButtonAnimStartClick(f->ButtonAnimStart);
    QCOMPARE(t.wakeAfter(interval), 1);
    PaintCounter counter;
    f->ClientArea->installEventFilter(&counter);
    for (int wake = 0; wake < 3; ++wake) {
        // A frame after the last paint, so the next one is due at once.
        QTest::qWait(20);
        counter.paints = 0;
        QVERIFY(t.wakeAfter(lateMs) > 0);
        QCOMPARE(counter.paints, 1);
        QVERIFY(!f->ClientArea->pacer().framePending());
    }
}

QTEST_MAIN(AnimationTimerTest)
#include "AnimationTimerTest.moc"
