// SPDX-License-Identifier: GPL-3.0-or-later
// The menu "Unterricht" and its keys, pressed in a shown window: start and
// stop from anywhere, one step, full screen, the counter, clearing the
// trails, the list of keys; and a start that looks as it always did.
#include "FormFixture.h"
#include "KeysWindow.h"
#include "LessonDisplay.h"
#include "LessonMenu.h"
#include "Translations.h"

#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

using selvaro::Body;

namespace {

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

QWidget *control(TForm1 &form, const QString &name)
{
    if (name == QLatin1String("ClientArea"))
        return form.ClientArea;
    return form.findChild<QWidget *>(name);
}

// What a control holds that a key must not change behind the user's back.
QVariant stateOf(QWidget *w)
{
    if (auto *box = qobject_cast<QAbstractButton *>(w))
        return box->isChecked();
    if (auto *bar = qobject_cast<QScrollBar *>(w))
        return bar->value();
    return QVariant();
}

QPoint topLeft(const Body &b) { return QPoint(b.Left, b.Top); }

// The client area's own picture, without the panels on it.
QImage picture(QWidget *clientArea)
{
    QImage image(clientArea->size(), QImage::Format_RGB32);
    clientArea->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

bool running(const TForm1 &form)
{
    return form.TimerAnimation->Enabled() && !form.ButtonAnimStart->isEnabled() && form.ButtonAnimStop->isEnabled();
}

bool stopped(const TForm1 &form)
{
    return !form.TimerAnimation->Enabled() && form.ButtonAnimStart->isEnabled() && !form.ButtonAnimStop->isEnabled();
}

} // namespace

class LessonTest : public QObject {
    Q_OBJECT

private slots:
    // As the program runs: Qt's German translation names the keys.
    void initTestCase() { selvaro::installLanguage(*qApp, QStringLiteral("de")); }
    void plainStartIsUnchanged();
    void f5StartsAndStopsFromAnyFocus_data();
    void f5StartsAndStopsFromAnyFocus();
    void f5AfterARefusedTimer();
    void f5HundredsOfTimes();
    void keysWhileAMenuIsOpen();
    void periodMakesOneStep();
    void periodIsIgnoredWhileRunning();
    void counterInTheStatusBar();
    void counterWords_data();
    void counterWords();
    void speedInWords_data();
    void speedInWords();
    void speedWordsHaveOneFormPerNumber();
    void clearingTheTrailsLeavesTheRest();
    void fullScreenAndBack();
    void keysWindowListsEveryShortcut();
};

// Nothing of the lesson menu shows before it is used: the menus of the
// window keep their places and accelerators, and the status bar is empty.
void LessonTest::plainStartIsUnchanged()
{
    FormFixture f;
    QVERIFY(f.activate());
    const QList<QAction *> bar = f->MainMenu1->actions();
    QCOMPARE(bar.size(), 4);
    QCOMPARE(bar[0]->text(), QStringLiteral("&Animation"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&Info"));
    QCOMPARE(bar[2]->text(), QStringLiteral("&Unterricht"));
    QCOMPARE(bar[3]->text(), QStringLiteral("&Bild"));
    QCOMPARE(bar[2]->menu(), f->MMUnterricht);
    QCOMPARE(f->MMneu->text(), QStringLiteral("&neu"));
    QCOMPARE(f->MMbeenden->text(), QStringLiteral("&beenden"));
    QCOMPARE(f->eMailanAutor1->text(), QStringLiteral("&support: eMail an Autor"));
    QVERIFY(f->MMneu->shortcut().isEmpty());
    QCOMPARE(f->StatusBar->currentMessage(), QString());
    QVERIFY(!f->isFullScreen());
    QVERIFY(!f->MMUnterricht->MMzaehler->isChecked());
    QVERIFY(!f->MMUnterricht->MMvollbild->isChecked());
    // Every item of the new menu has an accelerator of its own.
    QSet<QChar> taken;
    for (const QAction *a : f->MMUnterricht->actions()) {
        if (a->isSeparator())
            continue;
        const qsizetype amp = a->text().indexOf(u'&');
        QVERIFY2(amp >= 0, qPrintable(a->text()));
        QVERIFY(!taken.contains(a->text()[amp + 1].toUpper()));
        taken.insert(a->text()[amp + 1].toUpper());
    }
}

void LessonTest::f5StartsAndStopsFromAnyFocus_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("sonne");
    QTest::newRow("frame item Erde") << "RGBezugssystemErde" << false;
    QTest::newRow("frame item Sonne") << "RGBezugssystemSonne" << true;
    QTest::newRow("Start") << "ButtonAnimStart" << false;
    QTest::newRow("speed bar") << "ScrollBarGeschw" << false;
    QTest::newRow("Mond-Spur") << "CBMondspur" << false;
    QTest::newRow("Erd-Spur") << "CBErdspur" << true;
    QTest::newRow("picture") << "ClientArea" << false;
}

// F5 does what the enabled button does and leaves the focus, and what the
// focused control holds, as they were; only on Start itself does the focus
// go to Stop and back, as a press of the button hands it over.
void LessonTest::f5StartsAndStopsFromAnyFocus()
{
    QFETCH(QString, focus);
    QFETCH(bool, sonne);
    FormFixture f;
    QVERIFY(f.activate());
    if (sonne)
        f->RGBezugssystemSonne->click();
    QWidget *w = control(*f.form, focus);
    QVERIFY(w);
    w->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), w);
    const QVariant before = stateOf(w);
    const int frame = f->ItemIndex();
    const bool onStart = w == f->ButtonAnimStart;

    for (int round = 0; round < 2; ++round) {
        press(Qt::Key_F5);
        QVERIFY(running(*f.form));
        QCOMPARE(QApplication::focusWidget(), onStart ? static_cast<QWidget *>(f->ButtonAnimStop) : w);
        press(Qt::Key_F5);
        QVERIFY(stopped(*f.form));
        QCOMPARE(QApplication::focusWidget(), w);
        QCOMPARE(stateOf(w), before);
        QCOMPARE(f->ItemIndex(), frame);
    }
    QCOMPARE(f.timerRequests.size(), 2);
    QCOMPARE(f->ScrollBarGeschw->value(), 751);
}

// A refused timer on F5 brings the same message as on Start, and leaves the
// buttons as Start leaves them; F5 then stops, as Stop would.
void LessonTest::f5AfterARefusedTimer()
{
    FormFixture f;
    QVERIFY(f.activate());
    f.refuseTimers = true;
    f->CBMondspur->setFocus();
    press(Qt::Key_F5);
    const QStringList box = FormFixture::takeMessageBox();
    QCOMPARE(box.value(1), QStringLiteral("Nicht genügend Timer verfügbar."));
    QVERIFY(!f->ButtonAnimStart->isEnabled());
    QVERIFY(f->ButtonAnimStop->isEnabled());
    QVERIFY(!f->TimerAnimation->isActive());
    QVERIFY(!f->MMUnterricht->MMeinSchritt->isEnabled());
    QApplication::setActiveWindow(f.form.get());
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    f->CBMondspur->setFocus();
    press(Qt::Key_F5);
    QVERIFY(stopped(*f.form));
    QVERIFY(!f->CBMondspur->isChecked());
}

// Pressed as fast as keys come, F5 leaves the window in the state of the
// last press, with one timer asked for per start.
void LessonTest::f5HundredsOfTimes()
{
    FormFixture f;
    QVERIFY(f.activate());
    f->CBMondspur->setFocus();
    for (int i = 0; i < 301; ++i)
        press(Qt::Key_F5);
    QVERIFY(running(*f.form));
    QCOMPARE(f.timerRequests.size(), 151);
    QCOMPARE(QApplication::focusWidget(), f->CBMondspur);
    QVERIFY(!f->CBMondspur->isChecked());
}

// With another menu open, the keys go to that menu, not to the window.
void LessonTest::keysWhileAMenuIsOpen()
{
    FormFixture f;
    QVERIFY(f.activate());
    f->MainMenu1->setActiveAction(f->MMAnimation->menuAction());
    QTRY_VERIFY(f->MMAnimation->isVisible());
    const double winkel = f->scene().WinkelErde();
    for (int i = 0; i < 50; ++i) {
        QTest::keyClick(f->MMAnimation, Qt::Key_F5);
        QTest::keyClick(f->MMAnimation, Qt::Key_Period);
    }
    QVERIFY(stopped(*f.form));
    QCOMPARE(f->scene().WinkelErde(), winkel);
    f->MMAnimation->close();
}

// One press, one step, as the timer makes it: the worked positions of the
// first three steps in frame "Sonne", and each step's two dots at the bodies'
// new centres, the Earth's first.
void LessonTest::periodMakesOneStep()
{
    FormFixture f;
    QVERIFY(f.activate());
    f.sunWithBothTrails();
    f->ScrollBarGeschw->setFocus();
    const QPoint earth[] = {{377, 68}, {374, 68}, {370, 68}};
    const QPoint moon[] = {{374, 23}, {359, 28}, {344, 34}};
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Period);
        QCOMPARE(topLeft(f->Erde()), earth[i]);
        QCOMPARE(topLeft(f->Mond()), moon[i]);
        const auto dots = traildots::all(f->scene().SpurPunkte());
        QCOMPARE(dots.size(), std::size_t(2 * (i + 1)));
        QCOMPARE(QPoint(dots[2 * i].Left, dots[2 * i].Top), earth[i] + QPoint(12, 12));
        QCOMPARE(QPoint(dots[2 * i + 1].Left, dots[2 * i + 1].Top), moon[i] + QPoint(3, 3));
    }
    QCOMPARE(f->ScrollBarGeschw->value(), 751);
    QVERIFY(stopped(*f.form));

    // The same as the timer's step, to the last bit of the angles.
    FormFixture g;
    g.sunWithBothTrails();
    g.step(3);
    QCOMPARE(g->scene().WinkelErde(), f->scene().WinkelErde());
    QCOMPARE(g->scene().WinkelMond(), f->scene().WinkelMond());
    QVERIFY(traildots::all(g->scene().SpurPunkte()) == traildots::all(f->scene().SpurPunkte()));
}

// While the animation runs, "Ein Schritt" is disabled, as its key is
// ignored; stopped, by Stop or F5, it is there again.
void LessonTest::periodIsIgnoredWhileRunning()
{
    FormFixture f;
    QVERIFY(f.activate());
    QAction *einSchritt = f->MMUnterricht->MMeinSchritt;
    QVERIFY(einSchritt->isEnabled());
    f->ScrollBarGeschw->setValue(1); // a step a second: none comes during the test
    f->ButtonAnimStart->click();
    QVERIFY(!einSchritt->isEnabled());
    const double winkel = f->scene().WinkelErde();
    for (int i = 0; i < 200; ++i)
        press(Qt::Key_Period);
    QCOMPARE(f->scene().WinkelErde(), winkel);
    QCOMPARE(topLeft(f->Mond()), QPoint(390, 59));
    f->ButtonAnimStop->click();
    QVERIFY(einSchritt->isEnabled());
    press(Qt::Key_F5);
    QVERIFY(running(*f.form));
    QVERIFY(!einSchritt->isEnabled());
    press(Qt::Key_F5);
    QVERIFY(einSchritt->isEnabled());
}

// Switched on, the status bar counts the steps since "neu" as the model's
// days, with both months named by what they count, and says the speed; a
// frame switch does not restart the count, "neu" does; switched off, the bar
// is empty again.
void LessonTest::counterInTheStatusBar()
{
    FormFixture f;
    QVERIFY(f.activate());
    f->MMUnterricht->MMzaehler->trigger();
    QTRY_COMPARE(f->StatusBar->currentMessage(),
                 QStringLiteral("Tag 0 (Modelltage, 360 im Jahr) · 0 Mondphasen-Zyklen (synodisch: 30 Tage) · "
                                "0 Umläufe (siderisch: 27,7 Tage) · 4 Tage pro Sekunde"));
    f.step(389);
    f->RGBezugssystemSonne->click();
    f.step(1);
    QTRY_COMPARE(f->StatusBar->currentMessage(),
                 QStringLiteral("Tag 390 (Modelltage: 1 Jahr und 30 Tage) · 13 Mondphasen-Zyklen "
                                "(synodischer Monat: 30 Tage) · 4 Tage pro Sekunde"));
    QCOMPARE(f->lessonDisplay()->steps(), std::uint64_t(390));
    f->ScrollBarGeschw->setValue(1000);
    QTRY_VERIFY(f->StatusBar->currentMessage().endsWith(QStringLiteral("· 1.000 Tage pro Sekunde")));
    f->ScrollBarGeschw->setValue(2);
    QTRY_VERIFY(f->StatusBar->currentMessage().endsWith(QStringLiteral("· 1 Tag pro Sekunde")));
    // Back in frame "Erde", the laps round the Earth are counted again.
    f->RGBezugssystemErde->click();
    QTRY_VERIFY(f->StatusBar->currentMessage().contains(QStringLiteral(" · 14 Umläufe (siderisch: 27,7 Tage) · ")));
    f->MMneu->trigger();
    QTRY_VERIFY(f->StatusBar->currentMessage().startsWith(QStringLiteral("Tag 0 (")));
    // The status bar keeps its height, and with it the layout, in the
    // lesson's font.
    QCOMPARE(f->StatusBar->height(), 19);
    f->MMUnterricht->MMzaehler->trigger();
    QCOMPARE(f->StatusBar->currentMessage(), QString());
    // Off, it stays empty while the steps go on.
    f.step(5);
    QTest::qWait(20);
    QCOMPARE(f->StatusBar->currentMessage(), QString());
}

// The counter's words for the steps a lesson passes: the first day, the
// last day before a lap is done (27) and the first after (28), a cycle of
// phases (30), the year's last day, a year, a year and a cycle; in frame
// "Erde" with the laps, in frame "Sonne" without.
void LessonTest::counterWords_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("words");
    const QString speed = QStringLiteral(" · 4 Tage pro Sekunde");
    struct Row {
        int steps;
        const char *day;
        const char *cycles;
        const char *laps;
    };
    const Row rows[] = {
        {0, "Tag 0 (Modelltage, 360 im Jahr)", "0 Mondphasen-Zyklen", "0 Umläufe"},
        {1, "Tag 1 (Modelltage, 360 im Jahr)", "0 Mondphasen-Zyklen", "0 Umläufe"},
        {27, "Tag 27 (Modelltage, 360 im Jahr)", "0 Mondphasen-Zyklen", "0 Umläufe"},
        {28, "Tag 28 (Modelltage, 360 im Jahr)", "0 Mondphasen-Zyklen", "1 Umlauf"},
        {30, "Tag 30 (Modelltage, 360 im Jahr)", "1 Mondphasen-Zyklus", "1 Umlauf"},
        {359, "Tag 359 (Modelltage, 360 im Jahr)", "11 Mondphasen-Zyklen", "12 Umläufe"},
        {360, "Tag 360 (Modelltage: 1 Jahr)", "12 Mondphasen-Zyklen", "13 Umläufe"},
        {361, "Tag 361 (Modelltage: 1 Jahr und 1 Tag)", "12 Mondphasen-Zyklen", "13 Umläufe"},
        {390, "Tag 390 (Modelltage: 1 Jahr und 30 Tage)", "13 Mondphasen-Zyklen", "14 Umläufe"},
        {1000, "Tag 1.000 (Modelltage: 2 Jahre und 280 Tage)", "33 Mondphasen-Zyklen", "36 Umläufe"},
    };
    for (const Row &r : rows) {
        const QString day = QString::fromUtf8(r.day) + QStringLiteral(" · ") + QString::fromUtf8(r.cycles);
        QTest::addRow("%d Erde", r.steps) << r.steps << selvaro::FrameErde
                                          << day + QStringLiteral(" (synodisch: 30 Tage) · ")
                + QString::fromUtf8(r.laps) + QStringLiteral(" (siderisch: 27,7 Tage)") + speed;
        QTest::addRow("%d Sonne", r.steps)
            << r.steps << selvaro::FrameSonne << day + QStringLiteral(" (synodischer Monat: 30 Tage)") + speed;
    }
}

void LessonTest::counterWords()
{
    QFETCH(int, steps);
    QFETCH(int, frame);
    QFETCH(QString, words);
    QCOMPARE(LessonDisplay::counterText(std::uint64_t(steps), 250, frame), words);
}

void LessonTest::speedInWords_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("words");
    QTest::newRow("start") << 250 << "4 Tage pro Sekunde";
    QTest::newRow("slowest") << 1000 << "1 Tag pro Sekunde";
    QTest::newRow("next to slowest") << 999 << "1 Tag pro Sekunde";
    QTest::newRow("nearly two") << 501 << "2 Tage pro Sekunde";
    QTest::newRow("fastest") << 1 << "1.000 Tage pro Sekunde";
    QTest::newRow("between") << 600 << "1,7 Tage pro Sekunde";
    QTest::newRow("many") << 3 << "333 Tage pro Sekunde";
}

void LessonTest::speedInWords()
{
    QFETCH(int, interval);
    QFETCH(QString, words);
    QCOMPARE(LessonDisplay::speedText(interval), words);
}

// Two speeds whose steps a second read the same are put in the same words:
// no "1,0 Tage pro Sekunde" beside "1 Tag pro Sekunde".
void LessonTest::speedWordsHaveOneFormPerNumber()
{
    const QLocale locale = selvaro::programLocale();
    QMap<double, QString> words;
    for (int interval = 1; interval <= 1000; ++interval) {
        const QString perSecond = LessonDisplay::speedText(interval);
        bool ok = false;
        const double number = locale.toDouble(perSecond.section(u' ', 0, 0), &ok);
        QVERIFY2(ok, qPrintable(perSecond));
        QVERIFY2(words.value(number, perSecond) == perSecond,
                 qPrintable(QStringLiteral("%1 ms: %2 beside %3").arg(interval).arg(perSecond, words.value(number))));
        words.insert(number, perSecond);
    }
}

// "Spuren löschen" takes both trails off the scene and the picture, and
// nothing else: the picture is then that of the same steps made without
// trails, and the trails go on from the next step.
void LessonTest::clearingTheTrailsLeavesTheRest()
{
    FormFixture f;
    QVERIFY(f.activate());
    f.sunWithBothTrails();
    f.step(45);
    f->ButtonAnimStart->click();
    const Body erde = f->Erde(), mond = f->Mond(), sonne = f->Sonne();
    const double we = f->scene().WinkelErde(), wm = f->scene().WinkelMond();
    f->MMUnterricht->MMspurenLoeschen->trigger();
    f->ButtonAnimStopClick(nullptr);
    QCOMPARE(f->scene().SpurPunkte().size(), std::size_t(0));
    QCOMPARE(topLeft(f->Erde()), topLeft(erde));
    QCOMPARE(topLeft(f->Mond()), topLeft(mond));
    QCOMPARE(topLeft(f->Sonne()), topLeft(sonne));
    QCOMPARE(f->scene().WinkelErde(), we);
    QCOMPARE(f->scene().WinkelMond(), wm);
    QCOMPARE(f->scene().AbstandMond(), 55);
    QCOMPARE(f->ItemIndex(), 1);
    QVERIFY(f->CBErdspur->isChecked() && f->CBMondspur->isChecked());

    FormFixture g;
    QVERIFY(g.activate());
    g.sunWithBothTrails();
    g->CBErdspur->setChecked(false);
    g->CBMondspur->setChecked(false);
    g.step(45);
    g->CBErdspur->setChecked(true);
    g->CBMondspur->setChecked(true);
    QTRY_VERIFY(!f->ClientArea->pacer().framePending());
    QCOMPARE(picture(f->ClientArea), picture(g->ClientArea));

    f.step(1);
    QCOMPARE(f->scene().SpurPunkte().size(), std::size_t(2));
}

// F11 fills the screen and leaves it; Escape leaves it too, and does nothing
// of its own otherwise.
void LessonTest::fullScreenAndBack()
{
    FormFixture f;
    QVERIFY(f.activate());
    press(Qt::Key_F11);
    QTRY_VERIFY(f->isFullScreen());
    QVERIFY(f->MMUnterricht->MMvollbild->isChecked());
    press(Qt::Key_Escape);
    QTRY_VERIFY(!f->isFullScreen());
    QVERIFY(!f->MMUnterricht->MMvollbild->isChecked());
    press(Qt::Key_F11);
    QTRY_VERIFY(f->isFullScreen());
    press(Qt::Key_F11);
    QTRY_VERIFY(!f->isFullScreen());
    press(Qt::Key_Escape);
    QVERIFY(!f->isFullScreen());
    QVERIFY(stopped(*f.form));
}

// F1 opens the list of keys, and every shortcut of the window is in it.
void LessonTest::keysWindowListsEveryShortcut()
{
    FormFixture f;
    QVERIFY(f.activate());
    press(Qt::Key_F1);
    QTRY_VERIFY(f->keysWindow() && f->keysWindow()->isVisible());
    auto *table = f->keysWindow()->findChild<QTableWidget *>();
    QVERIFY(table);
    QStringList keys;
    for (int row = 0; row < table->rowCount(); ++row) {
        keys << table->item(row, 0)->text();
        QVERIFY(!table->item(row, 1)->text().isEmpty());
    }
    const QString all = keys.join(QStringLiteral(", "));
    QStringList shortcuts;
    for (const QAction *a : f->findChildren<QAction *>())
        if (!a->shortcut().isEmpty())
            shortcuts << a->shortcut().toString(QKeySequence::NativeText);
    for (const QShortcut *s : f->findChildren<QShortcut *>())
        if (s->key() != QKeySequence(Qt::Key_Escape))
            shortcuts << s->key().toString(QKeySequence::NativeText);
    QVERIFY(shortcuts.size() >= 8);
    for (const QString &s : shortcuts)
        QVERIFY2(all.contains(s), qPrintable(s));
    // Closing the main window closes it too.
    f->close();
    QTRY_VERIFY(!f->keysWindow());
}

QTEST_MAIN(LessonTest)
#include "LessonTest.moc"
