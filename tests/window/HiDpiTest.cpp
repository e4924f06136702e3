// SPDX-License-Identifier: GPL-3.0-or-later
// The client area on screens with more device pixels than logical ones.
#include "FormFixture.h"

#include <QTest>

namespace {

using namespace colors;

QColor at(const QImage &image, int x, int y) { return image.pixelColor(x, y).toRgb(); }

} // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void logicalSizesStay();
    void bodiesAtTheirCentres();
    void crispEdgesAtTwice();
    void crispDotsAtTwice();
    void logoFromTheDoubleSource();
};

void HiDpiTest::logicalSizesStay()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QVERIFY(f->devicePixelRatioF() > 1.0);
    QCOMPARE(f->ClientWidth(), 792);
    QCOMPARE(f->ClientHeight(), 554);
    QCOMPARE(f->StatusBar->geometry(), QRect(0, 535, 792, 19));
    QCOMPARE(f->GBAnimation->geometry(), QRect(15, 120, 120, 135));
    QCOMPARE(f->Mond().Left, 390);
    QCOMPARE(f->font().pixelSize(), 16);
}

// At any ratio, fractional ones included, every body shows its colour at its
// centre, scaled by the ratio.
void HiDpiTest::bodiesAtTheirCentres()
{
    FormFixture f;
    f->show();
    f.sunWithBothTrails();
    f.step(45);
    const QImage image = f->ClientArea->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    QCOMPARE(dpr, f->devicePixelRatioF());
    QCOMPARE(image.size(), (QSizeF(792, 554) * dpr).toSize());
    const auto centre = [&](const selvaro::Body &b) {
        return at(image, qRound((b.Left + b.Width / 2.0) * dpr), qRound((b.Top + b.Height / 2.0) * dpr));
    };
    QCOMPARE(centre(f->Sonne()), Yellow);
    QCOMPARE(centre(f->Erde()), Blue);
    QCOMPARE(centre(f->Mond()), Orange);
    const selvaro::TrailDot first = traildots::of(f->scene().SpurPunkte(), selvaro::clMoon).front();
    QCOMPARE(at(image, qRound(first.centreX() * dpr), qRound(first.centreY() * dpr)), Orange);
}

// At twice the pixels the outline is two device pixels wide and the edges
// fall exactly on the doubled positions.
void HiDpiTest::crispEdgesAtTwice()
{
    FormFixture f;
    f->show();
    if (f->devicePixelRatioF() != 2.0)
        QSKIP("needs a pixel ratio of 2");
    f->RGBezugssystemSonne->click();
    const QImage image = f->ClientArea->grab().toImage();
    // Earth 381, 68, 30x30: centre row 83 is device row 166.
    const int row = 2 * 83;
    QCOMPARE(at(image, 2 * 381 - 1, row), Cream);
    QCOMPARE(at(image, 2 * 381, row), Black);
    QCOMPARE(at(image, 2 * 381 + 1, row), Black);
    QCOMPARE(at(image, 2 * 381 + 2, row), Blue);
    QCOMPARE(at(image, 2 * 411 - 3, row), Blue);
    QCOMPARE(at(image, 2 * 411 - 2, row), Black);
    QCOMPARE(at(image, 2 * 411 - 1, row), Black);
    QCOMPARE(at(image, 2 * 411, row), Cream);
    // Sun 358, 230, 75x75: its top edge at device row 460, column 2 * 395.
    QCOMPARE(at(image, 2 * 395, 2 * 230 - 1), Cream);
    QCOMPARE(at(image, 2 * 395, 2 * 230), Black);
    QCOMPARE(at(image, 2 * 395, 2 * 230 + 2), Yellow);
    // No grey fringe: every pixel of the Earth's row is one of three colours.
    for (int x = 2 * 370; x < 2 * 420; ++x) {
        const QColor c = at(image, x, row);
        QVERIFY2(c == Cream || c == Black || c == Blue, qPrintable(c.name()));
    }
}

void HiDpiTest::crispDotsAtTwice()
{
    FormFixture f;
    f->show();
    if (f->devicePixelRatioF() != 2.0)
        QSKIP("needs a pixel ratio of 2");
    f->RGBezugssystemSonne->click();
    f->CBMondspur->setChecked(true);
    f.step(3);
    const QImage image = f->ClientArea->grab().toImage();
    // The first Moon dot: 377, 26, so 12x12 device pixels from 754, 52.
    for (int x = 754; x < 766; ++x)
        QCOMPARE(at(image, x, 52 + 6), Orange);
    QCOMPARE(at(image, 753, 58), Cream);
    QCOMPARE(at(image, 766, 58), Cream);
    QCOMPARE(at(image, 754, 52), Cream);
    QCOMPARE(at(image, 760, 52), Orange);
    QCOMPARE(at(image, 760, 63), Orange);
    QCOMPARE(at(image, 760, 64), Cream);
}

void HiDpiTest::logoFromTheDoubleSource()
{
    FormFixture f;
    f->show();
    if (f->devicePixelRatioF() != 2.0)
        QSKIP("needs a pixel ratio of 2");
    const QImage image = f->ClientArea->grab().toImage();
    const QImage source(":/logo@2x.png");
    QCOMPARE(source.size(), QSize(60, 60));
    const QColor ground = source.pixelColor(0, 59);
    QCOMPARE(ground, QColor(Qt::white));
    int nearWhite = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const QColor c = source.pixelColor(x, y);
            QCOMPARE(at(image, 1500 + x, 990 + y), c == ground ? Cream : c);
            nearWhite += c != ground && c.red() > 240 && c.green() > 240 && c.blue() > 240;
        }
    }
    QVERIFY(nearWhite > 0);
}

QTEST_MAIN(HiDpiTest)
#include "HiDpiTest.moc"
