// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard use and what screen readers are told.
#include "FormFixture.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// Each slot builds its own FormFixture, so no window state carries over from one test to the next.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void clientAreaDescription();
    void menuItems();
    void spaceWorksButtonsAndBoxes();
    void arrowsChooseTheFrame();
    void menuAccelerators();
};

// One row per control, found by object name; an empty description is not checked, and
// QAccessible::Client marks a row whose role is not checked.
void AccessibilityTest::names_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::newRow("radio group") << "RGBezugssystem"
                                 << "Bezugssystem"
                                 << "" << QAccessible::Grouping;
    QTest::newRow("Erde") << "RGBezugssystemErde"
                          << "Erde"
                          << "" << QAccessible::RadioButton;
    QTest::newRow("Sonne") << "RGBezugssystemSonne"
                           << "Sonne"
                           << "" << QAccessible::RadioButton;
    QTest::newRow("group box") << "GBAnimation"
                               << "Animation"
                               << "" << QAccessible::Grouping;
    QTest::newRow("Start") << "ButtonAnimStart"
                           << "Start"
                           << "Animation starten" << QAccessible::Button;
    QTest::newRow("Stop") << "ButtonAnimStop"
                          << "Stop"
                          << "Animation anhalten" << QAccessible::Button;
    // The label and the speed bar both answer to the accessible name Geschwindigkeit.
    QTest::newRow("label") << "LabelGeschw"
                           << "Geschwindigkeit"
                           << "" << QAccessible::StaticText;
    QTest::newRow("speed bar") << "ScrollBarGeschw"
                               << "Geschwindigkeit"
                               << "" << QAccessible::ScrollBar;
    QTest::newRow("Mond-Spur") << "CBMondspur"
                               << "Mond-Spur"
                               << "" << QAccessible::CheckBox;
    QTest::newRow("Erd-Spur") << "CBErdspur"
                              << "Erd-Spur"
                              << "" << QAccessible::CheckBox;
    QTest::newRow("status bar") << "StatusBar"
                                << "Statusleiste"
                                << "" << QAccessible::StatusBar;
    QTest::newRow("client area") << "ClientArea"
                                 << "Animation"
                                 << "Bezugssystem Erde, Animation angehalten" << QAccessible::Client;
}

// Queries the accessibility interface of the named control, and QVERIFY fails the row when none is
// found; only the description and role columns that apply are then compared.
void AccessibilityTest::names()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QAccessible::Role, role);
    FormFixture f;
    f->show();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(f->findChild<QWidget *>(control));
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    if (!description.isEmpty())
        QCOMPARE(iface->text(QAccessible::Description), description);
    if (role != QAccessible::Client)
        QCOMPARE(iface->role(), role);
}

// The description joins the frame and whether the animation runs; it starts as Erde and stopped,
// each click below changes one of the two, and the text follows.
void AccessibilityTest::clientAreaDescription()
{
    FormFixture f;
    const auto description
        = [&] { return QAccessible::queryAccessibleInterface(f->ClientArea)->text(QAccessible::Description); };
    QCOMPARE(description(), QString("Bezugssystem Erde, Animation angehalten"));
    f->RGBezugssystemSonne->click();
    QCOMPARE(description(), QString("Bezugssystem Sonne, Animation angehalten"));
    f->ButtonAnimStart->click();
    QCOMPARE(description(), QString("Bezugssystem Sonne, Animation läuft"));
    f->RGBezugssystemErde->click();
    QCOMPARE(description(), QString("Bezugssystem Erde, Animation läuft"));
    f->ButtonAnimStop->click();
    QCOMPARE(description(), QString("Bezugssystem Erde, Animation angehalten"));
    // A refused timer runs nothing, and the description says so.
    f.refuseTimers = true;
    f->ButtonAnimStart->click();
    // With the timer refused, Start opens a message box; takeMessageBox closes it and returns its
    // title and text, hence two entries.
    QCOMPARE(FormFixture::takeMessageBox().size(), 2);
    QCOMPARE(description(), QString("Bezugssystem Erde, Animation angehalten"));
}

// The menu bar's four menus must come in this order, and Animation must hold exactly neu and
// beenden.
void AccessibilityTest::menuItems()
{
    FormFixture f;
    f->show();
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(f->menuBar());
    QVERIFY(bar);
    QCOMPARE(bar->childCount(), 4);
    QCOMPARE(bar->child(0)->text(QAccessible::Name), QString("Animation"));
    QCOMPARE(bar->child(1)->text(QAccessible::Name), QString("Info"));
    QCOMPARE(bar->child(2)->text(QAccessible::Name), QString("Unterricht"));
    QCOMPARE(bar->child(3)->text(QAccessible::Name), QString("Bild"));
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(f->MMAnimation);
    QCOMPARE(menu->childCount(), 2);
    QCOMPARE(menu->child(0)->text(QAccessible::Name), QString("neu"));
    QCOMPARE(menu->child(1)->text(QAccessible::Name), QString("beenden"));
}

// The window must be active for key clicks to reach the focused widget; each Space here acts as a
// click.
void AccessibilityTest::spaceWorksButtonsAndBoxes()
{
    FormFixture f;
    QVERIFY(f.activate());
    f->ButtonAnimStart->setFocus();
    QTest::keyClick(f->ButtonAnimStart, Qt::Key_Space);
    QVERIFY(f->TimerAnimation->isActive());
    QVERIFY(f->ButtonAnimStop->isEnabled());
    f->ButtonAnimStop->setFocus();
    QTest::keyClick(f->ButtonAnimStop, Qt::Key_Space);
    // Stop is checked through the timer's Enabled flag rather than isActive.
    QVERIFY(!f->TimerAnimation->Enabled());
    f->CBMondspur->setFocus();
    // The box starts unchecked, so one Space checks it and a second one unchecks it.
    QTest::keyClick(f->CBMondspur, Qt::Key_Space);
    QVERIFY(f->CBMondspur->isChecked());
    QTest::keyClick(f->CBMondspur, Qt::Key_Space);
    QVERIFY(!f->CBMondspur->isChecked());
}

// The arrow keys move both the choice and the focus among the radio buttons, so each key goes to
// whatever widget holds focus now.
void AccessibilityTest::arrowsChooseTheFrame()
{
    FormFixture f;
    QVERIFY(f.activate());
    f->RGBezugssystemErde->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(f->ItemIndex(), 1);
    // Frame Sonne (index 1) shows the Sun; going back up to Erde (index 0) hides it again.
    QVERIFY(f->Sonne().Visible);
    QCOMPARE(QApplication::focusWidget(), f->RGBezugssystemSonne);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(f->ItemIndex(), 0);
    QVERIFY(!f->Sonne().Visible);
}

// Alt+A opens "Animation", and N within it chooses "neu".
void AccessibilityTest::menuAccelerators()
{
    FormFixture f;
    QVERIFY(f.activate());
    // Four steps with the Moon trail on make four Moon dots, as MondSpurGemacht counts them, so an
    // empty store afterwards shows that neu acted.
    f->CBMondspur->setChecked(true);
    f.step(4);
    QCOMPARE(f->scene().MondSpurGemacht(), 4u);
    QTest::keyClick(f.form.get(), Qt::Key_A, Qt::AltModifier);
    // The menu opens through the event loop, so QTRY_VERIFY retries until it shows or times out.
    QTRY_VERIFY(f->MMAnimation->isVisible());
    QTest::keyClick(f->MMAnimation, Qt::Key_N);
    // Choosing neu clears the trail and closes the menu.
    QTRY_VERIFY(f->scene().SpurPunkte().empty());
    QVERIFY(!f->MMAnimation->isVisible());
}

// QTEST_MAIN makes the application that FormFixture::initialize sets up, then runs every private
// slot in declaration order.
QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
