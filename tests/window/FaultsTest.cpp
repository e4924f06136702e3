// SPDX-License-Identifier: GPL-3.0-or-later
// When the system lets the program down: no timer to be had, a desktop that
// opens nothing, and the window closed in the middle of a long animation.
#include "FormFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Everything the scene and the controls hold.
struct Snapshot {
    selvaro::Body erde, sonne, mond;
    double winkelErde = 0.0;
    double winkelMond = 0.0;
    selvaro::TrailStore dots;
    std::uint64_t erdDots = 0, mondDots = 0;
    int frame = -1;
    bool erdSpur = false;
    bool mondSpur = false;
    bool erdSpurShown = false;
    bool startEnabled = false;
    bool stopEnabled = false;
    bool timerEnabled = false;
    bool timerActive = false;
    int bar = 0;
    int interval = 0;

    explicit Snapshot(const TForm1 &w)
        : erde(w.Erde()),
          sonne(w.Sonne()),
          mond(w.Mond()),
          winkelErde(w.scene().WinkelErde()),
          winkelMond(w.scene().WinkelMond()),
          dots(w.scene().SpurPunkte()),
          erdDots(w.scene().ErdSpurGemacht()),
          mondDots(w.scene().MondSpurGemacht()),
          frame(w.ItemIndex()),
          erdSpur(w.CBErdspur->isChecked()),
          mondSpur(w.CBMondspur->isChecked()),
          erdSpurShown(w.CBErdspur->isVisible()),
          startEnabled(w.ButtonAnimStart->isEnabled()),
          stopEnabled(w.ButtonAnimStop->isEnabled()),
          timerEnabled(w.TimerAnimation->Enabled()),
          timerActive(w.TimerAnimation->isActive()),
          bar(w.ScrollBarGeschw->value()),
          interval(w.TimerAnimation->Interval())
    { }
    friend bool operator==(const Snapshot &, const Snapshot &) = default;
};

// A window in frame "Sonne" with both trails and twenty steps behind it.
void prepare(FormFixture &f)
{
    QVERIFY(f.shown());
    f.sunWithBothTrails();
    f.step(20);
}

// Nothing but the window itself shows.
bool onlyTheWindowShows(const TForm1 *form)
{
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w != form && w->isVisible())
            return false;
    return !QApplication::activeModalWidget();
}

// Puts PATH back as it was when it goes, unset if it was.
struct PathGuard {
    const bool wasSet = qEnvironmentVariableIsSet("PATH");
    const QByteArray saved = qgetenv("PATH");
    ~PathGuard()
    {
        if (wasSet)
            qputenv("PATH", saved);
        else
            qunsetenv("PATH");
    }
};

enum class Refused { AtStart, AtSpeedChange };
enum class Opener { DoesNothing, ProgramMissing, None, DesktopWithoutXdgOpen, DesktopXdgOpenFails };

} // namespace

Q_DECLARE_METATYPE(Refused)
Q_DECLARE_METATYPE(Opener)

class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void refusedTimer_data();
    void refusedTimer();
    void failingOpener_data();
    void failingOpener();
    void closeWhileAnimatingAMillionDots();
};

void FaultsTest::refusedTimer_data()
{
    QTest::addColumn<Refused>("when");
    QTest::newRow("at Start") << Refused::AtStart;
    QTest::newRow("at a speed change while running") << Refused::AtSpeedChange;
}

// A refused timer is told in one message box and costs the scene nothing:
// the controls show it running, at the speed the bar shows, but nothing
// ticks. The next speed change gets it going; Stop and Start then work as
// ever.
void FaultsTest::refusedTimer()
{
    QFETCH(Refused, when);
    FormFixture f;
    prepare(f);
    if (QTest::currentTestFailed())
        return;
    if (when == Refused::AtSpeedChange)
        QTest::mouseClick(f->ButtonAnimStart, Qt::LeftButton);
    const Snapshot before(*f.form);

    f.refuseTimers = true;
    if (when == Refused::AtStart)
        QTest::mouseClick(f->ButtonAnimStart, Qt::LeftButton);
    else
        f->ScrollBarGeschw->setValue(1000);
    QCOMPARE(FormFixture::takeMessageBox(), (QStringList{"Selvaro", "Nicht genügend Timer verfügbar."}));
    QVERIFY(FormFixture::takeMessageBox(100).isEmpty());

    const Snapshot after(*f.form);
    QVERIFY(after.timerEnabled);
    QVERIFY(!after.timerActive);
    QVERIFY(!after.startEnabled);
    QVERIFY(after.stopEnabled);
    QCOMPARE(after.interval, 1001 - after.bar);
    if (when == Refused::AtSpeedChange)
        QCOMPARE(after.interval, 1);
    Snapshot expected = before;
    expected.startEnabled = after.startEnabled;
    expected.stopEnabled = after.stopEnabled;
    expected.timerEnabled = after.timerEnabled;
    expected.timerActive = after.timerActive;
    expected.bar = after.bar;
    expected.interval = after.interval;
    QVERIFY(after == expected);
    QVERIFY(onlyTheWindowShows(f.form.get()));
    // Nothing ticks on its own either.
    QTest::qWait(300);
    QVERIFY(Snapshot(*f.form) == after);

    f.refuseTimers = false;
    f->ScrollBarGeschw->setValue(999);
    QVERIFY(f->TimerAnimation->isActive());
    QCOMPARE(f.timerRequests.last(), 2);
    QTRY_VERIFY(f->scene().MondSpurGemacht() > before.mondDots + 5);
    QVERIFY(FormFixture::takeMessageBox(50).isEmpty());

    QTest::mouseClick(f->ButtonAnimStop, Qt::LeftButton);
    QVERIFY(f->ButtonAnimStart->isEnabled());
    QVERIFY(!f->ButtonAnimStop->isEnabled());
    QVERIFY(!f->TimerAnimation->Enabled());
    QVERIFY(!f->TimerAnimation->isActive());
    QTest::mouseClick(f->ButtonAnimStart, Qt::LeftButton);
    QVERIFY(f->TimerAnimation->isActive());
    QVERIFY(FormFixture::takeMessageBox(50).isEmpty());
}

void FaultsTest::failingOpener_data()
{
    QTest::addColumn<Opener>("opener");
    QTest::newRow("opener that does nothing") << Opener::DoesNothing;
    QTest::newRow("opener whose program is missing") << Opener::ProgramMissing;
    QTest::newRow("no opener") << Opener::None;
    QTest::newRow("desktop, no xdg-open on PATH") << Opener::DesktopWithoutXdgOpen;
    QTest::newRow("desktop, xdg-open fails") << Opener::DesktopXdgOpenFails;
}

// The web page and the mail go nowhere: the program shows nothing and
// carries on as it was.
void FaultsTest::failingOpener()
{
    QFETCH(Opener, opener);
    FormFixture f;
    prepare(f);
    if (QTest::currentTestFailed())
        return;
    PathGuard path;
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString log = bin.filePath(QStringLiteral("opened.log"));

    switch (opener) {
    case Opener::DoesNothing:
        f->desktopOpener().setOpener([](const QUrl &) {});
        break;
    case Opener::ProgramMissing:
        f->desktopOpener().setOpener([](const QUrl &address) {
            QProcess::startDetached(QStringLiteral("/nonexistent/selvaro-browser"), {address.toString()});
        });
        break;
    case Opener::None:
        f->desktopOpener().setOpener(nullptr);
        break;
    case Opener::DesktopWithoutXdgOpen:
        f->desktopOpener().setOpener(&DesktopOpener::openWithDesktop);
        qputenv("PATH", QFile::encodeName(bin.path()));
        break;
    case Opener::DesktopXdgOpenFails: {
        // Qt's desktop services start xdg-open only on a desktop platform;
        // FaultsTest_x11 runs this row under a real X server.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs a desktop platform (see FaultsTest_x11)");
        // Notes how many arguments it got and the first, then fails.
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + QFile::encodeName(log) + "'\nexit 1\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        f->desktopOpener().setOpener(&DesktopOpener::openWithDesktop);
        qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
        break;
    }
    }
    const Snapshot before(*f.form);

    f->MMhome->trigger();
    f->eMailanAutor1->trigger();
    if (opener == Opener::DesktopXdgOpenFails) {
        // Each address reached the opener whole, as its only argument; the
        // two openers run side by side, so in either order.
        const auto lines = [&log] {
            QFile record(log);
            return record.open(QIODevice::ReadOnly)
                ? QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts)
                : QStringList();
        };
        QTRY_COMPARE(lines().size(), 2);
        QStringList seen = lines();
        seen.sort();
        // Qt hands them on as encoded URLs.
        const auto encoded = [](const QUrl &address) { return QString::fromUtf8(address.toEncoded()); };
        QStringList sent{QStringLiteral("1|") + encoded(TForm1::homeAddress()),
                         QStringLiteral("1|") + encoded(TForm1::mailAddress())};
        sent.sort();
        QCOMPARE(seen, sent);
    }
    QVERIFY(FormFixture::takeMessageBox(100).isEmpty());
    QVERIFY(onlyTheWindowShows(f.form.get()));
    QVERIFY(Snapshot(*f.form) == before);
    QVERIFY(f.opened.isEmpty());

    // And it goes on animating.
    f.step(1);
    QCOMPARE(f->scene().MondSpurGemacht(), before.mondDots + 1);
}

// Closed by "beenden" while a 1 ms timer runs over a million dots, the
// window goes away for good and nothing of it runs on.
void FaultsTest::closeWhileAnimatingAMillionDots()
{
    FormFixture f;
    QPointer<TForm1> form = f.form.release();
    const auto leftOver = qScopeGuard([&form] { delete form.data(); });
    form->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy destroyed(form.data(), &QObject::destroyed);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.data()));
    shared::sunWithBothTrails(*form);
    for (int i = 1; i <= 500000; ++i) {
        form->TimerAnimationTimer(form->TimerAnimation);
        if (i % 16 == 0)
            QCoreApplication::processEvents();
    }
    QCOMPARE(form->scene().SpurPunkte().made(), std::uint64_t(1000000));

    form->ScrollBarGeschw->setValue(1000);
    QTest::mouseClick(form->ButtonAnimStart, Qt::LeftButton);
    QCOMPARE(form->TimerAnimation->Interval(), 1);
    QVERIFY(form->TimerAnimation->isActive());
    QTRY_VERIFY(form->scene().MondSpurGemacht() > 500010);

    form->MMbeenden->trigger();
    QTRY_VERIFY(form.isNull());
    QCOMPARE(destroyed.size(), 1);
    // Let anything that might still be due run into the void.
    QTest::qWait(20);
    QVERIFY(onlyTheWindowShows(nullptr));
}

QTEST_MAIN(FaultsTest)
#include "FaultsTest.moc"
