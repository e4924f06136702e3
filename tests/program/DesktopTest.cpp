// SPDX-License-Identifier: GPL-3.0-or-later
// The program on an X server with a window manager, as a user meets it: the
// real pointer rests on a button and its tip shows for its time; keys typed
// go to the window that the window manager made active. The program's own
// start-up runs in this process (ctest starts the server and openbox), so
// the test can ask the X server about the very windows the program made.
#include "KeysWindow.h"
#include "LessonMenu.h"
#include "PathWindow.h"
#include "Startup.h"
#include "USelvaro.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

namespace {

// Runs a helper such as xdotool to its end while this process's events go
// on: the program under test lives in the same event loop.
QByteArray helper(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    QElapsedTimer clock;
    clock.start();
    while (p.state() != QProcess::NotRunning && clock.elapsed() < 20000)
        QTest::qWait(2);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return p.readAllStandardOutput();
}

// The real pointer, moved through the X server, and there when this returns.
void movePointerTo(const QWidget *widget, QPoint at)
{
    const QPoint global = widget->mapToGlobal(at);
    helper({"mousemove", QString::number(global.x()), QString::number(global.y())});
    QTRY_COMPARE(QCursor::pos(), global);
}

void movePointerToCentre(const QWidget *widget) { movePointerTo(widget, widget->rect().center()); }

// The tip that the X server shows now: whether Qt's tip window is mapped,
// and its text.
struct Sample {
    qint64 at;
    bool mapped;
    QString text;
};

Sample tipOnScreen(qint64 at)
{
    QWidget *tip = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->windowHandle() && w->windowHandle()->handle())
            tip = w;
    if (!tip)
        return {at, false, QString()};
    // Taken first: the tip may go while the helper runs.
    const QString text = QToolTip::text();
    const QByteArray id = QByteArray::number(tip->windowHandle()->winId());
    const QByteArray visible
        = helper({"search", "--onlyvisible", "--pid", QString::number(QCoreApplication::applicationPid())});
    return {at, visible.split('\n').contains(id), text};
}

// The stretches of time the tip was shown, for the failure's message.
QString describe(const QList<Sample> &samples)
{
    QStringList shown;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        if (!samples[i].mapped)
            continue;
        const qsizetype from = i;
        while (i + 1 < samples.size() && samples[i + 1].mapped)
            ++i;
        shown << QStringLiteral("%1-%2 ms").arg(samples[from].at).arg(samples[i].at);
    }
    return QStringLiteral("shown %1 of %2 samples to %3 ms")
        .arg(shown.isEmpty() ? QStringLiteral("in none") : shown.join(QStringLiteral(", ")))
        .arg(samples.size())
        .arg(samples.isEmpty() ? 0 : samples.constLast().at);
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

public:
    explicit DesktopTest(TForm1 &form) : form_(form) { }

private slots:
    void initTestCase();
    void toolTipsStay_data();
    void toolTipsStay();
    void f1FromThePathWindow();
    void menuKeyListedOnlyWhereItWorks();

private:
    TForm1 &form_;
};

void DesktopTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager (ctest runs this test under xvfb-run with openbox)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");
    QVERIFY(QTest::qWaitForWindowActive(&form_));
}

void DesktopTest::toolTipsStay_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("text");
    QTest::newRow("Start") << "ButtonAnimStart" << false << "Animation starten";
    QTest::newRow("Stop while running") << "ButtonAnimStop" << true << "Animation anhalten";
}

// The pointer rests on a button: its tip shows after half a second and
// stays on the screen for its two and a half seconds, then goes.
void DesktopTest::toolTipsStay()
{
    QFETCH(QString, button);
    QFETCH(bool, running);
    QFETCH(QString, text);

    auto *target = form_.findChild<QPushButton *>(button);
    QVERIFY(target);
    const QPoint onPicture(form_.ClientArea->width() / 2, form_.ClientArea->height() - 40);
    movePointerTo(form_.ClientArea, onPicture);
    if (running) {
        movePointerToCentre(form_.ButtonAnimStart);
        helper({"click", "1"});
        QTRY_VERIFY(form_.ButtonAnimStop->isEnabled());
        movePointerTo(form_.ClientArea, onPicture);
    }
    QTRY_VERIFY(!QToolTip::isVisible());

    movePointerToCentre(target);
    QElapsedTimer clock;
    clock.start();
    QList<Sample> samples;
    while (clock.elapsed() < 3600) {
        samples.append(tipOnScreen(clock.elapsed()));
        QTest::qWait(20);
    }
    if (running)
        form_.ButtonAnimStop->click();
    movePointerTo(form_.ClientArea, onPicture);

    qint64 shownAt = -1;
    qint64 goneAt = -1;
    for (const Sample &s : samples) {
        if (s.mapped && shownAt < 0)
            shownAt = s.at;
        if (!s.mapped && shownAt >= 0 && goneAt < 0)
            goneAt = s.at;
        QVERIFY2(!(s.mapped && goneAt >= 0), qPrintable("shown again: " + describe(samples)));
        if (s.mapped)
            QCOMPARE(s.text, text);
    }
    QVERIFY2(shownAt >= 0, qPrintable("never shown: " + describe(samples)));
    // Half a second's delay, with room for a busy machine.
    QVERIFY2(shownAt <= 800, qPrintable("not shown by 0.8 s: " + describe(samples)));
    QVERIFY2(goneAt < 0 || goneAt > 2000, qPrintable("gone before 2.0 s: " + describe(samples)));
    QVERIFY2(goneAt >= 0 && goneAt - shownAt <= 2800, qPrintable("shown past its time: " + describe(samples)));
}

// F1 lists the keys from the path window too, and the list comes to the
// front there.
void DesktopTest::f1FromThePathWindow()
{
    form_.MMUnterricht->MMmondbahn->trigger();
    PathWindow *path = form_.pathWindow();
    QVERIFY(path);
    QVERIFY(QTest::qWaitForWindowActive(path));
    helper({"key", "F1"});
    QTRY_VERIFY(form_.keysWindow() && form_.keysWindow()->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(form_.keysWindow()));
    form_.keysWindow()->close();
    path->close();
    QTRY_VERIFY(!form_.pathWindow() && !form_.keysWindow());
    QVERIFY(QTest::qWaitForWindowActive(&form_));
}

// The list of keys names the Menu key only if it opens the picture's menu:
// from the focused control, and after a click on the picture, which leaves
// the focus where it was.
void DesktopTest::menuKeyListedOnlyWhereItWorks()
{
    form_.MMUnterricht->MMtasten->trigger();
    QTRY_VERIFY(form_.keysWindow());
    const auto *table = form_.keysWindow()->findChild<QTableWidget *>();
    QVERIFY(table);
    bool listed = false;
    for (int row = 0; row < table->rowCount(); ++row)
        listed = listed || table->item(row, 0)->text() == QStringLiteral("Menütaste");
    form_.keysWindow()->close();
    QVERIFY(QTest::qWaitForWindowActive(&form_));

    auto *menu = form_.findChild<QMenu *>(QStringLiteral("ClientAreaMenu"));
    QVERIFY(menu);
    for (const bool clickFirst : {false, true}) {
        if (clickFirst) {
            movePointerTo(form_.ClientArea, QPoint(form_.ClientArea->width() / 2, form_.ClientArea->height() - 40));
            helper({"click", "1"});
        }
        helper({"key", "Menu"});
        QTest::qWait(300);
        QVERIFY2(menu->isVisible() == listed,
                 listed ? "listed, but the Menu key opens no menu" : "the Menu key opens the menu, but is not listed");
        menu->close();
        QWidget *popup = QApplication::activePopupWidget();
        if (popup)
            popup->close();
    }
}

int main(int argc, char **argv)
{
    // The program's own start, without the test's arguments.
    int programArgc = 1;
    char *programArgv[] = {argv[0], nullptr};
    int status = 1;
    const int ended = selvaro::runProgram(programArgc, programArgv, [&](TForm1 &form) {
        // Once the window is shown and the event loop runs.
        QTimer::singleShot(0, &form, [&status, argc, argv, window = &form] {
            DesktopTest test(*window);
            status = QTest::qExec(&test, argc, argv);
            window->close();
        });
    });
    return status != 0 ? status : ended;
}

#include "DesktopTest.moc"
