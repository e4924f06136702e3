// SPDX-License-Identifier: GPL-3.0-or-later
// The picture zoomed by Ctrl++ and Ctrl+-: at zoom z it is, device pixel for
// device pixel, the picture at pixel ratio z, centred on the window; Ctrl+0 brings back the picture
// at 1; the zoom stays within its bounds, and the saved picture keeps it.
#include "FormFixture.h"
#include "LessonMenu.h"
#include "ScenePicture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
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

// What the window shows now, as its frames left it on the screen, without
// the panels.
QImage onScreen(TForm1 *form)
{
    QElapsedTimer late;
    late.start();
    while (form->ClientArea->pacer().framePending() && late.elapsed() < 2000)
        QTest::qWait(2);
    QCoreApplication::processEvents();
    const QPoint origin = form->ClientArea->mapTo(form, QPoint(0, 0));
    QImage shot = form->screen()->grabWindow(form->winId()).toImage().copy(QRect(origin, form->ClientArea->size()));
    return shot.convertToFormat(QImage::Format_RGB32);
}

// The client area as the painter draws it, scaled, into a picture whose
// pixels the view cannot take over, without the panels.
QImage throughThePainter(SceneView *view)
{
    QImage image(view->size(), QImage::Format_RGBX8888);
    image.fill(Qt::magenta);
    view->render(&image, QPoint(), QRegion(view->rect()), QWidget::DrawWindowBackground);
    return image.convertToFormat(QImage::Format_RGB32);
}

// The same pictures without what lies under the panels.
void withoutThePanels(QImage &image, const SceneView *view)
{
    QPainter p(&image);
    for (const QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            p.fillRect(child->geometry(), Qt::magenta);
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
    void framesOnScreenAtEveryZoom_data();
    void framesOnScreenAtEveryZoom();
    void zoomOut_data();
    void zoomOut();
    void zoomStaysInItsBounds();
    void savedPictureKeepsTheZoom();
    void layoutAfterZoomFillsTheWindow();
    void panelsAndStatusBarStayAtEveryZoom_data();
    void panelsAndStatusBarStayAtEveryZoom();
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
    // The client area keeps its size: the zoomed picture is cut at its
    // edges, its centre, the Sun's, in the middle of the part above the
    // status bar.
    const QSize zoomed = f->ClientArea->size();
    const QPoint offset = f->ClientArea->offset();
    QCOMPARE(offset, (QPointF(396, 535 / 2.0) - QPointF(396, 535 / 2.0) * zoom).toPoint());
    const QSize common = zoomed.boundedTo(atRatio.size() - QSize(-offset.x(), -offset.y()));
    QVERIFY(common.width() >= 780 && common.height() >= 500);
    const QImage z = picture(f->ClientArea, zoomed, 1);
    QCOMPARE(z.copy(QRect(QPoint(0, 0), common)), atRatio.copy(QRect(-offset, common)));
    // The scene itself has not moved.
    QCOMPARE(f->Erde().Left, earthLeft);

    press(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(f->ClientArea->zoom(), 1.0);
    QCoreApplication::processEvents();
    QCOMPARE(f->ClientArea->size(), size);
    QCOMPARE(picture(f->ClientArea, size, 1), atOne);
}

void ZoomTest::framesOnScreenAtEveryZoom_data()
{
    QTest::addColumn<qreal>("zoom");
    for (const qreal zoom : SceneView::zooms())
        if (zoom != 1.0)
            QTest::addRow("%d%%", int(zoom * 100)) << zoom;
}

// Frame by frame, the steps painted only where they changed the picture,
// the window shows at every zoom what the painter draws of the whole scene
// at once, scaled, device pixel for device pixel: the bodies, the dots on
// the ground and over the bodies, and the logo.
void ZoomTest::framesOnScreenAtEveryZoom()
{
    QFETCH(qreal, zoom);
    FormFixture f;
    QVERIFY(f.activate());
    f->ClientArea->setZoom(zoom);
    // Laid out for the part the window shows, so that the bodies are in it.
    f->MMneu->trigger();
    f.sunWithBothTrails();
    f.step(20);
    onScreen(f.form.get());
    for (int frame = 0; frame < 40; ++frame) {
        f.step(1 + frame % 7);
        onScreen(f.form.get());
    }
    QImage shown = onScreen(f.form.get());
    QImage painted = throughThePainter(f->ClientArea);
    withoutThePanels(shown, f->ClientArea);
    withoutThePanels(painted, f->ClientArea);
    QCOMPARE(shown, painted);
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
    // Centred: the scene's middle stays in the middle of the window.
    const QPointF offset = f->ClientArea->offset();
    QCOMPARE(offset, (QPointF(396, 535 / 2.0) * (1 - zoom)).toPoint());
    const auto centre = [&](const selvaro::Body &b) {
        return (QPointF(b.Left, b.Top) + QPointF(b.Width, b.Height) / 2) * zoom + offset;
    };
    QCOMPARE(z.pixelColor(centre(f->Erde()).toPoint()), colors::Blue);
    QCOMPARE(z.pixelColor(centre(f->Sonne()).toPoint()), colors::Yellow);
    QCOMPARE(z.pixelColor((QPointF(600, 400) * zoom + offset).toPoint()), colors::Cream);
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
    f->ClientArea->setZoom(2.0);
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
    f->ClientArea->setZoom(2.0);
    QCoreApplication::processEvents();
    f->MMneu->trigger();
    QCOMPARE(f->ClientWidth(), f->ClientScroll->viewport()->width() / 2);
    QCOMPARE(f->ClientHeight(), f->ClientScroll->viewport()->height() / 2);
    QCOMPARE(f->Erde().Left, (f->ClientWidth() - 30) / 2);
}

void ZoomTest::panelsAndStatusBarStayAtEveryZoom_data()
{
    QTest::addColumn<qreal>("zoom");
    for (const qreal zoom : SceneView::zooms())
        QTest::addRow("%d%%", int(zoom * 100)) << zoom;
}

// At the designed size with the counter on, no zoom brings scroll bars, nor
// after "neu": the panels and the status bar stay where they are at 100 %,
// the status bar wholly in view with the counter in it, not cut short.
void ZoomTest::panelsAndStatusBarStayAtEveryZoom()
{
    QFETCH(qreal, zoom);
    FormFixture f;
    QVERIFY(f.activate());
    f->MMUnterricht->MMzaehler->trigger();
    f.step(390);
    const auto placeOf = [&f](QWidget *w) { return QRect(w->mapTo(f.form.get(), QPoint(0, 0)), w->size()); };
    const QList<QWidget *> fixed{f->StatusBar, f->RGBezugssystem, f->GBAnimation};
    QList<QRect> unzoomed;
    for (QWidget *w : fixed)
        unzoomed << placeOf(w);
    QCOMPARE(unzoomed[0], QRect(QPoint(0, 535) + f->ClientScroll->mapTo(f.form.get(), QPoint(0, 0)), QSize(792, 19)));

    const auto check = [&](const char *when, const QString &count) {
        QTRY_VERIFY(f->StatusBar->currentMessage().startsWith(count));
        QVERIFY2(!f->ClientScroll->horizontalScrollBar()->isVisible(), when);
        QVERIFY2(!f->ClientScroll->verticalScrollBar()->isVisible(), when);
        for (qsizetype i = 0; i < fixed.size(); ++i)
            QVERIFY2(placeOf(fixed[i]) == unzoomed[i], qPrintable(fixed[i]->objectName() + QLatin1Char(' ') + when));
        QCOMPARE(f->StatusBar->visibleRegion(), QRegion(f->StatusBar->rect()));
        // The message is shown in full, in the bar's own label.
        const QString message = f->StatusBar->currentMessage();
        QVERIFY(!message.isEmpty());
        const int room = f->StatusBar->width() - 2 * f->StatusBar->style()->pixelMetric(QStyle::PM_SizeGripSize);
        QVERIFY2(f->StatusBar->fontMetrics().horizontalAdvance(message) <= room, qPrintable(message));
    };
    f->ClientArea->setZoom(zoom);
    QCOMPARE(f->ClientArea->zoom(), zoom);
    check("zoomed", QStringLiteral("Tag 390 "));
    if (QTest::currentTestFailed())
        return;
    f->MMneu->trigger();
    check("after neu", QStringLiteral("Tag 0 "));
}

QTEST_MAIN(ZoomTest)
#include "ZoomTest.moc"
