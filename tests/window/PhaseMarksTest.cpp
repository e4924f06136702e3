// SPDX-License-Identifier: GPL-3.0-or-later
// The phases on the Moon's trail: where the marks fall, worked out here from
// the model's rates; that they change no dot and no body; and that they
// follow "neu", the frame switch and "Spuren löschen", one per place.
#include "PhaseMarks.h"
#include "FormFixture.h"
#include "LessonDisplay.h"
#include "LessonMenu.h"

#include <QTest>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

struct Expected {
    PhaseMarks::Phase phase;
    QPointF centre;
};

// After the layout the Earth stands at 90 degrees and the Moon at 0 from the
// Sun-Earth line; a step adds 1 and 12 degrees. Full moon is at 0, the last
// quarter at 90 (7.5 steps), new moon at 180 (15 steps), the first quarter at
// 270 (22.5 steps).
std::vector<Expected> expectedMarks(int CW, int CH, int SB, int F, int steps)
{
    const QPointF sun((CW - 75) / 2 + 37, (CH - SB - 75) / 2 + 37);
    const int earthTop = F == 1 ? int(sun.y()) / 5 + 15 : (CH - SB - 30) / 2;
    const QPointF earth0((CW - 30) / 2 + 15, earthTop + 15);
    const double abstandErde = sun.y() - earth0.y();
    const double abstandMond = earth0.y() - (int(earth0.y()) / 5 + 6 + 6);
    std::vector<Expected> marks;
    const PhaseMarks::Phase order[]
        = {PhaseMarks::LetztesViertel, PhaseMarks::Neumond, PhaseMarks::ErstesViertel, PhaseMarks::Vollmond};
    for (int k = 1; 7.5 * k <= steps; ++k) {
        const double t = 7.5 * k;
        const double e = Pi / 2 + t * Pi / 180;
        const QPointF earth = F == 1 ? sun + abstandErde * QPointF(std::cos(e), -std::sin(e)) : earth0;
        const double theta = e + t * Pi / 15;
        marks.push_back({order[(k - 1) % 4], earth + abstandMond * QPointF(std::cos(theta), -std::sin(theta))});
    }
    return marks;
}

QImage picture(QWidget *view)
{
    QImage image(view->size(), QImage::Format_RGB32);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// What the window shows once its pending frame is painted.
QImage onScreen(TForm1 &form)
{
    QElapsedTimer late;
    late.start();
    while (form.ClientArea->pacer().framePending() && late.elapsed() < 2000)
        QTest::qWait(5);
    QCoreApplication::processEvents();
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    return shot.toImage().copy(QRect(form.ClientArea->mapTo(&form, QPoint(0, 0)), form.ClientArea->size()));
}

} // namespace

class PhaseMarksTest : public QObject {
    Q_OBJECT

private slots:
    void places_data();
    void places();
    void marksChangeNoDotAndNoBody();
    void followTheScene();
    void legendSaysWhenTheTrailIsOff();
    void picturesWholeAtEveryZoom_data();
    void picturesWholeAtEveryZoom();
};

void PhaseMarksTest::places_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<QSize>("client");
    QTest::newRow("Erde, start size") << 0 << QSize(792, 554);
    QTest::newRow("Sonne, start size") << 1 << QSize(792, 554);
    QTest::newRow("Erde, odd size") << 0 << QSize(901, 677);
    QTest::newRow("Sonne, odd size") << 1 << QSize(901, 677);
}

void PhaseMarksTest::places()
{
    QFETCH(int, frame);
    QFETCH(QSize, client);
    FormFixture f;
    f->resize(f->width() + client.width() - f->ClientWidth(), f->height() + client.height() - f->ClientHeight());
    QVERIFY(f.activate());
    QCOMPARE(QSize(f->ClientWidth(), f->ClientHeight()), client);
    f->CBMondspur->setChecked(true);
    if (frame == 1)
        f->RGBezugssystemSonne->click();
    f->MMneu->trigger();
    f->MMUnterricht->MMphasen->trigger();
    f.step(60);
    const auto expected = expectedMarks(client.width(), client.height(), f->StatusBar->height(), frame, 60);
    const auto &marks = f->lessonDisplay()->phaseMarks().marks();
    QCOMPARE(marks.size(), expected.size());
    QCOMPARE(marks.size(), std::size_t(8));
    for (std::size_t i = 0; i < marks.size(); ++i) {
        QCOMPARE(int(marks[i].phase), int(expected[i].phase));
        QVERIFY2(QLineF(marks[i].centre, expected[i].centre).length() < 1e-6,
                 qPrintable(QStringLiteral("%1: %2,%3 against %4,%5")
                                .arg(i)
                                .arg(marks[i].centre.x())
                                .arg(marks[i].centre.y())
                                .arg(expected[i].centre.x())
                                .arg(expected[i].centre.y())));
    }
    // At whole steps the marks lie on the Moon's own places: full moon at
    // step 60 where the Moon is.
    const QPointF moon(f->Mond().Left + 6, f->Mond().Top + 6);
    QVERIFY(QLineF(marks.back().centre, moon).length() < 0.75);
}

// With the marks on, the trail store is the same and every pixel outside the
// marks and their legend is as it was without them.
void PhaseMarksTest::marksChangeNoDotAndNoBody()
{
    FormFixture with, without;
    for (FormFixture *f : {&with, &without}) {
        QVERIFY(f->activate());
        f->sunWithBothTrails();
    }
    with->MMUnterricht->MMphasen->trigger();
    with.step(400);
    without.step(400);
    QVERIFY(traildots::all(with->scene().SpurPunkte()) == traildots::all(without->scene().SpurPunkte()));
    QVERIFY(with->lessonDisplay()->phaseMarks().marks().size() > 40);
    const QImage a = picture(with->ClientArea), b = picture(without->ClientArea);
    QRegion masked(with->lessonDisplay()->legendRect().toAlignedRect().adjusted(-1, -1, 1, 1));
    for (const PhaseMarks::Mark &m : with->lessonDisplay()->phaseMarks().marks())
        masked |= PhaseMarks::rectOf(m).toAlignedRect().adjusted(-1, -1, 1, 1);
    int differing = 0, outside = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++differing;
                outside += !masked.contains(QPoint(x, y));
            }
    QVERIFY(differing > 100);
    QCOMPARE(outside, 0);
    // Off again, the picture is the one without.
    with->MMUnterricht->MMphasen->trigger();
    QCOMPARE(picture(with->ClientArea), b);
}

void PhaseMarksTest::followTheScene()
{
    FormFixture f;
    QVERIFY(f.activate());
    f.sunWithBothTrails();
    f->MMUnterricht->MMphasen->trigger();
    const auto &marks = f->lessonDisplay()->phaseMarks().marks();
    // One per distinct place: the orbit repeats every year.
    f.step(3600);
    QCOMPARE(marks.size(), std::size_t(48));
    // A frame switch keeps them, as it keeps the trails, and the next steps
    // start from the new layout.
    f->RGBezugssystemErde->click();
    QCOMPARE(marks.size(), std::size_t(48));
    f.step(8);
    QCOMPARE(marks.size(), std::size_t(49));
    f->MMUnterricht->MMspurenLoeschen->trigger();
    QCOMPARE(marks.size(), std::size_t(0));
    f.step(16);
    QCOMPARE(marks.size(), std::size_t(2));
    f->MMneu->trigger();
    QCOMPARE(marks.size(), std::size_t(0));
    // No marks without the Moon's trail.
    f->CBMondspur->setChecked(false);
    f.step(60);
    QCOMPARE(marks.size(), std::size_t(0));
}

// Without the Moon's trail no marks come, and the legend says so below its
// four phases; with the trail on, the legend is the plain one again.
void PhaseMarksTest::legendSaysWhenTheTrailIsOff()
{
    FormFixture f;
    QVERIFY(f.activate());
    f->CBMondspur->setChecked(true);
    f->MMUnterricht->MMphasen->trigger();
    const QImage plain = onScreen(*f.form);
    const QRect legend = f->lessonDisplay()->legendRect().toAlignedRect();
    const QRect below(legend.left(), legend.bottom() + 1, legend.width(), 20);

    f->CBMondspur->setChecked(false);
    const QImage noted = onScreen(*f.form);
    int dark = 0;
    for (int y = below.top(); y <= below.bottom(); ++y)
        for (int x = below.left(); x <= below.right(); ++x)
            dark += QColor(noted.pixel(x, y)).lightness() < 100;
    QVERIFY2(dark > 30, qPrintable(QString::number(dark)));

    f->CBMondspur->setChecked(true);
    QCOMPARE(onScreen(*f.form), plain);

    // Switched on while the trail is off, the legend has the note at once.
    FormFixture g;
    QVERIFY(g.activate());
    g->MMUnterricht->MMphasen->trigger();
    QCOMPARE(onScreen(*g.form), noted);
}

// How far a picture's coverage is from that of the picture at 100 %
// scaled to its size: the mean difference of their alpha, 0 to 1.
static double apartFromPlain(const QImage &zoomed, const QImage &plain)
{
    const QImage ref = plain.scaled(zoomed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int y = 0; y < zoomed.height(); ++y)
        for (int x = 0; x < zoomed.width(); ++x)
            sum += std::abs(qAlpha(zoomed.pixel(x, y)) - qAlpha(ref.pixel(x, y)));
    return sum / (255.0 * zoomed.width() * zoomed.height());
}

void PhaseMarksTest::picturesWholeAtEveryZoom_data()
{
    QTest::addColumn<qreal>("scale");
    for (qreal scale : {0.5, 0.75, 1.25, 2.0})
        QTest::addRow("%g", scale) << scale;
}

// A zoomed picture of a mark or of the legend is the whole of it at that
// size, not a part of it at 100 % cut at the picture's edge.
void PhaseMarksTest::picturesWholeAtEveryZoom()
{
    QFETCH(qreal, scale);
    for (int phase = 0; phase < 4; ++phase) {
        const double apart = apartFromPlain(PhaseMarks::markPicture(PhaseMarks::Phase(phase), scale),
                                            PhaseMarks::markPicture(PhaseMarks::Phase(phase), 1.0));
        QVERIFY2(apart < 0.15, qPrintable(QStringLiteral("mark %1: %2 apart").arg(phase).arg(apart)));
    }
    const QString note = QStringLiteral("keine Marken, solange die\nMond-Spur aus ist");
    const QSizeF size = PhaseMarks::legendRect(QPointF(0, 0), note).size();
    const double apart
        = apartFromPlain(PhaseMarks::legendPicture(size, note, scale), PhaseMarks::legendPicture(size, note, 1.0));
    QVERIFY2(apart < 0.15, qPrintable(QStringLiteral("legend: %1 apart").arg(apart)));
}

QTEST_MAIN(PhaseMarksTest)
#include "PhaseMarksTest.moc"
