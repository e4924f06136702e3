// SPDX-License-Identifier: GPL-3.0-or-later
// The picture zoomed by Ctrl++ and Ctrl+-: at zoom z it is, device pixel for
// device pixel, the picture at pixel ratio z; Ctrl+0 brings back the picture
// at 1; the zoom stays within its bounds, and the saved picture keeps it.
#include "FormFixture.h"
#include "LessonMenu.h"
#include "ScenePicture.h"

#include <QTest>

namespace {

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// The client area's own picture, without the panels, at a pixel ratio.
QImage picture(QWidget *view, const QSize &size, qreal dpr)
{
    QImage image((QSizeF(size) * dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::magenta);
    view->render(&image, QPoint(), QRegion(QRect(QPoint(0, 0), size)), QWidget::DrawWindowBackground);
    image.setDevicePixelRatio(1);
    return image;
}

// Frame "Sonne" after a hundred steps with both trails.
void runAHundredSteps(FormFixture &f)
{
    f.sunWithBothTrails();
    f.step(100);
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT

private slots:
    void zoomIsAPixelRatio_data();
    void zoomIsAPixelRatio();
    void zoomOut_data();
    void zoomOut();
    void zoomStaysInItsBounds();
    void savedPictureKeepsTheZoom();
    void layoutAfterZoomFillsTheWindow();
};

void ZoomTest::zoomIsAPixelRatio_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<qreal>("zoom");
    QTest::newRow("125%") << 1 << 1.25;
    QTest::newRow("150%") << 2 << 1.5;
    QTest::newRow("200%") << 3 << 2.0;
    QTest::newRow("400%") << 6 << 4.0;
}

void ZoomTest::zoomIsAPixelRatio()
{
    QFETCH(int, presses);
    QFETCH(qreal, zoom);
    FormFixture f;
    QVERIFY(f.activate());
    runAHundredSteps(f);
    const QSize size = f->ClientArea->size();
    const QImage atOne = picture(f->ClientArea, size, 1);
    const QImage atRatio = picture(f->ClientArea, size, zoom);
    const int earthLeft = f->Erde().Left;

    for (int i = 0; i < std::abs(presses); ++i)
        press(presses > 0 ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(f->ClientArea->zoom(), zoom);
    QCoreApplication::processEvents();
    // The client area grows with the picture, but never below the window.
    const QSize zoomed = f->ClientArea->size();
    const QSize common = atRatio.size().boundedTo(zoomed);
    QVERIFY(common.width() >= std::min(atRatio.width(), 780) && common.height() >= std::min(atRatio.height(), 500));
    const QImage z = picture(f->ClientArea, zoomed, 1);
    QCOMPARE(z.copy(QRect(QPoint(0, 0), common)), atRatio.copy(QRect(QPoint(0, 0), common)));
    // The scene itself has not moved.
    QCOMPARE(f->Erde().Left, earthLeft);

    press(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(f->ClientArea->zoom(), 1.0);
    QCoreApplication::processEvents();
    QCOMPARE(f->ClientArea->size(), size);
    QCOMPARE(picture(f->ClientArea, size, 1), atOne);
}

// Below 1, where Qt draws no pixel ratios, the bodies are where the zoom puts
// them, the Earth's centre blue and the Sun's yellow.
void ZoomTest::zoomOut_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<qreal>("zoom");
    QTest::newRow("75%") << 1 << 0.75;
    QTest::newRow("50%") << 2 << 0.5;
}

void ZoomTest::zoomOut()
{
    QFETCH(int, presses);
    QFETCH(qreal, zoom);
    FormFixture f;
    QVERIFY(f.activate());
    runAHundredSteps(f);
    for (int i = 0; i < presses; ++i)
        press(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(f->ClientArea->zoom(), zoom);
    const QImage z = picture(f->ClientArea, f->ClientArea->size(), 1);
    const auto centre
        = [&](const selvaro::Body &b) { return (QPointF(b.Left, b.Top) + QPointF(b.Width, b.Height) / 2) * zoom; };
    QCOMPARE(z.pixelColor(centre(f->Erde()).toPoint()), colors::Blue);
    QCOMPARE(z.pixelColor(centre(f->Sonne()).toPoint()), colors::Yellow);
    QCOMPARE(z.pixelColor(QPoint(int(600 * zoom), int(400 * zoom))), colors::Cream);
}

void ZoomTest::zoomStaysInItsBounds()
{
    FormFixture f;
    QVERIFY(f.activate());
    for (int i = 0; i < 300; ++i)
        press(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(f->ClientArea->zoom(), 4.0);
    for (int i = 0; i < 300; ++i)
        press(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(f->ClientArea->zoom(), 0.5);
    // Ctrl+= is Ctrl++ on keyboards where + needs Shift.
    press(Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(f->ClientArea->zoom(), 0.75);
    press(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(f->ClientArea->zoom(), 1.0);
}

// The picture copied and saved as PNG is the window's, zoom and all.
void ZoomTest::savedPictureKeepsTheZoom()
{
    FormFixture f;
    QVERIFY(f.activate());
    runAHundredSteps(f);
    f->MMUnterricht->setZoom(2.0);
    QCoreApplication::processEvents();
    const ScenePicture shot(*f->ClientArea);
    QCOMPARE(shot.image().size(), f->ClientArea->size() * f->ClientArea->devicePixelRatioF());
    QCOMPARE(shot.image(), picture(f->ClientArea, f->ClientArea->size(), 1).convertToFormat(shot.image().format()));
}

// Zoomed, "neu" lays the scene out for the part of it the window shows, so
// the larger picture fills the window.
void ZoomTest::layoutAfterZoomFillsTheWindow()
{
    FormFixture f;
    QVERIFY(f.activate());
    f->MMUnterricht->setZoom(2.0);
    QCoreApplication::processEvents();
    f->MMneu->trigger();
    QCOMPARE(f->ClientWidth(), f->ClientScroll->viewport()->width() / 2);
    QCOMPARE(f->ClientHeight(), f->ClientScroll->viewport()->height() / 2);
    QCOMPARE(f->Erde().Left, (f->ClientWidth() - 30) / 2);
}

QTEST_MAIN(ZoomTest)
#include "ZoomTest.moc"
