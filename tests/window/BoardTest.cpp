// SPDX-License-Identifier: GPL-3.0-or-later
// The window at the front of a class: the picture centred at every zoom and
// in full screen, full screen left as it was found, the board mode's large
// controls, the bodies' labels, the projector's and the printer's colours,
// touch, and the picture's commands in the menu "Bild". Run on a screen of
// 1280x1024 and on one of 3840x2160, there also at a scale of 2.
#include "Color.h"
#include "FormFixture.h"
#include "LessonDisplay.h"
#include "LessonMenu.h"
#include "ScenePicture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QActionGroup>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPointingDevice>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleHints>
#include <QTest>

namespace {

// The client area's own picture, without the panels, at a pixel ratio.
QImage picture(QWidget *view, qreal dpr = 1)
{
    const QSize size = view->size();
    QImage image((QSizeF(size) * dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::magenta);
    view->render(&image, QPoint(), QRegion(QRect(QPoint(0, 0), size)), QWidget::DrawWindowBackground);
    image.setDevicePixelRatio(1);
    return image;
}

// The middle of a body on the client area, in its pixels.
QPointF onScreen(const TForm1 &form, const selvaro::Body &b)
{
    const QPointF centre = QPointF(b.Left, b.Top) + QPointF(b.Width, b.Height) / 2;
    return centre * form.ClientArea->scale() + QPointF(form.ClientArea->offset());
}

// The middle of the part of the window that shows the picture: the scroll
// area's viewport above the status bar.
QPointF middleOfTheView(const TForm1 &form)
{
    const QWidget *viewport = form.ClientScroll->viewport();
    const QPoint corner = form.ClientArea->mapFrom(viewport, QPoint(0, 0));
    return QPointF(corner) + QPointF(viewport->width(), viewport->height() - form.StatusBar->height()) / 2;
}

bool fullyInView(QWidget *w) { return w->visibleRegion() == QRegion(w->rect()); }

QPointingDevice *touchScreen()
{
    static QPointingDevice *device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

int grey(QRgb c) { return qGray(c); }

} // namespace

class BoardTest : public QObject {
    Q_OBJECT

private slots:
    void pictureCentredAtEveryZoom_data();
    void pictureCentredAtEveryZoom();
    void fullScreenKeepsTheTrailsAndGivesTheWindowBack();
    void layoutInFullScreenBringsNoScrollBarsAfter();
    void boardModeScalesEveryControl_data();
    void boardModeScalesEveryControl();
    void boardModeChosenInFullScreen();
    void labelsFollowTheBodies_data();
    void labelsFollowTheBodies();
    void projectorAndPrintColours();
    void tapOnStart();
    void longPressOpensThePictureMenu();
    void pinchZoomsAndTwoFingersMove();
    void pictureMenuSharesTheActions();
    void plainStartIsUnchanged();
};

void BoardTest::pictureCentredAtEveryZoom_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<qreal>("zoom");
    for (const bool full : {false, true})
        for (const qreal zoom : SceneView::zooms())
            if (full || zoom != 1.0)
                QTest::addRow("%s %d%%", full ? "full screen" : "window", int(zoom * 100)) << full << zoom;
}

// The Sun's centre is the layout's: in full screen and at every zoom it
// stays in the middle of what the window shows of the picture, and the
// panels and the status bar stay in view, with no scroll bars.
void BoardTest::pictureCentredAtEveryZoom()
{
    QFETCH(bool, fullScreen);
    QFETCH(qreal, zoom);
    FormFixture f;
    QVERIFY(f.activate());
    f.sunWithBothTrails();
    f.step(100);
    QCOMPARE(QPointF(f->Sonne().Left, f->Sonne().Top) + QPointF(37.5, 37.5), QPointF(395.5, 267.5));
    if (fullScreen) {
        f->MMUnterricht->MMvollbild->trigger();
        QTRY_VERIFY(f->isFullScreen());
        QTRY_COMPARE(f->size(), f->screen()->geometry().size());
    }
    f->ClientArea->setZoom(zoom);
    QCoreApplication::processEvents();

    // The layout's middle, where the Earth and the Moon start in x: the Sun
    // lies half a pixel left of it.
    const QPointF laidOut = QPointF(396, 267.5) * f->ClientArea->scale() + QPointF(f->ClientArea->offset());
    const QPointF middle = middleOfTheView(*f.form);
    QVERIFY2(std::abs(laidOut.x() - middle.x()) <= 0.5 && std::abs(laidOut.y() - middle.y()) <= 0.5,
             qPrintable(QString("centre at %1,%2, middle at %3,%4")
                            .arg(laidOut.x())
                            .arg(laidOut.y())
                            .arg(middle.x())
                            .arg(middle.y())));
    // The picture shows it there: the Sun is yellow in the middle.
    QCOMPARE(picture(f->ClientArea).pixelColor(middle.toPoint()), colors::Yellow);
    QVERIFY(!f->ClientScroll->horizontalScrollBar()->isVisible());
    QVERIFY(!f->ClientScroll->verticalScrollBar()->isVisible());
    for (QWidget *w : {static_cast<QWidget *>(f->StatusBar), static_cast<QWidget *>(f->RGBezugssystem),
                       static_cast<QWidget *>(f->GBAnimation)})
        QVERIFY2(fullyInView(w), qPrintable(w->objectName()));
}

// Full screen on and off: the trails, the angles and the bodies are those
// of before, the picture is the same picture moved to the middle, and
// afterwards the window has its place, size, zoom and picture back, with no
// scroll bars where there were none.
void BoardTest::fullScreenKeepsTheTrailsAndGivesTheWindowBack()
{
    FormFixture f;
    QVERIFY(f.activate());
    f.sunWithBothTrails();
    f.step(200);
    const QRect geometry = f->geometry();
    const QImage before = picture(f->ClientArea);
    const auto dots = f->scene().SpurPunkte();
    const double earthAngle = f->scene().WinkelErde();
    const std::size_t dotCount = dots.size();

    f->MMUnterricht->MMvollbild->trigger();
    QTRY_COMPARE(f->size(), f->screen()->geometry().size());
    QCoreApplication::processEvents();
    QCOMPARE(f->scene().SpurPunkte().size(), dotCount);
    QCOMPARE(f->scene().WinkelErde(), earthAngle);
    const QPoint offset = f->ClientArea->offset();
    QVERIFY(offset.x() > 0 && offset.y() > 0);
    const QImage full = picture(f->ClientArea);
    QCOMPARE(full.copy(QRect(offset, QSize(780, 520))), before.copy(QRect(QPoint(0, 0), QSize(780, 520))));
    // Zoomed in full screen, as a teacher does on a projector.
    f->ClientArea->zoomBy(2);
    f.step(10);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!f->isFullScreen());
    QTRY_COMPARE(f->geometry(), geometry);
    QCOMPARE(f->ClientArea->zoom(), 1.0);
    QCOMPARE(f->ClientArea->offset(), QPoint());
    QVERIFY(!f->MMUnterricht->MMvollbild->isChecked());
    QVERIFY(!f->ClientScroll->horizontalScrollBar()->isVisible());
    QVERIFY(!f->ClientScroll->verticalScrollBar()->isVisible());
    QCOMPARE(f->ClientArea->size(), before.size());
    // The ten steps made in full screen, and nothing else, are new.
    f.step(350);
    FormFixture g;
    QVERIFY(g.activate());
    g.sunWithBothTrails();
    g.step(560);
    QCOMPARE(picture(f->ClientArea), picture(g->ClientArea));
}

// "neu" in full screen lays the scene out for the whole screen; back in the
// window, that larger picture is centred and cut at the window's edges, with
// no scroll bars and the status bar in view, until the next layout there.
void BoardTest::layoutInFullScreenBringsNoScrollBarsAfter()
{
    FormFixture f;
    QVERIFY(f.activate());
    f.sunWithBothTrails();
    const QSize size = f->size();
    f->MMUnterricht->MMvollbild->trigger();
    QTRY_COMPARE(f->size(), f->screen()->geometry().size());
    f->MMneu->trigger();
    f.step(20);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!f->isFullScreen());
    QTRY_COMPARE(f->size(), size);
    QCoreApplication::processEvents();
    QVERIFY(!f->ClientScroll->horizontalScrollBar()->isVisible());
    QVERIFY(!f->ClientScroll->verticalScrollBar()->isVisible());
    QVERIFY(fullyInView(f->StatusBar));
    QCOMPARE(picture(f->ClientArea).pixelColor(middleOfTheView(*f.form).toPoint()), colors::Yellow);
    // Laid out in the window again, the picture is at the corner as ever.
    f->MMneu->trigger();
    QCOMPARE(f->ClientArea->offset(), QPoint());
    QCOMPARE(f->Sonne().Left, 358);
}

void BoardTest::boardModeScalesEveryControl_data()
{
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<int>("least");
    QTest::newRow("1.5") << 1.5 << 33;
    QTest::newRow("2") << 2.0 << 44;
    QTest::newRow("3") << 3.0 << 66;
}

// At 2x every control a finger presses is at least 44 pixels high, its text
// twice the size, the panels' places twice as far; the picture is the one at
// twice the pixel ratio. Back at 1, everything is as designed again.
void BoardTest::boardModeScalesEveryControl()
{
    QFETCH(qreal, factor);
    QFETCH(int, least);
    FormFixture f;
    QVERIFY(f.activate());
    f.sunWithBothTrails();
    f.step(100);
    const QRect geometry = f->geometry();
    const QImage atOne = picture(f->ClientArea);
    const QImage atRatio = picture(f->ClientArea, factor);
    const QRect startButton = f->ButtonAnimStart->geometry();
    const int startFont = QFontInfo(f->ButtonAnimStart->font()).pixelSize();
    const int trailFont = QFontInfo(f->CBMondspur->font()).pixelSize();
    const int menuBar = f->MainMenu1->height();

    f->MMUnterricht->boardFactorAction(factor)->trigger();
    QCOMPARE(f->boardFactor(), factor);
    QCoreApplication::processEvents();
    for (QWidget *w : f->findChildren<QWidget *>()) {
        if (!w->isVisible() || !(qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractSlider *>(w)))
            continue;
        if (w->parentWidget() == f->ClientScroll || w->parentWidget()->parentWidget() == f->ClientScroll)
            continue; // the scroll area's own bars, hidden
        QVERIFY2(w->height() >= least, qPrintable(QString("%1: %2").arg(w->objectName()).arg(w->height())));
    }
    // Every caption whole.
    QVERIFY(f->LabelGeschw->fontMetrics().horizontalAdvance(f->LabelGeschw->text()) <= f->LabelGeschw->width());
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{f->CBMondspur, f->CBErdspur, f->ButtonAnimStart,
                                                                       f->ButtonAnimStop, f->RGBezugssystemSonne}) {
        const int indicator = qobject_cast<QPushButton *>(b)
            ? 0
            : b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b)
                + b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + indicator <= b->width(), qPrintable(b->objectName()));
    }
    for (QAction *a : f->MainMenu1->actions())
        QVERIFY2(f->MainMenu1->actionGeometry(a).height() >= least,
                 qPrintable(QString("%1: %2").arg(a->text()).arg(f->MainMenu1->actionGeometry(a).height())));
    for (QMenu *menu : {f->MMAnimation, f->MMInfo, static_cast<QMenu *>(f->MMUnterricht), f->MMBild}) {
        menu->ensurePolished();
        (void)menu->sizeHint();
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                QVERIFY2(menu->actionGeometry(a).height() >= least, qPrintable(a->text()));
    }
    QCOMPARE(f->ButtonAnimStart->geometry(),
             QRectF(QPointF(startButton.topLeft()) * factor, QSizeF(startButton.size()) * factor).toRect());
    QCOMPARE(QFontInfo(f->ButtonAnimStart->font()).pixelSize(), qRound(startFont * factor));
    QCOMPARE(QFontInfo(f->CBMondspur->font()).pixelSize(), qRound(trailFont * factor));
    QVERIFY(f->MainMenu1->height() >= menuBar * factor - 2);
    // The picture is the scene's at the ratio times the factor: crisp.
    const QImage board = picture(f->ClientArea);
    const QPoint offset = f->ClientArea->offset();
    const QRect part(QPoint(200, 200) * factor, QSize(300, 200) * factor);
    QCOMPARE(board.copy(part.translated(offset)), atRatio.copy(part));
    // The window grew with it, as far as the screen lets it.
    QVERIFY(f->frameGeometry().width() <= f->screen()->availableGeometry().width());
    QVERIFY(f->width() > geometry.width() || f->width() >= f->screen()->availableGeometry().width() - 50);

    f->MMUnterricht->boardFactorAction(1.0)->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(f->geometry(), geometry);
    QCOMPARE(f->ButtonAnimStart->geometry(), startButton);
    QCOMPARE(f->MainMenu1->height(), menuBar);
    QCOMPARE(picture(f->ClientArea), atOne);
}

// Chosen in full screen, the board mode leaves the window's size alone
// there; leaving full screen, the window takes the size of the mode, and
// turned off again, its size of before.
void BoardTest::boardModeChosenInFullScreen()
{
    FormFixture f;
    QVERIFY(f.activate());
    const QRect geometry = f->geometry();
    f->MMUnterricht->MMvollbild->trigger();
    QTRY_COMPARE(f->size(), f->screen()->geometry().size());
    f->MMUnterricht->boardFactorAction(1.5)->trigger();
    QCOMPARE(f->size(), f->screen()->geometry().size());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!f->isFullScreen());
    QTRY_COMPARE(f->width(), qRound(792 * 1.5));
    QTest::qWait(200);
    QCOMPARE(f->width(), qRound(792 * 1.5));
    QVERIFY(f->frameGeometry().width() <= f->screen()->availableGeometry().width());
    f->MMUnterricht->boardFactorAction(1.0)->trigger();
    QTRY_COMPARE(f->geometry(), geometry);
}

void BoardTest::labelsFollowTheBodies_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<QPoint>("earth");
    QTest::addColumn<QPoint>("moon");
    QTest::newRow("1") << 1 << QPoint(377, 68) << QPoint(374, 23);
    QTest::newRow("30") << 30 << QPoint(288, 93) << QPoint(269, 54);
    QTest::newRow("360") << 360 << QPoint(380, 68) << QPoint(389, 22);
}

// The names stand to the right of the bodies and go with them; they lie
// over the trails, and take nothing from them: off again, the picture is the
// one that never had them.
void BoardTest::labelsFollowTheBodies()
{
    QFETCH(int, steps);
    QFETCH(QPoint, earth);
    QFETCH(QPoint, moon);
    FormFixture f;
    QVERIFY(f.activate());
    f.sunWithBothTrails();
    f->MMUnterricht->MMbeschriftung->trigger();
    f.step(steps);
    QCOMPARE(QPoint(f->Erde().Left, f->Erde().Top), earth);
    QCOMPARE(QPoint(f->Mond().Left, f->Mond().Top), moon);
    QCoreApplication::processEvents();
    const QImage labelled = picture(f->ClientArea);
    const auto label
        = [](const selvaro::Body &b, int body) { return SceneView::labelRect(b, SceneView::labelText(body)); };
    const QList<std::pair<const selvaro::Body *, int>> bodies{{&f->Erde(), 0}, {&f->Sonne(), 1}, {&f->Mond(), 2}};
    for (const auto &[body, index] : bodies) {
        const QRect r = label(*body, index);
        // Beside the body, its middle at the body's.
        QCOMPARE(r.left(), body->Left + body->Width + 3);
        QVERIFY(std::abs(r.center().y() - (body->Top + body->Height / 2)) <= 1);
        int black = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                black += qGray(labelled.pixel(x, y)) < 60;
        QVERIFY2(black > 20, qPrintable(SceneView::labelText(index)));
    }

    f->MMUnterricht->MMbeschriftung->trigger();
    FormFixture g;
    QVERIFY(g.activate());
    g.sunWithBothTrails();
    g.step(steps);
    QCoreApplication::processEvents();
    QCOMPARE(picture(f->ClientArea), picture(g->ClientArea));
}

// The projector's ground is paler and the outlines are two pixels; the
// print's ground is white, and in grey the Earth is far from the new-moon
// mark's dark. Back on "Bildschirm", the picture is as before.
void BoardTest::projectorAndPrintColours()
{
    FormFixture f;
    QVERIFY(f.activate());
    f.sunWithBothTrails();
    f->MMUnterricht->MMphasen->trigger();
    f.step(100);
    QCoreApplication::processEvents();
    const QImage screen = picture(f->ClientArea);
    const selvaro::Body earth = f->Erde();

    f->MMUnterricht->colourSchemeAction(int(selvaro::ColourScheme::Projector))->trigger();
    QCoreApplication::processEvents();
    QImage projector = picture(f->ClientArea);
    QCOMPARE(projector.pixelColor(600, 400), selvaro::toQColor(selvaro::clProjectorGround));
    const int middleY = earth.Top + earth.Height / 2;
    QCOMPARE(projector.pixelColor(earth.Left, middleY), colors::Black);
    QCOMPARE(projector.pixelColor(earth.Left + 1, middleY), colors::Black);
    QCOMPARE(screen.pixelColor(earth.Left + 1, middleY), colors::Blue);
    // The panels are the ground's colour inside their frames.
    const QImage panel = f->GBAnimation->grab().toImage();
    const QPointF inside(f->GBAnimation->width() / 2, f->GBAnimation->height() - 6);
    QCOMPARE(panel.pixelColor((inside * panel.devicePixelRatio()).toPoint()),
             selvaro::toQColor(selvaro::clProjectorGround));

    f->MMUnterricht->colourSchemeAction(int(selvaro::ColourScheme::Print))->trigger();
    const ScenePicture printed = f->PictureExporter->picture();
    const QImage paper = printed.image().convertToFormat(QImage::Format_RGB32);
    // In the picture's device pixels.
    const qreal ratio = printed.image().devicePixelRatio();
    const auto at = [ratio](QPointF logical) { return (logical * ratio).toPoint(); };
    QCOMPARE(paper.pixelColor(at(QPointF(600, 400))), QColor(Qt::white));
    // Beside the Earth's own trail dot in its middle.
    const QPointF earthSide(earth.Left + 6, middleY);
    const int earthGrey = grey(paper.pixel(at(earthSide)));
    const auto &marks = f->lessonDisplay()->phaseMarks().marks();
    const auto newMoon = std::find_if(marks.begin(), marks.end(),
                                      [](const PhaseMarks::Mark &m) { return m.phase == PhaseMarks::Neumond; });
    QVERIFY(newMoon != marks.end());
    const int newMoonGrey = grey(paper.pixel(at(newMoon->centre)));
    QVERIFY2(earthGrey - newMoonGrey > 100, qPrintable(QString("%1 against %2").arg(earthGrey).arg(newMoonGrey)));
    // The printed shapes are the window's colours too.
    QImage shapes(paper.size(), QImage::Format_RGB32);
    shapes.setDevicePixelRatio(ratio);
    shapes.fill(Qt::magenta);
    QPainter p(&shapes);
    printed.paint(p);
    p.end();
    QCOMPARE(shapes.pixelColor(at(QPointF(600, 400))), QColor(Qt::white));
    QCOMPARE(grey(shapes.pixel(at(earthSide))), earthGrey);

    f->MMUnterricht->colourSchemeAction(int(selvaro::ColourScheme::Screen))->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(picture(f->ClientArea), screen);
}

// A tap on a control is a click.
void BoardTest::tapOnStart()
{
    FormFixture f;
    QVERIFY(f.activate());
    const QPoint start = f->ButtonAnimStart->mapTo(f.form.get(), f->ButtonAnimStart->rect().center());
    QTest::touchEvent(f.form.get(), touchScreen()).press(0, start);
    QTest::touchEvent(f.form.get(), touchScreen()).release(0, start);
    QTRY_VERIFY(f->TimerAnimation->isActive());
    QVERIFY(!f->ButtonAnimStart->isEnabled());
    const QPoint box = f->CBMondspur->mapTo(f.form.get(), f->CBMondspur->rect().center());
    QTest::touchEvent(f.form.get(), touchScreen()).press(0, box);
    QTest::touchEvent(f.form.get(), touchScreen()).release(0, box);
    QTRY_VERIFY(f->CBMondspur->isChecked());
    // The speed bar's arrow, at its right end, goes faster by a step.
    const int speed = f->ScrollBarGeschw->value();
    const QPoint arrow = f->ScrollBarGeschw->mapTo(
        f.form.get(), QPoint(f->ScrollBarGeschw->width() - 3, f->ScrollBarGeschw->height() / 2));
    QTest::touchEvent(f.form.get(), touchScreen()).press(0, arrow);
    QTest::touchEvent(f.form.get(), touchScreen()).release(0, arrow);
    QTRY_COMPARE(f->ScrollBarGeschw->value(), speed + f->ScrollBarGeschw->singleStep());
}

// A finger held on the picture opens its menu, where the right button
// would; one lifted at once or held on a panel does not.
void BoardTest::longPressOpensThePictureMenu()
{
    FormFixture f;
    QVERIFY(f.activate());
    const QPoint onPicture = f->ClientArea->mapTo(f.form.get(), QPoint(600, 300));
    QTest::touchEvent(f.form.get(), touchScreen()).press(0, onPicture);
    QTest::touchEvent(f.form.get(), touchScreen()).release(0, onPicture);
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 200);
    QVERIFY(!QApplication::activePopupWidget());

    QTest::touchEvent(f.form.get(), touchScreen()).press(0, onPicture);
    QTRY_COMPARE(QApplication::activePopupWidget(), f->PictureExporter->menu());
    QTest::touchEvent(f.form.get(), touchScreen()).release(0, onPicture);
    f->PictureExporter->menu()->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    const QPoint onPanel = f->GBAnimation->mapTo(f.form.get(), QPoint(60, 10));
    QTest::touchEvent(f.form.get(), touchScreen()).press(0, onPanel);
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 200);
    QTest::touchEvent(f.form.get(), touchScreen()).release(0, onPanel);
    QVERIFY(!QApplication::activePopupWidget());
}

// Spread, two fingers zoom in by a step; closed, out; moved together, they
// move the picture; Ctrl+0 brings it back.
void BoardTest::pinchZoomsAndTwoFingersMove()
{
    FormFixture f;
    QVERIFY(f.activate());
    QWidget *w = f.form.get();
    const QPoint at = f->ClientArea->mapTo(w, QPoint(500, 300));
    QTest::touchEvent(w, touchScreen()).press(0, at - QPoint(50, 0)).press(1, at + QPoint(50, 0));
    QTest::touchEvent(w, touchScreen()).move(0, at - QPoint(60, 0)).move(1, at + QPoint(60, 0));
    QTest::touchEvent(w, touchScreen()).move(0, at - QPoint(70, 0)).move(1, at + QPoint(70, 0));
    QCOMPARE(f->ClientArea->zoom(), 1.25);
    QTest::touchEvent(w, touchScreen()).move(0, at - QPoint(40, 0)).move(1, at + QPoint(40, 0));
    QCOMPARE(f->ClientArea->zoom(), 1.0);
    QCOMPARE(f->ClientArea->pan(), QPoint());
    QTest::touchEvent(w, touchScreen()).move(0, at + QPoint(-40, 30)).move(1, at + QPoint(40, 30));
    QTest::touchEvent(w, touchScreen()).release(0, at + QPoint(-40, 30)).release(1, at + QPoint(40, 30));
    QCOMPARE(f->ClientArea->pan(), QPoint(0, 30));
    QCOMPARE(f->ClientArea->offset(), QPoint(0, 30));
    QCoreApplication::processEvents();
    const QPointF earth = onScreen(*f.form, f->Erde());
    QCOMPARE(picture(f->ClientArea).pixelColor(earth.toPoint()), colors::Blue);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(f->ClientArea->offset(), QPoint());
}

// "Bild" after "Unterricht" holds the very actions of the picture's context
// menu; chosen there, "kopieren" copies the picture.
void BoardTest::pictureMenuSharesTheActions()
{
    FormFixture f;
    QVERIFY(f.activate());
    const QList<QAction *> bar = f->MainMenu1->actions();
    QCOMPARE(bar.indexOf(f->MMBild->menuAction()), bar.indexOf(f->MMUnterricht->menuAction()) + 1);
    QCOMPARE(f->MMBild->actions(), f->PictureExporter->menu()->actions());
    QCOMPARE(f->MMBild->actions().size(), 3);
    QApplication::clipboard()->clear();
    f->MMBild->actions().constFirst()->trigger();
    QCOMPARE(QApplication::clipboard()->image().size(), f->ClientArea->size() * f->ClientArea->devicePixelRatioF());
}

// Everything new is off at start: the picture lies at the corner, as ever.
void BoardTest::plainStartIsUnchanged()
{
    FormFixture f;
    QVERIFY(f.activate());
    QCOMPARE(f->ClientArea->offset(), QPoint());
    QVERIFY(!f->ClientArea->centred());
    QCOMPARE(f->boardFactor(), 1.0);
    QVERIFY(!f->ClientArea->labelsShown());
    QCOMPARE(f->ClientArea->colourScheme(), selvaro::ColourScheme::Screen);
    QVERIFY(f->MMUnterricht->boardFactorAction(1.0)->isChecked());
    QVERIFY(f->MMUnterricht->colourSchemeAction(int(selvaro::ColourScheme::Screen))->isChecked());
    QVERIFY(!f->MMUnterricht->MMbeschriftung->isChecked());
}

QTEST_MAIN(BoardTest)
#include "BoardTest.moc"
