// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Mondbahn bei jedem Abstand": the shape it names against the
// shape of the path itself, sampled, on either side of where it changes;
// its ends; sizes from one pixel to twenty thousand; opened and closed many
// times, and closed with the main window.
#include "PathWindow.h"
#include "FormFixture.h"
#include "LessonMenu.h"
#include "MoonPath.h"

#include <QLabel>
#include <QLayout>
#include <QSlider>
#include <QTest>

namespace {

double cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }
double dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }

bool segmentsCross(QPointF p1, QPointF p2, QPointF q1, QPointF q2)
{
    const double d1 = cross(p2 - p1, q1 - p1), d2 = cross(p2 - p1, q2 - p1);
    const double d3 = cross(q2 - q1, p1 - q1), d4 = cross(q2 - q1, p2 - q1);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// What the sampled path does, told from its points alone.
struct Seen {
    bool crossesItself = false;
    bool turnsBack = false; // a turn of more than a right angle between two samples
    bool bendsBothWays = false;
};

Seen look(const QVector<QPointF> &points)
{
    Seen seen;
    bool left = false, right = false;
    for (qsizetype i = 2; i < points.size(); ++i) {
        const QPointF a = points[i - 1] - points[i - 2], b = points[i] - points[i - 1];
        // Where the path is straight for an instant (at 1/169), rounding
        // leaves a cross product of either sign far below the others.
        const double c = cross(a, b);
        const double straight = 1e-9 * std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y());
        left |= c > straight;
        right |= c < -straight;
        seen.turnsBack |= dot(a, b) < 0;
    }
    seen.bendsBothWays = left && right;
    for (qsizetype i = 1; i < points.size() && !seen.crossesItself; ++i)
        for (qsizetype j = i + 2; j < points.size(); ++j)
            if (segmentsCross(points[i - 1], points[i], points[j - 1], points[j])) {
                seen.crossesItself = true;
                break;
            }
    return seen;
}

// The stretch around the first new moon, where the path bends least: the
// loops, the cusps and the outward bends all lie there, and at each new moon
// after it.
QVector<QPointF> aroundNewMoon(double ratio)
{
    QVector<QPointF> points;
    const int n = 6000;
    for (int i = 0; i <= n; ++i)
        points << MoonPath::moon(ratio, MoonPath::firstNewMoon() - 15 + 30.0 * i / n);
    return points;
}

MoonPath::Shape shapeSeen(double ratio)
{
    const Seen newMoon = look(aroundNewMoon(ratio));
    if (newMoon.crossesItself)
        return MoonPath::Shape::Schleifen;
    if (newMoon.turnsBack)
        return MoonPath::Shape::Spitzen;
    // The whole year, to be sure it bends one way everywhere.
    if (newMoon.bendsBothWays || look(MoonPath::year(ratio, 50)).bendsBothWays)
        return MoonPath::Shape::Wellen;
    return MoonPath::Shape::NachInnenGekruemmt;
}

int orangePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 200 && c.green() > 60 && c.green() < 200 && c.blue() < 100;
        }
    return n;
}

} // namespace

class PathWindowTest : public QObject {
    Q_OBJECT

private slots:
    void namedShapeIsTheSampledShape_data();
    void namedShapeIsTheSampledShape();
    void sliderEnds();
    void trueRatioInsetBendsOneWay();
    void tinyAndHugeSizes();
    void openedAndClosedManyTimes();
    void staysOpenThroughTheMainWindowsCommands();
};

void PathWindowTest::namedShapeIsTheSampledShape_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expected");
    const int cusp = PathWindow::position(MoonPath::CuspRatio);
    const int convex = PathWindow::position(MoonPath::ConvexRatio);
    using S = MoonPath::Shape;
    QTest::newRow("program's own") << 0 << int(S::Schleifen);
    QTest::newRow("two above 1/13") << cusp - 2 << int(S::Schleifen);
    QTest::newRow("just above 1/13") << cusp - 1 << int(S::Schleifen);
    QTest::newRow("at 1/13") << cusp << int(S::Spitzen);
    QTest::newRow("just below 1/13") << cusp + 1 << int(S::Wellen);
    QTest::newRow("between") << (cusp + convex) / 2 << int(S::Wellen);
    QTest::newRow("just above 1/169") << convex - 1 << int(S::Wellen);
    QTest::newRow("at 1/169") << convex << int(S::NachInnenGekruemmt);
    QTest::newRow("just below 1/169") << convex + 1 << int(S::NachInnenGekruemmt);
    QTest::newRow("true") << PathWindow::SliderSteps << int(S::NachInnenGekruemmt);
}

// Slider position by position across both thresholds: the shape the window
// names is the one its path has, seen from the sampled points.
void PathWindowTest::namedShapeIsTheSampledShape()
{
    QFETCH(int, position);
    QFETCH(int, expected);
    PathWindow w;
    w.slider()->setValue(position);
    const auto shape = MoonPath::Shape(expected);
    QCOMPARE(int(shapeSeen(w.ratio())), expected);
    QCOMPARE(int(w.shape()), expected);
    auto *label = w.findChild<QLabel *>(QStringLiteral("ShapeLabel"));
    QVERIFY(label->text().endsWith(PathWindow::shapeName(shape)));
}

// Keyed to either end, the slider gives the program's ratio and the true one.
void PathWindowTest::sliderEnds()
{
    PathWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.slider()->setFocus();
    QTest::keyClick(w.slider(), Qt::Key_End);
    QCOMPARE(w.slider()->value(), PathWindow::SliderSteps);
    QCOMPARE(w.ratio(), MoonPath::TrueRatio);
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(w.slider(), Qt::Key_PageUp);
        QTest::keyClick(w.slider(), Qt::Key_Right);
    }
    QCOMPARE(w.ratio(), MoonPath::TrueRatio);
    QTest::keyClick(w.slider(), Qt::Key_Home);
    QCOMPARE(w.ratio(), MoonPath::ProgramRatio);
    QTest::keyClick(w.slider(), Qt::Key_Left);
    QCOMPARE(w.ratio(), MoonPath::ProgramRatio);
}

// At the true distance the whole picture shows the Moon's path on the
// Earth's circle; the inset shows it apart, and it bends one way only.
void PathWindowTest::trueRatioInsetBendsOneWay()
{
    PathWindow w;
    w.resize(600, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.slider()->setValue(PathWindow::SliderSteps);
    const QImage picture = w.pathView()->grab().toImage();
    const int side = int(std::min(picture.width() - 16, picture.height() - 16) * 0.4);
    const QRect inset(picture.width() - 8 - side, picture.height() - 8 - side, side, side);
    QVERIFY(orangePixels(picture.copy(inset.adjusted(2, 2, -2, -2))) > side);
    QCOMPARE(int(shapeSeen(w.ratio())), int(MoonPath::Shape::NachInnenGekruemmt));
}

void PathWindowTest::tinyAndHugeSizes()
{
    PathWindow tiny;
    tiny.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tiny));
    tiny.resize(1, 1);
    tiny.pathView()->resize(1, 1);
    tiny.pathView()->repaint();
    QTest::qWait(20);
    // A window of 20,000 pixels square is laid out and painted; only a part
    // of it is taken, as a screen would show it.
    PathWindow w;
    w.resize(20000, 20000);
    w.layout()->activate();
    QVERIFY(w.pathView()->width() > 19000);
    for (int position : {0, PathWindow::position(MoonPath::CuspRatio), PathWindow::SliderSteps}) {
        w.slider()->setValue(position);
        QImage part(400, 400, QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::white);
        const QPoint corner(w.pathView()->width() - 400, w.pathView()->height() - 400);
        w.pathView()->render(&part, QPoint(), QRegion(QRect(corner, QSize(400, 400))));
        QCOMPARE(part.pixelColor(200, 200), QColor(0xFF, 0xFB, 0xF0));
    }
}

// Opened and closed from the menu again and again, it leaves nothing
// behind.
void PathWindowTest::openedAndClosedManyTimes()
{
    FormFixture f;
    QVERIFY(f.activate());
    for (int i = 0; i < 200; ++i) {
        f->MMUnterricht->MMmondbahn->trigger();
        QVERIFY(f->pathWindow()->isVisible());
        if (i % 2)
            f->MMUnterricht->MMmondbahn->trigger(); // a second open shows the same window
        f->pathWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f->pathWindow());
    }
    QCOMPARE(f->findChildren<PathWindow *>().size(), 0);
}

// Left open while the main window steps, resets, switches the frame and
// quits: the path window goes with it.
void PathWindowTest::staysOpenThroughTheMainWindowsCommands()
{
    FormFixture f;
    QVERIFY(f.activate());
    f->MMUnterricht->MMmondbahn->trigger();
    PathWindow *w = f->pathWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->slider()->setValue(500);
    f.sunWithBothTrails();
    f.step(100);
    f->MMneu->trigger();
    f->RGBezugssystemErde->click();
    QCOMPARE(w->slider()->value(), 500);
    QCOMPARE(f->scene().SpurPunkte().size(), std::size_t(0));
    f->MMbeenden->trigger();
    QTRY_VERIFY(!f->pathWindow());
}

QTEST_MAIN(PathWindowTest)
#include "PathWindowTest.moc"
