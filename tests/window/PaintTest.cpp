// SPDX-License-Identifier: GPL-3.0-or-later
// The client area's picture, pixel by pixel.
#include "ExpectedPicture.h"
#include "FormFixture.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

using namespace colors;

QColor at(const QImage &image, QPoint p) { return image.pixelColor(p).toRgb(); }

QPoint centre(const selvaro::Body &b) { return {b.centreX(), b.centreY()}; }

// What the window shows now, as its last paints left it on the screen: the
// screen follows the scene within one display frame.
QImage onScreen(TForm1 *form)
{
    QTest::qWait(int(1000 / form->ClientArea->pacer().frameRate()) + 10);
    // On a busy machine the frame's timer may come late.
    QElapsedTimer late;
    late.start();
    while (form->ClientArea->pacer().framePending() && late.elapsed() < 2000)
        QTest::qWait(5);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QPixmap shot = form->screen()->grabWindow(form->winId());
    const QPoint origin = form->ClientArea->mapTo(form, QPoint(0, 0));
    return shot.toImage().copy(QRect(origin, form->ClientArea->size()));
}

} // namespace

class PaintTest : public QObject {
    Q_OBJECT

private slots:
    void bodies_data();
    void bodies();
    void outlineAndFootprint();
    void stepsRepaintWhatMoved();
    void trailDots();
    void dotsLieAboveBodies();
    void resetClearsDots();
    void dotsSurviveGrowing();
    void dotsBeyondTheWindowEdge();
    void logo();
    void paintsAtTheDisplaysPace();
    void framesPaintOnlyWhatChanged_data();
    void framesPaintOnlyWhatChanged();
    void farApartChangesArePaintedApart_data();
    void farApartChangesArePaintedApart();
    void stopShowsTheLastStep();
    void aPaintBeforeTheFrameLeavesNoBodyBehind();
};

void PaintTest::bodies_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QPoint>("erde");
    QTest::addColumn<QPoint>("mond");
    QTest::addColumn<bool>("sonne");
    // Top-left corners of the Earth and the Moon.
    QTest::newRow("Erde, laid out") << 0 << 0 << QPoint(381, 252) << QPoint(390, 59) << false;
    QTest::newRow("Erde, step 3") << 0 << 3 << QPoint(381, 252) << QPoint(263, 104) << false;
    QTest::newRow("Sonne, laid out") << 1 << 0 << QPoint(381, 68) << QPoint(390, 22) << true;
    QTest::newRow("Sonne, step 90") << 1 << 90 << QPoint(196, 252) << QPoint(150, 261) << true;
    QTest::newRow("Sonne, step 180") << 1 << 180 << QPoint(380, 436) << QPoint(389, 500) << true;
}

void PaintTest::bodies()
{
    QFETCH(int, frame);
    QFETCH(int, steps);
    QFETCH(QPoint, erde);
    QFETCH(QPoint, mond);
    QFETCH(bool, sonne);

    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    if (frame == 1)
        f->RGBezugssystemSonne->click();
    f.step(steps);
    for (const QImage &image : {f->ClientArea->grab().toImage(), onScreen(f.form.get())}) {
        QCOMPARE(at(image, erde + QPoint(15, 15)), Blue);
        QCOMPARE(at(image, mond + QPoint(6, 6)), Orange);
        // The Sun's centre, and a point inside its circle clear of the Earth.
        QCOMPARE(at(image, QPoint(395, 267)), sonne ? Yellow : (erde == QPoint(381, 252) ? Blue : Cream));
        QCOMPARE(at(image, QPoint(370, 250)), sonne ? Yellow : Cream);
    }
}

// Each body covers exactly its Width x Height pixels, with a black outline.
void PaintTest::outlineAndFootprint()
{
    FormFixture f;
    f->RGBezugssystemSonne->click();
    const QImage image = f->ClientArea->grab().toImage();
    struct Probe {
        QPoint p;
        QColor c;
    };
    const Probe probes[] = {
        // Earth 381, 68, 30x30, centre 396, 83
        {{381, 83}, Black},
        {{380, 83}, Cream},
        {{410, 83}, Black},
        {{411, 83}, Cream},
        {{396, 68}, Black},
        {{396, 67}, Cream},
        {{396, 97}, Black},
        {{396, 98}, Cream},
        {{382, 83}, Blue},
        {{381, 68}, Cream},
        // Sun 358, 230, 75x75, centre 395, 267
        {{358, 267}, Black},
        {{357, 267}, Cream},
        {{432, 267}, Black},
        {{433, 267}, Cream},
        {{395, 230}, Black},
        {{395, 304}, Black},
        {{395, 305}, Cream},
        {{359, 267}, Yellow},
        // Moon 390, 22, 12x12, centre 396, 28
        {{390, 28}, Black},
        {{389, 28}, Cream},
        {{401, 28}, Black},
        {{402, 28}, Cream},
        {{391, 28}, Orange},
    };
    for (const Probe &pr : probes)
        QVERIFY2(at(image, pr.p) == pr.c,
                 qPrintable(QString("at %1,%2: %3").arg(pr.p.x()).arg(pr.p.y()).arg(at(image, pr.p).name())));
}

// On screen, a step repaints where the bodies were and where they are.
void PaintTest::stepsRepaintWhatMoved()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f->RGBezugssystemSonne->click();
    QImage before = onScreen(f.form.get());
    QCOMPARE(at(before, QPoint(396, 28)), Orange);
    for (int i = 1; i <= 30; ++i) {
        const QPoint oldMond = centre(f->Mond());
        const QPoint oldErde = centre(f->Erde());
        f.step(1);
        const QImage now = onScreen(f.form.get());
        QCOMPARE(at(now, centre(f->Erde())), Blue);
        QCOMPARE(at(now, centre(f->Mond())), Orange);
        if (!SceneView::rectOf(f->Mond()).contains(oldMond) && !SceneView::rectOf(f->Erde()).contains(oldMond))
            QCOMPARE(at(now, oldMond), Cream);
        if (!SceneView::rectOf(f->Erde()).contains(oldErde) && !SceneView::rectOf(f->Mond()).contains(oldErde))
            QCOMPARE(at(now, oldErde), Cream);
    }
}

void PaintTest::trailDots()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.sunWithBothTrails();
    f.step(3);
    const QImage image = onScreen(f.form.get());
    const auto erd = traildots::of(f->scene().SpurPunkte(), selvaro::clBlue);
    const auto mond = traildots::of(f->scene().SpurPunkte(), selvaro::clMoon);
    QCOMPARE(erd.size(), 3u);
    // The first Moon dot sits at 374+6-3, 23+6-3 and stays there.
    QCOMPARE(mond.front().Left, 377);
    QCOMPARE(mond.front().Top, 26);
    for (const auto *trail : {&erd, &mond}) {
        for (const selvaro::TrailDot &d : *trail) {
            const QColor color = d.Color == selvaro::clBlue ? Blue : Orange;
            // A 6x6 circle without outline: its middle rows are full, its corners empty.
            for (int dx = 0; dx < 6; ++dx)
                QCOMPARE(at(image, QPoint(d.Left + dx, d.Top + 2)), color);
            QCOMPARE(at(image, QPoint(d.Left + 3, d.Top)), color);
            QCOMPARE(at(image, QPoint(d.Left + 3, d.Top + 5)), color);
        }
    }
    // The oldest Moon dot lies where no body is now.
    QVERIFY(!SceneView::rectOf(f->Mond()).contains(QPoint(377, 26)));
    QCOMPARE(at(image, QPoint(376, 26)), Cream);
    QCOMPARE(at(image, QPoint(377, 26)), Cream); // the dot's empty corner
}

// Dots are drawn above the bodies: with a low client area the Earth circles
// inside the Sun, and its old dots show on top of the Sun.
void PaintTest::dotsLieAboveBodies()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f->resize(792, 19 + 100 + f->menuBar()->height());
    QTRY_COMPARE(f->ClientHeight(), 119);
    f->RGBezugssystemSonne->click();
    f->CBErdspur->setChecked(true);
    QCOMPARE(f->scene().AbstandErde(), 10);
    f.step(180);
    const QImage image = onScreen(f.form.get());
    const QRect sun = SceneView::rectOf(f->Sonne());
    int checked = 0;
    for (const selvaro::TrailDot &d : traildots::of(f->scene().SpurPunkte(), selvaro::clBlue)) {
        const QPoint c = ExpectedPicture::centreOf(d);
        if (sun.adjusted(6, 6, -6, -6).contains(c)
            && !SceneView::rectOf(f->Mond()).adjusted(-1, -1, 1, 1).contains(c)) {
            QCOMPARE(at(image, c), Blue);
            ++checked;
        }
    }
    QVERIFY(checked > 0);

    // The Sun, made after the Earth, covers the Earth's own body.
    const auto covered = [&](QPoint p) {
        for (const selvaro::TrailDot &d : traildots::of(f->scene().SpurPunkte(), selvaro::clBlue))
            if (QRect(d.Left - 1, d.Top - 1, 8, 8).contains(p))
                return true;
        return SceneView::rectOf(f->Mond()).adjusted(-1, -1, 1, 1).contains(p);
    };
    const QRect earth = SceneView::rectOf(f->Erde()).adjusted(8, 8, -8, -8);
    int underSun = 0;
    for (int y = earth.top(); y <= earth.bottom(); ++y)
        for (int x = earth.left(); x <= earth.right(); ++x)
            if (sun.adjusted(8, 8, -8, -8).contains(QPoint(x, y)) && !covered({x, y})) {
                QCOMPARE(at(image, QPoint(x, y)), Yellow);
                ++underSun;
            }
    QVERIFY(underSun > 0);
}

void PaintTest::resetClearsDots()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f->CBMondspur->setChecked(true);
    f.step(10);
    const selvaro::TrailDot first = traildots::of(f->scene().SpurPunkte(), selvaro::clMoon).front();
    QCOMPARE(at(onScreen(f.form.get()), ExpectedPicture::centreOf(first)), Orange);
    f->MMneu->trigger();
    QCOMPARE(at(onScreen(f.form.get()), ExpectedPicture::centreOf(first)), Cream);
    QCOMPARE(at(f->ClientArea->grab().toImage(), ExpectedPicture::centreOf(first)), Cream);
}

// Dots made in a small window are still there when it grows.
void PaintTest::dotsSurviveGrowing()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f->resize(300, 200);
    f->CBMondspur->setChecked(true);
    f->MMneu->trigger();
    f.step(30);
    f->resize(1200, 900);
    QTRY_COMPARE(f->ClientWidth(), 1200);
    const QImage image = onScreen(f.form.get());
    int seen = 0;
    for (const selvaro::TrailDot &d : f->scene().SpurPunkte()) {
        const QRect r(d.Left, d.Top, 6, 6);
        // The panels lie above the dots.
        if (r.left() < 0 || r.top() < 0 || r.intersects(f->RGBezugssystem->geometry())
            || r.intersects(f->GBAnimation->geometry()) || r.intersects(SceneView::rectOf(f->Mond())))
            continue;
        QCOMPARE(at(image, r.center()), Orange);
        ++seen;
    }
    QVERIFY(seen >= 4);
}

// In a narrow, tall window the orbits reach beyond the window's right edge:
// the client area grows to hold those dots, and they are drawn.
void PaintTest::dotsBeyondTheWindowEdge()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f->resize(300, 1500);
    QTRY_COMPARE(f->ClientWidth(), 300);
    f.sunWithBothTrails();
    f.step(360);
    QCoreApplication::processEvents();
    int right = 0;
    for (const selvaro::TrailDot &d : f->scene().SpurPunkte())
        right = std::max(right, d.Left + 6);
    QVERIFY(right > 820);
    QCOMPARE(f->ClientArea->width(), right);
    const QImage image = f->ClientArea->grab().toImage();
    // Where Moon and Earth dots overlap, the later one shows.
    const ExpectedPicture expected(f->ClientArea, f->scene(), f->scene().SpurPunkte());
    int seen = 0;
    for (const selvaro::TrailDot &d : f->scene().SpurPunkte()) {
        if (d.Left + 6 <= 792 || d.Top < 0)
            continue;
        const QPoint c = ExpectedPicture::centreOf(d);
        const std::optional<QColor> color = expected.at(c);
        QVERIFY(color == Blue || color == Orange);
        QCOMPARE(at(image, c), *color);
        ++seen;
    }
    QVERIFY(seen >= 4);
}

// The logo is drawn unscaled at 750, 495; its pure white lets the cream show
// through, its near-white pixels are drawn.
void PaintTest::logo()
{
    FormFixture f;
    const QImage image = f->ClientArea->grab().toImage();
    const QImage source(":/logo.bmp");
    QCOMPARE(source.size(), QSize(30, 30));
    const QColor ground = source.pixelColor(0, 29);
    QCOMPARE(ground, QColor(Qt::white));
    int nearWhite = 0, body = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const QColor c = source.pixelColor(x, y);
            QCOMPARE(at(image, QPoint(750 + x, 495 + y)), c == ground ? Cream : c);
            nearWhite += c != ground && std::min({c.red(), c.green(), c.blue()}) > 240;
            body += c == Blue;
        }
    }
    QVERIFY(nearWhite > 0);
    QVERIFY(body > 0);
    // Nothing of it lies beyond its 30x30 box.
    QCOMPARE(f->ClientArea->image1Geometry(), QRect(750, 495, 30, 30));
    for (int x = 745; x < 785; ++x) {
        QCOMPARE(at(image, QPoint(x, 494)), Cream);
        QCOMPARE(at(image, QPoint(x, 525)), Cream);
    }
}

// Steps faster than the screen refreshes are shown a frame at a time, with
// all their damage, and the screen is never more than a frame behind.
void PaintTest::paintsAtTheDisplaysPace()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.sunWithBothTrails();
    onScreen(f.form.get());
    PaintCounter counter;
    f->ClientArea->installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    const QRect firstMond = SceneView::rectOf(f->Mond());
    for (int i = 0; i < 200; ++i) {
        f.step(1);
        QCoreApplication::processEvents();
    }
    const double frames = clock.nsecsElapsed() / (1e9 / f->ClientArea->pacer().frameRate());
    QVERIFY2(counter.paints <= int(frames) + 2,
             qPrintable(QStringLiteral("%1 paints in %2 frames").arg(counter.paints).arg(frames)));
    // Within a frame the last step is on screen, and every place the Moon
    // passed was repainted.
    const QImage image = onScreen(f.form.get());
    QCOMPARE(at(image, centre(f->Mond())), Orange);
    QCOMPARE(at(image, centre(f->Erde())), Blue);
    QVERIFY(counter.painted.contains(firstMond.center()));
    QVERIFY(counter.painted.contains(SceneView::rectOf(f->Mond()).center()));
    f->ClientArea->removeEventFilter(&counter);
}

// At 1 ms a frame shows some 16 steps: it paints where each body was shown
// and where it is now, but not the places in between, which were never on
// the screen. Places close together may be painted as one rectangle around
// them; a rectangle around a body's path through a frame's steps covers
// several times their pixels.
void PaintTest::framesPaintOnlyWhatChanged_data()
{
    QTest::addColumn<bool>("trails");
    QTest::newRow("no trails") << false;
    // After a year each step's dots lie where the year before left the
    // same ones: they change no pixel, and are not painted again.
    QTest::newRow("trails after a year") << true;
}

void PaintTest::framesPaintOnlyWhatChanged()
{
    QFETCH(bool, trails);
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    if (trails) {
        f.sunWithBothTrails();
        f.step(2 * 360);
    } else {
        f->RGBezugssystemSonne->click();
    }
    f->ScrollBarGeschw->setValue(1000);
    onScreen(f.form.get());
    struct FrameWatch : QObject {
        int steps = 0;
        // The pixels painted by each frame of eight steps or more.
        QList<qint64> frames;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::Paint)
                return false;
            qint64 area = 0;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                area += qint64(r.width()) * r.height();
            if (steps >= 8)
                frames.append(area);
            steps = 0;
            return false;
        }
    } watch;
    connect(f.form.get(), &TForm1::stepped, &watch, [&watch] { ++watch.steps; });
    f->ClientArea->installEventFilter(&watch);
    QTest::mouseClick(f->ButtonAnimStart, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(watch.frames.size() >= 20, 20000);
    QTest::mouseClick(f->ButtonAnimStop, Qt::LeftButton);
    f->ClientArea->removeEventFilter(&watch);
    const qint64 places = 2 * (30 * 30 + 12 * 12);
    if (!trails) {
        for (const qint64 area : watch.frames)
            QVERIFY2(area <= 3 * places, qPrintable(QStringLiteral("%1 pixels painted").arg(area)));
    } else {
        // Where a Moon dot crosses the Earth's ring, drawing the older of the
        // two again changes its pixels until the newer comes: those frames
        // paint a dot or two more. Before, every frame painted its 32 dots'
        // boxes, some 10,000 pixels.
        std::sort(watch.frames.begin(), watch.frames.end());
        const qint64 median = watch.frames[watch.frames.size() / 2];
        QVERIFY2(median <= 3 * places, qPrintable(QStringLiteral("%1 pixels painted").arg(median)));
    }
    // Nothing the frames left out was stale: the screen shows what a paint
    // of the whole client area gives.
    if (trails)
        QCOMPARE(onScreen(f.form.get()), f->ClientArea->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void PaintTest::farApartChangesArePaintedApart_data()
{
    QTest::addColumn<int>("dot");
    QTest::addColumn<int>("radius");
    // A frame's sixteen Moon dots at 1 ms on a screen of 3840x2160, at 100 %
    // and at 400 %: half a circle around the Earth.
    QTest::newRow("100 %, full screen") << 6 << 150;
    QTest::newRow("400 %") << 24 << 600;
}

// A frame's changes that lie far apart are painted as rectangles of their
// own, not as one box around them all: each pixel painted goes through the
// X connection (one box put 135,000 pixels a frame through it at 100 % on a
// full screen of 3840x2160 and 190,000 at 400 %, where some 14,000 and
// 50,000 now go).
void PaintTest::farApartChangesArePaintedApart()
{
    QFETCH(int, dot);
    QFETCH(int, radius);
    QWidget target;
    target.resize(2 * radius + 200, 2 * radius + 200);
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    FramePacer pacer(&target);
    PaintCounter counter;
    target.installEventFilter(&counter);
    QTest::qWait(40);
    counter.painted = QRegion();
    const QPoint centre(radius + 100, radius + 100);
    const QRect was(centre - QPoint(15, 15) * dot / 6, QSize(30, 30) * dot / 6);
    qint64 changed = 2 * qint64(was.width()) * was.height();
    pacer.hold();
    pacer.addMove(0, was, was.translated(dot, dot));
    for (int i = 0; i < 16; ++i) {
        const double angle = M_PI * i / 15;
        const QPoint at = centre + QPoint(int(radius * std::cos(angle)), int(radius * std::sin(angle)));
        pacer.addDamage(QRect(at, QSize(dot, dot)));
        changed += qint64(dot) * dot;
    }
    pacer.scheduleFrame();
    pacer.release();
    QCoreApplication::processEvents();
    qint64 painted = 0;
    for (const QRect &r : counter.painted)
        painted += qint64(r.width()) * r.height();
    const QString figures = QStringLiteral("%1 pixels painted for %2").arg(painted).arg(changed);
    QVERIFY2(painted >= changed - qint64(was.width()) * was.height(), qPrintable(figures));
    // Close ones are joined where that costs less than a rectangle more,
    // about what 256 pixels do.
    QVERIFY2(painted <= changed + 16 * 256, qPrintable(figures));
}

// Stopped at full speed, the window shows the step it stopped at.
void PaintTest::stopShowsTheLastStep()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.sunWithBothTrails();
    f->ScrollBarGeschw->setValue(1000);
    QTest::mouseClick(f->ButtonAnimStart, Qt::LeftButton);
    QTRY_VERIFY(f->scene().MondSpurGemacht() > 100);
    QTest::mouseClick(f->ButtonAnimStop, Qt::LeftButton);
    const QImage image = onScreen(f.form.get());
    QCOMPARE(at(image, centre(f->Mond())), Orange);
    QCOMPARE(at(image, centre(f->Erde())), Blue);
    // The newest dot, the Moon's, lies on top.
    const selvaro::TrailDot newest = f->scene().SpurPunkte().back();
    QCOMPARE(at(image, ExpectedPicture::centreOf(newest)), Orange);
}

// A frame's update is painted when the event loop comes to it; a step that
// comes first moves a body the paint then draws, within the frame's damage,
// at a place that frame did not hold. The next frame paints that place too.
void PaintTest::aPaintBeforeTheFrameLeavesNoBodyBehind()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    // The Moon goes 13 degrees a step around the resting Earth: 276 steps
    // on from the first it lies a degree past where it started, partly on
    // the first frame's damage.
    onScreen(f.form.get());
    PaintCounter counter;
    f->ClientArea->installEventFilter(&counter);
    f.step(1);
    // The frame's damage handed on as an update, not painted yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(counter.paints, 0);
    f.step(276);
    const QRect between(f->Mond().Left, f->Mond().Top, f->Mond().Width, f->Mond().Height);
    // The update painted there and then, before the frame timer that the
    // later steps started can fire, however slowly they ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCOMPARE(counter.paints, 1);
    QVERIFY(counter.painted.intersects(between));
    f.step(1);
    const QImage shown = onScreen(f.form.get());
    f->ClientArea->removeEventFilter(&counter);
    QCOMPARE(shown, f->ClientArea->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(PaintTest)
#include "PaintTest.moc"
