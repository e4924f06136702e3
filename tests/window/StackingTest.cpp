// SPDX-License-Identifier: GPL-3.0-or-later
// The window's trails against a plain painter that keeps every dot ever
// made and sets each one's pixels in the order made: whatever the steps,
// frame switches, trail boxes, resizes, "neu" and redraws at other pixel
// ratios, every device pixel that a dot decides shows that dot's color.
#include "ExpectedPicture.h"
#include "FormFixture.h"

#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QTest>

#include <random>
#include <vector>

namespace {

// The client area as painted at the given pixel ratio, without the panels.
QImage rendered(SceneView *area, qreal dpr)
{
    QImage image((QSizeF(area->size()) * dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    area->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// Where the reference has a dot, the picture must show its color.
QString firstDifference(const QImage &picture, const QImage &reference)
{
    if (picture.size() != reference.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb want = reference.pixel(x, y);
            if (qAlpha(want) == 255 && (picture.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF))
                return QStringLiteral("device pixel %1,%2 is %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(picture.pixel(x, y)).name(), QColor(want).name());
        }
    return {};
}

// Steps through the form, keeping every dot made since the last "neu", each
// taken from its body where the step left it: the Earth leaves one in frame
// "Sonne" with "Erd-Spur" on, the Moon one with "Mond-Spur" on, the Earth's
// below the Moon's. The store is never asked, so a store that kept the wrong
// dots or the wrong order shows up in the picture.
struct Recorder {
    FormFixture &f;
    std::vector<selvaro::TrailDot> made;

    void step(int n)
    {
        for (int i = 0; i < n; ++i) {
            f.step(1);
            if (f->RGBezugssystemSonne->isChecked() && f->CBErdspur->isChecked())
                made.push_back(selvaro::dotAt(f->Erde()));
            if (f->CBMondspur->isChecked())
                made.push_back(selvaro::dotAt(f->Mond()));
        }
    }
    void neu()
    {
        f->MMneu->trigger();
        made.clear();
    }
};

} // namespace

class StackingTest : public QObject {
    Q_OBJECT

private slots:
    void redrawKeepsTheOrderAcrossBothTrails();
    void randomRuns_data();
    void randomRuns();
    void picturesThatCannotBeMade_data();
    void picturesThatCannotBeMade();
};

// In a low client area the Earth circles close about the Sun and the Moon
// close about the Earth: their trails cross each other again and again, the
// Earth's dots lying over the Moon's in some places and under them in others.
// A redraw at another pixel ratio and back must give the very same picture.
void StackingTest::redrawKeepsTheOrderAcrossBothTrails()
{
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f->resize(240, 19 + 100 + f->menuBar()->height());
    QTRY_COMPARE(f->ClientHeight(), 119);
    f.sunWithBothTrails();
    Recorder r{f, {}};
    r.neu();
    r.step(400);

    const qreal dpr = f->devicePixelRatioF();
    const QSize size = f->ClientArea->size();
    const QImage creationOrder = dotsOnly(r.made, size, dpr);
    // Drawing the Earth's trail first and the Moon's over it gives another
    // picture here: the order matters in this set-up.
    std::vector<selvaro::TrailDot> listByList = traildots::of(f->scene().SpurPunkte(), selvaro::clBlue);
    const std::vector<selvaro::TrailDot> moon = traildots::of(f->scene().SpurPunkte(), selvaro::clMoon);
    listByList.insert(listByList.end(), moon.begin(), moon.end());
    QVERIFY(!firstDifference(dotsOnly(listByList, size, dpr), creationOrder).isEmpty());

    const QImage before = rendered(f->ClientArea, dpr);
    QCOMPARE(firstDifference(before, creationOrder), QString());
    const qreal other = dpr == 2 ? 1 : 2;
    const QImage elsewhere = rendered(f->ClientArea, other);
    QCOMPARE(firstDifference(elsewhere, dotsOnly(r.made, size, other)), QString());
    const QImage back = rendered(f->ClientArea, dpr);
    QVERIFY(back == before);
}

void StackingTest::randomRuns_data()
{
    QTest::addColumn<std::uint64_t>("seed");
    // Zoomed, the window paints the picture at the zoom's ratio straight
    // into its pixels.
    QTest::addColumn<qreal>("zoom");
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 1.0;
    for (const qreal zoom : {1.25, 2.5, 4.0})
        for (std::uint64_t seed : {7u, 8u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1 at %2 %").arg(seed).arg(zoom * 100))) << seed << zoom;
}

void StackingTest::randomRuns()
{
    QFETCH(std::uint64_t, seed);
    QFETCH(qreal, zoom);
    FormFixture f;
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f->ClientArea->setZoom(zoom);
    std::mt19937_64 rng(seed);
    Recorder r{f, {}};
    // The dots of the zoomed picture at a ratio, as far as the client area
    // shows them, the picture moved so that the scene's corner is the
    // client area's (zoomed, it is centred).
    const auto expected = [&](qreal ratio) {
        f->ClientArea->setPan(f->ClientArea->pan() - f->ClientArea->offset());
        const QSize size = f->ClientArea->size();
        const QImage all
            = dotsOnly(r.made, zoom == 1.0 ? size : (QSizeF(size) / zoom).toSize() + QSize(1, 1), ratio * zoom);
        return all.copy(QRect(QPoint(0, 0), (QSizeF(size) * ratio).toSize()));
    };
    const qreal dpr = f->devicePixelRatioF();
    const qreal ratios[] = {1, 1.5, 2};
    for (int action = 0; action < 60; ++action) {
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
        case 0:
            f->RGBezugssystemErde->click();
            break;
        case 1:
            f->RGBezugssystemSonne->click();
            break;
        case 2:
            f->CBErdspur->setChecked(!f->CBErdspur->isChecked());
            break;
        case 3:
            f->CBMondspur->setChecked(!f->CBMondspur->isChecked());
            break;
        case 4: {
            // A new size, then a layout for it: the orbits move and cross the
            // old dots.
            std::uniform_int_distribution<int> w(120, 900), h(140, 700);
            f->resize(w(rng), h(rng));
            QCoreApplication::processEvents();
            f->RGBezugssystemClick(f->RGBezugssystem);
            break;
        }
        case 5:
            if (std::uniform_int_distribution<int>(0, 3)(rng) == 0)
                r.neu();
            break;
        case 6: {
            // A picture at another ratio redraws the layer from the store.
            const qreal other = ratios[std::uniform_int_distribution<int>(0, 2)(rng)];
            const QImage dots = expected(other);
            const QString difference = firstDifference(rendered(f->ClientArea, other), dots);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("at ratio %1: ").arg(other) + difference));
            break;
        }
        default:
            r.step(std::uniform_int_distribution<int>(1, 120)(rng));
            break;
        }
        if (action % 10 == 9) {
            QCoreApplication::processEvents();
            const QImage dots = expected(dpr);
            const QString difference = firstDifference(rendered(f->ClientArea, dpr), dots);

            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("after action %1: ").arg(action) + difference));
        }
    }
}

void StackingTest::picturesThatCannotBeMade_data()
{
    // The trail layer's pictures made before it is refused any, and of
    // those after, one in how many is made (0: none).
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("oneIn");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("four, then none") << 4 << 0;
    QTest::newRow("one in three") << 0 << 3;
}

// Where memory runs out, a tile or a picture to paint through cannot be
// made: the dots there are still shown, painted from the store, and the
// window's picture is that of a window whose every picture was made, through
// steps, a new size and its layout, "neu", and at another pixel ratio.
void StackingTest::picturesThatCannotBeMade()
{
    QFETCH(int, first);
    QFETCH(int, oneIn);
    FormFixture limited, full;
    int asked = 0;
    limited->ClientArea->trails().setImageMaker([&](const QSize &size, QImage::Format format) {
        const int n = asked++;
        if (n < first || (oneIn > 0 && (n - first) % oneIn == oneIn - 1))
            return QImage(size, format);
        return QImage();
    });
    for (FormFixture *f : {&limited, &full}) {
        (*f)->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->form.get()));
        f->sunWithBothTrails();
    }
    const qreal dpr = full->devicePixelRatioF();
    const qreal other = dpr == 2 ? 1 : 2;
    const auto same = [&](const char *when) {
        QCoreApplication::processEvents();
        for (qreal ratio : {dpr, other}) {
            const QImage want = rendered(full->ClientArea, ratio);
            if (rendered(limited->ClientArea, ratio) != want)
                return QStringLiteral("%1, at ratio %2").arg(when).arg(ratio);
        }
        return QString();
    };
    const auto both = [&](auto action) {
        action(limited);
        action(full);
    };
    both([](FormFixture &f) { f.step(400); });
    QCOMPARE(same("after a year"), QString());
    both([](FormFixture &f) {
        f->resize(500, 400);
        QCoreApplication::processEvents();
        f->RGBezugssystemClick(f->RGBezugssystem);
        f.step(100);
    });
    QCOMPARE(same("after a new size"), QString());
    both([](FormFixture &f) {
        f->MMneu->trigger();
        f.step(60);
    });
    QCOMPARE(same("after neu"), QString());
    QVERIFY(asked > first);
    if (first == 0 && oneIn == 0)
        QCOMPARE(limited->ClientArea->trails().rasterBytes(), std::size_t(0));
}

QTEST_MAIN(StackingTest)
#include "StackingTest.moc"
