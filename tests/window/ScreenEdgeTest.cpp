// SPDX-License-Identifier: GPL-3.0-or-later
// A window that does not fit the screen where it was designed: run on an
// offscreen screen of a given size and scale (see CMakeLists.txt).
#include "FormFixture.h"

#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

class ScreenEdgeTest : public QObject {
    Q_OBJECT

private slots:
    void windowFitsTheScreen();
};

void ScreenEdgeTest::windowFitsTheScreen()
{
    FormFixture f;
    // The client area that the first layout saw, before the window shows.
    const QSize client(f->ClientWidth(), f->ClientHeight());
    QCOMPARE(f->Erde().Left, (client.width() - 30) / 2);
    QCOMPARE(f->Erde().Top, (client.height() - f->StatusBar->height() - 30) / 2);

    QVERIFY(f.shown());
    const QRect available = f->screen()->availableGeometry();
    const QRect frame = f->frameGeometry();
    QVERIFY2(available.contains(frame),
             qPrintable(QString("window %1,%2 %3x%4 on a screen of %5x%6")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(available.width())
                            .arg(available.height())));
    // The scroll bars were there for the first layout already.
    QCOMPARE(QSize(f->ClientWidth(), f->ClientHeight()), client);

    const QSize border = frame.size() - f->geometry().size();
    const QSize designed = QSize(792, 554 + f->menuBar()->height()) + border;
    const QScrollArea *area = f->ClientScroll;
    if (designed.width() <= available.width() && designed.height() <= available.height()) {
        // Moved, and as large as designed.
        QCOMPARE(frame.size(), designed);
        QVERIFY(frame.x() < 108 || 108 + designed.width() <= available.x() + available.width());
        QVERIFY(frame.y() < 166 || 166 + designed.height() <= available.y() + available.height());
        QCOMPARE(client, QSize(792, 554));
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
    } else {
        // Made smaller where it was too large, and the scroll bars bring
        // the rest into view.
        QVERIFY(designed.height() <= available.height() || frame.height() < designed.height());
        QVERIFY(designed.width() <= available.width() || frame.width() < designed.width());
        QVERIFY(client.width() < 792 || client.height() < 554);
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QCOMPARE(f->StatusBar->mapTo(area->viewport(), QPoint(0, f->StatusBar->height())).y(), f->ClientHeight());
    }
}

QTEST_MAIN(ScreenEdgeTest)
#include "ScreenEdgeTest.moc"
