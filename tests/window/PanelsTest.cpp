// SPDX-License-Identifier: GPL-3.0-or-later
// The radio group and the group box hide what lies below them.
#include "FormFixture.h"

#include <QGroupBox>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using namespace colors;

// The focus mark is not what these pictures compare.
QImage picture(FormFixture &f)
{
    if (QWidget *focus = f->focusWidget())
        focus->clearFocus();
    return f->ClientArea->grab().toImage();
}

bool anyDotIn(const std::vector<selvaro::TrailDot> &dots, const QRect &rect)
{
    for (const selvaro::TrailDot &d : dots)
        if (rect.intersects(QRect(d.Left, d.Top, selvaro::TrailDot::Size, selvaro::TrailDot::Size)))
            return true;
    return false;
}

} // namespace

class PanelsTest : public QObject {
    Q_OBJECT

private slots:
    void panelsHideWhatLiesBelow();
};

// In a narrow client area the Sun and both trails run under the panels.
// Each panel then looks exactly as it does over the empty ground of the
// start state: its frame and caption, and nothing of the bodies or dots.
void PanelsTest::panelsHideWhatLiesBelow()
{
    FormFixture empty;
    empty->show();
    QVERIFY(QTest::qWaitForWindowExposed(empty.form.get()));
    // The same controls' state, with the panels over empty ground.
    empty.sunWithBothTrails();
    const QImage reference = picture(empty);

    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f->resize(260, 554 + f->menuBar()->height());
    // The layout is to see the client area with both scroll bars, as it
    // stays.
    QTRY_VERIFY(f->ClientScroll->horizontalScrollBar()->isVisible()
                && f->ClientScroll->verticalScrollBar()->isVisible());
    f->MMneuClick(f->MMneu);
    f.sunWithBothTrails();
    f.step(360);
    const QImage image = picture(f);

    QStringList showingThrough;
    for (const QGroupBox *panel : {f->RGBezugssystem, f->GBAnimation}) {
        const QRect r = panel->geometry();
        // What lies below: a body (the Earth under the radio group, the
        // Sun under the group box), and dots of both trails.
        QVERIFY(SceneView::rectOf(f->Erde()).intersects(r) || SceneView::rectOf(f->Sonne()).intersects(r));
        QVERIFY(anyDotIn(traildots::of(f->scene().SpurPunkte(), selvaro::clBlue), r));
        QVERIFY(anyDotIn(traildots::of(f->scene().SpurPunkte(), selvaro::clMoon), r));
        int shows = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                shows += image.pixel(x, y) != reference.pixel(x, y);
        if (shows > 0)
            showingThrough << QString("%1: %2 pixels").arg(panel->objectName()).arg(shows);
        // The ground beside the caption is the window's cream.
        QCOMPARE(image.pixelColor(r.right() - 2, r.top() + 2).toRgb(), Cream);
    }
    QVERIFY2(showingThrough.isEmpty(), qPrintable(showingThrough.join(", ")));
    // Beside the panels the Sun still shows.
    QCOMPARE(image.pixelColor(f->Sonne().centreX(), f->Sonne().centreY()).toRgb(), Yellow);
}

QTEST_MAIN(PanelsTest)
#include "PanelsTest.moc"
