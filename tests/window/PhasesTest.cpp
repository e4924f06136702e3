// SPDX-License-Identifier: GPL-3.0-or-later
// Why the Moon has phases, in the window: the Earth and the Moon lit on the
// Sun's side, the Moon as seen from the Earth, the run to the next phase, the
// note on the loops and the picture's line on its scale. The Sun's direction
// and the phase are worked out here from the model's rates alone: after a
// layout the Earth stands at 90 degrees on its orbit, so seen from it the Sun
// lies at 270 + n degrees after n steps, and the Moon at 180 + 12 n degrees
// from the Sun.
#include "Color.h"
#include "FormFixture.h"
#include "LessonDisplay.h"
#include "LessonMenu.h"
#include "PathWindow.h"
#include "ScenePainter.h"
#include "ScenePicture.h"

#include <QLabel>
#include <QStatusBar>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

double sunDegrees(int steps) { return 270.0 + steps; }
double phaseDegrees(int steps) { return std::fmod(180.0 + 12.0 * steps, 360.0); }

QPointF centreOf(const selvaro::Body &b) { return {b.Left + b.Width / 2.0, b.Top + b.Height / 2.0}; }

// A point at that part of the body's radius, in that direction (degrees,
// counter-clockwise, y up), in the scene's logical pixels.
QPointF inside(const selvaro::Body &b, double degrees, double part)
{
    const QPointF c = centreOf(b);
    const double r = b.Width / 2.0 * part, a = degrees * Pi / 180;
    return QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
}

bool darker(const QColor &pixel, const QColor &lit)
{
    return pixel != lit && pixel.red() <= lit.red() && pixel.green() <= lit.green() && pixel.blue() <= lit.blue()
        && pixel.value() < lit.value() / 2;
}

} // namespace

class PhasesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FormFixture::initialize(); }
    void itemsAreThereAndOff();
    void litHalfFacesTheSun_data();
    void litHalfFacesTheSun();
    void onlyTheFillIsSplit();
    void moonSeenFromTheEarth_data();
    void moonSeenFromTheEarth();
    void insetKeepsToTheCorner();
    void litPartOfTheDisc_data();
    void litPartOfTheDisc();
    void runsToTheNextPhase_data();
    void runsToTheNextPhase();
    void stopOnTheWayForgetsThePhase();
    void loopNoteInFrameSonne();
    void picturesSayNotToScale();
};

// Off at start, and turned off again the picture is the plain one.
void PhasesTest::itemsAreThereAndOff()
{
    FormFixture f;
    QVERIFY(f.shown());
    LessonMenu *m = f->MMUnterricht;
    for (QAction *a : {m->MMtagNacht, m->MMblick}) {
        QVERIFY(a->isCheckable());
        QVERIFY(!a->isChecked());
    }
    f.sunWithBothTrails();
    f.step(100);
    QApplication::processEvents();
    const QImage plain = f->ClientArea->grab().toImage();
    m->MMtagNacht->trigger();
    m->MMblick->trigger();
    QApplication::processEvents();
    QVERIFY(f->ClientArea->grab().toImage() != plain);
    m->MMtagNacht->trigger();
    m->MMblick->trigger();
    QApplication::processEvents();
    QCOMPARE(f->ClientArea->grab().toImage(), plain);
    QVERIFY(f->ClientArea->painter().lesson() == ScenePainter::Lesson());
}

void PhasesTest::litHalfFacesTheSun_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("steps");
    QTest::addColumn<qreal>("zoom");
    for (const int n : {1, 2, 3, 45, 200})
        QTest::addRow("Erde %d", n) << selvaro::FrameErde << n << 1.0;
    for (const int n : {1, 2, 3, 30, 90, 180, 270, 360, 390})
        QTest::addRow("Sonne %d", n) << selvaro::FrameSonne << n << 1.0;
    QTest::addRow("Sonne 30 at 200 %%") << selvaro::FrameSonne << 30 << 2.0;
    // Zoomed in and laid out anew, the window shows the whole scene larger:
    // the Moon in its first steps.
    QTest::addRow("Erde 3 at 150 %%") << selvaro::FrameErde << 3 << 1.5;
}

// A pixel of each half, on the line through the body's centre towards the
// Sun: in frame "Sonne" towards the Sun as drawn, in frame "Erde" where the
// Earth's place on its orbit puts it. The Moon is lit from the same side.
void PhasesTest::litHalfFacesTheSun()
{
    QFETCH(int, frame);
    QFETCH(int, steps);
    QFETCH(qreal, zoom);
    FormFixture f;
    QVERIFY(f.shown());
    f->MMUnterricht->MMtagNacht->trigger();
    f->ClientArea->setZoom(zoom);
    (frame == selvaro::FrameSonne ? f->RGBezugssystemSonne : f->RGBezugssystemErde)->click();
    f->MMneu->trigger();
    f.step(steps);
    QApplication::processEvents();
    const QImage image = f->ClientArea->grab().toImage();
    // Zoomed, the scene's picture is centred on the window.
    const QPointF offset = f->ClientArea->offset();
    const selvaro::Body &sonne = f->Sonne();
    for (const selvaro::Body *b : {&f->Erde(), &f->Mond()}) {
        double towards = sunDegrees(steps);
        if (frame == selvaro::FrameSonne) {
            const QPointF d = centreOf(sonne) - centreOf(*b);
            towards = std::atan2(-d.y(), d.x()) * 180 / Pi;
        }
        const QColor lit = selvaro::toQColor(b->BrushColor);
        const auto at = [&](double degrees) {
            const QPointF p = (inside(*b, degrees, 0.55) * zoom + offset) * image.devicePixelRatio();
            return image.pixelColor(int(std::floor(p.x())), int(std::floor(p.y())));
        };
        const QString what = QStringLiteral("%1 at %2 degrees").arg(b == &f->Erde() ? "Earth" : "Moon").arg(towards);
        QVERIFY2(at(towards) == lit, qPrintable(what + QStringLiteral(": ") + at(towards).name()));
        QVERIFY2(darker(at(towards + 180), lit), qPrintable(what + QStringLiteral(": ") + at(towards + 180).name()));
        // Across the line, on either side, a quarter turn off it.
        QVERIFY2(at(towards + 60) == lit && darker(at(towards + 120), lit), qPrintable(what));
        QVERIFY2(at(towards - 60) == lit && darker(at(towards - 120), lit), qPrintable(what));
    }
}

// The bodies keep their places, sizes and outlines: with the lesson's
// pictures off but for the day and night sides, every pixel that differs
// from the plain picture lies strictly within the Earth's or the Moon's
// circle, and the outline's pixels are the plain ones.
void PhasesTest::onlyTheFillIsSplit()
{
    for (const int frame : {selvaro::FrameErde, selvaro::FrameSonne}) {
        FormFixture plain, lit;
        QVERIFY(plain.shown());
        QVERIFY(lit.shown());
        lit->MMUnterricht->MMtagNacht->trigger();
        for (FormFixture *f : {&plain, &lit}) {
            (frame == selvaro::FrameSonne ? (*f)->RGBezugssystemSonne : (*f)->RGBezugssystemErde)->click();
            (*f)->CBMondspur->setChecked(true);
            f->step(37);
        }
        QApplication::processEvents();
        // The client area's own painting, without the panels.
        const auto picture = [](FormFixture &f) {
            QImage image(f->ClientArea->size(), QImage::Format_RGB32);
            f->ClientArea->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            return image;
        };
        const QImage a = picture(plain), b = picture(lit);
        QCOMPARE(a.size(), b.size());
        const QRectF arrow = lit->ClientArea->painter().arrowRect();
        int split = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) == b.pixel(x, y) || arrow.contains(QPointF(x + 0.5, y + 0.5)))
                    continue;
                bool within = false;
                for (const selvaro::Body *body : {&lit->Erde(), &lit->Mond()}) {
                    const QPointF c = centreOf(*body);
                    within = within || std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y()) < body->Width / 2.0 - 1;
                }
                QVERIFY2(within, qPrintable(QStringLiteral("frame %1: %2,%3").arg(frame).arg(x).arg(y)));
                ++split;
            }
        QVERIFY(split > 100);
        // In frame "Erde" the arrow of the sunlight is there, and in frame
        // "Sonne", where the Sun is drawn, it is not.
        QCOMPARE(arrow.isEmpty(), frame == selvaro::FrameSonne);
    }
}

void PhasesTest::moonSeenFromTheEarth_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("name");
    QTest::newRow("full moon") << 0 << "Vollmond";
    QTest::newRow("the day after") << 1 << "Vollmond";
    QTest::newRow("waning gibbous") << 4 << "abnehmender Mond";
    QTest::newRow("last quarter") << 8 << "abnehmender Halbmond (letztes Viertel)";
    QTest::newRow("waning crescent") << 11 << "abnehmende Sichel";
    QTest::newRow("new moon") << 15 << "Neumond";
    QTest::newRow("waxing crescent") << 19 << "zunehmende Sichel";
    QTest::newRow("first quarter") << 22 << "zunehmender Halbmond (erstes Viertel)";
    QTest::newRow("waxing gibbous") << 26 << "zunehmender Mond";
    QTest::newRow("full again") << 30 << "Vollmond";
    QTest::newRow("first quarter, second year") << 383 << "zunehmender Halbmond (erstes Viertel)";
}

// The inset names the phase and says how much of the disc is lit, in the
// bottom left corner, below the panels; the phase marks' legend uses the
// same names.
void PhasesTest::moonSeenFromTheEarth()
{
    QFETCH(int, steps);
    QFETCH(QString, name);
    FormFixture f;
    QVERIFY(f.shown());
    f->MMUnterricht->MMblick->trigger();
    f.step(steps);
    const ScenePainter::Lesson l = f->ClientArea->painter().lesson();
    const double lit = (1 - std::cos(phaseDegrees(steps) * Pi / 180)) / 2;
    QCOMPARE(l.insetTitle, QStringLiteral("Blick von der Erde"));
    QCOMPARE(l.insetText, name + QStringLiteral("\n%1 % beleuchtet").arg(qRound(lit * 100)));
    QVERIFY(std::abs(std::remainder(l.phaseAngle * 180 / Pi - phaseDegrees(steps), 360.0)) < 1e-9);
    const QRect below = f->GBAnimation->geometry();
    QVERIFY(l.inset.top() > below.bottom());
    QVERIFY(l.inset.bottom() < f->StatusBar->y());
    QVERIFY(QRectF(f->ClientArea->rect()).contains(l.inset));
    // The disc's dark part, in the inset on the picture: what is not lit.
    QApplication::processEvents();
    const QImage image = f->ClientArea->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    const QRect inset = QRectF(l.inset.topLeft() * dpr, l.inset.size() * dpr).toAlignedRect();
    int dark = 0;
    for (int y = inset.top(); y <= inset.bottom(); ++y)
        for (int x = inset.left(); x <= inset.right(); ++x)
            dark += image.pixelColor(x, y) == QColor(40, 40, 40);
    const double disc = Pi * ScenePainter::InsetMoonRadius * ScenePainter::InsetMoonRadius;
    QVERIFY2(std::abs(dark / (dpr * dpr) - (1 - lit) * disc) < 0.12 * disc,
             qPrintable(QStringLiteral("%1 dark of %2").arg(dark / (dpr * dpr)).arg(disc)));
    const QStringList legend{PhaseMarks::name(PhaseMarks::Neumond), PhaseMarks::name(PhaseMarks::ErstesViertel),
                             PhaseMarks::name(PhaseMarks::Vollmond), PhaseMarks::name(PhaseMarks::LetztesViertel)};
    QCOMPARE(legend,
             (QStringList{"Neumond", "zunehmender Halbmond (erstes Viertel)", "Vollmond",
                          "abnehmender Halbmond (letztes Viertel)"}));
}

// The window made larger, and smaller again, the inset keeps to the bottom left
// corner above the status bar, with no step made.
void PhasesTest::insetKeepsToTheCorner()
{
    FormFixture f;
    QVERIFY(f.shown());
    f->MMUnterricht->MMblick->trigger();
    for (const QSize size : {f->size() + QSize(200, 150), f->size() + QSize(60, 40)}) {
        f->resize(size);
        QTRY_COMPARE(f->size(), size);
        const QRectF inset = f->ClientArea->painter().lesson().inset;
        QCOMPARE(inset, f->lessonDisplay()->insetRect());
        QCOMPARE(inset.bottom(), qreal(f->StatusBar->y() - 10));
    }
}

void PhasesTest::litPartOfTheDisc_data()
{
    QTest::addColumn<double>("degrees");
    for (const double d : {0.0, 24.0, 60.0, 84.0, 96.0, 144.0, 180.0, 204.0, 264.0, 276.0, 336.0})
        QTest::addRow("%g", d) << d;
}

// Counted on a large disc: the lit part is (1 - cos) / 2 of it, on the right
// while the Moon waxes (up to full moon) and on the left after.
void PhasesTest::litPartOfTheDisc()
{
    QFETCH(double, degrees);
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter p(&image);
    ScenePainter::paintMoonSeen(p, QPointF(200, 200), 150, degrees * Pi / 180);
    p.end();
    int disc = 0, lit = 0, litRight = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            if (std::hypot(x + 0.5 - 200, y + 0.5 - 200) > 148)
                continue;
            ++disc;
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() > 128) {
                ++lit;
                litRight += x >= 200;
            }
        }
    const double expected = (1 - std::cos(degrees * Pi / 180)) / 2;
    QVERIFY2(std::abs(double(lit) / disc - expected) < 0.02, qPrintable(QString::number(double(lit) / disc)));
    if (lit > disc / 50 && lit < disc - disc / 50) {
        const bool waxing = degrees < 180;
        QCOMPARE(litRight > lit / 2, waxing);
    }
}

void PhasesTest::runsToTheNextPhase_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("speed");
    QTest::newRow("full moon from full, fastest") << "MMbisVollmond" << 0 << 30 << 1000;
    QTest::newRow("full moon from day 3, fastest") << "MMbisVollmond" << 3 << 30 << 1000;
    QTest::newRow("full moon, second year") << "MMbisVollmond" << 385 << 390 << 1000;
    QTest::newRow("new moon, fast") << "MMbisNeumond" << 0 << 15 << 990;
    QTest::newRow("half moon, last quarter") << "MMbisHalbmond" << 0 << 8 << 1000;
    QTest::newRow("half moon, first quarter") << "MMbisHalbmond" << 8 << 23 << 980;
}

// At the speed set, and at 1 ms, where a wake makes a frame's steps at once,
// the animation stops on the first step at or after the phase, as Stop
// stops it: Start is enabled again, and the focus that was on Stop is on
// Start.
void PhasesTest::runsToTheNextPhase()
{
    QFETCH(QString, item);
    QFETCH(int, start);
    QFETCH(int, stop);
    QFETCH(int, speed);
    FormFixture f;
    QVERIFY(f.activate());
    f->RGBezugssystemSonne->click();
    f.step(start);
    f->ScrollBarGeschw->setValue(speed);
    auto *action = f->MMUnterricht->findChild<QAction *>(item);
    QVERIFY(action);
    action->trigger();
    QVERIFY(f->lessonDisplay()->seeking().has_value());
    QVERIFY(f->ButtonAnimStop->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(f->ButtonAnimStart->isEnabled(), 5000);
    QCOMPARE(f->scene().Schritte(), std::uint64_t(stop));
    QVERIFY(!f->TimerAnimation->Enabled());
    QVERIFY(!f->lessonDisplay()->seeking());
    QTest::qWait(50);
    QCOMPARE(f->scene().Schritte(), std::uint64_t(stop));
}

// Stopped on the way, the animation forgets the phase: started again, it
// runs on past it.
void PhasesTest::stopOnTheWayForgetsThePhase()
{
    FormFixture f;
    QVERIFY(f.activate());
    f->ScrollBarGeschw->setValue(1);
    f->MMUnterricht->MMbisVollmond->trigger();
    QVERIFY(f->lessonDisplay()->seeking());
    f->ButtonAnimStop->click();
    QVERIFY(!f->lessonDisplay()->seeking());
    const std::uint64_t at = f->scene().Schritte();
    QVERIFY(at < 30);
    f.step(40);
    QCOMPARE(f->scene().Schritte(), at + 40);
    QVERIFY(f->ButtonAnimStart->isEnabled());
}

// In frame "Sonne", with the Moon's trail and the lesson's pictures, the
// status bar says where the loops come from and leads to the path window;
// beside the counter in few words, with the sentence as its hint. The bar
// keeps its height.
void PhasesTest::loopNoteInFrameSonne()
{
    FormFixture f;
    QVERIFY(f.shown());
    LessonMenu *m = f->MMUnterricht;
    m->MMtagNacht->trigger();
    QVERIFY(!f->lessonDisplay()->loopNote() || !f->lessonDisplay()->loopNote()->isVisible());
    f.sunWithBothTrails();
    QVERIFY(f->lessonDisplay()->loopNote() && f->lessonDisplay()->loopNote()->isVisible());
    QVERIFY(f->lessonDisplay()->loopNote()->text().contains(QStringLiteral("Mondabstand")));
    QVERIFY(f->lessonDisplay()->loopNote()->text().contains(QStringLiteral("Mondbahn bei jedem Abstand …")));
    QCOMPARE(f->StatusBar->height(), 19);
    m->MMzaehler->trigger();
    QVERIFY(f->lessonDisplay()->loopNote()->text().contains(QStringLiteral("Warum Schleifen?")));
    QVERIFY(f->lessonDisplay()->loopNote()->toolTip().startsWith(
        QStringLiteral("Die Schleifen kommen nur vom viel zu großen Mondabstand")));
    QCOMPARE(f->StatusBar->height(), 19);
    emit f->lessonDisplay()->loopNote()->linkActivated(QStringLiteral("#"));
    QTRY_VERIFY(f->pathWindow() && f->pathWindow()->isVisible());
    f->pathWindow()->close();
    f->RGBezugssystemErde->click();
    QVERIFY(!f->lessonDisplay()->loopNote()->isVisible());
    f->RGBezugssystemSonne->click();
    QVERIFY(f->lessonDisplay()->loopNote()->isVisible());
    m->MMtagNacht->trigger();
    QVERIFY(!f->lessonDisplay()->loopNote()->isVisible());
}

// Copied, saved or printed with the lesson's pictures, the picture says in
// its bottom line that it is not to scale; without them, that line is the
// plain ground.
void PhasesTest::picturesSayNotToScale()
{
    FormFixture f;
    QVERIFY(f.shown());
    const auto bottomLineInked = [&f] {
        const ScenePicture picture(*f->ClientArea);
        const QImage &image = picture.image();
        const qreal dpr = image.devicePixelRatio();
        int inked = 0;
        for (int y = int((picture.size().height() - 16) * dpr); y < image.height(); ++y)
            for (int x = 0; x < int(300 * dpr); ++x)
                inked += image.pixelColor(x, y).lightness() < 100;
        return inked;
    };
    QCOMPARE(bottomLineInked(), 0);
    f->MMUnterricht->MMblick->trigger();
    QVERIFY(bottomLineInked() > 50);
    const QString note = f->ClientArea->painter().lesson().scaleNote;
    QVERIFY(note.startsWith(QStringLiteral("Nicht maßstäblich: Die Sonne ist hier 2,5-mal so groß wie die Erde")));
    QVERIFY(note.contains(QStringLiteral("109")));
    // The window itself shows the status bar there, without the line.
    QApplication::processEvents();
    QCOMPARE(f->StatusBar->currentMessage(), QString());
    f->MMUnterricht->MMblick->trigger();
    QCOMPARE(bottomLineInked(), 0);
}

QTEST_MAIN(PhasesTest)
#include "PhasesTest.moc"
