// SPDX-License-Identifier: GPL-3.0-or-later
// The window by keyboard alone: where the focus starts and goes, what it
// looks like, and the keys that press buttons and open the menu.
#include "FormFixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// Where the keys start, however the focus got there.
void focusOn(QWidget *widget)
{
    widget->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), widget);
}

// As the platform delivers a key: to the window, which hands it to an open
// menu or the focused control, with the shortcuts on the way.
void type(TForm1 &form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(form.windowHandle(), Qt::Key(key), modifiers);
}

int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void focusStartsOnTheCheckedFrame();
    void tabCycle_data();
    void tabCycle();
    void speedBarShowsFocus();
    void spaceStartsAndStops();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void f10OpensTheMenu();
    void escapeGivesTheKeysBack_data();
    void escapeGivesTheKeysBack();
    void clickOnThePictureKeepsTheFocus();
};

void KeyboardTest::focusStartsOnTheCheckedFrame()
{
    FormFixture f;
    QVERIFY(f.activate());
    QCOMPARE(QApplication::focusWidget(), f->RGBezugssystemErde);
    // The mark is there from the start, without a Tab first.
    const QImage focused = f->RGBezugssystemErde->grab().toImage();
    f->ButtonAnimStart->setFocus();
    const QImage unfocused = f->RGBezugssystemErde->grab().toImage();
    QVERIFY(differingPixels(focused, unfocused) > 20);
}

void KeyboardTest::tabCycle_data()
{
    QTest::addColumn<bool>("sonne");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("everyControl");
    QTest::addColumn<QStringList>("stops");
    QTest::newRow("start state") << false << false << false
                                 << QStringList{"RGBezugssystemErde", "ButtonAnimStart", "ScrollBarGeschw",
                                                "CBMondspur"};
    QTest::newRow("Sonne, running") << true << true << false
                                    << QStringList{"RGBezugssystemSonne", "ButtonAnimStop", "ScrollBarGeschw",
                                                   "CBMondspur", "CBErdspur"};
    // The form's stored order, with every control shown and enabled at once.
    QTest::newRow("every control") << false << false << true
                                   << QStringList{"RGBezugssystemErde", "ButtonAnimStart", "ButtonAnimStop",
                                                  "ScrollBarGeschw",    "CBMondspur",      "CBErdspur"};
}

// From the start state, Tab visits every visible enabled control once and
// comes round again; Shift+Tab goes the same way back.
void KeyboardTest::tabCycle()
{
    QFETCH(bool, sonne);
    QFETCH(bool, running);
    QFETCH(bool, everyControl);
    QFETCH(QStringList, stops);

    FormFixture f;
    QVERIFY(f.activate());
    if (sonne) {
        press(Qt::Key_Down);
        QCOMPARE(f->ItemIndex(), 1);
    }
    if (running) {
        f->ButtonAnimStart->click();
        QVERIFY(f->TimerAnimation->Enabled());
    }
    if (everyControl) {
        f->ButtonAnimStop->setEnabled(true);
        f->CBErdspur->setVisible(true);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), stops.first());

    QStringList forward{stops.first()};
    for (int i = 0; i < 2 * stops.size(); ++i) {
        press(Qt::Key_Tab);
        forward << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(forward, stops + stops + QStringList{stops.first()});

    QStringList backward{stops.first()};
    for (int i = 0; i < 2 * stops.size(); ++i) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        backward << QApplication::focusWidget()->objectName();
    }
    QStringList reversed{stops.first()};
    for (int round = 0; round < 2; ++round)
        for (qsizetype i = stops.size() - 1; i >= 0; --i)
            reversed << stops[i];
    QCOMPARE(backward, reversed);
}

// The style draws no focus on a scroll bar itself: with the focus, a frame
// shows around the speed bar, and goes when the focus moves on.
void KeyboardTest::speedBarShowsFocus()
{
    FormFixture f;
    QVERIFY(f.activate());
    const QRect around = f->ScrollBarGeschw->geometry().adjusted(-3, -3, 3, 3);
    focusOn(f->ButtonAnimStart);
    const QImage before = f->GBAnimation->grab(around).toImage();
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->ScrollBarGeschw);
    const QImage focused = f->GBAnimation->grab(around).toImage();
    QVERIFY(differingPixels(before, focused) > 2 * around.width());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->CBMondspur);
    QCOMPARE(differingPixels(before, f->GBAnimation->grab(around).toImage()), 0);
}

// Space on Start starts and leaves the focus on Stop; Space again stops and
// leaves it on Start. The speed bar never takes the focus on the way.
void KeyboardTest::spaceStartsAndStops()
{
    FormFixture f;
    QVERIFY(f.activate());
    focusOn(f->ButtonAnimStart);
    for (int round = 0; round < 2; ++round) {
        press(Qt::Key_Space);
        QVERIFY(f->TimerAnimation->Enabled());
        QCOMPARE(QApplication::focusWidget(), f->ButtonAnimStop);
        press(Qt::Key_Space);
        QVERIFY(!f->TimerAnimation->Enabled());
        QCOMPARE(QApplication::focusWidget(), f->ButtonAnimStart);
    }
    QCOMPARE(f->ScrollBarGeschw->value(), 751);
    QCOMPARE(f->TimerAnimation->Interval(), 250);
}

void KeyboardTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void KeyboardTest::enterPressesTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    FormFixture f;
    QVERIFY(f.activate());
    focusOn(f->ButtonAnimStart);
    press(key, modifiers);
    QVERIFY(f->TimerAnimation->Enabled());
    QCOMPARE(QApplication::focusWidget(), f->ButtonAnimStop);
    press(key, modifiers);
    QVERIFY(!f->TimerAnimation->Enabled());
    QCOMPARE(QApplication::focusWidget(), f->ButtonAnimStart);
    // Elsewhere the key does nothing: on a check box it checks nothing.
    focusOn(f->CBMondspur);
    press(key, modifiers);
    QVERIFY(!f->CBMondspur->isChecked());
    QVERIFY(!f->TimerAnimation->Enabled());
}

// F10 opens the first menu of the menu bar; the arrows then lead on, and
// Escape goes back to where the focus was.
void KeyboardTest::f10OpensTheMenu()
{
    FormFixture f;
    QVERIFY(f.activate());
    press(Qt::Key_F10);
    QTRY_VERIFY(f->MMAnimation->isVisible());
    QCOMPARE(f->MainMenu1->activeAction(), f->MMAnimation->menuAction());
    QTest::keyClick(f->MMAnimation, Qt::Key_Right);
    QTRY_VERIFY(f->MMInfo->isVisible());
    QVERIFY(!f->MMAnimation->isVisible());
    QTest::keyClick(f->MMInfo, Qt::Key_Escape);
    QTRY_VERIFY(!f->MMInfo->isVisible());
}

void KeyboardTest::escapeGivesTheKeysBack_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("menu");
    QTest::newRow("F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers() << "MMAnimation";
    QTest::newRow("Alt+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << "MMAnimation";
    QTest::newRow("Alt+I") << int(Qt::Key_I) << Qt::KeyboardModifiers(Qt::AltModifier) << "MMInfo";
}

// One Escape closes the menu and gives the keys back to the control that
// had them, with its mark: Space then presses Start, and opens no menu.
void KeyboardTest::escapeGivesTheKeysBack()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, menu);
    FormFixture f;
    QVERIFY(f.activate());
    focusOn(f->ButtonAnimStart);
    const QImage marked = f->ButtonAnimStart->grab().toImage();

    type(*f.form, key, modifiers);
    auto *opened = f->findChild<QMenu *>(menu);
    QTRY_VERIFY(opened->isVisible());
    type(*f.form, Qt::Key_Escape);
    QTRY_VERIFY(!opened->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), f->ButtonAnimStart);
    QCOMPARE(f->MainMenu1->activeAction(), nullptr);
    QCOMPARE(differingPixels(f->ButtonAnimStart->grab().toImage(), marked), 0);

    type(*f.form, Qt::Key_Space);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QVERIFY(f->TimerAnimation->Enabled());
    QCOMPARE(QApplication::focusWidget(), f->ButtonAnimStop);
}

// A click on the picture leaves the focus and its mark where they were; Tab
// and Space go on from there.
void KeyboardTest::clickOnThePictureKeepsTheFocus()
{
    FormFixture f;
    QVERIFY(f.activate());
    QCOMPARE(QApplication::focusWidget(), f->RGBezugssystemErde);
    const QImage marked = f->RGBezugssystemErde->grab().toImage();
    const QPoint picture = f->ClientArea->mapTo(f.form.get(), QPoint(600, 400));
    QVERIFY(f->ClientArea->childAt(QPoint(600, 400)) == nullptr);
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, picture);
    QCOMPARE(QApplication::focusWidget(), f->RGBezugssystemErde);
    QCOMPARE(differingPixels(f->RGBezugssystemErde->grab().toImage(), marked), 0);
    type(*f.form, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->ButtonAnimStart);
    type(*f.form, Qt::Key_Space);
    QVERIFY(f->TimerAnimation->Enabled());
}

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
