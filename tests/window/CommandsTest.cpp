// SPDX-License-Identifier: GPL-3.0-or-later
// What each control and menu item does.
#include "FormFixture.h"

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void startAndStop();
    void speed_data();
    void speed();
    void speedRestartsARunningTimer();
    void speedWhileStoppedAppliesAtNextStart();
    void timerSteps();
    void frameSwitch();
    void frameSwitchWhileRunningKeepsTimerAndDots();
    void sameItemDoesNothing();
    void neuWhileRunning();
    void hiddenCheckedEarthTrail();
    void beenden();
    void shellRequests_data();
    void shellRequests();
    void addressesForOtherSettings_data();
    void addressesForOtherSettings();
    void copyrightDoesNothing();
    void tinyAndHugeWindows();
};

// Start disables itself, enables Stop, and asks the timer for exactly one interval; at the bar's
// starting position of 751 that is 1001 − 751 = 250 ms, the single entry that timerRequests holds.
void CommandsTest::startAndStop()
{
    FormFixture f;
    f->show();
    QTest::mouseClick(f->ButtonAnimStart, Qt::LeftButton);
    QVERIFY(!f->ButtonAnimStart->isEnabled());
    QVERIFY(f->ButtonAnimStop->isEnabled());
    QVERIFY(f->TimerAnimation->Enabled());
    QVERIFY(f->TimerAnimation->isActive());
    QCOMPARE(f.timerRequests, QList<int>{250});

    QTest::mouseClick(f->ButtonAnimStop, Qt::LeftButton);
    QVERIFY(f->ButtonAnimStart->isEnabled());
    QVERIFY(!f->ButtonAnimStop->isEnabled());
    QVERIFY(!f->TimerAnimation->Enabled());
    QVERIFY(!f->TimerAnimation->isActive());

    // Stop leaves the scene as it is; a later Start goes on from there.
    f.step(5);
    const selvaro::Body mond = f->Mond();
    QTest::mouseClick(f->ButtonAnimStart, Qt::LeftButton);
    QTest::mouseClick(f->ButtonAnimStop, Qt::LeftButton);
    QCOMPARE(f->Mond(), mond);
}

// Each row pairs a bar position with the interval it must give. The bar clamps to 1..1000, so 5000
// acts as 1000 and gives 1 ms, and −7 acts as 1 and gives 1000 ms.
void CommandsTest::speed_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("interval");
    QTest::newRow("left end") << 1 << 1000;
    QTest::newRow("one right of the left end") << 2 << 999;
    QTest::newRow("start") << 751 << 250;
    QTest::newRow("right end") << 1000 << 1;
    QTest::newRow("beyond the right end") << 5000 << 1;
    QTest::newRow("beyond the left end") << -7 << 1000;
}

void CommandsTest::speed()
{
    QFETCH(int, position);
    QFETCH(int, interval);
    FormFixture f;
    // Moving to 740 first makes the next setValue a real change for every row, including 751,
    // which is the bar's starting value and would otherwise emit nothing.
    f->ScrollBarGeschw->setValue(740); // away from every row
    f->ScrollBarGeschw->setValue(position);
    QCOMPARE(f->TimerAnimation->Interval(), interval);
    // The second check states the rule behind every row: the interval is 1001 minus the clamped
    // bar value.
    QCOMPARE(f->TimerAnimation->Interval(), 1001 - f->ScrollBarGeschw->value());
}

void CommandsTest::speedRestartsARunningTimer()
{
    FormFixture f;
    QVERIFY(f.activate());
    QTest::mouseClick(f->ButtonAnimStart, Qt::LeftButton);
    // Arrow keys and the trough move the bar by one, each change at once.
    f->ScrollBarGeschw->setFocus();
    QTest::keyClick(f->ScrollBarGeschw, Qt::Key_Right);
    // The key moves the bar from 751 to 752, which gives 249 ms, and the page step also moves it
    // by only one, to 753 and 248 ms; the jump to the maximum of 1000 gives 1 ms.
    QCOMPARE(f->ScrollBarGeschw->value(), 752);
    f->ScrollBarGeschw->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(f->ScrollBarGeschw->value(), 753);
    f->ScrollBarGeschw->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(f.timerRequests, (QList<int>{250, 249, 248, 1}));
    QVERIFY(f->TimerAnimation->isActive());
    // A request that leaves the position where it is runs nothing.
    f->ScrollBarGeschw->triggerAction(QAbstractSlider::SliderToMaximum);
    // Already at 1000, the second jump changes no value, so no fifth request is made.
    QCOMPARE(f.timerRequests.size(), 4);
}

void CommandsTest::speedWhileStoppedAppliesAtNextStart()
{
    FormFixture f;
    f->ScrollBarGeschw->setValue(1);
    // While stopped, a speed change only sets the interval and starts nothing.
    QVERIFY(f.timerRequests.isEmpty());
    QVERIFY(!f->TimerAnimation->isActive());
    f->ButtonAnimStartClick(f->ButtonAnimStart);
    // Start then requests the stored 1000 ms that bar position 1 gives, not the 250 ms of the
    // default position.
    QCOMPARE(f.timerRequests, QList<int>{1000});
}

void CommandsTest::timerSteps()
{
    FormFixture f;
    // Bar position 1000 gives a 1 ms timer, so twenty Moon dots arrive quickly under QTRY_VERIFY.
    f->ScrollBarGeschw->setValue(1000);
    f->CBMondspur->setChecked(true);
    f->ButtonAnimStartClick(f->ButtonAnimStart);
    QTRY_VERIFY(f->scene().MondSpurGemacht() >= 20);
    f->ButtonAnimStopClick(f->ButtonAnimStop);
    const std::uint64_t dots = f->scene().MondSpurGemacht();
    // Twenty milliseconds would be many ticks at 1 ms, so an unchanged count shows that Stop
    // really halts the timer.
    QTest::qWait(20);
    QCOMPARE(f->scene().MondSpurGemacht(), dots);
}

void CommandsTest::frameSwitch()
{
    FormFixture f;
    QVERIFY(f.activate());
    QTest::mouseClick(f->RGBezugssystemSonne, Qt::LeftButton);
    // ItemIndex 1 is the "Sonne" frame: the Sun shows, the Earth trail box appears, and both
    // bodies move up to 68 and 22.
    QCOMPARE(f->ItemIndex(), 1);
    QVERIFY(f->Sonne().Visible);
    QVERIFY(f->CBErdspur->isVisible());
    QCOMPARE(f->Erde().Top, 68);
    QCOMPARE(f->Mond().Top, 22);

    f->CBErdspur->setChecked(true);
    QTest::mouseClick(f->RGBezugssystemErde, Qt::LeftButton);
    QCOMPARE(f->ItemIndex(), 0);
    QVERIFY(!f->Sonne().Visible);
    QVERIFY(!f->CBErdspur->isVisible());
    // Leaving the "Sonne" frame hides the Earth trail box but keeps its checked state, which
    // returns when the box shows again.
    QVERIFY(f->CBErdspur->isChecked());
    QCOMPARE(f->Erde().Top, 252);

    // The arrow keys choose the other item too.
    f->RGBezugssystemErde->setFocus();
    QTest::keyClick(f->RGBezugssystemErde, Qt::Key_Down);
    QCOMPARE(f->ItemIndex(), 1);
    QVERIFY(f->CBErdspur->isVisible());
    QVERIFY(f->CBErdspur->isChecked());
}

void CommandsTest::frameSwitchWhileRunningKeepsTimerAndDots()
{
    FormFixture f;
    f->show();
    f.sunWithBothTrails();
    f.step(10);
    f->ButtonAnimStartClick(f->ButtonAnimStart);
    // The dots and the number of timer requests are taken after Start, so the frame switch below
    // is checked against a running animation.
    const selvaro::TrailStore dots = f->scene().SpurPunkte();
    const int requests = f.timerRequests.size();

    f->RGBezugssystemErde->click();
    QVERIFY(f->TimerAnimation->isActive());
    // A frame switch must neither re-request the timer nor stop it, and it must keep every trail
    // dot.
    QCOMPARE(f.timerRequests.size(), requests);
    QVERIFY(!f->ButtonAnimStart->isEnabled());
    QVERIFY(f->ButtonAnimStop->isEnabled());
    QVERIFY(f->scene().SpurPunkte() == dots);
    // After the switch, the Earth angle is exactly π/2 and the Moon angle is exactly 0, compared
    // as exact doubles.
    QCOMPARE(f->scene().WinkelErde(), 1.5707963267948966);
    QCOMPARE(f->scene().WinkelMond(), 0.0);
}

void CommandsTest::sameItemDoesNothing()
{
    FormFixture f;
    f->show();
    f.step(3);
    const selvaro::Body mond = f->Mond();
    // Clicking the radio button that is already checked must not reset the scene; the Moon stays
    // at the Left of 263 that three steps gave it.
    QTest::mouseClick(f->RGBezugssystemErde, Qt::LeftButton);
    QCOMPARE(f->ItemIndex(), 0);
    QCOMPARE(f->Mond(), mond);
    QCOMPARE(f->Mond().Left, 263);
}

void CommandsTest::neuWhileRunning()
{
    FormFixture f;
    f->show();
    f->CBMondspur->setChecked(true);
    f->ButtonAnimStartClick(f->ButtonAnimStart);
    f.step(7);
    QCOMPARE(f->scene().MondSpurGemacht(), 7u);
    f->MMneu->trigger();
    // "neu" clears the trails and puts the Moon back to its start of 390 and 59, but it leaves the
    // timer and buttons in their running state.
    QVERIFY(f->scene().SpurPunkte().empty());
    QCOMPARE(f->Mond().Left, 390);
    QCOMPARE(f->Mond().Top, 59);
    QVERIFY(f->TimerAnimation->isActive());
    QVERIFY(!f->ButtonAnimStart->isEnabled());
    // The next tick continues from the start positions.
    f.step(1);
    // One tick from the start positions moves the Moon to 345 and 64, the same as the first step
    // of a fresh scene.
    QCOMPARE(f->Mond().Left, 345);
    QCOMPARE(f->Mond().Top, 64);

    // And while stopped.
    f->ButtonAnimStopClick(f->ButtonAnimStop);
    // Done while stopped, "neu" must not start the timer.
    f->MMneu->trigger();
    QVERIFY(!f->TimerAnimation->isActive());
    QVERIFY(f->ButtonAnimStart->isEnabled());
    QVERIFY(f->scene().SpurPunkte().empty());
}

void CommandsTest::hiddenCheckedEarthTrail()
{
    FormFixture f;
    f->RGBezugssystemSonne->click();
    f->CBErdspur->setChecked(true);
    f->RGBezugssystemErde->click();
    f.step(20);
    // The Earth trail stays checked but hidden in the "Erde" frame and the Moon trail is off, so
    // twenty steps must add no dots at all.
    QVERIFY(f->scene().SpurPunkte().empty());
    QCOMPARE(f->Erde().Left, 381);
}

void CommandsTest::beenden()
{
    FormFixture f;
    QVERIFY(f.shown());
    f->ButtonAnimStartClick(f->ButtonAnimStart);
    f->MMbeenden->trigger();
    // "beenden" hides the window even while the timer is running.
    QVERIFY(!f->isVisible());
}

void CommandsTest::shellRequests_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("address");
    // Each row names an action by its object name, for findChild, and gives the exact encoded
    // bytes that the fixture must record instead of opening anything.
    QTest::newRow("web page") << "MMhome" << QByteArray("http://www.selvaro.example/Programme/Physik");
    QTest::newRow("support mail") << "eMailanAutor1"
                                  << QByteArray("mailto:support@selvaro.example"
                                                "?subject=Programm:%20Animation%20der%20Selvaro&body=%20");
}

void CommandsTest::shellRequests()
{
    QFETCH(QString, item);
    QFETCH(QByteArray, address);
    FormFixture f;
    f->findChild<QAction *>(item)->trigger();
    QCOMPARE(f.opened.size(), 1);
    const QUrl opened = f.opened.first();
    QVERIFY2(opened.isValid(), qPrintable(opened.errorString()));
    // Comparing the encoded bytes fixes the escaping: blanks become %20, and the body is a single
    // encoded blank.
    QCOMPARE(opened.toEncoded(), address);
    if (opened.scheme() == QLatin1String("mailto")) {
        const QUrlQuery query(opened);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Programm: Animation der Selvaro"));
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral(" "));
        QCOMPARE(opened.path(), QStringLiteral("support@selvaro.example"));
    }
}

// Built part by part, an address keeps whatever a setting holds inside its
// own part: a query in the support address stays in the mailbox, and no
// second subject or copy recipient arrives.
void CommandsTest::addressesForOtherSettings_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QByteArray>("address");
    QTest::newRow("school host") << "web"
                                 << "www.schule.example" << QByteArray("http://www.schule.example/Programme/Physik");
    QTest::newRow("host with port") << "web"
                                    << "www.schule.example:8080"
                                    << QByteArray("http://www.schule.example:8080/Programme/Physik");
    QTest::newRow("school address") << "mail"
                                    << "it@schule.example"
                                    << QByteArray("mailto:it@schule.example"
                                                  "?subject=Programm:%20Animation%20der%20Selvaro&body=%20");
    QTest::newRow("query in the address") << "mail"
                                          << "it@schule.example?cc=a@b.example&bcc=c@d.example"
                                          << QByteArray("mailto:it@schule.example%3Fcc=a@b.example&bcc=c@d.example"
                                                        "?subject=Programm:%20Animation%20der%20Selvaro&body=%20");
    QTest::newRow("blank and tab in the address")
        << "mail"
        << "i t@schule.example\t"
        << QByteArray("mailto:i%20t@schule.example%09"
                      "?subject=Programm:%20Animation%20der%20Selvaro&body=%20");
}

void CommandsTest::addressesForOtherSettings()
{
    QFETCH(QString, kind);
    QFETCH(QString, setting);
    QFETCH(QByteArray, address);
    // The row's kind chooses which of the two static builders gets the setting as its host or its
    // mailbox.
    const QUrl url = kind == QLatin1String("web") ? TForm1::homeAddress(setting) : TForm1::mailAddress(setting);
    QCOMPARE(url.toEncoded(), address);
    if (kind == QLatin1String("mail")) {
        const QUrlQuery query(url);
        // Exactly two decoded query items, subject and body, prove that no item from the setting
        // slipped in.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Programm: Animation der Selvaro"));
        // The decoded path gives the setting back unchanged, blanks and tab included.
        QCOMPARE(url.path(), setting);
    }
}

void CommandsTest::copyrightDoesNothing()
{
    FormFixture f;
    f.step(2);
    const selvaro::Body mond = f->Mond();
    f->MMcopyright->trigger();
    QVERIFY(f.opened.isEmpty());
    QCOMPARE(f->Mond(), mond);
    QVERIFY(f.timerRequests.isEmpty());
}

// Any client size, down to nothing, lays out and animates without a fault,
// and a resize while animating keeps the bodies where the step puts them.
void CommandsTest::tinyAndHugeWindows()
{
    FormFixture f;
    f->show();
    f->CBMondspur->setChecked(true);
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(50, 40), QSize(3000, 2000)}) {
        f->resize(size);
        QTest::qWait(1);
        // Frame 1 runs the "Sonne" frame first and then 0 runs "Erde", and each frame is checked
        // at every size.
        for (int frame : {1, 0}) {
            (frame ? f->RGBezugssystemSonne : f->RGBezugssystemErde)->click();
            f->CBErdspur->setChecked(true);
            // "neu" clears the trails before each pass, so the Moon count is exactly 40 + 40 = 80
            // even though the resize falls between the two runs.
            f->MMneuClick(f->MMneu);
            f.step(40);
            // Growing by 7 by 5 makes even the 0 by 0 size a real resize in the middle of the
            // animation, to 7 by 5.
            f->resize(size + QSize(7, 5));
            f.step(40);
            QCOMPARE(f->scene().MondSpurGemacht(), 80u);
            // Even the smallest client area must still give a non-null grab.
            QVERIFY(!f->ClientArea->grab().isNull());
        }
    }
}

QTEST_MAIN(CommandsTest)
#include "CommandsTest.moc"
